// Positions, lines and columns of a document text: line starts, the marked code
// and its offset, the highlight block's geometry and the caret position.
#include <gtest/gtest.h>

#include <string>

#include "app/positions.h"

namespace corvanta::app {
namespace {

// Lines of 3, 0 and 5 characters: "abc", "", "defgh".
constexpr std::string_view kText = "abc\r\n\r\ndefgh";

TEST(Positions, LineStart) {
    EXPECT_EQ(line_start_position(kText, 1), 1);
    EXPECT_EQ(line_start_position(kText, 2), 6);
    EXPECT_EQ(line_start_position(kText, 3), 8);
    EXPECT_EQ(line_start_position(kText, 4), 13); // past the last line: length + 1
    EXPECT_EQ(line_start_position("", 2), 1);
}

TEST(Positions, MarkedCode) {
    const std::string text = "l1\r\nl2\r\nl3\r\nl4";
    struct Case {
        int begin, end;
        std::optional<std::string> code;
        std::int64_t offset;
    };
    const Case cases[] = {
        {2, 3, "l2\r\nl3\r\n", 4},
        {1, 4, text, 0}, // end mark on the last line: no break at the end
        {3, 4, "l3\r\nl4", 8},
        {2, 2, std::nullopt, 4}, // both marks on one line
        {3, 2, std::nullopt, 4}, // wrong order: no code, offset from the smaller line
        {0, 3, std::nullopt, 0}, // a missing mark
        {2, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marked_code(text, c.begin, c.end), c.code) << c.begin << "-" << c.end;
        EXPECT_EQ(code_offset(text, c.begin, c.end), c.offset) << c.begin << "-" << c.end;
    }
    EXPECT_TRUE(marks_enclose(2, 4, 2));
    EXPECT_TRUE(marks_enclose(2, 4, 4));
    EXPECT_FALSE(marks_enclose(2, 4, 5));
    EXPECT_FALSE(marks_enclose(3, 3, 3));
}

TEST(Positions, BlockGeometry) {
    struct Case {
        std::string_view text;
        std::int64_t start, end;
        BlockGeometry expected; // start col, start line, end col, end line
    };
    const Case cases[] = {
        {"x", 1, 1, {1, 1, 2, 1}}, // one character
        {kText, 2, 3, {2, 1, 4, 1}},
        {kText, 6, 6, {1, 2, 2, 2}}, // first character after a line break
        {kText, 8, 12, {1, 3, 6, 3}},
        {kText, 3, 9, {3, 1, 3, 3}},    // across lines
        {kText, 4, 5, {4, 1, 6, 1}},    // ending on the line feed: columns past the text
        {kText, 9, 7, {2, 3, 3, 3}},    // end before start: one character
        {kText, 12, 40, {5, 3, 34, 3}}, // past the end of the text
    };
    for (const Case& c : cases) {
        const BlockGeometry g = block_geometry(c.text, c.start, c.end);
        EXPECT_EQ(g.start_col, c.expected.start_col) << c.start << ".." << c.end;
        EXPECT_EQ(g.start_line, c.expected.start_line) << c.start << ".." << c.end;
        EXPECT_EQ(g.end_col, c.expected.end_col) << c.start << ".." << c.end;
        EXPECT_EQ(g.end_line, c.expected.end_line) << c.start << ".." << c.end;
    }
}

TEST(Positions, HighlightRows) {
    const BlockGeometry from_col3 = {3, 2, 4, 5};
    EXPECT_EQ(highlight_row(from_col3, 1).kind, RowHighlight::none);
    EXPECT_EQ(highlight_row(from_col3, 6).kind, RowHighlight::none);
    // Cut at the start column, open to the right edge.
    const RowSpan start = highlight_row(from_col3, 2);
    EXPECT_EQ(start.kind, RowHighlight::partial);
    EXPECT_EQ(start.first_col, 3);
    EXPECT_EQ(start.end_col, 0);
    EXPECT_EQ(highlight_row(from_col3, 3).kind, RowHighlight::whole);
    // The end line stops before the end column.
    const RowSpan end = highlight_row(from_col3, 5);
    EXPECT_EQ(end.kind, RowHighlight::partial);
    EXPECT_EQ(end.first_col, 1);
    EXPECT_EQ(end.end_col, 4);
    // A block starting at column 1 highlights its first line wholly.
    EXPECT_EQ(highlight_row({1, 2, 4, 5}, 2).kind, RowHighlight::whole);
    // One-line block.
    const RowSpan one = highlight_row({2, 7, 5, 7}, 7);
    EXPECT_EQ(one.kind, RowHighlight::partial);
    EXPECT_EQ(one.first_col, 2);
    EXPECT_EQ(one.end_col, 5);
    // Nothing set yet.
    EXPECT_EQ(highlight_row(BlockGeometry{}, 0).kind, RowHighlight::none);
}

// The rule's own walk over positions 0 .. length - 1 (position p holds the
// character text[p - 1]; position 0 holds none): a line counter from 1 and a
// column counter from 0; on the caret's line the columns are counted until the
// counter equals the caret column, elsewhere the line feeds are counted.
std::int64_t walk_to_caret(std::string_view text, int caret_col, int caret_line) {
    int line = 1, col = 0;
    std::int64_t p = 0;
    for (; p < static_cast<std::int64_t>(text.size()); ++p) {
        if (line == caret_line) {
            if (col == caret_col) break;
            ++col;
        } else if (p > 0 && text[static_cast<std::size_t>(p - 1)] == '\n') {
            ++line;
        }
    }
    return p;
}

TEST(Positions, CaretPositionFollowsTheWalk) {
    // Line 1 gives the caret column itself, every later line its start plus the
    // caret column: the character after the caret's one.
    EXPECT_EQ(caret_position(kText, 1, 1), 1);
    EXPECT_EQ(caret_position(kText, 3, 1), 3);
    EXPECT_EQ(caret_position(kText, 1, 3), 9);
    EXPECT_EQ(caret_position(kText, 4, 3), 12);
    const std::string_view texts[] = {kText, "", "x", "\r\n", "ab\r\n\r\n\r\ncd\r\n", "a\nb\nc"};
    for (std::string_view text : texts) {
        for (int line = 0; line <= 7; ++line) {
            for (int col = 0; col <= 12; ++col) {
                EXPECT_EQ(caret_position(text, col, line), walk_to_caret(text, col, line))
                    << "line " << line << " column " << col << " of " << text.size() << " chars";
            }
        }
    }
}

TEST(Positions, ErrorBlockLiesOnTheCode) {
    // "a;\r\nif x\r\n  \r\n": the last character that is not blank is 'x' at 8.
    const std::string_view code = "a;\r\nif x\r\n  \r\n";
    struct Case {
        std::int64_t pos, len, start, end;
    };
    const Case cases[] = {
        {4, 2, 4, 6},   // inside the code: as the parser said
        {7, 5, 7, 8},   // running past the end: cut at the last character
        {15, 0, 8, 8},  // at the end of the text: the last character
        {400, 3, 8, 8}, // far past it
        {0, 0, 1, 1},   // before the code
        {-3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const ErrorBlock b = error_block(code, c.pos, c.len);
        EXPECT_EQ(b.start, c.start) << c.pos;
        EXPECT_EQ(b.end, c.end) << c.pos;
    }
    const ErrorBlock blank = error_block(" \r\n", 3, 0);
    EXPECT_EQ(blank.start, 1);
    EXPECT_EQ(blank.end, 1);
}

TEST(Positions, TextAtCutsToTheText) {
    EXPECT_EQ(text_at(kText, 1, 3), "abc");
    EXPECT_EQ(text_at(kText, 11, 10), "gh");
    EXPECT_EQ(text_at(kText, -2, 4), "a");
    EXPECT_EQ(text_at(kText, 20, 4), "");
    EXPECT_EQ(text_at(kText, 2, 0), "");
    EXPECT_EQ(trim_blanks(" \t\r\nab c\x01 "), "ab c");
}

} // namespace
} // namespace corvanta::app
