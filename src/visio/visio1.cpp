/*
 * Draws a flowchart into a Visio drawing. draw_visio builds the layout lists and measures the
 * grid, then looks up every stencil master it needs before dropping anything. It drops each shape
 * at its cell, captions and sizes it, glues and routes connectors between dropped shapes, and
 * finally fits and centres the page. PageGrid turns grid columns and rows into page coordinates,
 * placing cells beyond the measured grid in lanes outside it. make_vsdx opens the template and
 * then the stencil, runs the drawing, saves it, and turns each failure into a message.
 */
#include "visio/visio1.h"

#include <algorithm>
#include <unordered_map>

#include "visio/vsdx.h"

namespace corvanta::visio {

namespace {

constexpr std::uint64_t pos_key(int col, int row) {
    // Column goes in the high 32 bits and row in the low 32. Casting through uint32 keeps negative
    // values apart, so each (col, row) pair gets its own key.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
           static_cast<std::uint32_t>(row);
}

// A text box is as tall as its lines and this much more: its margins, and
// room to the boxes of the rows above and below (a row has 0.15 in more than
// the lines of its tallest box).
constexpr double kTextSlack = 0.05;

int line_count(std::string_view text) {
    // Captions join their parts with CRLF, so line feeds plus one is the line count. An empty text
    // gives 1, which the caller avoids by checking for an empty caption.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Page positions of grid cells: the column that holds the function's main
// line (script column 100) is centred on the page, row 0 starts below the
// template's header area. Cells outside the measured grid (lanes beside its
// edges) lie the spacing further out.
class PageGrid {
  public:
    PageGrid(const DrawingGrid& grid, const VisioLists& lists, const DrawOptions& options,
             PageSize page)
        : g_(grid), o_(options), page_(page), main_(100 - lists.offset) {}

    double x(int gcol) const {
        const int last = g_.first_col + static_cast<int>(g_.col_width.size()) - 1;
        // base shifts every x so that the main column's centre lands at half the page width.
        const double base = page_.width * 0.5 - g_.col_centre_of(main_);
        // Columns left of the grid start from the grid's left edge: first_col - 1 lies 0.5 ×
        // hdistance left of it, and each further column one hdistance more. Columns right of the
        // grid mirror this.
        if (gcol < g_.first_col)
            return base + g_.col_centre_of(g_.first_col) - g_.col_width_of(g_.first_col) / 2 -
                   (g_.first_col - gcol - 0.5) * o_.hdistance;
        if (gcol > last)
            return base + g_.col_centre_of(last) + g_.col_width_of(last) / 2 +
                   (gcol - last - 0.5) * o_.hdistance;
        return base + g_.col_centre_of(gcol);
    }

    double y(int row) const {
        const int last = static_cast<int>(g_.row_height.size()) - 1;
        // y falls downward from the bottom of the header area, so a row's y is that edge less the
        // row's centre offset.
        const double base = page_.height - o_.cheight;
        // Row -1 lies half a distance above the grid's top edge, and each row further up one
        // distance more. Rows past the last go downward the same way.
        if (row < 0)
            return base - g_.row_centre[0] + g_.row_height[0] / 2 + (-row - 0.5) * o_.distance;
        if (row > last)
            return base - g_.row_centre[static_cast<std::size_t>(last)] -
                   g_.row_height[static_cast<std::size_t>(last)] / 2 -
                   (row - last - 0.5) * o_.distance;
        return base - g_.row_centre[static_cast<std::size_t>(row)];
    }

    // The free lane beyond a side of the cell (gcol, row): the middle of the
    // neighbouring column or row.
    double lane(int gcol, int row, Side side) const {
        switch (side) {
        case Side::left:
            return x(gcol - 1);
        case Side::right:
            return x(gcol + 1);
        case Side::top:
            return y(row - 1);
        case Side::bottom:
            return y(row + 1);
        }
        // Only reached for a side value outside the four cases.
        return 0;
    }

  private:
    const DrawingGrid& g_;
    const DrawOptions& o_;
    PageSize page_;
    int main_;
};

} // namespace

std::string shape_caption(std::string_view keyword, const ShapeText& text,
                          const DrawOptions& options) {
    std::string out;
    const auto add = [&out](std::string_view part) {
        // Skipping empty parts avoids blank lines and a leading separator.
        if (part.empty()) return;
        if (!out.empty()) out += "\r\n";
        out += part;
    };
    if (options.keywords) add(keyword);
    if (options.line_numbers) add(text.line_numbers);
    if (options.source) {
        // A range that ends with a line break would show an empty last line.
        std::string_view code = text.code;
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.remove_suffix(1);
        add(code);
    }
    return out;
}

std::string missing_masters_message(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        // Names are joined by line feeds, one message line each.
        if (!out.empty()) out += '\n';
        out += "stencil " + n + " do not exists";
    }
    return out;
}

DrawResult draw_visio(VisioController& visio, const DrawInput& in) {
    DrawResult result;
    const DrawOptions& o = in.options;
    VisioLists lists;
    make_visio_lists(in.xmls, in.lang_slot, in.level, lists);
    // With no shapes, no connectors or an empty grid, the result is returned as it started and
    // nothing is dropped.
    if (lists.shapes.empty() || lists.connectors.empty() || lists.columns < 1 || lists.rows < 1)
        return result;
    const DrawingGrid grid = measure_grid(lists, in.source, o);

    // The masters the drawing drops, each asked for once.
    const auto master_type = [&](std::size_t i) {
        // With source shown, every shape with texts is dropped as the text master; dots and switch
        // ends keep their own type.
        return o.source && grid.texts[i].present ? static_cast<int>(t_text) : lists.shapes[i].type;
    };
    std::array<bool, kTypeCount> needed{};
    for (std::size_t i = 0; i < lists.shapes.size(); ++i)
        needed[static_cast<std::size_t>(master_type(i))] = true;
    for (const ListConnector& c : lists.connectors) needed[static_cast<std::size_t>(c.type)] = true;
    std::array<MasterRef, kTypeCount> masters;
    // -1 marks a master that was not looked up. A negative reference returned by visio.master
    // marks one the stencil lacks.
    masters.fill(-1);
    for (int t = 0; t < kTypeCount; ++t) {
        const auto k = static_cast<std::size_t>(t);
        if (!needed[k]) continue;
        masters[k] = visio.master(kMasterNames[k]);
        if (masters[k] < 0) result.missing.emplace_back(kMasterNames[k]);
    }
    // Every missing master is gathered first, and the drawing stops before anything is dropped, so
    // the page is left untouched.
    if (!result.missing.empty()) {
        result.status = DrawStatus::missing_masters;
        return result;
    }

    // PageGrid keeps references to grid and options, which both live until this call returns.
    const PageGrid at(grid, lists, o, visio.page_size());
    // Characters of the monospaced face advance 0.6 of its size; its lines
    // are set `hfont` apart.
    const double font_size = std::min(o.wfont / 0.6, o.hfont / 1.2);
    // The map is keyed by the lists' own column and row because connectors name their ends that
    // way. A shape whose drop fails gets no entry.
    std::unordered_map<std::uint64_t, ShapeId> dropped;
    dropped.reserve(lists.shapes.size());
    for (std::size_t i = 0; i < lists.shapes.size(); ++i) {
        const ListShape& s = lists.shapes[i];
        const ShapeText& t = grid.texts[i];
        const int gcol = s.col - lists.offset;
        const ShapeId id =
            visio.drop(masters[static_cast<std::size_t>(master_type(i))], at.x(gcol), at.y(s.row));
        if (!id) continue;
        // A later shape at the same position replaces the earlier one.
        dropped[pos_key(s.col, s.row)] = id;
        ++result.shapes;
        const std::string caption =
            shape_caption(in.keywords[static_cast<std::size_t>(s.type)], t, o);
        if (!caption.empty()) visio.set_text(id, caption);
        if (o.source && t.present) {
            // The box is as wide as its column and as tall as its caption lines plus the slack: 3
            // lines give 0.12 × 3 + 0.05 = 0.41.
            visio.set_size(id, grid.col_width_of(gcol),
                           o.hfont * (caption.empty() ? 0 : line_count(caption)) + kTextSlack);
            visio.set_text_font(id, font_size, o.hfont);
        }
    }

    for (const ListConnector& c : lists.connectors) {
        const auto from = dropped.find(pos_key(c.col1, c.row1));
        const auto to = dropped.find(pos_key(c.col2, c.row2));
        // A connector is counted as skipped when either end shape is missing. A connector whose
        // own drop fails is counted neither way.
        if (from == dropped.end() || to == dropped.end()) {
            ++result.skipped_connectors;
            continue;
        }
        // The connector is dropped at the origin, and gluing its ends then places it.
        const ShapeId id = visio.drop(masters[static_cast<std::size_t>(c.type)], 0, 0);
        if (!id) continue;
        visio.glue(id, ConnectorEnd::begin, from->second, c.cell1);
        visio.glue(id, ConnectorEnd::end, to->second, c.cell2);
        // The route leaves each end toward the lane beyond its glued side.
        std::vector<Point> route = route_points(visio.glue_point(from->second, c.cell1), c.cell1,
                                                at.lane(c.col1 - lists.offset, c.row1, c.cell1),
                                                visio.glue_point(to->second, c.cell2), c.cell2,
                                                at.lane(c.col2 - lists.offset, c.row2, c.cell2));
        // The first and last route points are left out, so route_points must return at least two.
        visio.set_route(id, std::vector<Point>(route.begin() + 1, route.end() - 1));
        visio.set_text(id, in.keywords[static_cast<std::size_t>(c.type)]);
        ++result.connectors;
    }

    // Fitting the page: the drawing with the template's header keeps a tenth
    // of an inch to the edges it is fitted to.
    if (o.fit_width || o.fit_height) {
        const Box b = visio.measure();
        PageSize page = visio.page_size();
        double dx = 0, dy = 0;
        // Example: a box from x0 = 2.3 with width 5 makes the page 5.2 wide and moves everything
        // by 0.1 - 2.3 = -2.2. With only_width set, the page changes only when it is narrower than
        // the box.
        if (o.fit_width && (!o.only_width || page.width < b.width())) {
            page.width = b.width() + 0.2;
            dx = 0.1 - b.x0;
        }
        if (o.fit_height && (!o.only_height || page.height < b.height())) {
            page.height = b.height() + 0.2;
            dy = 0.1 - b.y0;
        }
        // The page size is set even when neither side changed.
        visio.set_page_size(page);
        if (!b.empty()) visio.move_all(dx, dy);
    }
    if (o.centre) {
        // Centring measures again, so it works on the fitted page and the already moved shapes.
        const Box b = visio.measure();
        const PageSize page = visio.page_size();
        if (!b.empty())
            visio.move_all((page.width - b.width()) / 2 - b.x0,
                           (page.height - b.height()) / 2 - b.y0);
    }
    result.status = DrawStatus::drawn;
    return result;
}

std::string old_format_message(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // ASCII lowercasing makes the check ignore case, so ".VSD" matches.
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".vss")
        return "The stencil " + file.string() +
               " is in the older .vss format, which cannot be read: save it as a .vssx stencil.";
    if (ext == ".vsd" || ext == ".vst")
        return "The drawing " + file.string() + " is in the older " + ext +
               " format, which cannot be read: save it as .vsdx.";
    // An empty message means the extension is not one of the older formats.
    return {};
}

bool make_vsdx(const std::filesystem::path& template_file,
               const std::filesystem::path& stencil_file, const DrawInput& input,
               std::string& bytes, std::string& error) {
    VsdxDrawing drawing;
    std::string why;
    // The template is opened before the stencil, and the first one that fails ends the call with
    // its reason.
    if (!drawing.open_drawing(template_file, why)) {
        error = "The template " + template_file.string() + " cannot be used: " + why;
        return false;
    }
    if (!drawing.open_stencil(stencil_file, why)) {
        error = "The stencil " + stencil_file.string() + " cannot be used: " + why;
        return false;
    }
    const DrawResult r = draw_visio(drawing, input);
    if (r.status == DrawStatus::missing_masters) {
        error = missing_masters_message(r.missing);
        return false;
    }
    if (r.status == DrawStatus::nothing_to_draw) {
        error = "There is no flowchart to draw: the flow structure holds no block.";
        return false;
    }
    // Any other status goes on to saving, so bytes is written only when neither of the two
    // failures above occurred.
    if (!drawing.save(bytes, why)) {
        error = "The drawing cannot be written: " + why;
        return false;
    }
    return true;
}

} // namespace corvanta::visio
