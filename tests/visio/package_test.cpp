// The XML reader and writer, the zip package, relationship targets and
// connector routes.
#include <gtest/gtest.h>

#include "visio/package.h"
#include "visio/route.h"
#include "visio/xmldoc.h"

namespace corvanta::visio {
namespace {

// The input mixes a byte-order mark, a declaration, CRLF, a comment, entity and character
// references and CDATA; &#65; and &#x42; read as A and B.
TEST(Xml, ReadsAndWritesBackWhatItHolds) {
    const std::string xml =
        "\xEF\xBB\xBF<?xml version='1.0'?>\r\n<!-- a comment -->"
        "<a xmlns='urn:x' r:id=\"r&amp;1\"><b V='1'/>text &lt;&#65;&#x42;&gt; more"
        "<![CDATA[<raw>&]]><c>x &quot;y&apos;</c></a>";
    std::string error;
    const auto root = parse_xml(xml, error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "a");
    EXPECT_EQ(*root->attr("r:id"), "r&1");
    EXPECT_EQ(*root->child("b")->attr("V"), "1");
    // inner_text holds the element's own text and CDATA only; the text of child c is not in it.
    EXPECT_EQ(root->inner_text(), "text <AB> more<raw>&");
    EXPECT_EQ(root->child("c")->inner_text(), "x \"y'");
    std::string out;
    // Writing drops the mark, the declaration and the comment, uses single quotes for attributes
    // and writes CDATA as escaped text. The output therefore differs from the input, but it reads
    // back to itself.
    write_element(*root, out);
    EXPECT_EQ(out, "<a xmlns='urn:x' r:id='r&amp;1'><b V='1'/>text &lt;AB&gt; more&lt;raw&gt;&amp;"
                   "<c>x &quot;y&apos;</c></a>");
    // What is written reads back the same.
    const auto again = parse_xml(out, error);
    ASSERT_TRUE(again) << error;
    std::string out2;
    write_element(*again, out2);
    EXPECT_EQ(out2, out);
}

TEST(Xml, RefusesWhatIsNotWellFormed) {
    // Each must fail with a reason. The cases are: no root, unclosed or crossed tags, repeated,
    // unquoted or '<'-holding attributes, an unknown entity, character references to zero, a
    // surrogate or a too-large number, a second root, trailing text, and an unclosed comment,
    // CDATA or declaration.
    const char* bad[] = {
        "",
        "text",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a x='1' x='2'/>",
        "<a x=1/>",
        "<a x='<'/>",
        "<a>&unknown;</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&#99999999;</a>",
        "<a/><b/>",
        "<a/>trailing",
        "<a><!-- open </a>",
        "<a><![CDATA[open</a>",
        "<?xml open",
    };
    for (const char* xml : bad) {
        std::string error;
        EXPECT_FALSE(parse_xml(xml, error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
    // Nesting is bounded, not followed down the stack.
    std::string deep;
    // The deep input is also unclosed, so the message is checked to tell the depth limit apart
    // from the missing close tags.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::string error;
    EXPECT_FALSE(parse_xml(deep, error));
    EXPECT_NE(error.find("too deep"), std::string::npos);
}

TEST(Xml, CleanTextKeepsWhatXmlAllows) {
    struct Case {
        std::string in;
        std::string out;
    };
    // CRLF and lone CR become LF, and tabs stay. NUL, form feed, bell and the noncharacter each
    // become one space. Valid multi-byte text passes. Every byte of a bad, overlong or surrogate
    // sequence becomes one EF BF BD, so three surrogate bytes give three.
    const Case cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"tab\there", "tab\there"},
        {std::string("nul\0x", 5), "nul x"},
        {"form\ffeed\x07", "form feed "},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"bad\xFF\xC3", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"over\xC0\xAFlong", "over\xEF\xBF\xBD\xEF\xBF\xBDlong"},
        {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nonchar\xEF\xBF\xBE", "nonchar "},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_text(c.in), c.out) << c.in;
    EXPECT_EQ(escaped("<&>\"'"), "&lt;&amp;&gt;&quot;&apos;");
}

// The content types part is put second yet comes back first. Writing twice gives identical bytes,
// and the empty and NUL-holding parts survive the round trip.
TEST(Package, PartsGoInAndComeOutWithTheContentTypesFirst) {
    Package p;
    p.put("visio/document.xml", "<VisioDocument/>");
    p.put(kContentTypesPart, "<Types/>");
    p.put("empty", "");
    p.put("binary", std::string("\0\x01\xFF", 3));
    std::string bytes, error;
    ASSERT_TRUE(write_package(p, bytes, error)) << error;
    std::string again;
    ASSERT_TRUE(write_package(p, again, error));
    EXPECT_EQ(bytes, again); // the same parts give the same bytes
    Package back;
    ASSERT_TRUE(read_package_bytes(bytes, back, error)) << error;
    ASSERT_EQ(back.parts.size(), 4u);
    EXPECT_EQ(back.parts[0].first, kContentTypesPart);
    EXPECT_EQ(*back.find("binary"), std::string("\0\x01\xFF", 3));
    EXPECT_EQ(*back.find("empty"), "");

    // No bytes are an empty package; a damaged one is refused with a reason.
    ASSERT_TRUE(read_package_bytes({}, back, error));
    EXPECT_TRUE(back.parts.empty());
    // The junk cases are a local header signature followed by garbage, plain text, and the first
    // half of a valid package.
    for (const std::string& junk : {std::string("PK\x03\x04junk"), std::string("not a zip at all"),
                                    bytes.substr(0, bytes.size() / 2)}) {
        EXPECT_FALSE(read_package_bytes(junk, back, error));
        EXPECT_FALSE(error.empty());
    }
    // A path that cannot be opened fails too.
    EXPECT_FALSE(read_package("/nonexistent/file.vsdx", back, error));
}

TEST(Relationships, TargetsResolveAgainstTheSourceFolder) {
    struct Case {
        const char* source;
        const char* target;
        const char* part;
    };
    // Targets resolve against the source part's folder, with an empty source meaning the root and
    // a leading slash meaning the root. In the last case, from visio/pages: . stays, .. gives
    // visio, .. gives the root, x and .. return to the root, leaving y.png.
    const Case cases[] = {
        {"", "visio/document.xml", "visio/document.xml"},
        {"visio/document.xml", "pages/pages.xml", "visio/pages/pages.xml"},
        {"visio/pages/page1.xml", "../masters/master1.xml", "visio/masters/master1.xml"},
        {"visio/pages/page1.xml", "/visio/masters/master2.xml", "visio/masters/master2.xml"},
        {"visio/pages/page1.xml", "./../../x/../y.png", "y.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_target(c.source, c.target), c.part) << c.target;
        // relative_target is checked as the inverse: its result must resolve back to the part.
        EXPECT_EQ(resolve_target(c.source, relative_target(c.source, c.part)), c.part) << c.part;
    }
    EXPECT_EQ(relative_target("visio/pages/page1.xml", "visio/masters/master1.xml"),
              "../masters/master1.xml");
    // The rels part sits in a _rels folder beside its part, with .rels appended. A part at the
    // root gets _rels at the root.
    EXPECT_EQ(rels_part_of("visio/document.xml"), "visio/_rels/document.xml.rels");
    EXPECT_EQ(rels_part_of("x.xml"), "_rels/x.xml.rels");

    // The ids leave a gap at rId2, and the second relationship is external. The free id only has
    // to avoid both taken ids and keep the rId prefix; it need not fill the gap.
    std::vector<Relationship> rels{{"rId1", kRelPage, "a.xml"}, {"rId3", kRelPage, "b.xml", true}};
    std::vector<Relationship> back;
    std::string error;
    ASSERT_TRUE(parse_relationships(write_relationships(rels), back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[1].external);
    const std::string id = free_relationship_id(back);
    EXPECT_TRUE(id != "rId1" && id != "rId3" && id.rfind("rId", 0) == 0) << id;
}

// std::to_string prints six decimals and each coordinate is cut to five characters, so 2.5 shows
// as 2.500 and the single-digit coordinates here compare exactly.
std::string points(const std::vector<Point>& pts) {
    std::string s;
    for (const Point& p : pts)
        s += "(" + std::to_string(p.x).substr(0, 5) + "," + std::to_string(p.y).substr(0, 5) + ")";
    return s;
}

// Each pair of sides the lists use: the route leaves along the begin side's
// normal and arrives against the end side's, with the fewest bends.
TEST(Route, EveryPairOfSidesTheListsUse) {
    // y grows upward, since straight down goes from y 5 to y 3. Where a jog is needed, a lane
    // gives its coordinate: a y for top or bottom sides, an x for left or right. In the around
    // case the route leaves left to x 0 (lane_b), climbs to y 6 (lane_e), crosses to x 2 and drops
    // onto (2,5).
    struct Case {
        const char* what;
        Point b;
        Side sb;
        double lane_b;
        Point e;
        Side se;
        double lane_e;
        const char* route;
    };
    const Case cases[] = {
        {"straight down",
         {1, 5},
         Side::bottom,
         4.5,
         {1, 3},
         Side::top,
         3.5,
         "(1.000,5.000)(1.000,3.000)"},
        {"down with a jog in the lane above the end",
         {0, 5},
         Side::bottom,
         4.5,
         {1, 2},
         Side::top,
         2.5,
         "(0.000,5.000)(0.000,2.500)(1.000,2.500)(1.000,2.000)"},
        {"right then down",
         {1, 5},
         Side::right,
         2,
         {3, 3},
         Side::top,
         3.5,
         "(1.000,5.000)(3.000,5.000)(3.000,3.000)"},
        {"left then down",
         {3, 5},
         Side::left,
         2,
         {1, 3},
         Side::top,
         3.5,
         "(3.000,5.000)(1.000,5.000)(1.000,3.000)"},
        {"up then right",
         {0, 1},
         Side::top,
         1.5,
         {2, 5},
         Side::left,
         1,
         "(0.000,1.000)(0.000,5.000)(2.000,5.000)"},
        {"down then left",
         {3, 5},
         Side::bottom,
         4.5,
         {1, 3},
         Side::right,
         2,
         "(3.000,5.000)(3.000,3.000)(1.000,3.000)"},
        {"down then right",
         {1, 5},
         Side::bottom,
         4.5,
         {3, 4},
         Side::left,
         2,
         "(1.000,5.000)(1.000,4.000)(3.000,4.000)"},
        {"straight left",
         {3, 2},
         Side::left,
         2,
         {1, 2},
         Side::right,
         2,
         "(3.000,2.000)(1.000,2.000)"},
        {"over the top into a shape above",
         {0, 1},
         Side::top,
         1.5,
         {2, 5},
         Side::top,
         6,
         "(0.000,1.000)(0.000,6.000)(2.000,6.000)(2.000,5.000)"},
        {"around to a shape above",
         {1, 1},
         Side::left,
         0,
         {2, 5},
         Side::top,
         6,
         "(1.000,1.000)(0.000,1.000)(0.000,6.000)(2.000,6.000)(2.000,5.000)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(points(route_points(c.b, c.sb, c.lane_b, c.e, c.se, c.lane_e)), c.route)
            << c.what;
}

} // namespace
} // namespace corvanta::visio
