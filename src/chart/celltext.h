// What the TEXT display mode writes into each shape, and the excerpt of code
// that a cell's tool tip shows. Plain text work on the charted code, apart
// from the drawing, so that it can be checked without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/shapes.h"

namespace corvanta::chart {

// Which part of its code a shape shows.
enum class CellTextRole : std::uint8_t {
    none,       // lines, junctions and the merge marker: nothing
    caption,    // start and end: the shape's own caption
    statements, // a run of plain statements: one line per statement line
    condition,  // a two-way decision: its condition, without keyword and parentheses
    header,     // a loop header, a multi-way selector or alternative, as written
    summary,    // a collapsed compound statement: its first line and "…"
    jump,       // return, break, continue, exit, goto and labels, as written
};

CellTextRole cell_text_role(const ShapeInfo& shape);

// The text of one shape: its lines, whitespace tidied, and whether the code
// holds more than these lines (the view then ends the last line with "…").
struct CellText {
    std::vector<std::string> lines;
    bool more = false;
};

// The most lines a cell text keeps: more than any cell shows.
inline constexpr std::size_t kCellTextLines = 8;
// The most bytes of code read for a one-line text (a condition, a header).
inline constexpr std::size_t kCellTextBytes = 400;

// The text `shape` shows for `code`, the source text of its cell. Reads only
// the start (and, for a summary, the end) of a long code.
CellText cell_text(const ShapeInfo& shape, std::string_view code);

// The line starts of a text, for numbering the lines of many excerpts.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    // The 1-based line that holds 1-based position `pos` (positions past the
    // end belong to the last line).
    int line_of(std::int64_t pos) const;
    // The position of the first character of `line`.
    std::int64_t line_start(int line) const;
    int line_count() const { return static_cast<int>(starts_.size()); }

  private:
    std::vector<std::int64_t> starts_;
};

struct ExcerptLine {
    int number = 0; // line number in the text
    std::string text;
};

struct CodeExcerpt {
    std::vector<ExcerptLine> lines;
    int lines_left = 0; // lines of the range not shown
};

// Positions start..end (1-based, inclusive) of `text` as numbered lines, at
// most `max_lines` of them: the first line from `start`, the others without the
// indentation they share, tabs as four blanks, the line breaks dropped.
CodeExcerpt code_excerpt(std::string_view text, const LineIndex& index, std::int64_t start,
                         std::int64_t end, int max_lines);

} // namespace corvanta::chart
