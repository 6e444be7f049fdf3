/*
 * Builds a Visio drawing from a template package and an optional stencil, then writes the result
 * back as a package. Impl holds the template's parsed parts, one master list (the template's own
 * masters first, stencil masters after) and the shapes drawn so far, indexed by ID minus first_id.
 * The expected order is: open_drawing and open_stencil in either order, master() to find and load
 * a master, drop to place it, then set_text, set_size and set_text_font, then glue and set_route
 * for connectors, then measure and move_all to fit the page, then save. Masters are parsed only
 * when first asked for and are marked used on drop. Save writes only used masters: stencil ones
 * are copied in under fresh IDs and part names.
 */
#include "visio/vsdx.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "visio/vgeometry.h"
#include "visio/xmldoc.h"

namespace corvanta::visio {

namespace {

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

std::optional<double> to_double(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    // Leading blanks and a '+' are dropped before std::from_chars, which accepts neither. Only the
    // error code is checked, so text after a leading number is ignored: "2.5in" reads as 2.5.
    // "inf" and "nan" parse but are rejected as not finite.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{} || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Searches only the sheet's direct children and returns the first Cell whose N matches; nullptr
// when there is none.
const XmlNode* cell_node(const XmlNode& sheet, std::string_view name) {
    for (const auto& c : sheet.children) {
        if (c->kind != XmlNode::Kind::element || c->name != "Cell") continue;
        const std::string* n = c->attr("N");
        if (n && *n == name) return c.get();
    }
    return nullptr;
}

// Empty when the cell is absent, has no V attribute, or its V is not a finite number.
std::optional<double> cell_value(const XmlNode& sheet, std::string_view name) {
    const XmlNode* c = cell_node(sheet, name);
    const std::string* v = c ? c->attr("V") : nullptr;
    return v ? to_double(*v) : std::nullopt;
}

// The first top-level shape of a master part.
const XmlNode* master_shape(const XmlNode& contents) {
    // Returns nullptr when the part has no Shapes element; a Shape nested deeper is not looked
    // for.
    const XmlNode* shapes = contents.child("Shapes");
    return shapes ? shapes->child("Shape") : nullptr;
}

// Every Shape element under `root`, groups included, without recursion.
template <typename F> void for_each_shape(const XmlNode& root, F&& f) {
    // Uses an explicit stack and descends into every element, not only Shape elements, so group
    // members inside a group's Shapes are reached. Later siblings' subtrees are visited before
    // earlier ones; the one caller only takes a maximum, so the order does not matter there.
    std::vector<const XmlNode*> todo{&root};
    while (!todo.empty()) {
        const XmlNode* n = todo.back();
        todo.pop_back();
        for (const auto& c : n->children) {
            if (c->kind != XmlNode::Kind::element) continue;
            if (c->name == "Shape") f(*c);
            todo.push_back(c.get());
        }
    }
}

// ---------------------------------------------------------------------------
// Formulas of a master's size-dependent cells
// ---------------------------------------------------------------------------

// Evaluates a formula made of numbers, Width and Height with + - * / (what
// masters write for sizes and geometry: "Width*0.5", "Width-Height*0.5");
// nothing for any other formula.
class LinearFormula {
  public:
    // Only a view of the formula is kept, so the text must outlive the object. The parser is
    // recursive descent (sum over product over factor), and one cursor p_ moves through the text.
    LinearFormula(std::string_view f, double w, double h) : f_(f), w_(w), h_(h) {}

    // Succeeds only when the whole formula is used up. With w = 2, "Width*0.5" gives 1, while
    // "Width*0.5+Foo" stops at 'F' and gives nothing.
    std::optional<double> value() {
        const auto v = sum();
        skip();
        if (!v || p_ != f_.size()) return std::nullopt;
        return v;
    }

  private:
    void skip() {
        while (p_ < f_.size() && f_[p_] == ' ') ++p_;
    }
    // Folds left to right, and product binds tighter. With w = 2 and h = 1, "Width-Height*0.5"
    // gives 2 - 0.5 = 1.5.
    std::optional<double> sum() {
        auto v = product();
        while (v) {
            skip();
            if (p_ >= f_.size() || (f_[p_] != '+' && f_[p_] != '-')) break;
            const char op = f_[p_++];
            const auto r = product();
            if (!r) return std::nullopt;
            v = op == '+' ? *v + *r : *v - *r;
        }
        return v;
    }
    // A product fails as a whole on a missing operand or on division by zero, so "Width/0" gives
    // nothing instead of an infinity.
    std::optional<double> product() {
        auto v = factor();
        while (v) {
            skip();
            if (p_ >= f_.size() || (f_[p_] != '*' && f_[p_] != '/')) break;
            const char op = f_[p_++];
            const auto r = factor();
            if (!r || (op == '/' && *r == 0)) return std::nullopt;
            v = op == '*' ? *v * *r : *v / *r;
        }
        return v;
    }
    // Unary minus recurses, so "--Width" is Width. Names are matched case-sensitively as a prefix,
    // so "Widths" reads Width and then fails at the 's' in value().
    std::optional<double> factor() {
        skip();
        if (p_ < f_.size() && f_[p_] == '-') {
            ++p_;
            const auto v = factor();
            return v ? std::optional<double>(-*v) : std::nullopt;
        }
        for (const auto& [name, value] : {std::pair<std::string_view, double>{"Width", w_},
                                          std::pair<std::string_view, double>{"Height", h_}}) {
            if (f_.substr(p_, name.size()) == name) {
                p_ += name.size();
                return value;
            }
        }
        // A number is a run of digits and dots only, so an exponent such as "1e3" stops at 'e' and
        // the formula fails.
        std::size_t end = p_;
        while (end < f_.size() && ((f_[end] >= '0' && f_[end] <= '9') || f_[end] == '.')) ++end;
        if (end == p_) return std::nullopt;
        const auto v = to_double(f_.substr(p_, end - p_));
        p_ = end;
        return v;
    }

    std::string_view f_;
    double w_;
    double h_;
    std::size_t p_ = 0;
};

enum class Axis { x, y, none };

// How a cell of a master's sheet changes with the shape's size.
Axis axis_of(std::string_view row_type, std::string_view cell) {
    // Maps a geometry or connection cell to the size it follows. X and Y follow width and height
    // in every row type. Ellipse A and C follow width, B and D height; EllipticalArcTo and
    // InfiniteLine A follow width and B height; ArcTo A follows height. Any other cell keeps its
    // value.
    if (cell == "X") return Axis::x;
    if (cell == "Y") return Axis::y;
    if (row_type == "Ellipse") {
        if (cell == "A" || cell == "C") return Axis::x;
        if (cell == "B" || cell == "D") return Axis::y;
    }
    if (row_type == "EllipticalArcTo" || row_type == "InfiniteLine") {
        if (cell == "A") return Axis::x;
        if (cell == "B") return Axis::y;
    }
    if (row_type == "ArcTo" && cell == "A") return Axis::y;
    return Axis::none;
}

// The value of a master's cell on an instance of another size: its formula
// evaluated when it is plain arithmetic of the size, else its value scaled
// along its axis.
double resized_value(const XmlNode& cell, Axis axis, double mw, double mh, double w, double h) {
    // A formula that evaluates wins over the stored value. For example, F = "Width*0.5" with w = 3
    // gives 1.5. Otherwise the value is scaled: an x cell with V = 0.5, mw = 1 and w = 3 gives
    // 1.5. A missing or unreadable V counts as 0. Axis none, or a zero master size, keeps the old
    // value.
    const std::string* v = cell.attr("V");
    const double old = v ? to_double(*v).value_or(0) : 0;
    if (const std::string* f = cell.attr("F"))
        if (const auto r = LinearFormula(*f, w, h).value()) return *r;
    if (axis == Axis::x && mw != 0) return old * w / mw;
    if (axis == Axis::y && mh != 0) return old * h / mh;
    return old;
}

constexpr std::string_view kTextBlockCells[] = {"TxtPinX",   "TxtPinY",    "TxtWidth",
                                                "TxtHeight", "TxtLocPinX", "TxtLocPinY"};

// Names ending in 'X', and TxtWidth, scale with width; TxtPinY, TxtHeight and TxtLocPinY scale
// with height.
Axis text_block_axis(std::string_view n) {
    return n.back() == 'X' || n == "TxtWidth" ? Axis::x : Axis::y;
}

// ---------------------------------------------------------------------------
// Writing cells
// ---------------------------------------------------------------------------

void put_cell(std::string& out, std::string_view n, double v, std::string_view f = {},
              std::string_view unit = {}) {
    // The number goes through format_number and the formula through append_escaped. The name and
    // unit are written as given, so callers pass fixed plain names. U and F appear only when they
    // are non-empty.
    out += "<Cell N='";
    out += n;
    out += "' V='";
    out += format_number(v);
    out += '\'';
    if (!unit.empty()) {
        out += " U='";
        out += unit;
        out += '\'';
    }
    if (!f.empty()) {
        out += " F='";
        append_escaped(out, f);
        out += '\'';
    }
    out += "/>";
}

bool finite(double v) {
    return std::isfinite(v);
}

} // namespace

// ---------------------------------------------------------------------------
// The drawing's data
// ---------------------------------------------------------------------------

struct VsdxDrawing::Impl {
    // One master, from the template (own) or from the stencil. Its size, local pin, 1-D flag and
    // character size hold defaults until load reads them from the master's shape.
    struct Master {
        std::string name_u;
        bool own = false;                  // the drawing's own (from the template)
        int id = 0;                        // ID in the drawing; stencil masters get one when used
        std::string part;                  // its part: in the drawing (own) or in the stencil
        const XmlNode* element = nullptr;  // its Master element
        std::unique_ptr<XmlNode> contents; // the parsed part, once asked for
        const XmlNode* shape = nullptr;    // the master's shape
        // load runs only once: loaded records that it ran, and usable records whether it found a
        // shape.
        bool loaded = false;
        bool usable = false;
        double width = 1, height = 1, loc_x = 0.5, loc_y = 0.5;
        bool one_d = false;
        double char_size = 1.0 / 9;
        // Mutable so that drop can mark the master through a const reference. Save copies in only
        // masters with this set, and open_drawing clears it on the stencil masters it keeps.
        mutable bool used = false;
    };

    // Where one connector end is glued: the target's ID, the side asked for, and the connection
    // row found for that side.
    struct Glue {
        ShapeId target = 0;
        Side side = Side::top;
        int connection = -1; // row IX of the target's connection point; -1: the whole shape
    };

    // One shape placed by drop. 2-D shapes use the pin and size; connectors use begin, end and the
    // bends between them, all in page inches.
    struct Drawn {
        ShapeId id = 0;
        int master = -1;
        bool one_d = false;
        double pin_x = 0, pin_y = 0, width = 0, height = 0;
        // True when set_size left the size different from the master's; only then does save write
        // the size and its dependent rows.
        bool resized = false;
        std::string text;
        bool has_text = false;
        double font_size = 0, line_pitch = 0; // 0: the master's
        Point begin, end;
        std::vector<Point> bends;
        // Index 0 is the begin end and 1 the end end; glued[e] tells whether glue[e] is set.
        Glue glue[2];
        bool glued[2] = {false, false};
    };

    // Box data of a template shape on the page, read once at open so that measure can include it.
    struct TemplateShape {
        double pin_x = 0, pin_y = 0, width = 0, height = 0, loc_x = 0, loc_y = 0;
    };

    // The template.
    Package package;
    std::string doc_part;
    std::string pages_part;
    std::string page_part;
    std::string masters_part; // empty when the template has none
    std::unique_ptr<XmlNode> pages_xml;
    std::unique_ptr<XmlNode> page_xml;
    std::unique_ptr<XmlNode> masters_xml;
    std::vector<TemplateShape> template_shapes;
    PageSize page;
    // New shape IDs continue after the largest ID found on the template page.
    ShapeId next_id = 1;
    // New master IDs continue after the largest ID among the template's own masters.
    int next_master_id = 1;
    bool opened = false;

    // The stencil.
    Package stencil;
    std::unique_ptr<XmlNode> stencil_masters_xml;

    std::vector<Master> masters;
    std::vector<Drawn> shapes; // index = id - first_id
    ShapeId first_id = 1;
    double shift_x = 0, shift_y = 0; // the template's shapes moved by move_all

    // IDs below first_id belong to template shapes, so those and IDs past the last drop give
    // nullptr. IDs are handed out one by one from first_id, so ID minus first_id is the index.
    Drawn* find(ShapeId id) {
        if (id < first_id || id - first_id >= shapes.size()) return nullptr;
        return &shapes[id - first_id];
    }
    const Drawn* find(ShapeId id) const {
        if (id < first_id || id - first_id >= shapes.size()) return nullptr;
        return &shapes[id - first_id];
    }
    // Parses the master's part from the given package only once and fills its size and flags. It
    // returns the cached usable flag on later calls.
    bool load(Master& m, const Package& from, std::string& error);
    // The target's connection point for a side, in its own frame, and its row.
    struct Connection {
        int row = -1; // -1: none; glue to the whole shape at the side's middle
        Point at;
    };
    Connection connection(const Drawn& target, Side side) const;
};

namespace {

// Part names found by locate; pages and masters stay empty when the document's relationships do
// not name them.
struct Located {
    std::string doc;
    std::string pages;
    std::string masters;
};

// The document part and the parts its relationships name.
bool locate(const Package& p, Located& out, std::string& error) {
    // Starts at the package's root relationships and resolves the internal document relationship;
    // when there are several, the last one wins.
    const std::string* root = p.find(kRootRelsPart);
    std::vector<Relationship> rels;
    if (!root || !parse_relationships(*root, rels, error)) {
        error = "it is not a Visio file (no package relationships)";
        return false;
    }
    for (const Relationship& r : rels)
        if (r.type == kRelDocument && !r.external) out.doc = resolve_target("", r.target);
    if (out.doc.empty() || !p.has(out.doc)) {
        error = "it is not a Visio file (no Visio document part)";
        return false;
    }
    // The document's own relationships part is optional. Without it, pages and masters stay empty,
    // and each caller decides whether that is an error.
    if (const std::string* doc_rels = p.find(rels_part_of(out.doc))) {
        if (!parse_relationships(*doc_rels, rels, error)) return false;
        for (const Relationship& r : rels) {
            if (r.external) continue;
            if (r.type == kRelPages) out.pages = resolve_target(out.doc, r.target);
            if (r.type == kRelMasters) out.masters = resolve_target(out.doc, r.target);
        }
    }
    return true;
}

// The part a Rel element of `list_part` points at.
std::string rel_target(const Package& p, std::string_view list_part, const XmlNode& owner) {
    // Resolves the owner's Rel r:id through the relationships part of list_part. Any missing piece
    // or parse failure gives an empty name, and the parse error is dropped.
    const XmlNode* rel = owner.child("Rel");
    const std::string* id = rel ? rel->attr("r:id") : nullptr;
    const std::string* rels_xml = p.find(rels_part_of(list_part));
    if (!id || !rels_xml) return {};
    std::vector<Relationship> rels;
    std::string error;
    if (!parse_relationships(*rels_xml, rels, error)) return {};
    for (const Relationship& r : rels)
        if (r.id == *id && !r.external) return resolve_target(list_part, r.target);
    return {};
}

// Fails with an error that names the part, whether the part is missing or its XML does not parse.
std::unique_ptr<XmlNode> parse_part(const Package& p, std::string_view part, std::string& error) {
    const std::string* bytes = p.find(part);
    if (!bytes) {
        error = "part " + std::string(part) + " is missing";
        return nullptr;
    }
    auto root = parse_xml(*bytes, error);
    if (!root) error = "part " + std::string(part) + ": " + error;
    return root;
}

// std::from_chars leaves the output untouched on failure, so a non-numeric value keeps the
// fallback; a leading number with trailing text is accepted.
int int_attr(const XmlNode& n, std::string_view key, int fallback = 0) {
    const std::string* v = n.attr(key);
    int out = fallback;
    if (v) std::from_chars(v->data(), v->data() + v->size(), out);
    return out;
}

// NameU is preferred over Name; empty when neither is present.
std::string name_of(const XmlNode& master) {
    if (const std::string* v = master.attr("NameU")) return *v;
    if (const std::string* v = master.attr("Name")) return *v;
    return {};
}

} // namespace

bool VsdxDrawing::Impl::load(Master& m, const Package& from, std::string& error) {
    // A repeated call after a failure returns false without setting error again.
    if (m.loaded) return m.usable;
    m.loaded = true;
    if (m.part.empty()) {
        error = "master " + m.name_u + " has no part";
        return false;
    }
    m.contents = parse_part(from, m.part, error);
    m.shape = m.contents ? master_shape(*m.contents) : nullptr;
    if (!m.shape) {
        // When parsing failed, error already holds the parse message, which is kept.
        if (error.empty()) error = "master " + m.name_u + " holds no shape";
        return false;
    }
    // A master counts as 1-D when its shape has a BeginX cell. A missing height then defaults to 0
    // instead of 1.
    m.one_d = cell_node(*m.shape, "BeginX") != nullptr;
    m.width = cell_value(*m.shape, "Width").value_or(1);
    m.height = cell_value(*m.shape, "Height").value_or(m.one_d ? 0 : 1);
    m.loc_x = cell_value(*m.shape, "LocPinX").value_or(m.width / 2);
    m.loc_y = cell_value(*m.shape, "LocPinY").value_or(m.height / 2);
    // Every Character section is read, so the positive Size of the last section's first row wins
    // over earlier ones.
    for (const XmlNode* s : m.shape->children_named("Section")) {
        const std::string* n = s->attr("N");
        if (!n || *n != "Character") continue;
        if (const XmlNode* row = s->child("Row"))
            if (const auto size = cell_value(*row, "Size"); size && *size > 0) m.char_size = *size;
    }
    m.usable = true;
    return true;
}

// The connection point of the target's master nearest the middle of the
// side (a point on a slanted outline lies a little inside its box); none when
// no point lies near it.
VsdxDrawing::Impl::Connection VsdxDrawing::Impl::connection(const Drawn& target, Side side) const {
    // want is the side's middle in the target's own frame, with the origin at the box's lower-left
    // corner. For a 2 x 1 box and Side::top it is (1, 1). Points count only within a quarter of
    // the smaller side (0.25 here), so a point at (1, 0.9) is taken. Because of <=, a later row at
    // an equal distance wins.
    const Master& m = masters[static_cast<std::size_t>(target.master)];
    const double w = target.width, h = target.height;
    const Point want = side == Side::top      ? Point{w / 2, h}
                       : side == Side::bottom ? Point{w / 2, 0}
                       : side == Side::left   ? Point{0, h / 2}
                                              : Point{w, h / 2};
    Connection best{-1, want};
    double best_distance = 0.25 * std::min(w, h) + 1e-9;
    if (!m.shape) return best;
    for (const XmlNode* s : m.shape->children_named("Section")) {
        const std::string* n = s->attr("N");
        if (!n || *n != "Connection") continue;
        for (const XmlNode* row : s->children_named("Row")) {
            const XmlNode* cx = cell_node(*row, "X");
            const XmlNode* cy = cell_node(*row, "Y");
            // Rows without both X and Y, and rows marked Del, are skipped. The point is resized to
            // the instance's size before distances are compared.
            if (!cx || !cy || row->attr("Del")) continue;
            const Point p{resized_value(*cx, Axis::x, m.width, m.height, w, h),
                          resized_value(*cy, Axis::y, m.width, m.height, w, h)};
            const double distance = std::hypot(p.x - want.x, p.y - want.y);
            if (distance <= best_distance) {
                best = {int_attr(*row, "IX", -1), p};
                best_distance = distance;
            }
        }
    }
    // A row with no IX attribute reads as -1 and so counts as none; the point then falls back to
    // the side's middle.
    if (best.row < 0) best.at = want;
    return best;
}

VsdxDrawing::VsdxDrawing() : d_(std::make_unique<Impl>()) {}
VsdxDrawing::~VsdxDrawing() = default;

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

bool VsdxDrawing::open_drawing(const std::filesystem::path& file, std::string& error) {
    Package p;
    if (!read_package(file, p, error)) return false;
    return open_drawing(std::move(p), error);
}

bool VsdxDrawing::open_stencil(const std::filesystem::path& file, std::string& error) {
    Package p;
    if (!read_package(file, p, error)) return false;
    return open_stencil(std::move(p), error);
}

// Reopening resets every shape, shift and ID. Stencil masters are kept but move behind the new
// template's masters, so MasterRef values handed out before now name other entries.
bool VsdxDrawing::open_drawing(Package package, std::string& error) {
    Impl& d = *d_;
    // A stencil opened before stays; the drawing's own masters come first.
    Package stencil = std::move(d.stencil);
    std::unique_ptr<XmlNode> stencil_masters_xml = std::move(d.stencil_masters_xml);
    std::vector<Impl::Master> stencil_masters;
    for (Impl::Master& m : d.masters) {
        if (m.own) continue;
        m.used = false;
        stencil_masters.push_back(std::move(m));
    }
    // After this reset, opened stays false until the end, so a failure on any later step leaves
    // drop and save refusing to work.
    d = Impl{};
    d.stencil = std::move(stencil);
    d.stencil_masters_xml = std::move(stencil_masters_xml);
    d.package = std::move(package);
    Located at;
    if (!locate(d.package, at, error)) return false;
    d.doc_part = at.doc;
    d.pages_part = at.pages;
    d.masters_part = at.masters;
    if (d.pages_part.empty()) {
        error = "it holds no pages";
        return false;
    }
    d.pages_xml = parse_part(d.package, d.pages_part, error);
    if (!d.pages_xml) return false;
    const XmlNode* page = d.pages_xml->child("Page");
    if (!page) {
        error = "it holds no pages";
        return false;
    }
    if (const XmlNode* sheet = page->child("PageSheet")) {
        // Missing page cells default to 8.5 by 11 inches.
        d.page.width = cell_value(*sheet, "PageWidth").value_or(8.5);
        d.page.height = cell_value(*sheet, "PageHeight").value_or(11);
    } else {
        d.page = {8.5, 11};
    }
    // Only the first Page element is used, both for the page size and for the shapes.
    d.page_part = rel_target(d.package, d.pages_part, *page);
    if (d.page_part.empty()) {
        error = "its first page has no contents part";
        return false;
    }
    d.page_xml = parse_part(d.package, d.page_part, error);
    if (!d.page_xml) return false;

    if (!d.masters_part.empty()) {
        d.masters_xml = parse_part(d.package, d.masters_part, error);
        if (!d.masters_xml) return false;
        // Own masters keep their template IDs, and next_master_id moves past the largest of them.
        for (const XmlNode* m : d.masters_xml->children_named("Master")) {
            Impl::Master def;
            def.name_u = name_of(*m);
            def.own = true;
            def.id = int_attr(*m, "ID");
            def.part = rel_target(d.package, d.masters_part, *m);
            def.element = m;
            d.next_master_id = std::max(d.next_master_id, def.id + 1);
            d.masters.push_back(std::move(def));
        }
    }

    // Shape IDs go on after the largest the page holds, group members included.
    unsigned largest = 0;
    // Missing or negative IDs count as 0. A page holding shapes 1 and 2 and a group member 7 gives
    // first_id 8.
    for_each_shape(*d.page_xml, [&](const XmlNode& s) {
        largest = std::max(largest, static_cast<unsigned>(std::max(int_attr(s, "ID"), 0)));
    });
    d.next_id = d.first_id = largest + 1;

    // The header area: the page's top-level shapes, with their masters' values
    // where they write none of their own.
    if (const XmlNode* shapes = d.page_xml->child("Shapes")) {
        for (const XmlNode* s : shapes->children_named("Shape")) {
            const XmlNode* ms = nullptr;
            if (const std::string* mid = s->attr("Master")) {
                for (Impl::Master& m : d.masters) {
                    if (std::to_string(m.id) != *mid) continue;
                    std::string ignored;
                    if (d.load(m, d.package, ignored)) ms = m.shape;
                }
            }
            // Looks for the shape's own cell first, then the master's cell, then the fallback.
            const auto value = [&](std::string_view n, double fallback) {
                if (const auto v = cell_value(*s, n)) return *v;
                if (ms)
                    if (const auto v = cell_value(*ms, n)) return *v;
                return fallback;
            };
            Impl::TemplateShape t;
            t.width = value("Width", 0);
            t.height = value("Height", 0);
            t.pin_x = value("PinX", 0);
            t.pin_y = value("PinY", 0);
            t.loc_x = value("LocPinX", t.width / 2);
            t.loc_y = value("LocPinY", t.height / 2);
            d.template_shapes.push_back(t);
        }
    }
    // Stencil masters go after the own masters, so master() finds a template master of the same
    // name first.
    for (Impl::Master& m : stencil_masters) d.masters.push_back(std::move(m));
    d.opened = true;
    return true;
}

bool VsdxDrawing::open_stencil(Package package, std::string& error) {
    Impl& d = *d_;
    // The new stencil replaces the old one before it is checked, so on a failure below the earlier
    // stencil's masters are already gone.
    d.stencil = std::move(package);
    // Masters already taken from an earlier stencil are forgotten.
    std::erase_if(d.masters, [](const Impl::Master& m) { return !m.own; });
    Located at;
    if (!locate(d.stencil, at, error)) return false;
    if (at.masters.empty()) {
        error = "it holds no masters";
        return false;
    }
    d.stencil_masters_xml = parse_part(d.stencil, at.masters, error);
    if (!d.stencil_masters_xml) return false;
    // Stencil masters get no ID here; save assigns one only to those that were used.
    for (const XmlNode* m : d.stencil_masters_xml->children_named("Master")) {
        Impl::Master def;
        def.name_u = name_of(*m);
        def.part = rel_target(d.stencil, at.masters, *m);
        def.element = m;
        d.masters.push_back(std::move(def));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

PageSize VsdxDrawing::page_size() const {
    return d_->page;
}

void VsdxDrawing::set_page_size(PageSize size) {
    d_->page = size;
}

MasterRef VsdxDrawing::master(std::string_view name) {
    Impl& d = *d_;
    // The drawing's own masters come first: a master of that name in the
    // template is used as it is.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 looks at own masters and pass 1 at stencil masters, each loaded from its own
        // package. A same-named master that fails to load is skipped and the next one tried; -1
        // when none loads.
        for (std::size_t i = 0; i < d.masters.size(); ++i) {
            Impl::Master& m = d.masters[i];
            if (m.own != (pass == 0) || m.name_u != name) continue;
            std::string ignored;
            if (d.load(m, m.own ? d.package : d.stencil, ignored)) return static_cast<MasterRef>(i);
        }
    }
    return -1;
}

ShapeId VsdxDrawing::drop(MasterRef master, double x, double y) {
    Impl& d = *d_;
    // Returns 0 before open_drawing succeeds, for an out-of-range reference, and for a master that
    // did not load.
    if (!d.opened || master < 0 || static_cast<std::size_t>(master) >= d.masters.size()) return 0;
    const Impl::Master& m = d.masters[static_cast<std::size_t>(master)];
    if (!m.usable) return 0;
    Impl::Drawn s;
    s.id = d.next_id++;
    s.master = master;
    s.one_d = m.one_d;
    s.pin_x = x;
    s.pin_y = y;
    // The shape starts at the master's size. A connector's begin and end both sit on the drop
    // point until glue or set_route moves them.
    s.width = m.width;
    s.height = m.height;
    s.begin = s.end = {x, y};
    m.used = true;
    d.shapes.push_back(std::move(s));
    return d.shapes.back().id;
}

void VsdxDrawing::set_text(ShapeId shape, std::string_view text) {
    // Unknown IDs are ignored. has_text makes save write a Text element even when the text is
    // empty.
    if (Impl::Drawn* s = d_->find(shape)) {
        s->text = clean_text(text);
        s->has_text = true;
    }
}

void VsdxDrawing::set_size(ShapeId shape, double width, double height) {
    Impl::Drawn* s = d_->find(shape);
    // Ignored for connectors and for zero, negative or NaN sizes; the !(x > 0) form also rejects
    // NaN.
    if (!s || s->one_d || !(width > 0) || !(height > 0)) return;
    s->width = width;
    s->height = height;
    const Impl::Master& m = d_->masters[static_cast<std::size_t>(s->master)];
    // Setting the size back to the master's size, within 1e-9, clears resized.
    s->resized = std::fabs(width - m.width) > 1e-9 || std::fabs(height - m.height) > 1e-9;
}

void VsdxDrawing::set_text_font(ShapeId shape, double size, double line_pitch) {
    if (Impl::Drawn* s = d_->find(shape)) {
        // Zero or negative values leave the previous setting, so 0 keeps the master's font.
        if (size > 0) s->font_size = size;
        if (line_pitch > 0) s->line_pitch = line_pitch;
    }
}

Point VsdxDrawing::glue_point(ShapeId target, Side side) const {
    const Impl::Drawn* t = d_->find(target);
    if (!t || t->one_d) return {};
    const Impl::Master& m = d_->masters[static_cast<std::size_t>(t->master)];
    // The local pin is scaled to the instance size. For a 1 x 0.5 master with its pin at (0.5,
    // 0.25), dropped at (4, 3) and resized to 2 x 1: lx = 1 and ly = 0.5. With no connection
    // point, the bottom side gives local (1, 0) and page point (4, 2.5).
    const double lx = m.width != 0 ? m.loc_x * t->width / m.width : t->width / 2;
    const double ly = m.height != 0 ? m.loc_y * t->height / m.height : t->height / 2;
    const Point local = d_->connection(*t, side).at;
    return {t->pin_x - lx + local.x, t->pin_y - ly + local.y};
}

// The end's position is worked out now from the target's current pin and size, so set_size must
// come before glue; a later size change does not move the end. The target's ID is later written
// into the glue formulas.
bool VsdxDrawing::glue(ShapeId connector, ConnectorEnd end, ShapeId target, Side side) {
    Impl& d = *d_;
    Impl::Drawn* c = d.find(connector);
    const Impl::Drawn* t = d.find(target);
    if (!c || !t || !c->one_d || t->one_d) return false;
    const int e = end == ConnectorEnd::begin ? 0 : 1;
    c->glue[e] = {target, side, d.connection(*t, side).row};
    c->glued[e] = true;
    (e == 0 ? c->begin : c->end) = glue_point(target, side);
    return true;
}

void VsdxDrawing::set_route(ShapeId connector, const std::vector<Point>& bends) {
    // Replaces the bends, given in page coordinates, between begin and end; ignored for 2-D
    // shapes.
    if (Impl::Drawn* c = d_->find(connector); c && c->one_d) c->bends = bends;
}

Box VsdxDrawing::measure() const {
    const Impl& d = *d_;
    Box box;
    for (const Impl::TemplateShape& t : d.template_shapes) {
        // Template shapes are placed with the shift already applied by move_all, which save also
        // applies to their cells.
        const double x0 = t.pin_x - t.loc_x + d.shift_x, y0 = t.pin_y - t.loc_y + d.shift_y;
        box.add(x0, y0);
        box.add(x0 + t.width, y0 + t.height);
    }
    for (const Impl::Drawn& s : d.shapes) {
        if (s.one_d) {
            box.add(s.begin.x, s.begin.y);
            for (const Point& p : s.bends) box.add(p.x, p.y);
            box.add(s.end.x, s.end.y);
            continue;
        }
        const Impl::Master& m = d.masters[static_cast<std::size_t>(s.master)];
        const double x0 = s.pin_x - (m.width != 0 ? m.loc_x * s.width / m.width : s.width / 2);
        const double y0 = s.pin_y - (m.height != 0 ? m.loc_y * s.height / m.height : s.height / 2);
        box.add(x0, y0);
        box.add(x0 + s.width, y0 + s.height);
    }
    return box;
}

// The shift is kept for the template's shapes, which are moved only on save, while drawn shapes
// and connector points are moved now.
void VsdxDrawing::move_all(double dx, double dy) {
    Impl& d = *d_;
    d.shift_x += dx;
    d.shift_y += dy;
    for (Impl::Drawn& s : d.shapes) {
        s.pin_x += dx;
        s.pin_y += dy;
        s.begin = {s.begin.x + dx, s.begin.y + dy};
        s.end = {s.end.x + dx, s.end.y + dy};
        for (Point& p : s.bends) p = {p.x + dx, p.y + dy};
    }
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

namespace {

// The shape's text at the end of its sheet.
void put_text(std::string& out, const std::string& text) {
    // Written after all other cells of the sheet.
    out += "<Text>";
    append_escaped(out, text);
    out += "</Text>";
}

// The formula of a glued end's cell: a connection point, or the whole shape
// (then the end walks around the shape as it moves).
std::string glue_formula(ShapeId target, int connection, bool begin) {
    // A negative connection glues to the whole shape. Otherwise the 0-based row is written as
    // 1-based: target 12 with row 0 gives
    // "PAR(PNT(Sheet.12!Connections.X1,Sheet.12!Connections.Y1))".
    if (connection < 0)
        return begin ? "_WALKGLUE(BegTrigger,EndTrigger,WalkPreference)"
                     : "_WALKGLUE(EndTrigger,BegTrigger,WalkPreference)";
    const std::string k = std::to_string(connection + 1);
    const std::string s = "Sheet." + std::to_string(target) + "!";
    return "PAR(PNT(" + s + "Connections.X" + k + "," + s + "Connections.Y" + k + "))";
}

// Writes what a resized 2-D instance must carry besides its size: the
// master's rows and cells whose values follow the size.
void put_resized(std::string& out, const XmlNode& ms, double mw, double mh, double w, double h) {
    // Text block cells are written only when the master has them, scaled by the axis their name
    // implies, with formula Inh.
    for (const std::string_view n : kTextBlockCells) {
        if (const XmlNode* c = cell_node(ms, n))
            put_cell(out, n, resized_value(*c, text_block_axis(n), mw, mh, w, h), "Inh");
    }
    for (const XmlNode* s : ms.children_named("Section")) {
        const std::string* n = s->attr("N");
        if (!n || (*n != "Geometry" && *n != "Connection")) continue;
        std::string rows;
        for (const XmlNode* row : s->children_named("Row")) {
            const std::string* t = row->attr("T");
            const std::string type = t ? *t : std::string();
            // Deleted rows, and rows whose type starts with "Rel", are skipped.
            if (row->attr("Del") || type.rfind("Rel", 0) == 0) continue;
            std::string cells;
            for (const auto& c : row->children) {
                if (c->kind != XmlNode::Kind::element || c->name != "Cell") continue;
                const std::string* cn = c->attr("N");
                if (!cn) continue;
                const Axis axis = axis_of(type, *cn);
                // Only size-dependent cells are copied, plus EllipticalArcTo D; with axis none, D
                // gets its formula value or keeps its old value.
                if (axis == Axis::none && !(type == "EllipticalArcTo" && *cn == "D")) continue;
                put_cell(cells, *cn, resized_value(*c, axis, mw, mh, w, h), "Inh");
            }
            // Rows without such cells, and sections without such rows, are left out, so the
            // instance writes only what differs.
            if (cells.empty()) continue;
            rows += "<Row";
            if (t) rows += " T='" + escaped(*t) + "'";
            if (const std::string* ix = row->attr("IX")) rows += " IX='" + escaped(*ix) + "'";
            if (const std::string* rn = row->attr("N")) rows += " N='" + escaped(*rn) + "'";
            rows += '>' + cells + "</Row>";
        }
        if (rows.empty()) continue;
        out += "<Section N='" + escaped(*n) + "'";
        if (const std::string* ix = s->attr("IX")) out += " IX='" + escaped(*ix) + "'";
        out += '>' + rows + "</Section>";
    }
}

} // namespace

bool VsdxDrawing::save(Package& out, std::string& error) const {
    const Impl& d = *d_;
    if (!d.opened) {
        error = "no drawing is open";
        return false;
    }
    // The template's shifted cells and the page size are written as numbers, so infinities and NaN
    // stop the save first.
    if (!finite(d.page.width) || !finite(d.page.height) || !finite(d.shift_x) ||
        !finite(d.shift_y)) {
        error = "the page size is not a number";
        return false;
    }
    // The output starts as a full copy of the template package, and each part below overwrites or
    // adds to it.
    out = d.package;

    // --- masters: the drawing's own as they are, the stencil's used ones copied in ---
    std::vector<Relationship> masters_rels;
    std::unique_ptr<XmlNode> masters_xml;
    std::string masters_part = d.masters_part;
    const bool new_masters_part = masters_part.empty();
    // The new masters part goes beside the document part: "visio/document.xml" gives
    // "visio/masters/masters.xml". A document at the package root gives "/masters/masters.xml",
    // whose slash is then removed.
    if (new_masters_part) {
        masters_part =
            std::filesystem::path(d.doc_part).parent_path().string() + "/masters/masters.xml";
        if (masters_part.front() == '/') masters_part.erase(0, 1);
        masters_xml = std::make_unique<XmlNode>("Masters");
        masters_xml->set_attr("xmlns", kNsVisio);
        masters_xml->set_attr("xmlns:r", kNsRelationships);
        masters_xml->set_attr("xml:space", "preserve");
    } else {
        masters_xml = d.masters_xml->clone();
        if (const std::string* rels = out.find(rels_part_of(masters_part)))
            if (!parse_relationships(*rels, masters_rels, error)) return false;
    }
    // Names already in the package, so that copied masters and pictures never overwrite a part.
    std::set<std::string> taken_parts;
    for (const auto& p : out.parts) taken_parts.insert(p.first);
    const std::string masters_folder = masters_part.substr(0, masters_part.rfind('/') + 1);
    int next_master_id = d.next_master_id;
    int next_master_file = 1;
    std::vector<std::pair<std::string, std::string>> new_types; // part, content type
    std::map<std::string, std::string> new_defaults;            // extension, content type
    std::map<int, int> master_ids;                              // master index -> ID in the drawing
    std::vector<std::string> used_master_parts;
    for (std::size_t i = 0; i < d.masters.size(); ++i) {
        const Impl::Master& m = d.masters[i];
        if (!m.used) continue;
        // Used own masters keep their ID and part; nothing is copied for them.
        if (m.own) {
            master_ids[static_cast<int>(i)] = m.id;
            used_master_parts.push_back(m.part);
            continue;
        }
        const int id = next_master_id++;
        master_ids[static_cast<int>(i)] = id;
        std::string part;
        // Stencil masters take the first free name masterN.xml in the masters folder.
        do {
            part = masters_folder + "master" + std::to_string(next_master_file++) + ".xml";
        } while (taken_parts.count(part));
        taken_parts.insert(part);
        // The part exists because a master is marked used only by drop, which needs it loaded from
        // this part.
        out.put(part, *d.stencil.find(m.part));
        new_types.emplace_back(part, kTypeMaster);
        used_master_parts.push_back(part);
        // The master's own parts (pictures) come along under fresh names.
        if (const std::string* own_rels = d.stencil.find(rels_part_of(m.part))) {
            std::vector<Relationship> rels;
            if (!parse_relationships(*own_rels, rels, error)) return false;
            for (Relationship& r : rels) {
                if (r.external) continue;
                const std::string from = resolve_target(m.part, r.target);
                const std::string* bytes = d.stencil.find(from);
                if (!bytes) continue;
                const std::string file = from.substr(from.rfind('/') + 1);
                const std::string ext = file.substr(file.rfind('.') + 1);
                std::string to = masters_folder + "../media/" + file;
                to = resolve_target("", to);
                for (int n = 1; taken_parts.count(to); ++n)
                    to = resolve_target("", masters_folder + "../media/" + std::to_string(n) + "_" +
                                                file);
                taken_parts.insert(to);
                out.put(to, *bytes);
                // Only the extension is recorded here; its content type is taken from the stencil
                // when the content types are written.
                new_defaults[ext] = "";
                r.target = relative_target(part, to);
            }
            out.put(rels_part_of(part), write_relationships(rels));
        }
        // The Master element from the stencil's list gets the new ID and a single Rel that points
        // at the new part through a fresh relationship ID.
        auto element = m.element->clone();
        element->set_attr("ID", std::to_string(id));
        Relationship rel{free_relationship_id(masters_rels), kRelMaster,
                         relative_target(masters_part, part)};
        XmlNode* rel_node = element->child("Rel");
        if (!rel_node) rel_node = &element->add_child("Rel");
        rel_node->attrs.clear();
        rel_node->set_attr("r:id", rel.id);
        masters_rels.push_back(rel);
        masters_xml->children.push_back(std::move(element));
    }
    // A template masters part is rewritten even when no stencil master was added. A new masters
    // part is written only when it has entries.
    if (!new_masters_part || !masters_rels.empty()) {
        out.put(masters_part, write_xml(*masters_xml));
        out.put(rels_part_of(masters_part), write_relationships(masters_rels));
    }
    // A new masters part also needs a relationship from the document and an Override in the
    // content types.
    const bool add_masters_part = new_masters_part && !masters_rels.empty();
    if (add_masters_part) {
        new_types.emplace_back(masters_part, kTypeMasters);
        std::vector<Relationship> doc_rels;
        if (const std::string* r = out.find(rels_part_of(d.doc_part)))
            if (!parse_relationships(*r, doc_rels, error)) return false;
        doc_rels.push_back({free_relationship_id(doc_rels), kRelMasters,
                            relative_target(d.doc_part, masters_part)});
        out.put(rels_part_of(d.doc_part), write_relationships(doc_rels));
    }

    // --- the page size ---
    {
        // Only the first page's sheet gets the size, and missing PageSheet or cells are inserted
        // at the front; the values are in inches.
        auto pages = d.pages_xml->clone();
        XmlNode* page = pages->child("Page");
        XmlNode* sheet = page->child("PageSheet");
        if (!sheet) {
            auto s = std::make_unique<XmlNode>("PageSheet");
            sheet = s.get();
            page->children.insert(page->children.begin(), std::move(s));
        }
        for (const auto& [n, v] : {std::pair<const char*, double>{"PageWidth", d.page.width},
                                   std::pair<const char*, double>{"PageHeight", d.page.height}}) {
            XmlNode* c = const_cast<XmlNode*>(cell_node(*sheet, n));
            if (!c) {
                auto cell = std::make_unique<XmlNode>("Cell");
                cell->set_attr("N", n);
                c = cell.get();
                sheet->children.insert(sheet->children.begin(), std::move(cell));
            }
            c->set_attr("V", format_number(v));
            c->set_attr("U", "IN");
        }
        out.put(d.pages_part, write_xml(*pages));
    }

    // --- the page: the template's shapes moved, ours after them ---
    auto page = d.page_xml->clone();
    XmlNode* shapes = page->child("Shapes");
    if (!shapes) {
        auto s = std::make_unique<XmlNode>("Shapes");
        shapes = s.get();
        page->children.insert(page->children.begin(), std::move(s));
    }
    if (d.shift_x != 0 || d.shift_y != 0) {
        // Only top-level shapes are moved, and only the listed cells they already hold are
        // changed.
        for (XmlNode* s : shapes->children_named("Shape")) {
            for (const auto& [n, delta] : {std::pair<const char*, double>{"PinX", d.shift_x},
                                           {"BeginX", d.shift_x},
                                           {"EndX", d.shift_x},
                                           {"PinY", d.shift_y},
                                           {"BeginY", d.shift_y},
                                           {"EndY", d.shift_y}}) {
                XmlNode* c = const_cast<XmlNode*>(cell_node(*s, n));
                if (!c) continue;
                const std::string* v = c->attr("V");
                c->set_attr("V", format_number((v ? to_double(*v).value_or(0) : 0) + delta));
            }
        }
    }
    std::string ours;
    std::string connects;
    // Maps a master index and size to its put_resized output, so shapes of one master and size
    // reuse it.
    std::unordered_map<std::string, std::string> resized;
    ours.reserve(d.shapes.size() * 400);
    for (const Impl::Drawn& s : d.shapes) {
        const Impl::Master& m = d.masters[static_cast<std::size_t>(s.master)];
        // Every drawn shape's master was marked used by drop, so it has an ID here.
        const int mid = master_ids.at(s.master);
        ours += "<Shape ID='" + std::to_string(s.id) + "' Type='Shape' Master='" +
                std::to_string(mid) + "'>";
        if (!s.one_d) {
            if (!finite(s.pin_x) || !finite(s.pin_y) || !finite(s.width) || !finite(s.height)) {
                error = "a shape's position is not a number";
                return false;
            }
            put_cell(ours, "PinX", s.pin_x);
            put_cell(ours, "PinY", s.pin_y);
            if (s.resized) {
                put_cell(ours, "Width", s.width);
                put_cell(ours, "Height", s.height);
                // The local pin keeps the master's proportion, as in glue_point.
                put_cell(ours, "LocPinX", m.width != 0 ? m.loc_x * s.width / m.width : s.width / 2,
                         "Inh");
                put_cell(ours, "LocPinY",
                         m.height != 0 ? m.loc_y * s.height / m.height : s.height / 2, "Inh");
                // Shapes of one master and size share these rows: worked out once.
                const std::string size_key = std::to_string(s.master) + ' ' +
                                             format_number(s.width) + ' ' + format_number(s.height);
                auto [rows, fresh] = resized.try_emplace(size_key);
                if (fresh)
                    put_resized(rows->second, *m.shape, m.width, m.height, s.width, s.height);
                ours += rows->second;
            }
            if (s.font_size > 0) {
                ours += "<Section N='Character'><Row IX='0'>";
                put_cell(ours, "Size", s.font_size, {}, "PT");
                ours += "</Row></Section>";
            }
            if (s.line_pitch > 0) {
                ours += "<Section N='Paragraph'><Row IX='0'>";
                put_cell(ours, "SpLine", s.line_pitch, {}, "PT");
                ours += "</Row></Section>";
            }
        } else {
            // The route runs from begin through the bends to end, and every point must be finite.
            std::vector<Point> route{s.begin};
            route.insert(route.end(), s.bends.begin(), s.bends.end());
            route.push_back(s.end);
            for (const Point& p : route) {
                if (!finite(p.x) || !finite(p.y)) {
                    error = "a connector's route is not a number";
                    return false;
                }
            }
            // Width and height can be negative when the end lies left of or below the begin. The
            // GUARD formulas keep the pin and size tied to the end points.
            const double w = s.end.x - s.begin.x, h = s.end.y - s.begin.y;
            put_cell(ours, "PinX", (s.begin.x + s.end.x) / 2, "GUARD((BeginX+EndX)/2)");
            put_cell(ours, "PinY", (s.begin.y + s.end.y) / 2, "GUARD((BeginY+EndY)/2)");
            put_cell(ours, "Width", w, "GUARD(EndX-BeginX)");
            put_cell(ours, "Height", h, "GUARD(EndY-BeginY)");
            put_cell(ours, "LocPinX", w / 2, "GUARD(Width*0.5)");
            put_cell(ours, "LocPinY", h / 2, "GUARD(Height*0.5)");
            put_cell(ours, "Angle", 0);
            const char* ends[2][3] = {{"BeginX", "BeginY", "BegTrigger"},
                                      {"EndX", "EndY", "EndTrigger"}};
            const Point at[2] = {s.begin, s.end};
            for (int e = 0; e < 2; ++e) {
                const Impl::Glue& g = s.glue[e];
                const std::string f =
                    s.glued[e] ? glue_formula(g.target, g.connection, e == 0) : std::string();
                // A glued end writes its glue formula in both coordinate cells and a trigger cell
                // tied to the target's EventXFMod; a free end writes plain values.
                put_cell(ours, ends[e][0], at[e].x, f);
                put_cell(ours, ends[e][1], at[e].y, f);
                if (s.glued[e])
                    put_cell(ours, ends[e][2], 2,
                             "_XFTRIGGER(Sheet." + std::to_string(g.target) + "!EventXFMod)");
            }
            // The label sits on the middle of the first leg.
            const Point mid_leg{(route[0].x + route[1].x) / 2, (route[0].y + route[1].y) / 2};
            const double chars = static_cast<double>(std::max<std::size_t>(s.text.size(), 1));
            const double tw = chars * 0.6 * m.char_size + 0.1, th = 1.2 * m.char_size + 0.05;
            put_cell(ours, "TxtPinX", mid_leg.x - s.begin.x);
            put_cell(ours, "TxtPinY", mid_leg.y - s.begin.y);
            put_cell(ours, "TxtWidth", tw);
            put_cell(ours, "TxtHeight", th);
            put_cell(ours, "TxtLocPinX", tw / 2, "Inh");
            put_cell(ours, "TxtLocPinY", th / 2, "Inh");
            put_cell(ours, "TxtAngle", 0);
            // The route, in the connector's frame (its origin is the begin point).
            ours += "<Section N='Geometry' IX='0'>";
            put_cell(ours, "NoFill", 1);
            put_cell(ours, "NoLine", 0);
            put_cell(ours, "NoShow", 0);
            put_cell(ours, "NoSnap", 0);
            for (std::size_t i = 0; i < route.size(); ++i) {
                ours += "<Row T='";
                ours += i == 0 ? "MoveTo" : "LineTo";
                ours += "' IX='" + std::to_string(i + 1) + "'>";
                put_cell(ours, "X", route[i].x - s.begin.x);
                put_cell(ours, "Y", route[i].y - s.begin.y);
                ours += "</Row>";
            }
            // Rows of the master's first geometry beyond the route go.
            for (const XmlNode* sec : m.shape->children_named("Section")) {
                const std::string* n = sec->attr("N");
                if (!n || *n != "Geometry" || int_attr(*sec, "IX") != 0) continue;
                for (const XmlNode* row : sec->children_named("Row")) {
                    const int ix = int_attr(*row, "IX");
                    if (ix <= static_cast<int>(route.size())) continue;
                    const std::string* t = row->attr("T");
                    ours += "<Row T='" + escaped(t ? *t : "LineTo") + "' IX='" +
                            std::to_string(ix) + "' Del='1'/>";
                }
            }
            ours += "</Section>";
            // The master's other geometry sections are deleted, so only the route is drawn.
            for (const XmlNode* sec : m.shape->children_named("Section")) {
                const std::string* n = sec->attr("N");
                const int ix = int_attr(*sec, "IX");
                if (n && *n == "Geometry" && ix != 0)
                    ours += "<Section N='Geometry' IX='" + std::to_string(ix) + "' Del='1'/>";
            }
            // One Connect per glued end. ToCell and ToPart name the connection row when there is
            // one, and PinX with part 3 when the end is glued to the whole shape.
            for (int e = 0; e < 2; ++e) {
                if (!s.glued[e]) continue;
                const Impl::Glue& g = s.glue[e];
                connects +=
                    "<Connect FromSheet='" + std::to_string(s.id) + "' FromCell='" +
                    (e == 0 ? "BeginX" : "EndX") + "' FromPart='" + (e == 0 ? "9" : "12") +
                    "' ToSheet='" + std::to_string(g.target) + "' ToCell='" +
                    (g.connection < 0 ? std::string("PinX")
                                      : "Connections.X" + std::to_string(g.connection + 1)) +
                    "' ToPart='" + std::to_string(g.connection < 0 ? 3 : 100 + g.connection) +
                    "'/>";
            }
        }
        if (s.has_text) put_text(ours, s.text);
        ours += "</Shape>";
    }
    // All drawn shapes are added as one raw block after the template's shapes.
    shapes->add_raw(std::move(ours));
    if (!connects.empty()) {
        XmlNode* list = page->child("Connects");
        // A new Connects element goes right after Shapes; an existing one is appended to.
        if (!list) {
            auto c = std::make_unique<XmlNode>("Connects");
            list = c.get();
            auto at = page->children.begin();
            while (at != page->children.end() && at->get() != shapes) ++at;
            page->children.insert(at == page->children.end() ? at : at + 1, std::move(c));
        }
        list->add_raw(std::move(connects));
    }
    out.put(d.page_part, write_xml(*page));

    // --- the page's relationships to the masters it uses ---
    {
        std::vector<Relationship> rels;
        const std::string rels_part = rels_part_of(d.page_part);
        if (const std::string* r = out.find(rels_part))
            if (!parse_relationships(*r, rels, error)) return false;
        // Adds a master relationship for each used master part that no existing relationship of
        // the page already resolves to.
        for (const std::string& part : used_master_parts) {
            const std::string target = relative_target(d.page_part, part);
            bool known = false;
            for (const Relationship& r : rels)
                known = known || resolve_target(d.page_part, r.target) == part;
            if (!known) rels.push_back({free_relationship_id(rels), kRelMaster, target});
        }
        if (!rels.empty()) out.put(rels_part, write_relationships(rels));
    }

    // --- content types: the document is a drawing; the new parts are listed ---
    {
        std::string types_error;
        const std::string* types = out.find(kContentTypesPart);
        auto root = types ? parse_xml(*types, types_error) : nullptr;
        if (!root) {
            error = "the template's content types cannot be read" +
                    (types_error.empty() ? std::string() : ": " + types_error);
            return false;
        }
        // The document's Override is set to the drawing type, or added when it is missing; each
        // new master part is then listed.
        const std::string doc_name = "/" + d.doc_part;
        bool doc_listed = false;
        std::set<std::string> defaults;
        for (XmlNode* o : root->children_named("Override")) {
            const std::string* pn = o->attr("PartName");
            if (pn && *pn == doc_name) {
                o->set_attr("ContentType", kTypeDrawing);
                doc_listed = true;
            }
        }
        for (const XmlNode* o : root->children_named("Default"))
            if (const std::string* e = o->attr("Extension")) defaults.insert(*e);
        if (!doc_listed) {
            XmlNode& o = root->add_child("Override");
            o.set_attr("PartName", doc_name);
            o.set_attr("ContentType", kTypeDrawing);
        }
        for (const auto& [part, type] : new_types) {
            XmlNode& o = root->add_child("Override");
            o.set_attr("PartName", "/" + part);
            o.set_attr("ContentType", type);
        }
        // Extensions of copied pictures, typed as the stencil types them.
        std::string ignored;
        const std::string* stencil_types = d.stencil.find(kContentTypesPart);
        const auto st = stencil_types ? parse_xml(*stencil_types, ignored) : nullptr;
        // Copied pictures' extensions that the template has no Default for take the stencil's
        // type. An extension the stencil does not type gets no entry.
        for (const auto& [ext, unused] : new_defaults) {
            if (defaults.count(ext) || !st) continue;
            for (const XmlNode* o : st->children_named("Default")) {
                const std::string* e = o->attr("Extension");
                const std::string* t = o->attr("ContentType");
                if (!e || !t || *e != ext) continue;
                XmlNode& n = root->add_child("Default");
                n.set_attr("Extension", ext);
                n.set_attr("ContentType", *t);
                // Defaults must come before the overrides.
                auto node = std::move(root->children.back());
                root->children.pop_back();
                root->children.insert(root->children.begin(), std::move(node));
                break;
            }
        }
        out.put(kContentTypesPart, write_xml(*root));
    }
    return true;
}

// Serializes the saved package to bytes; it stops at the first failing step.
bool VsdxDrawing::save(std::string& bytes, std::string& error) const {
    Package p;
    return save(p, error) && write_package(p, bytes, error);
}

} // namespace corvanta::visio
