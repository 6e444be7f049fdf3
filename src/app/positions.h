// Positions in a document text and the geometry the editor, the chart driver
// and the linking share. The text is the editor's lines joined with CR LF, no
// break after the last line; positions are 1-based byte indices into it, a line
// break counting two; lines and columns are 1-based. Plain functions of the
// text, so the rules can be checked without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::app {

// Position just after the (line - 1)-th line feed: 1 for line 1, and
// text length + 1 when the text has fewer lines.
std::int64_t line_start_position(std::string_view text, int line);

// True when the begin and end mark lines enclose `line` (both included). A
// missing mark is line 0; marks on one line or in the wrong order enclose
// nothing.
bool marks_enclose(int begin_line, int end_line, int line);

// Whole lines begin..end, with the line break after `end` unless it is the last
// line; nothing unless 0 < begin < end.
std::optional<std::string> marked_code(std::string_view text, int begin_line, int end_line);

// Characters of the text before the first marked line; 0 while a mark is
// missing. Taken from the smaller of the two lines, so it is defined even for
// marks in the wrong order.
std::int64_t code_offset(std::string_view text, int begin_line, int end_line);

// The highlight block in text coordinates: from the character at
// (start_col, start_line) up to, not including, (end_col, end_line).
struct BlockGeometry {
    int start_col = 0;
    int start_line = 0;
    int end_col = 0;
    int end_line = 0;
};

// Lines and columns of the characters start..end (inclusive), found by counting
// line feeds; an end before the start is taken as the start.
BlockGeometry block_geometry(std::string_view text, std::int64_t start, std::int64_t end);

// How one line of the text shows the highlight block.
enum class RowHighlight {
    none,    // the line is outside the block
    whole,   // every column, and the rest of the row to the right edge
    partial, // only the columns first_col up to, not including, end_col
};

struct RowSpan {
    RowHighlight kind = RowHighlight::none;
    int first_col = 0;
    int end_col = 0; // 0: open to the right edge of the row
};

// The highlighted columns of `line`. The start line is cut when the block starts
// after column 1; the end line always stops before the end column.
RowSpan highlight_row(const BlockGeometry& block, int line);

// The position a caret at (column, line) stands for when the flowchart is asked
// for its cell: the caret column on line 1, the line's start plus the caret
// column on a later line, never past the end of the text. The walk that
// defines it counts the columns of the caret's line from the line's first
// position and the line feeds of the lines before it; a column past the end
// of its line runs on into the text after it.
std::int64_t caret_position(std::string_view text, int caret_col, int caret_line);

// Where a parse error is shown: positions `err_pos` up to `err_pos` + `err_len`
// of `code` (1-based, inclusive), moved onto existing text. An error at or past
// the end of the code (after its last character that is not a blank or a line
// break) marks that last character; a block never starts before position 1.
struct ErrorBlock {
    std::int64_t start = 1;
    std::int64_t end = 1;
};
ErrorBlock error_block(std::string_view code, std::int64_t err_pos, std::int64_t err_len);

// `count` characters from the 1-based position `start`, cut to the text.
std::string_view text_at(std::string_view text, std::int64_t start, std::int64_t count);

// Leading and trailing blanks and control characters removed.
std::string_view trim_blanks(std::string_view text);

// A decimal integer with an optional '-', nothing else.
std::optional<std::int64_t> parse_decimal(std::string_view text);

} // namespace corvanta::app
