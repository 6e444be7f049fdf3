/*
 * Builds two packages in memory: a stencil with one master per entry of the spec table, and a
 * template with a single page that carries a header band. Each master's shape XML is built by
 * string appends through the `cell` helpers. Filled outlines get size-following cells, four
 * connection points and geometry; connectors get 1-D cells whose formulas derive pin and size from
 * the begin and end points. Each builder puts its own parts, then `common_parts` adds the root
 * relationships, properties and document part, and the content types part is put last so that it
 * lists every part passed to it.
 */
#include "visio/stencilgen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "visio/vgeometry.h"
#include "visio/vlists.h"
#include "visio/xmldoc.h"

namespace corvanta::visio {

namespace {

// ---------------------------------------------------------------------------
// The masters
// ---------------------------------------------------------------------------

enum class Outline {
    // `rectangle`, `rounded` and `text_box` all fall to the unit-square default in
    // `relative_outline`; `rounded` differs only by its Rounding cell, and `text_box` by its line
    // colour, font, margins and left alignment in `shape_2d`.
    rectangle,
    rounded,
    diamond,
    hexagon,
    parallelogram,
    pentagon,
    terminator,
    ellipse,
    text_box,
    connector,
};

// Width and height are in inches. Connectors use 1 by 0, a horizontal unit segment. `fill` goes
// into both fill cells; a connector's empty fill is never written, since `shape_1d` does not use
// it.
struct MasterSpec {
    std::string_view name;
    Outline outline;
    double width;
    double height;
    std::string_view fill;
    // Only "trueline" and "falseline" set this; `shape_1d` writes it as the master's Text element.
    std::string_view text = {}; // default text of a connector
};

constexpr double kW = kStencilMaxWidth;
constexpr double kH = kStencilMaxHeight;

// By type. Open and collapsed forms of a construct share an outline; the
// collapsed one is filled darker.
constexpr std::array<MasterSpec, kTypeCount> kMasterSpecs = {{
    {"start", Outline::terminator, kW, kH, "#E2F0D9"},
    {"statement", Outline::rectangle, kW, kH, "#BDD7EE"},
    {"code", Outline::rectangle, kW, kH, "#DEEBF7"},
    {"return", Outline::terminator, kW, kH, "#FBE5D6"},
    {"exit", Outline::terminator, kW, kH, "#F8CBAD"},
    {"break", Outline::pentagon, kW, kH, "#FBE5D6"},
    {"continue", Outline::pentagon, kW, kH, "#FBE5D6"},
    {"label", Outline::rounded, kW, kH, "#FFF2CC"},
    {"goto", Outline::pentagon, kW, kH, "#F8CBAD"},
    {"catch", Outline::rectangle, kW, kH, "#EDEDED"},
    {"for2", Outline::hexagon, kW, kH, "#D0C4E0"},
    {"for", Outline::hexagon, kW, kH, "#E4DFEC"},
    {"end", Outline::terminator, kW, kH, "#E2F0D9"},
    {"dountil", Outline::hexagon, kW, kH, "#D0C4E0"},
    {"until", Outline::hexagon, kW, kH, "#E4DFEC"},
    {"dowhile", Outline::hexagon, kW, kH, "#D0C4E0"},
    {"while", Outline::hexagon, kW, kH, "#E4DFEC"},
    {"untildo", Outline::hexagon, kW, kH, "#D0C4E0"},
    {"whiledo", Outline::hexagon, kW, kH, "#D0C4E0"},
    {"switch2", Outline::diamond, kW, kH, "#C6E0B4"},
    {"switch", Outline::diamond, kW, kH, "#E2EFDA"},
    {"case", Outline::parallelogram, kW, kH, "#E2EFDA"},
    {"default", Outline::parallelogram, kW, kH, "#E2EFDA"},
    {"switchend", Outline::diamond, 0.16, 0.16, "#808080"},
    {"if2", Outline::diamond, kW, kH, "#FFE699"},
    {"if", Outline::diamond, kW, kH, "#FFF2CC"},
    {"dot", Outline::ellipse, 0.08, 0.08, "#000000"},
    {"connector", Outline::connector, 1, 0, ""},
    {"trueline", Outline::connector, 1, 0, "", "True"},
    {"falseline", Outline::connector, 1, 0, "", "False"},
    {"text", Outline::text_box, kW, kH, "#FFFFFF"},
}};

// Entry i must carry `kMasterNames[i]`. `make_stencil` numbers masters by table index plus one, so
// this order is also the order of the master parts and their ids.
constexpr bool names_match() {
    for (std::size_t i = 0; i < kMasterSpecs.size(); ++i)
        if (kMasterSpecs[i].name != kMasterNames[i]) return false;
    return true;
}
static_assert(names_match(), "one master per type, named as the lists name it");

// How far the parallelogram's corners are drawn in, relative to its width.
constexpr double kSlant = 0.12;

// Fractions of the shape's width and height, from 0 to 1.
struct RelPoint {
    double x;
    double y;
};

// Outlines drawn with rows relative to the size, which follow any resize.
std::vector<RelPoint> relative_outline(Outline o) {
    // Each list repeats its first point at the end to close the outline; `geometry` writes the
    // first point as RelMoveTo and the rest as RelLineTo. For example, on a 2 by 1 shape the
    // hexagon's point (0.15, 0) lands 0.3 in from the left edge.
    switch (o) {
    case Outline::diamond:
        return {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}};
    case Outline::hexagon:
        return {{0.15, 0}, {0.85, 0}, {1, 0.5}, {0.85, 1}, {0.15, 1}, {0, 0.5}, {0.15, 0}};
    case Outline::parallelogram:
        return {{kSlant, 0}, {1, 0}, {1 - kSlant, 1}, {0, 1}, {kSlant, 0}};
    case Outline::pentagon:
        return {{0, 1}, {1, 1}, {1, 0.4}, {0.5, 0}, {0, 0.4}, {0, 1}};
    default:
        return {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    }
}

// The value is written with `format_number` at 16 digits, then an optional U unit, then an
// optional escaped F formula. Name and unit go in as given, so callers pass plain literals only.
// Integer arguments such as `cell(out, "NoFill", 1)` resolve to this overload.
void cell(std::string& out, std::string_view n, double v, std::string_view f = {},
          std::string_view unit = {}) {
    out += "<Cell N='" + std::string(n) + "' V='" + format_number(v, 16) + "'";
    if (!unit.empty()) out += " U='" + std::string(unit) + "'";
    if (!f.empty()) out += " F='" + escaped(f) + "'";
    out += "/>";
}

// Used for colours and font names; the value is escaped. A string literal argument selects this
// overload rather than the numeric one.
void cell(std::string& out, std::string_view n, std::string_view v) {
    out += "<Cell N='" + std::string(n) + "' V='" + escaped(v) + "'/>";
}

// Writes one Geometry section, IX 0. Only connectors set NoFill, so a line master has no fill. The
// `row` lambda opens a row and numbers it from 1 upward. Every case must close each row with
// "</Row>", because `row` only opens it.
void geometry(std::string& out, const MasterSpec& m) {
    const double w = m.width, h = m.height;
    out += "<Section N='Geometry' IX='0'>";
    const bool hollow = m.outline == Outline::connector;
    cell(out, "NoFill", hollow ? 1 : 0);
    cell(out, "NoLine", 0);
    cell(out, "NoShow", 0);
    cell(out, "NoSnap", 0);
    int ix = 1;
    const auto row = [&](std::string_view type) {
        out += "<Row T='" + std::string(type) + "' IX='" + std::to_string(ix++) + "'>";
    };
    switch (m.outline) {
    // Each arc's A and B give a point it passes through: the right edge at mid-height for the
    // first arc, the left edge for the second. C is 0 and D is 1, so each arc is a half circle of
    // radius H/2. Worked case, 2 by 0.5: the path runs (0.25,0) → (1.75,0) → arc → (1.75,0.5) →
    // (0.25,0.5) → arc → (0.25,0).
    case Outline::terminator: {
        // Straight top and bottom, round ends of radius H/2.
        const double r = h / 2;
        row("MoveTo");
        cell(out, "X", r, "Height*0.5");
        cell(out, "Y", 0, "Height*0");
        out += "</Row>";
        row("LineTo");
        cell(out, "X", w - r, "Width-Height*0.5");
        cell(out, "Y", 0, "Height*0");
        out += "</Row>";
        row("EllipticalArcTo");
        cell(out, "X", w - r, "Width-Height*0.5");
        cell(out, "Y", h, "Height*1");
        cell(out, "A", w, "Width*1");
        cell(out, "B", h / 2, "Height*0.5");
        cell(out, "C", 0);
        cell(out, "D", 1);
        out += "</Row>";
        row("LineTo");
        cell(out, "X", r, "Height*0.5");
        cell(out, "Y", h, "Height*1");
        out += "</Row>";
        row("EllipticalArcTo");
        cell(out, "X", r, "Height*0.5");
        cell(out, "Y", 0, "Height*0");
        cell(out, "A", 0, "Width*0");
        cell(out, "B", h / 2, "Height*0.5");
        cell(out, "C", 0);
        cell(out, "D", 1);
        out += "</Row>";
        break;
    }
    case Outline::ellipse:
        // X and Y are the centre, (A,B) is the right end of one axis and (C,D) the top of the
        // other; every value keeps a formula, so the ellipse follows a resize.
        row("Ellipse");
        cell(out, "X", w / 2, "Width*0.5");
        cell(out, "Y", h / 2, "Height*0.5");
        cell(out, "A", w, "Width*1");
        cell(out, "B", h / 2, "Height*0.5");
        cell(out, "C", w / 2, "Width*0.5");
        cell(out, "D", h, "Height*1");
        out += "</Row>";
        break;
    case Outline::connector:
        // A segment from local (0,0) to (Width,Height). For the 1-D masters those cells are
        // guarded differences of the end points, so the line tracks them.
        row("MoveTo");
        cell(out, "X", 0);
        cell(out, "Y", 0);
        out += "</Row>";
        row("LineTo");
        cell(out, "X", w, "Width");
        cell(out, "Y", h, "Height");
        out += "</Row>";
        break;
    default: {
        bool first = true;
        for (const RelPoint& p : relative_outline(m.outline)) {
            row(first ? "RelMoveTo" : "RelLineTo");
            cell(out, "X", p.x);
            cell(out, "Y", p.y);
            out += "</Row>";
            first = false;
        }
    }
    }
    out += "</Section>";
}

// A connection point in the middle of each side, in a fixed order: top,
// right, bottom, left (a glue reference names the row).
void connections(std::string& out, const MasterSpec& m) {
    // `fx` and `fy` are fractions of the size. `dx` and `dy` go to DirX and DirY, and each points
    // back toward the shape's middle; for example, the top point has DirY −1.
    struct Point {
        double fx, fy;
        int dx, dy;
    };
    // On a slanted outline the side points sit on the outline.
    const double inset = m.outline == Outline::parallelogram ? kSlant / 2 : 0;
    const Point kPoints[] = {
        {0.5, 1, 0, -1}, {1 - inset, 0.5, -1, 0}, {0.5, 0, 0, 1}, {inset, 0.5, 1, 0}};
    out += "<Section N='Connection'>";
    int ix = 0;
    for (const Point& p : kPoints) {
        out += "<Row T='Connection' IX='" + std::to_string(ix++) + "'>";
        // V holds the point in inches for the spec's size, and F keeps it proportional, e.g.
        // "Width*0.94" for the slanted right point.
        cell(out, "X", p.fx * m.width, "Width*" + format_number(p.fx), "IN");
        cell(out, "Y", p.fy * m.height, "Height*" + format_number(p.fy), "IN");
        cell(out, "DirX", p.dx);
        cell(out, "DirY", p.dy);
        cell(out, "Type", 0);
        cell(out, "AutoGen", 0);
        out += "</Row>";
    }
    out += "</Section>";
}

constexpr double kLineWeight = 0.75 / 72; // 0.75 pt
constexpr double kFontSize = 8.0 / 72;

// Writes one 2-D shape with ID 5 whose pin and local pin sit at the centre through formulas. Its
// style references of 0 name the only stylesheet that `style_sheets` writes. The sections follow
// the cells in this order: Character, Paragraph, Connection (rows 0–3), then Geometry.
std::string shape_2d(const MasterSpec& m) {
    const double w = m.width, h = m.height;
    std::string s = "<Shape ID='5' Type='Shape' LineStyle='0' FillStyle='0' TextStyle='0'>";
    cell(s, "PinX", w / 2, "Width*0.5");
    cell(s, "PinY", h / 2, "Height*0.5");
    cell(s, "Width", w);
    cell(s, "Height", h);
    cell(s, "LocPinX", w / 2, "Width*0.5");
    cell(s, "LocPinY", h / 2, "Height*0.5");
    cell(s, "Angle", 0);
    cell(s, "FlipX", 0);
    cell(s, "FlipY", 0);
    cell(s, "LineWeight", kLineWeight, {}, "PT");
    cell(s, "LineColor", m.outline == Outline::text_box ? "#404040" : "#000000");
    cell(s, "LinePattern", 1);
    cell(s, "FillForegnd", m.fill);
    cell(s, "FillBkgnd", m.fill);
    cell(s, "FillPattern", 1);
    if (m.outline == Outline::rounded) cell(s, "Rounding", 0.06, {}, "IN");
    // The margins are inches: 0.03 in is about 2.2 pt, and the text box gets 0.02 in.
    const double margin = m.outline == Outline::text_box ? 0.02 : 0.03;
    for (const char* n : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
        cell(s, n, margin, {}, "PT");
    cell(s, "VerticalAlign", 1);
    s += "<Section N='Character'><Row IX='0'>";
    cell(s, "Font", m.outline == Outline::text_box ? "Courier New" : "Arial");
    cell(s, "Color", "#000000");
    cell(s, "Style", 0);
    cell(s, "Size", kFontSize, {}, "PT");
    s += "</Row></Section><Section N='Paragraph'><Row IX='0'>";
    cell(s, "HorzAlign", m.outline == Outline::text_box ? 0 : 1);
    cell(s, "SpLine", -1.2);
    s += "</Row></Section>";
    connections(s, m);
    geometry(s, m);
    s += "</Shape>";
    return s;
}

// GUARD formulas derive pin, width, height and local pin from BeginX/BeginY/EndX/EndY, so moving
// either end keeps the cells consistent. The default is a segment from (0,0) to (1,0): Width 1,
// Height 0 and PinX 0.5. The 0.5 by 0.2 in text block is centred on the line's middle by its local
// pin at half its size, and the white TextBkgnd sits behind the label.
std::string shape_1d(const MasterSpec& m) {
    std::string s = "<Shape ID='5' Type='Shape' LineStyle='0' FillStyle='0' TextStyle='0'>";
    cell(s, "PinX", 0.5, "GUARD((BeginX+EndX)/2)");
    cell(s, "PinY", 0, "GUARD((BeginY+EndY)/2)");
    cell(s, "Width", 1, "GUARD(EndX-BeginX)");
    cell(s, "Height", 0, "GUARD(EndY-BeginY)");
    cell(s, "LocPinX", 0.5, "GUARD(Width*0.5)");
    cell(s, "LocPinY", 0, "GUARD(Height*0.5)");
    cell(s, "Angle", 0);
    cell(s, "BeginX", 0);
    cell(s, "BeginY", 0);
    cell(s, "EndX", 1);
    cell(s, "EndY", 0);
    cell(s, "ObjType", 2);
    cell(s, "ShapeRouteStyle", 1);
    cell(s, "LineWeight", kLineWeight, {}, "PT");
    cell(s, "LineColor", "#000000");
    cell(s, "LinePattern", 1);
    cell(s, "EndArrow", 13);
    cell(s, "EndArrowSize", 1);
    cell(s, "TextBkgnd", "#FFFFFF");
    cell(s, "TxtPinX", 0.5, "Width*0.5");
    cell(s, "TxtPinY", 0, "Height*0.5");
    cell(s, "TxtWidth", 0.5);
    cell(s, "TxtHeight", 0.2);
    cell(s, "TxtLocPinX", 0.25, "TxtWidth*0.5");
    cell(s, "TxtLocPinY", 0.1, "TxtHeight*0.5");
    cell(s, "TxtAngle", 0);
    s += "<Section N='Character'><Row IX='0'>";
    cell(s, "Font", "Arial");
    cell(s, "Size", kFontSize, {}, "PT");
    s += "</Row></Section>";
    geometry(s, m);
    if (!m.text.empty()) s += "<Text>" + escaped(m.text) + "</Text>";
    s += "</Shape>";
    return s;
}

// ---------------------------------------------------------------------------
// Package parts both files share
// ---------------------------------------------------------------------------

std::string root_open(std::string_view element) {
    // Opens a root element with the Visio default namespace, the r prefix used by Rel elements,
    // and xml:space='preserve'; the caller appends content and the closing tag.
    return std::string(kXmlDeclaration) + "\r\n<" + std::string(element) + " xmlns='" + kNsVisio +
           "' xmlns:r='" + kNsRelationships + "' xml:space='preserve'>";
}

std::string style_sheets() {
    // Writes the single stylesheet, ID 0, which every shape's LineStyle, FillStyle and TextStyle
    // and the document defaults refer to. Its font size of 1/6 in is 12 pt.
    std::string s = "<StyleSheets><StyleSheet ID='0' NameU='No Style' Name='No Style'>";
    cell(s, "EnableLineProps", 1);
    cell(s, "EnableFillProps", 1);
    cell(s, "EnableTextProps", 1);
    cell(s, "HideForApply", 0);
    cell(s, "LineWeight", kLineWeight, {}, "PT");
    cell(s, "LineColor", "#000000");
    cell(s, "LinePattern", 1);
    cell(s, "Rounding", 0);
    cell(s, "BeginArrow", 0);
    cell(s, "EndArrow", 0);
    cell(s, "LineCap", 0);
    cell(s, "FillForegnd", "#FFFFFF");
    cell(s, "FillBkgnd", "#FFFFFF");
    cell(s, "FillPattern", 1);
    cell(s, "ShdwPattern", 0);
    for (const char* n : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
        cell(s, n, 0.05, {}, "PT");
    cell(s, "VerticalAlign", 1);
    cell(s, "TextBkgnd", 0);
    s += "<Section N='Character'><Row IX='0'>";
    cell(s, "Font", "Arial");
    cell(s, "Color", "#000000");
    cell(s, "Style", 0);
    cell(s, "Size", 1.0 / 6, {}, "PT");
    s += "</Row></Section><Section N='Paragraph'><Row IX='0'>";
    cell(s, "HorzAlign", 1);
    cell(s, "SpLine", -1.2);
    s += "</Row></Section></StyleSheet></StyleSheets>";
    return s;
}

std::string document_part() {
    // The document part carries only settings and stylesheets; its masters or pages come through
    // the `visio/_rels/document.xml.rels` that each builder puts.
    return root_open("VisioDocument") +
           "<DocumentSettings TopPage='0' DefaultTextStyle='0' DefaultLineStyle='0' "
           "DefaultFillStyle='0' DefaultGuideStyle='0'/>" +
           style_sheets() + "</VisioDocument>";
}

std::string core_properties(std::string_view title) {
    // The title is escaped; the creator is fixed.
    return std::string(kXmlDeclaration) +
           "\r\n<cp:coreProperties "
           "xmlns:cp='http://schemas.openxmlformats.org/package/2006/metadata/core-properties' "
           "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:dcterms='http://purl.org/dc/terms/' "
           "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'><dc:title>" +
           escaped(title) + "</dc:title><dc:creator>Corvanta</dc:creator></cp:coreProperties>";
}

std::string app_properties() {
    return std::string(kXmlDeclaration) +
           "\r\n<Properties "
           "xmlns='http://schemas.openxmlformats.org/officeDocument/2006/extended-properties' "
           "xmlns:vt='http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes'>"
           "<Application>Corvanta</Application></Properties>";
}

// Rels and other xml parts get content types by extension. Overrides follow: the document part
// first, then `parts` in the given order, then the two property parts. A leading '/' is added
// because package part names have none. Any part with its own type must appear in `parts`.
std::string content_types(std::string_view main_type,
                          const std::vector<std::pair<std::string, std::string_view>>& parts) {
    XmlNode root("Types");
    root.set_attr("xmlns", kNsContentTypes);
    XmlNode& rels = root.add_child("Default");
    rels.set_attr("Extension", "rels");
    rels.set_attr("ContentType", kTypeRels);
    XmlNode& xml = root.add_child("Default");
    xml.set_attr("Extension", "xml");
    xml.set_attr("ContentType", "application/xml");
    const auto override_of = [&](std::string_view part, std::string_view type) {
        XmlNode& o = root.add_child("Override");
        o.set_attr("PartName", "/" + std::string(part));
        o.set_attr("ContentType", type);
    };
    override_of("visio/document.xml", main_type);
    for (const auto& [part, type] : parts) override_of(part, type);
    override_of("docProps/core.xml", kTypeCoreProps);
    override_of("docProps/app.xml", kTypeAppProps);
    return write_xml(root);
}

void common_parts(Package& p, std::string_view title) {
    // Root relationship ids are fixed at rId1 to rId3. `put` replaces a part of the same name, so
    // calling this twice leaves one copy of each.
    p.put(kRootRelsPart, write_relationships({{"rId1", kRelDocument, "visio/document.xml"},
                                              {"rId2", kRelCoreProps, "docProps/core.xml"},
                                              {"rId3", kRelAppProps, "docProps/app.xml"}}));
    p.put("docProps/core.xml", core_properties(title));
    p.put("docProps/app.xml", app_properties());
    p.put("visio/document.xml", document_part());
}

// A GUID that stays the same from build to build for a name, so that drawings
// made with older and newer stencils share their masters' identities.
std::string stable_guid(std::string_view salt, std::string_view name) {
    std::uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
    for (const char c : std::string(salt) + ":" + std::string(name)) {
        h1 = (h1 ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        h2 = (h2 ^ static_cast<unsigned char>(c)) * 0x1000193ull + 0x9E3779B97F4A7C15ull;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint64_t h : {h1, h2})
        for (int i = 60; i >= 0; i -= 4) hex += kHex[(h >> i) & 0xF];
    // Digit 12 opens the third group.
    hex[12] = '4'; // a version-4 form
    // Digit 16 opens the fourth group and becomes one of '8', '9', 'A' or 'B', chosen by two bits
    // of `h2`.
    hex[16] = kHex[8 + ((h2 >> 3) & 3)];
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12) + "}";
}

} // namespace

// For table entry i, with N = i + 1, the builder writes part masterN.xml, a Master with ID N and
// relationship rIdN, and a target "masterN.xml" relative to visio/masters. Master parts are
// appended directly, since their names are distinct. The index, its rels and the document rels
// come after them through `put`. The content types part comes last, once every part is listed in
// `parts`.
Package make_stencil() {
    Package p;
    std::vector<std::pair<std::string, std::string_view>> parts{
        {"visio/masters/masters.xml", kTypeMasters}};
    std::string masters = root_open("Masters");
    std::vector<Relationship> rels;
    for (std::size_t i = 0; i < kMasterSpecs.size(); ++i) {
        const MasterSpec& m = kMasterSpecs[i];
        const std::string n = std::to_string(i + 1);
        const std::string part = "visio/masters/master" + n + ".xml";
        parts.emplace_back(part, kTypeMaster);
        rels.push_back({"rId" + n, kRelMaster, "master" + n + ".xml"});
        masters += "<Master ID='" + n + "' NameU='" + std::string(m.name) + "' Name='" +
                   std::string(m.name) +
                   "' Prompt='' IconSize='1' AlignName='2' MatchByName='0' "
                   "IconUpdate='1' UniqueID='" +
                   stable_guid("unique", m.name) + "' BaseID='" + stable_guid("base", m.name) +
                   "' PatternFlags='0' Hidden='0' MasterType='2'><Rel r:id='rId" + n +
                   "'/></Master>";
        // Connector outlines get the 1-D shape; every other outline gets the 2-D shape.
        const std::string shape = m.outline == Outline::connector ? shape_1d(m) : shape_2d(m);
        p.parts.emplace_back(part, root_open("MasterContents") + "<Shapes>" + shape +
                                       "</Shapes></MasterContents>");
    }
    masters += "</Masters>";
    p.put("visio/masters/masters.xml", masters);
    p.put("visio/masters/_rels/masters.xml.rels", write_relationships(rels));
    p.put("visio/_rels/document.xml.rels",
          write_relationships({{"rId1", kRelMasters, "masters/masters.xml"}}));
    common_parts(p, "Corvanta flowchart shapes");
    p.put(kContentTypesPart, content_types(kTypeStencil, parts));
    return p;
}

// Builds one page, ID 0 and named Page-1, sized from the template constants with 0.25 in margins.
// Its PageSheet links through rId1 in pages.xml.rels to page1.xml. The page holds only the header
// shape.
Package make_template() {
    Package p;
    const double w = kTemplatePageWidth, h = kTemplatePageHeight;
    std::string pages = root_open("Pages") + "<Page ID='0' NameU='Page-1' Name='Page-1'><PageSheet "
                                             "LineStyle='0' FillStyle='0' TextStyle='0'>";
    cell(pages, "PageWidth", w, {}, "IN");
    cell(pages, "PageHeight", h, {}, "IN");
    cell(pages, "ShdwOffsetX", 0.125, {}, "IN");
    cell(pages, "ShdwOffsetY", -0.125, {}, "IN");
    cell(pages, "PageScale", 1, {}, "IN_F");
    cell(pages, "DrawingScale", 1, {}, "IN_F");
    cell(pages, "DrawingSizeType", 0);
    cell(pages, "DrawingScaleType", 0);
    cell(pages, "InhibitSnap", 0);
    cell(pages, "UIVisibility", 0);
    cell(pages, "PrintPageOrientation", 1);
    for (const char* n : {"PageLeftMargin", "PageRightMargin", "PageTopMargin", "PageBottomMargin"})
        cell(pages, n, 0.25, {}, "IN");
    pages += "</PageSheet><Rel r:id='rId1'/></Page></Pages>";

    // The header band: the top of the page, a title across it.
    const double band_h = kTemplateHeaderHeight - 0.1, band_w = w - 0.5;
    std::string page = root_open("PageContents") +
                       "<Shapes><Shape ID='1' NameU='Header' Name='Header' Type='Shape' "
                       "LineStyle='0' FillStyle='0' TextStyle='0'>";
    // The pin is in page inches with no formula, so the band stays where it is placed; only its
    // local pin follows its size.
    cell(page, "PinX", w / 2);
    cell(page, "PinY", h - kTemplateHeaderHeight / 2);
    cell(page, "Width", band_w);
    cell(page, "Height", band_h);
    cell(page, "LocPinX", band_w / 2, "Width*0.5");
    cell(page, "LocPinY", band_h / 2, "Height*0.5");
    cell(page, "Angle", 0);
    cell(page, "LineWeight", kLineWeight, {}, "PT");
    cell(page, "LineColor", "#1F4E79");
    cell(page, "LinePattern", 1);
    cell(page, "FillForegnd", "#DEEBF7");
    cell(page, "FillBkgnd", "#DEEBF7");
    cell(page, "FillPattern", 1);
    cell(page, "VerticalAlign", 1);
    page += "<Section N='Character'><Row IX='0'>";
    cell(page, "Font", "Arial");
    cell(page, "Color", "#1F4E79");
    cell(page, "Style", 1);
    cell(page, "Size", 14.0 / 72, {}, "PT");
    page += "</Row></Section><Section N='Paragraph'><Row IX='0'>";
    cell(page, "HorzAlign", 1);
    page += "</Row></Section><Section N='Geometry' IX='0'>";
    cell(page, "NoFill", 0);
    cell(page, "NoLine", 0);
    cell(page, "NoShow", 0);
    cell(page, "NoSnap", 0);
    // The same closed unit square as the default outline; the first row is the move.
    const RelPoint corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    int ix = 1;
    for (const RelPoint& c : corners) {
        page += "<Row T='" + std::string(ix == 1 ? "RelMoveTo" : "RelLineTo") + "' IX='" +
                std::to_string(ix) + "'>";
        cell(page, "X", c.x);
        cell(page, "Y", c.y);
        page += "</Row>";
        ++ix;
    }
    page += "</Section><Text>Flowchart</Text></Shape></Shapes></PageContents>";

    p.put("visio/pages/pages.xml", pages);
    p.put("visio/pages/_rels/pages.xml.rels",
          write_relationships({{"rId1", kRelPage, "page1.xml"}}));
    p.put("visio/pages/page1.xml", page);
    p.put("visio/_rels/document.xml.rels",
          write_relationships({{"rId1", kRelPages, "pages/pages.xml"}}));
    common_parts(p, "Flowchart");
    // The document part is given the drawing type, and the page index and the page get overrides;
    // the rels parts fall to the extension default.
    p.put(kContentTypesPart, content_types(kTypeDrawing, {{"visio/pages/pages.xml", kTypePages},
                                                          {"visio/pages/page1.xml", kTypePage}}));
    return p;
}

} // namespace corvanta::visio
