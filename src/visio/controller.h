// VisioController: the calls the flowchart drawing makes on a Visio drawing.
// It opens the prepared drawing and the stencil, reads and sets the page
// size, takes masters by name, drops them, sizes and labels the shapes, glues
// connectors to their sides, and measures and moves the whole drawing. The
// drawing routine (visio1.h) is written against this interface only; the
// implementation in vsdx.h builds the drawing in memory and writes the file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "visio/route.h"
#include "visio/vlists.h"

namespace corvanta::visio {

struct PageSize {
    double width = 0;
    double height = 0;
};

// A rectangle on the page (inches, y up); empty when x0 > x1.
struct Box {
    double x0 = 1;
    double y0 = 1;
    double x1 = 0;
    double y1 = 0;
    bool empty() const { return x0 > x1 || y0 > y1; }
    double width() const { return empty() ? 0 : x1 - x0; }
    double height() const { return empty() ? 0 : y1 - y0; }
    void add(double x, double y) {
        if (empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

using ShapeId = std::uint32_t; // 0: no shape
using MasterRef = int;         // -1: no master

enum class ConnectorEnd : std::uint8_t { begin, end };

class VisioController {
  public:
    virtual ~VisioController() = default;

    // The drawing the flowchart goes into: a copy of the template, a drawing
    // (.vsdx) or a template (.vstx). False with `error` when it cannot be read
    // or has no page.
    virtual bool open_drawing(const std::filesystem::path& file, std::string& error) = 0;
    // The stencil whose masters are dropped (.vssx).
    virtual bool open_stencil(const std::filesystem::path& file, std::string& error) = 0;

    virtual PageSize page_size() const = 0;
    virtual void set_page_size(PageSize size) = 0;

    // The master of that name, the drawing's own first, then the stencil's;
    // -1 when neither has one.
    virtual MasterRef master(std::string_view name) = 0;
    // Drops the master with its pin at (x, y); returns the new shape.
    virtual ShapeId drop(MasterRef master, double x, double y) = 0;
    virtual void set_text(ShapeId shape, std::string_view text) = 0;
    virtual void set_size(ShapeId shape, double width, double height) = 0;
    // The text's character size and line pitch (inches).
    virtual void set_text_font(ShapeId shape, double size, double line_pitch) = 0;
    // Glues an end of a connector to the middle of a side of a shape.
    virtual bool glue(ShapeId connector, ConnectorEnd end, ShapeId target, Side side) = 0;
    // The points a glued connector passes between its ends; without them it
    // runs straight.
    virtual void set_route(ShapeId connector, const std::vector<Point>& bends) = 0;
    // Where an end of a connector glued to a side of a shape lies.
    virtual Point glue_point(ShapeId target, Side side) const = 0;

    // Everything on the page (the template's shapes included) and its moves.
    virtual Box measure() const = 0;
    virtual void move_all(double dx, double dy) = 0;
};

} // namespace corvanta::visio
