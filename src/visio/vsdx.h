// VsdxDrawing: a Visio drawing built in memory and written as a .vsdx
// package. It starts from a template (its page, header shapes, masters and
// everything else are kept), takes masters from a stencil (.vssx) and copies
// the ones it drops into the drawing, and on saving writes every value a
// reader needs into the cells: sizes of resized shapes with their geometry,
// connector routes, glue formulas and Connect records, and the page size.
#pragma once

#include <memory>
#include <string>

#include "visio/controller.h"
#include "visio/package.h"

namespace corvanta::visio {

class VsdxDrawing final : public VisioController {
  public:
    VsdxDrawing();
    ~VsdxDrawing() override;
    VsdxDrawing(const VsdxDrawing&) = delete;
    VsdxDrawing& operator=(const VsdxDrawing&) = delete;

    bool open_drawing(const std::filesystem::path& file, std::string& error) override;
    bool open_stencil(const std::filesystem::path& file, std::string& error) override;
    // The same from packages already read.
    bool open_drawing(Package package, std::string& error);
    bool open_stencil(Package package, std::string& error);

    PageSize page_size() const override;
    void set_page_size(PageSize size) override;
    MasterRef master(std::string_view name) override;
    ShapeId drop(MasterRef master, double x, double y) override;
    void set_text(ShapeId shape, std::string_view text) override;
    void set_size(ShapeId shape, double width, double height) override;
    void set_text_font(ShapeId shape, double size, double line_pitch) override;
    bool glue(ShapeId connector, ConnectorEnd end, ShapeId target, Side side) override;
    void set_route(ShapeId connector, const std::vector<Point>& bends) override;
    Point glue_point(ShapeId target, Side side) const override;
    Box measure() const override;
    void move_all(double dx, double dy) override;

    // The finished drawing as a package and as the bytes of a .vsdx file.
    bool save(Package& package, std::string& error) const;
    bool save(std::string& bytes, std::string& error) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace corvanta::visio
