// The drawing as written: the package rules (parts, content types,
// relationships, masters per page), shapes placed without overlapping,
// connectors glued at both ends with routes that meet the shapes, texts
// escaped, stencils and templates of other makes, the page fitted and the
// drawing centred, and what happens when masters are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "chart/pipeline.h"
#include "cli/charter.h"
#include "common/doctext.h"
#include "drawing_reader.h"
#include "flow/languages.h"
#include "golden.h"
#include "visio/stencilgen.h"
#include "visio/visio1.h"
#include "visio/vsdx.h"

namespace corvanta::visio {
namespace {

using testing::ReadDrawing;
using testing::ReadShape;

// Builds drawings through the chart pipeline and a VsdxDrawing, saves them into a Package, then
// reads that package back with the test reader and checks the written parts against the package
// rules and against the layout's promises. The drawing must have its template opened, then its
// stencil, before shapes are dropped or draw_visio runs, and it is saved only afterwards. The
// value, one_d and box_of helpers read a cell from the shape or, failing that, from its master's
// first shape sheet. The shared checks expect_glued, expect_no_overlap and extent build on those
// helpers, and most tests feed them the every_kind golden input.
std::string every_kind() {
    return corvanta::testing::read_text_file(std::filesystem::path(CORVANTA_TESTS_DIR) /
                                             "visio/lists/every_kind/input.cpp");
}

// Result of one draw: the package is filled only when the drawing was drawn and saved, and error
// holds the message from a failed open or save. After an early return, result keeps its default
// values.
struct Made {
    Package package;
    DrawResult result;
    std::string error;
};

// Stencil and template default to freshly generated ones and are taken by value, so moving them
// into the drawing never touches the caller's copies. The same document text feeds both the chart
// and the source, so the ranges in the structure match offsets into the source at offset 0.
Made draw(const std::string& code, const DrawOptions& options, int level = 0,
          Package stencil = make_stencil(), Package drawing = make_template()) {
    // Static, so one pipeline is built once and shared by every draw call in the test binary.
    static chart::ChartPipeline pipeline;
    const std::string doc = corvanta::document_text(code);
    const chart::Chart c = pipeline.chart(doc, flow::lang::cpp, level);
    Made m;
    VsdxDrawing d;
    // Either open failing leaves the package empty and the status at its default; the failing open
    // writes the reason into m.error.
    if (!d.open_drawing(std::move(drawing), m.error) ||
        !d.open_stencil(std::move(stencil), m.error))
        return m;
    DrawInput in;
    in.xmls = c.parse.xmls;
    in.lang_slot = c.parser_slot;
    in.level = level;
    in.source = {doc, 0};
    in.options = options;
    m.result = draw_visio(d, in);
    // Saving only on success means that with missing masters or nothing to draw the package stays
    // empty.
    if (m.result.status == DrawStatus::drawn) d.save(m.package, m.error);
    return m;
}

// Gives the first Shape under Shapes in the master's contents, or null when the id is not among
// the read masters or the master has no contents.
const XmlNode* master_shape_of(const ReadDrawing& d, int id) {
    const auto it = d.masters.find(id);
    if (it == d.masters.end() || !it->second.contents) return nullptr;
    const XmlNode* shapes = it->second.contents->child("Shapes");
    return shapes ? shapes->child("Shape") : nullptr;
}

// A cell of a shape, or of its master when the shape writes none.
double value(const ReadDrawing& d, const ReadShape& s, const std::string& n) {
    // A cell the shape writes itself wins; otherwise it is inherited from the master's sheet. A
    // cell missing from both records a test failure and returns 0, so the calling check still
    // finishes.
    if (const auto v = s.num(n)) return *v;
    if (const XmlNode* ms = master_shape_of(d, s.master)) {
        ReadShape m;
        testing::read_sheet(*ms, m);
        if (const auto v = m.num(n)) return *v;
    }
    ADD_FAILURE() << "shape " << s.id << " has no cell " << n;
    return 0;
}

// A shape counts as 1-D, like a connector, when its master's sheet has a BeginX cell. A shape
// whose master shape cannot be found leaves m empty and so reads as 2-D.
bool one_d(const ReadDrawing& d, const ReadShape& s) {
    const XmlNode* ms = master_shape_of(d, s.master);
    ReadShape m;
    if (ms) testing::read_sheet(*ms, m);
    return m.cells.count("BeginX") > 0;
}

struct Rect {
    double x0, y0, x1, y1;
};

// Pin minus local pin gives the lower left corner. For example, PinX 3, LocPinX 1 and Width 2 give
// x0 = 2 and x1 = 4.
Rect box_of(const ReadDrawing& d, const ReadShape& s) {
    const double x0 = value(d, s, "PinX") - value(d, s, "LocPinX");
    const double y0 = value(d, s, "PinY") - value(d, s, "LocPinY");
    return {x0, y0, x0 + value(d, s, "Width"), y0 + value(d, s, "Height")};
}

// Uses EXPECT rather than ASSERT, so a failed draw still gets read and the reader's own error is
// reported as well.
ReadDrawing drawn(const Made& m) {
    EXPECT_TRUE(m.error.empty()) << m.error;
    EXPECT_EQ(m.result.status, DrawStatus::drawn);
    ReadDrawing d = testing::read_drawing(m.package);
    EXPECT_TRUE(d.error.empty()) << d.error;
    return d;
}

// ---------------------------------------------------------------------------

TEST(Writer, FollowsThePackageRules) {
    const Made m = draw(every_kind(), {});
    const ReadDrawing d = drawn(m);

    // Every part has a content type; the document is a drawing.
    std::string error;
    // Default entries name extensions and Override entries name exact part paths with a leading
    // slash, which is why part names are looked up with a slash prepended.
    const auto types = parse_xml(*m.package.find(kContentTypesPart), error);
    ASSERT_TRUE(types) << error;
    std::set<std::string> defaults;
    std::map<std::string, std::string> overrides;
    for (const XmlNode* t : types->children_named("Default"))
        defaults.insert(*t->attr("Extension"));
    for (const XmlNode* t : types->children_named("Override"))
        overrides[*t->attr("PartName")] = *t->attr("ContentType");
    EXPECT_EQ(overrides["/" + d.doc_part], kTypeDrawing);
    EXPECT_EQ(overrides["/" + d.masters_part], kTypeMasters);
    for (const auto& [name, bytes] : m.package.parts) {
        if (name == kContentTypesPart) continue;
        // A name without a dot yields the whole name, because rfind gives npos and npos + 1 wraps
        // to 0.
        const std::string ext = name.substr(name.rfind('.') + 1);
        EXPECT_TRUE(overrides.count("/" + name) || defaults.count(ext)) << name;
        // Every XML part reads.
        if (ext == "xml" || ext == "rels") {
            EXPECT_TRUE(parse_xml(bytes, error)) << name << error;
        }
        // Every relationship leads to a part.
        if (ext == "rels") {
            std::vector<Relationship> rels;
            ASSERT_TRUE(parse_relationships(bytes, rels, error));
            // Turns the relationship part back into its source part by dropping the six characters
            // of "_rels/" and the five of the trailing ".rels". For example,
            // "visio/pages/_rels/page1.xml.rels" becomes "visio/pages/page1.xml", and targets
            // resolve against that.
            std::string source = name;
            source.erase(source.find("_rels/"), 6);
            source.erase(source.size() - 5);
            std::set<std::string> ids;
            for (const Relationship& r : rels) {
                // Relationship ids must be unique within one rels part.
                EXPECT_TRUE(ids.insert(r.id).second) << name << " " << r.id;
                // External targets point outside the package, so only internal ones must resolve
                // to a part.
                if (!r.external) {
                    EXPECT_TRUE(m.package.has(resolve_target(source, r.target)))
                        << name << " -> " << r.target;
                }
            }
        }
    }
}

TEST(Writer, CopiesTheMastersItUsesAndRelatesThemToThePage) {
    const Made m = draw(every_kind(), {});
    const ReadDrawing d = drawn(m);
    std::set<int> used;
    // Master id 0 means the shape has no master, so such shapes add nothing to the used set.
    for (const ReadShape& s : d.shapes)
        if (s.master) used.insert(s.master);
    std::set<int> listed;
    std::set<std::string> names;
    for (const auto& [id, master] : d.masters) {
        listed.insert(id);
        EXPECT_TRUE(names.insert(master.name).second) << master.name;
        EXPECT_TRUE(master.contents) << master.name;
    }
    EXPECT_EQ(used, listed); // only the masters dropped were copied
    // With source shown the shapes are text boxes; the rest are dots,
    // switch ends and connectors.
    EXPECT_EQ(names, (std::set<std::string>{"text", "dot", "switchend", "connector", "trueline",
                                            "falseline"}));
    // The page names every master it uses.
    std::vector<Relationship> rels;
    std::string error;
    // The page's own rels part may hold only master relationships, and together they must cover
    // every copied master.
    ASSERT_TRUE(parse_relationships(*m.package.find(rels_part_of(d.page_part)), rels, error));
    std::set<std::string> related;
    for (const Relationship& r : rels) {
        EXPECT_EQ(r.type, kRelMaster);
        related.insert(resolve_target(d.page_part, r.target));
    }
    for (const auto& [id, master] : d.masters)
        EXPECT_TRUE(related.count(master.part)) << master.name;
}

// Each connector has a Connect record for each end, to a connection point of
// a 2-D shape; its ends lie on those points, and its route starts at the
// begin and ends at the end.
void expect_glued(const ReadDrawing& d) {
    // Only 1-D shapes with a master are treated as connectors; their count is checked against the
    // Connect records at the end.
    int connectors = 0;
    for (const ReadShape& c : d.shapes) {
        if (!c.master || !one_d(d, c)) continue;
        ++connectors;
        for (const auto& [cell, part] :
             {std::pair<std::string, std::string>{"BeginX", "9"}, {"EndX", "12"}}) {
            const auto rec = std::find_if(d.connects.begin(), d.connects.end(), [&](const auto& r) {
                return r.from == c.id && r.from_cell == cell;
            });
            ASSERT_NE(rec, d.connects.end()) << "connector " << c.id << " " << cell;
            EXPECT_EQ(rec->from_part, part);
            const ReadShape* t = d.shape(rec->to);
            ASSERT_TRUE(t) << rec->to;
            ASSERT_FALSE(one_d(d, *t));
            ASSERT_EQ(rec->to_cell.rfind("Connections.X", 0), 0u) << rec->to_cell;
            // Takes the part after the 13 characters of "Connections.X" as k, which counts from 1.
            // For example, "Connections.X2" gives k = 2, ToPart "101" and connection row 1.
            const int k = std::stoi(rec->to_cell.substr(13));
            EXPECT_EQ(rec->to_part, std::to_string(99 + k));
            // The point on the page: the shape's own row when it was resized,
            // else its master's.
            auto points = t->connections;
            // A shape writes its own connection rows only when it was resized; otherwise its
            // master's rows apply.
            if (points.empty()) {
                ReadShape m;
                testing::read_sheet(*master_shape_of(d, t->master), m);
                points = m.connections;
            }
            ASSERT_TRUE(points.count(k - 1)) << "shape " << t->id << " point " << k;
            const Rect b = box_of(d, *t);
            // Connection points are offsets from the shape's lower left corner, so adding them to
            // the box corner places them on the page.
            const double px = b.x0 + points[k - 1].first, py = b.y0 + points[k - 1].second;
            const std::string y_cell = cell == "BeginX" ? "BeginY" : "EndY";
            EXPECT_NEAR(*c.num(cell), px, 1e-6) << "connector " << c.id;
            EXPECT_NEAR(*c.num(y_cell), py, 1e-6) << "connector " << c.id;
            // The end's formula must name that sheet's connection cell, so the glue follows the
            // shape when the shape moves.
            EXPECT_NE(c.cells.at(cell).f.find("Sheet." + std::to_string(t->id) + "!Connections.X" +
                                              std::to_string(k)),
                      std::string::npos);
        }
        ASSERT_GE(c.route.size(), 2u);
        // Route points are relative to the begin point: the first sits at the origin, and the last
        // at End minus Begin.
        EXPECT_NEAR(c.route.front().first, 0, 1e-9);
        EXPECT_NEAR(c.route.front().second, 0, 1e-9);
        EXPECT_NEAR(c.route.back().first, *c.num("EndX") - *c.num("BeginX"), 1e-6);
        EXPECT_NEAR(c.route.back().second, *c.num("EndY") - *c.num("BeginY"), 1e-6);
        // Right angles only.
        for (std::size_t i = 1; i < c.route.size(); ++i)
            EXPECT_TRUE(std::abs(c.route[i].first - c.route[i - 1].first) < 1e-9 ||
                        std::abs(c.route[i].second - c.route[i - 1].second) < 1e-9);
    }
    // Exactly two records per connector means no Connect record exists for anything else.
    EXPECT_EQ(static_cast<std::size_t>(connectors) * 2, d.connects.size());
}

// Covers only 2-D shapes with a master. They are sorted by bottom edge, and the inner loop stops
// at the first box whose bottom reaches box i's top, since every later box starts at least as
// high. A shared edge is not an overlap: both the width and the height of the overlap must exceed
// 1e-6.
void expect_no_overlap(const ReadDrawing& d) {
    std::vector<Rect> boxes;
    for (const ReadShape& s : d.shapes)
        if (s.master && !one_d(d, s)) boxes.push_back(box_of(d, s));
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) { return a.y0 < b.y0; });
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].y0 < boxes[i].y1; ++j) {
            const double w =
                std::min(boxes[i].x1, boxes[j].x1) - std::max(boxes[i].x0, boxes[j].x0);
            const double h =
                std::min(boxes[i].y1, boxes[j].y1) - std::max(boxes[i].y0, boxes[j].y0);
            EXPECT_FALSE(w > 1e-6 && h > 1e-6)
                << "(" << boxes[i].x0 << "," << boxes[i].y0 << ") and (" << boxes[j].x0 << ","
                << boxes[j].y0 << ")";
        }
    }
}

TEST(Writer, EveryLevelPlacesShapesApartAndGluesEveryConnector) {
    for (const int level : {0, 2, 3}) {
        for (const bool source : {true, false}) {
            DrawOptions o;
            o.source = source;
            const Made m = draw(every_kind(), o, level);
            const ReadDrawing d = drawn(m);
            SCOPED_TRACE("level " + std::to_string(level) + (source ? " with source" : ""));
            EXPECT_EQ(m.result.skipped_connectors, 0);
            // The one extra shape on the page is the header, which is counted in neither total.
            EXPECT_EQ(static_cast<std::size_t>(m.result.shapes + m.result.connectors) + 1,
                      d.shapes.size());
            expect_glued(d);
            expect_no_overlap(d);
        }
    }
}

TEST(Writer, EveryNumberIsAPlainNumber) {
    const Made m = draw(every_kind(), {});
    const ReadDrawing d = drawn(m);
    // These cells hold text values such as colours and fonts, so they are the only ones spared the
    // number check.
    const std::set<std::string> texts{"Font",      "LineColor", "FillForegnd",
                                      "FillBkgnd", "Color",     "TextBkgnd"};
    for (const ReadShape& s : d.shapes) {
        for (const auto& [n, cell] : s.cells) {
            if (texts.count(n)) continue;
            double v = 0;
            // from_chars ignores the locale, and the whole value must be consumed, so a decimal
            // comma or trailing text fails here.
            const auto r = std::from_chars(cell.v.data(), cell.v.data() + cell.v.size(), v);
            EXPECT_TRUE(r.ec == std::errc{} && r.ptr == cell.v.data() + cell.v.size())
                << "shape " << s.id << " cell " << n << " V='" << cell.v << "'";
            EXPECT_NE(cell.v, "-0");
        }
    }
}

TEST(Writer, TextsAreCleanedAndEscaped) {
    // Combines markup characters, quotes, two multibyte characters, a form feed and a bell. The
    // expected text shows each of the two control characters turned into a space, while the
    // multibyte characters stay whole.
    const std::string code =
        "{\n  s = \"<a & b>\"; t = '\"';\n  u = \"\xC3\xA4\xE2\x82\xAC\f\x07\";\n}\n";
    const Made m = draw(code, {});
    const ReadDrawing d = drawn(m);
    std::string all;
    for (const ReadShape& s : d.shapes) all += s.text + "\n";
    EXPECT_NE(all.find("s = \"<a & b>\"; t = '\"';\n  u = \"\xC3\xA4\xE2\x82\xAC  \";"),
              std::string::npos)
        << all;
    // The raw page holds them escaped and no control character but line feeds.
    const std::string& page = *m.package.find(d.page_part);
    EXPECT_NE(page.find("&lt;a &amp; b&gt;"), std::string::npos);
    // Any raw byte below 0x20 other than a line feed, carriage return or tab fails the check.
    for (const char c : page)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t');
}

TEST(Writer, AResizedMasterGetsItsGeometryAtTheNewSize) {
    VsdxDrawing d;
    std::string error;
    ASSERT_TRUE(d.open_drawing(make_template(), error)) << error;
    ASSERT_TRUE(d.open_stencil(make_stencil(), error)) << error;
    // Dropped at (3, 4) and then resized to 2 by 0.8, so LocPinY becomes half of the new height.
    const ShapeId start = d.drop(d.master("start"), 3, 4);
    d.set_size(start, 2, 0.8);
    Package p;
    ASSERT_TRUE(d.save(p, error)) << error;
    const ReadDrawing r = testing::read_drawing(p);
    const ReadShape* s = r.shape(start);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cells.at("Width").v, "2");
    EXPECT_EQ(s->cells.at("LocPinY").v, "0.4");
    // The round ends keep a radius of half the height: the straight edge runs
    // from 0.4 to 1.6 and the arcs end there.
    ASSERT_EQ(s->route.size(), 5u);
    EXPECT_NEAR(s->route[0].first, 0.4, 1e-9);
    EXPECT_NEAR(s->route[1].first, 1.6, 1e-9);
    EXPECT_NEAR(s->route[2].first, 1.6, 1e-9);
    EXPECT_NEAR(s->route[2].second, 0.8, 1e-9);
    // The connection points moved with the size.
    const std::string& page = *p.find(r.page_part);
    EXPECT_NE(
        page.find(
            "<Row T='Connection' IX='1'><Cell N='X' V='2' F='Inh'/><Cell N='Y' V='0.4' F='Inh'/>"),
        std::string::npos);
}

// Removes every entry in masters.xml whose NameU equals name and rewrites that part; the master's
// own part and its relationships stay in the package.
Package without_master(Package stencil, std::string_view name) {
    std::string error;
    const std::string part = "visio/masters/masters.xml";
    auto root = parse_xml(*stencil.find(part), error);
    std::erase_if(root->children, [&](const auto& c) {
        const std::string* n = c->attr("NameU");
        return n && *n == name;
    });
    stencil.put(part, write_xml(*root));
    return stencil;
}

TEST(Writer, AMissingMasterIsNamedOnceAndNothingIsDrawn) {
    const Made m = draw(every_kind(), {}, 0, without_master(make_stencil(), "dot"));
    EXPECT_EQ(m.result.status, DrawStatus::missing_masters);
    EXPECT_EQ(m.result.missing, std::vector<std::string>{"dot"});
    EXPECT_EQ(m.result.shapes, 0);
    EXPECT_EQ(missing_masters_message(m.result.missing), "stencil dot do not exists");
    // A master that this drawing does not use may be missing.
    const Made fine = draw(every_kind(), {}, 0, without_master(make_stencil(), "exit"));
    EXPECT_EQ(fine.result.status, DrawStatus::drawn);
}

// A stencil of another make: masters in another order, under other part
// names, one of them with a picture of its own.
TEST(Writer, AStencilOfAnotherMakeWorksToo) {
    Package stencil = make_stencil();
    Package other;
    for (auto& [name, bytes] : stencil.parts) {
        std::string n = name;
        // Renames master<N>.xml parts to shape_<N>.xml, where substr(20) skips
        // "visio/masters/master", and keeps masters.xml under its name.
        if (n.rfind("visio/masters/master", 0) == 0 && n != "visio/masters/masters.xml")
            n = "visio/masters/shape_" + n.substr(20);
        other.put(n, bytes);
    }
    std::string rels = *other.find("visio/masters/_rels/masters.xml.rels");
    // Each of the 14 characters of "Target='master" is swapped for "Target='shape_", so
    // masters.xml keeps pointing at the renamed parts.
    for (std::size_t at = 0; (at = rels.find("Target='master", at)) != std::string::npos;)
        rels.replace(at, 14, "Target='shape_");
    other.put("visio/masters/_rels/masters.xml.rels", rels);
    std::string types = *other.find(kContentTypesPart);
    // Each 21-character prefix is swapped for the new one, but the 26-character masters.xml entry
    // is stepped over. After a swap the same spot no longer matches, so the search still moves
    // forward.
    for (std::size_t at = 0; (at = types.find("/visio/masters/master", at)) != std::string::npos;)
        if (types.compare(at, 26, "/visio/masters/masters.xml") != 0)
            types.replace(at, 21, "/visio/masters/shape_");
        else
            at += 26;
    // The PNG Default is placed before the first existing Default, so the picture part has a
    // content type in the modified stencil.
    types.insert(types.find("<Default"), "<Default Extension='png' ContentType='image/png'/>");
    other.put(kContentTypesPart, types);
    // The text master carries a picture.
    const std::string text_part = "visio/masters/shape_31.xml";
    ASSERT_TRUE(other.has(text_part));
    // Fake bytes that are only ever compared as content, never decoded.
    other.put("visio/media/image1.png", "\x89PNG fake");
    other.put("visio/masters/_rels/shape_31.xml.rels",
              write_relationships({{"rId1",
                                    "http://schemas.openxmlformats.org/officeDocument/2006/"
                                    "relationships/image",
                                    "../media/image1.png"}}));

    const Made m = draw(every_kind(), {}, 0, std::move(other));
    const ReadDrawing d = drawn(m);
    expect_glued(d);
    // The picture came along, under the drawing's names, with its type.
    bool picture = false;
    // The picture is found by its bytes, because the drawing may store it under another part name.
    for (const auto& [name, bytes] : m.package.parts) picture = picture || bytes == "\x89PNG fake";
    EXPECT_TRUE(picture);
    EXPECT_NE(m.package.find(kContentTypesPart)->find("Extension='png'"), std::string::npos);
}

// A drawing made before serves as the template: its masters are used, not
// copied again, and new shapes and masters get new IDs.
TEST(Writer, ADrawingWithMastersServesAsTemplate) {
    const Made first = draw(every_kind(), {});
    const ReadDrawing before = drawn(first);
    DrawOptions o;
    o.source = false;
    // The saved first drawing becomes the template, and the second pass draws without source so
    // its shapes differ from the first drawing's.
    const Made second = draw(every_kind(), o, 0, make_stencil(), first.package);
    const ReadDrawing after = drawn(second);
    std::set<std::string> names;
    std::set<int> ids;
    for (const auto& [id, master] : after.masters) {
        EXPECT_TRUE(names.insert(master.name).second) << master.name << " twice";
        ids.insert(id);
    }
    // Every master id from the first drawing keeps its name in the second.
    for (const auto& [id, master] : before.masters)
        EXPECT_EQ(after.masters.at(id).name, master.name);
    std::set<int> shape_ids;
    for (const ReadShape& s : after.shapes) EXPECT_TRUE(shape_ids.insert(s.id).second) << s.id;
    EXPECT_EQ(after.shapes.size(), before.shapes.size() * 2 - 1); // the header once
    expect_glued(after);
}

// Everything on the page: 2-D shapes and the points of every route.
Rect extent(const ReadDrawing& d) {
    // Starts inverted, so the first point sets every edge. 1-D shapes add their route points
    // offset by Begin, and every other shape, the header included, adds its box corners.
    Rect e{1e9, 1e9, -1e9, -1e9};
    const auto add = [&e](double x, double y) {
        e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
    };
    for (const ReadShape& s : d.shapes) {
        if (s.master && one_d(d, s)) {
            for (const auto& [x, y] : s.route) add(*s.num("BeginX") + x, *s.num("BeginY") + y);
            continue;
        }
        const Rect b = box_of(d, s);
        add(b.x0, b.y0);
        add(b.x1, b.y1);
    }
    return e;
}

TEST(Writer, FittingAndCentring) {
    DrawOptions o;
    // Fits both directions unconditionally; the only_ flags off means the page fits even when it
    // is already large enough.
    o.fit_width = o.fit_height = true;
    o.only_width = o.only_height = false;
    const ReadDrawing d = drawn(draw(every_kind(), o));
    // The drawing, header band included, keeps a tenth of an inch to each edge.
    const Rect e = extent(d);
    EXPECT_NEAR(e.x0, 0.1, 1e-6);
    EXPECT_NEAR(e.y0, 0.1, 1e-6);
    EXPECT_NEAR(d.page_width, e.x1 + 0.1, 1e-6);
    EXPECT_NEAR(d.page_height, e.y1 + 0.1, 1e-6);
    // The header stays on top.
    const ReadShape& header = d.shapes.front();
    EXPECT_NEAR(box_of(d, header).y1, e.y1, 1e-6);

    // Fitting only where the page is too small leaves the width alone.
    o.only_width = o.only_height = true;
    // With the only_ flags on, the page grows only where the drawing does not fit: the template's
    // 8.5 width stays, and the height passes 11.
    const ReadDrawing only = drawn(draw(every_kind(), o));
    EXPECT_DOUBLE_EQ(only.page_width, 8.5);
    EXPECT_GT(only.page_height, 11);

    // Centred on the template's page: as much room left as right, above as below.
    DrawOptions c;
    c.centre = true;
    // A short block, so the drawing fits the template's page and centring alone decides its place.
    const ReadDrawing centred = drawn(draw("{\n  a = 1;\n}\n", c));
    const Rect ce = extent(centred);
    EXPECT_NEAR(ce.x0, centred.page_width - ce.x1, 1e-6);
    EXPECT_NEAR(ce.y0, centred.page_height - ce.y1, 1e-6);
}

TEST(Writer, ALongFunctionGrowsThePage) {
    std::string code = "{\n";
    // Two thousand lines alternating plain calls and ifs, so the shape count passes 2000 and the
    // drawing outgrows one page.
    for (int i = 0; i < 2000; ++i)
        code += i % 2 ? "  if (x" + std::to_string(i) + ") y();\n"
                      : "  x" + std::to_string(i) + "();\n";
    code += "}\n";
    DrawOptions o;
    o.fit_height = true;
    const Made m = draw(code, o);
    const ReadDrawing d = drawn(m);
    EXPECT_GT(m.result.shapes, 2000);
    EXPECT_GT(d.page_height, 11);
    for (const ReadShape& s : d.shapes) {
        if (!s.master || one_d(d, s)) continue;
        const Rect b = box_of(d, s);
        // Every 2-D shape must lie between 0 and the grown page height.
        EXPECT_GE(b.y0, 0);
        EXPECT_LE(b.y1, d.page_height);
    }
    expect_no_overlap(d);
}

TEST(Writer, NothingToDrawAndUnreadableFiles) {
    VsdxDrawing d;
    std::string error;
    ASSERT_TRUE(d.open_drawing(make_template(), error));
    ASSERT_TRUE(d.open_stencil(make_stencil(), error));
    DrawInput in;
    // A structure that is no block gives nothing_to_draw.
    in.xmls = "<code/>1-2";
    EXPECT_EQ(draw_visio(d, in).status, DrawStatus::nothing_to_draw);

    // A stencil as the template and a drawing as the stencil.
    EXPECT_FALSE(VsdxDrawing().open_drawing(make_stencil(), error));
    EXPECT_EQ(error, "it holds no pages");
    EXPECT_FALSE(VsdxDrawing().open_stencil(make_template(), error));
    EXPECT_EQ(error, "it holds no masters");
    Package junk;
    junk.put("x.xml", "<x/>");
    EXPECT_FALSE(VsdxDrawing().open_drawing(junk, error));
    std::string bytes;
    // Missing files fail before anything is drawn: the error names the template first, and bytes
    // stay empty.
    EXPECT_FALSE(make_vsdx("/nonexistent/rvk.vsdx", "/nonexistent/rvk.vssx", in, bytes, error));
    EXPECT_EQ(error.rfind("The template /nonexistent/rvk.vsdx cannot be used: ", 0), 0u) << error;
    EXPECT_TRUE(bytes.empty());

    // Old binary formats are recognised by their extension; the check on "x/RVK.VSS" shows it
    // ignores case, and .vsdx gives an empty message.
    EXPECT_NE(old_format_message("x/RVK.VSS").find(".vss format"), std::string::npos);
    EXPECT_NE(old_format_message("x/a.vsd").find(".vsd format"), std::string::npos);
    EXPECT_EQ(old_format_message("x/a.vsdx"), "");
}

// corvanta-chart --emit vsdx: the drawing of the default options from our
// stencil and template beside the program.
TEST(Writer, TheCommandLineWritesTheDrawing) {
    const auto dir = std::filesystem::temp_directory_path() / "corvanta_vsdx_cli";
    std::filesystem::create_directories(dir);
    const auto out = dir / "every.vsdx";
    // Removing a previous output first makes the later read check this run's file.
    std::filesystem::remove(out);
    const auto input =
        std::filesystem::path(CORVANTA_TESTS_DIR) / "visio/lists/every_kind/input.cpp";
    std::istringstream in;
    std::ostringstream o, err;
    ASSERT_EQ(
        cli::run_charter({"--emit", "vsdx", "-o", out.string(), input.string()}, {}, in, o, err), 0)
        << err.str();
    Package p;
    std::string error;
    ASSERT_TRUE(read_package(out, p, error)) << error;
    const ReadDrawing d = testing::read_drawing(p);
    EXPECT_DOUBLE_EQ(d.page_width, 8.5);
    expect_glued(d);

    // Writes a stencil lacking the connector master to disk, so the command line meets the missing
    // master when it reads a real file.
    const auto missing = dir / "bad.vssx";
    std::filesystem::remove(dir / "none.vsdx");
    Package bad = without_master(make_stencil(), "connector");
    std::string bytes;
    ASSERT_TRUE(write_package(bad, bytes, error));
    std::ofstream(missing, std::ios::binary) << bytes;
    std::ostringstream o2, err2;
    EXPECT_EQ(cli::run_charter({"--emit", "vsdx", "--stencil", missing.string(), "-o",
                                (dir / "none.vsdx").string(), input.string()},
                               {}, in, o2, err2),
              2);
    // Exit code 2 with the missing-masters message, and no output file is left behind.
    EXPECT_EQ(err2.str(), "corvanta-chart: stencil connector do not exists\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.vsdx"));
    std::ostringstream o3, err3;
    // A .vss path is refused with the older-format message, here with no output path given.
    EXPECT_EQ(cli::run_charter({"--emit", "vsdx", "--stencil", "x.vss", input.string()}, {}, in, o3,
                               err3),
              2);
    EXPECT_NE(err3.str().find("older .vss format"), std::string::npos);
}

} // namespace
} // namespace corvanta::visio
