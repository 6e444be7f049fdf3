// Document text: line joining, cutting whole lines and line/column lookup.
#include <gtest/gtest.h>

#include "common/doctext.h"

namespace corvanta {
namespace {

// A lone LF or a lone CR each becomes CR LF, an existing CR LF stays as it is, and an empty input
// gives an empty text.
TEST(DocumentText, JoinsLinesWithCrLf) {
    EXPECT_EQ(document_text("a\nb"), "a\r\nb");
    EXPECT_EQ(document_text("a\r\nb\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(document_text("a\rb\n\nc"), "a\r\nb\r\n\r\nc");
    EXPECT_EQ(document_text("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(document_text(""), "");
}

TEST(CutLines, TakesWholeLinesWithTheBreakAfterTheLast) {
    const std::string doc = "l1\r\nl2\r\nl3";
    struct Case {
        int first, last;
        const char* code;
        int offset;
    };
    const Case cases[] = {
        {1, 1, "l1\r\n", 0},
        {2, 3, "l2\r\nl3", 4}, // the last line has no break after it
        {1, 3, "l1\r\nl2\r\nl3", 0},
    };
    for (const Case& c : cases) {
        const auto cut = cut_lines(doc, c.first, c.last);
        ASSERT_TRUE(cut) << c.first;
        EXPECT_EQ(cut->code, c.code);
        EXPECT_EQ(cut->offset, c.offset);
    }
    EXPECT_FALSE(cut_lines(doc, 0, 1));
    EXPECT_FALSE(cut_lines(doc, 2, 1));
    EXPECT_FALSE(cut_lines(doc, 1, 4));
}

TEST(LineColumn, CountsTheBreakWithItsLine) {
    const std::string doc = "ab\r\ncd";
    EXPECT_EQ(line_column(doc, 1).line, 1);
    EXPECT_EQ(line_column(doc, 3).column, 3); // the CR
    EXPECT_EQ(line_column(doc, 4).line, 1);   // the LF
    EXPECT_EQ(line_column(doc, 5).line, 2);
    EXPECT_EQ(line_column(doc, 5).column, 1);
    EXPECT_EQ(line_column(doc, 7).column, 3); // just past the end
    EXPECT_EQ(line_column(doc, 99).line, 2);
}

} // namespace
} // namespace corvanta
