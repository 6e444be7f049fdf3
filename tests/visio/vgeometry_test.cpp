// Shape texts and the grid in inches: line numbers and code cut from the
// document, the limit, row heights and column widths, and numbers written
// the same in every locale.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "visio/vgeometry.h"
#include "visio/visio1.h"

namespace corvanta::visio {
namespace {

ShapeText text_of(std::string_view range, std::string_view doc, std::int64_t offset = 0,
                  int limit = 2000) {
    const LineIndex lines(doc);
    return shape_text(range, {doc, offset}, lines, limit);
}

TEST(ShapeText, LinesAndCodeComeFromTheDocument) {
    // Lines: "a;" "  bb = 1;" "  c();" joined with CR LF.
    const std::string doc = "a;\r\n  bb = 1;\r\n  c();";
    struct Case {
        const char* range;
        std::int64_t offset;
        const char* line_numbers;
        const char* code;
        int lines;
        std::int64_t widest;
    };
    const Case cases[] = {
        {"1-2", 0, "1-1", "a;", 1, 2},
        // A range across lines: every line but the last counts its CR LF.
        {"1-13", 0, "1-2", "a;\r\n  bb = 1;", 2, 9},
        {"3-19", 2, "2-3", "  bb = 1;\r\n  c();", 2, 11},
        // A range that ends on a line feed shows the empty line after it.
        {"1-4", 0, "1-1", "a;\r\n", 2, 4},
        // Past the end of the text: cut to it.
        {"16-99", 0, "3-3", "  c();", 1, 6},
    };
    for (const Case& c : cases) {
        const ShapeText t = text_of(c.range, doc, c.offset);
        EXPECT_TRUE(t.present);
        EXPECT_EQ(t.line_numbers, c.line_numbers) << c.range;
        EXPECT_EQ(t.code, c.code) << c.range;
        EXPECT_EQ(t.lines, c.lines) << c.range;
        EXPECT_EQ(t.widest, c.widest) << c.range;
    }
}

// A shape whose range is not usable shows nothing of its own (not what the
// shape before it showed).
TEST(ShapeText, AnUnusableRangeGivesEmptyTexts) {
    const std::string doc = "int a;\r\nint b;";
    for (const char* range : {"", "x-y", "5-3", "-", "3-", "100-200", "99999999999-99999999999"}) {
        const ShapeText t = text_of(range, doc);
        EXPECT_TRUE(t.line_numbers.empty()) << range;
        EXPECT_TRUE(t.code.empty()) << range;
        EXPECT_EQ(t.lines, 0) << range;
    }
}

TEST(ShapeText, TheLimitCutsWholeCharactersAndMarksTheCut) {
    // 2500 characters with the default limit: 2000 and a line " ...".
    const std::string doc(2500, 'x');
    const ShapeText t = text_of("1-2500", doc);
    EXPECT_EQ(t.code, std::string(2000, 'x') + "\r\n ...");
    EXPECT_EQ(t.lines, 2);
    EXPECT_EQ(t.line_numbers, "1-1");
    // No limit.
    EXPECT_EQ(text_of("1-2500", doc, 0, -1).code, doc);

    // The cut never splits CR LF or a character of several bytes.
    EXPECT_EQ(text_of("1-6", "ab\r\ncd", 0, 3).code, "ab\r\n ...");
    EXPECT_EQ(text_of("1-6", "a\xC3\xA4\xC3\xB6", 0, 2).code, "a\r\n ...");
    EXPECT_EQ(text_of("1-5",
                      "a\xE2\x82\xAC"
                      "b",
                      0, 4)
                  .code,
              "a\xE2\x82\xAC\r\n ...");
    // The line numbers are those of the code shown.
    EXPECT_EQ(text_of("1-9", "ab\r\ncd\r\nef", 0, 4).line_numbers, "1-1");
    EXPECT_EQ(text_of("1-9", "ab\r\ncd\r\nef", 0, 6).line_numbers, "1-2");
}

TEST(LineIndex, WidestLineMatchesCounting) {
    std::mt19937 rng(7);
    std::string doc;
    for (int i = 0; i < 3000; ++i) doc += rng() % 9 == 0 ? '\n' : 'x';
    const LineIndex index(doc);
    for (int trial = 0; trial < 500; ++trial) {
        std::int64_t a = 1 + static_cast<std::int64_t>(rng() % doc.size());
        std::int64_t b = 1 + static_cast<std::int64_t>(rng() % doc.size());
        if (a > b) std::swap(a, b);
        std::int64_t widest = 0, run = 0;
        for (std::int64_t p = a; p <= b; ++p) {
            ++run;
            if (doc[static_cast<std::size_t>(p - 1)] == '\n') {
                widest = std::max(widest, run);
                run = 0;
            }
        }
        widest = std::max(widest, run);
        ASSERT_EQ(index.widest(a, b), widest) << a << "-" << b;
    }
}

VisioLists two_rows() {
    // A statement of three lines, a dot beside an empty row.
    VisioLists lists;
    lists.shapes = {{100, 1, t_start, "1-1"}, {100, 3, t_code, "4-13"}, {101, 5, t_dot, "1-1"}};
    lists.columns = 5;
    lists.rows = 8;
    lists.offset = 99;
    return lists;
}

TEST(Grid, RowsAndColumnsFollowTheTexts) {
    const std::string doc = "{\r\nab\r\ncd\r\nef";
    const VisioLists lists = two_rows();
    DrawOptions o;
    const DrawingGrid g = measure_grid(lists, {doc, 0}, o);
    ASSERT_EQ(g.row_height.size(), 8u);
    // Three lines of code, a keyword and line numbers: 0.12 * 5 + 0.15.
    EXPECT_DOUBLE_EQ(g.row_height[3], 0.75);
    // An empty row: 0.12 * 2 + 0.15 beats the distance 0.3.
    EXPECT_DOUBLE_EQ(g.row_height[2], 0.39);
    // The dot's row counts as empty.
    EXPECT_DOUBLE_EQ(g.row_height[5], 0.39);
    EXPECT_DOUBLE_EQ(g.col_width_of(1), 0.8);
    EXPECT_DOUBLE_EQ(g.row_centre[0], 0.195);
    EXPECT_DOUBLE_EQ(g.row_centre[1], 0.39 + 0.51 / 2);

    // Without source: the stencil's largest master where a shape shows its
    // texts, the distances elsewhere; dots count as empty.
    o.source = false;
    const DrawingGrid m = measure_grid(lists, {doc, 0}, o);
    EXPECT_DOUBLE_EQ(m.row_height[1], 0.4);
    EXPECT_DOUBLE_EQ(m.row_height[3], 0.4);
    EXPECT_DOUBLE_EQ(m.row_height[5], 0.3);
    EXPECT_DOUBLE_EQ(m.col_width_of(1), 1.0);
    EXPECT_DOUBLE_EQ(m.col_width_of(2), 0.8);
}

// A layout that stopped early can leave shapes outside its numbers; the grid
// still covers them.
TEST(Grid, ShapesOutsideTheNumbersAreCovered) {
    VisioLists lists = two_rows();
    lists.shapes.push_back({90, 40, t_code, "1-1"});
    lists.columns = 1;
    lists.rows = 2;
    const DrawingGrid g = measure_grid(lists, {"x", 0}, {});
    EXPECT_EQ(g.first_col, -9);
    EXPECT_EQ(g.row_height.size(), 41u);
    EXPECT_FALSE(geometry_text(lists, g).empty());
}

TEST(Caption, PartsAreJoinedWithoutEmptyLines) {
    ShapeText t;
    t.line_numbers = "3-4";
    t.code = "x = 1;\r\ny = 2;\r\n";
    DrawOptions o;
    EXPECT_EQ(shape_caption("Code", t, o), "Code\r\n3-4\r\nx = 1;\r\ny = 2;");
    o.keywords = false;
    EXPECT_EQ(shape_caption("Code", t, o), "3-4\r\nx = 1;\r\ny = 2;");
    o.line_numbers = false;
    o.source = false;
    EXPECT_EQ(shape_caption("Code", t, o), "");
    o.keywords = true;
    EXPECT_EQ(shape_caption("", t, o), "");
}

TEST(Numbers, FixedNotationWithAPointAndNoNegativeZero) {
    struct Case {
        double v;
        int decimals;
        bool trim;
        const char* text;
    };
    const Case cases[] = {
        {4.25, 10, true, "4.25"},
        {-0.0, 10, true, "0"},
        {-1e-12, 6, false, "0.000000"},
        {-0.0000001, 6, false, "0.000000"},
        {1e20, 2, true, "100000000000000000000"},
        {0.1 + 0.2, 10, true, "0.3"},
        {-2.5, 6, false, "-2.500000"},
        {std::numeric_limits<double>::quiet_NaN(), 10, true, "0"},
        {std::numeric_limits<double>::infinity(), 10, true, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.v, c.decimals, c.trim), c.text) << c.v;
}

} // namespace
} // namespace corvanta::visio
