/*
 * Turns layout lists into grid measurements in inches. A LineIndex is built once over the document
 * text and answers two questions: which line holds a position, and how long the longest line
 * between two positions is. shape_text uses it to cut each shape's code range and to count that
 * code's lines and widest line. measure_grid folds those counts into per-row heights and
 * per-column widths, and from them into centre offsets. geometry_text prints one line per placed
 * shape from that grid, and format_number writes every number the same way whatever the locale.
 */
#include "visio/vgeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "chart/script.h"

namespace corvanta::visio {

// ---------------------------------------------------------------------------
// Line index
// ---------------------------------------------------------------------------

LineIndex::LineIndex(std::string_view text) : size_(static_cast<std::int64_t>(text.size())) {
    starts_.push_back(1);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts_.push_back(static_cast<std::int64_t>(i) + 2);
    const std::size_t n = starts_.size();
    while (leaves_ < n) leaves_ *= 2;
    tree_.assign(2 * leaves_, 0);
    // Leaf leaves_ + k holds the length of line k + 1.
    for (std::size_t k = 0; k < n; ++k) tree_[leaves_ + k] = length_of(static_cast<int>(k) + 1);
    // Inner node i holds the larger of nodes 2i and 2i + 1, and node 0 is unused. Counting down
    // fills children before their parent.
    for (std::size_t i = leaves_ - 1; i >= 1; --i)
        tree_[i] = std::max(tree_[2 * i], tree_[2 * i + 1]);
}

// Bytes of a whole line, its line feed included.
std::int64_t LineIndex::length_of(int line) const {
    const auto k = static_cast<std::size_t>(line);
    const std::int64_t next = k < starts_.size() ? starts_[k] : size_ + 1;
    return next - starts_[k - 1];
}

int LineIndex::line_of(std::int64_t pos) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return static_cast<int>(it - starts_.begin());
}

std::int64_t LineIndex::widest(std::int64_t a, std::int64_t b) const {
    const int la = line_of(a);
    const int lb = line_of(b);
    if (la == lb) return b - a + 1;
    // These are the partial first and last lines: from a to the end of line la with its line feed,
    // and from the start of line lb to b.
    std::int64_t most = std::max(starts_[static_cast<std::size_t>(la)] - a,
                                 b - starts_[static_cast<std::size_t>(lb) - 1] + 1);
    // Whole lines la + 1 .. lb - 1: leaves la .. lb - 2.
    std::size_t lo = leaves_ + static_cast<std::size_t>(la);
    std::size_t hi = leaves_ + static_cast<std::size_t>(lb) - 1; // exclusive
    // Bottom-up query over the half-open leaf range [lo, hi). An odd lo is taken alone and stepped
    // past, an odd hi takes its left neighbour, then both climb to their parents. When lb = la + 1
    // the range is empty and only the partial lines count.
    while (lo < hi) {
        if (lo & 1) most = std::max(most, tree_[lo++]);
        if (hi & 1) most = std::max(most, tree_[--hi]);
        lo /= 2;
        hi /= 2;
    }
    return most;
}

// ---------------------------------------------------------------------------
// Shape texts
// ---------------------------------------------------------------------------

namespace {

// The mark is appended after a cut, on a line of its own.
constexpr std::string_view kCutMark = "\r\n ...";

bool continuation(char c) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves a cut end back so that the code keeps whole characters and never
// ends between CR and LF.
std::int64_t whole_end(std::string_view text, std::int64_t a, std::int64_t b) {
    const auto at = [&](std::int64_t p) { return text[static_cast<std::size_t>(p - 1)]; };
    const auto n = static_cast<std::int64_t>(text.size());
    while (b >= a && b < n && continuation(at(b + 1))) --b;
    if (b >= a && b < n && at(b) == '\r' && at(b + 1) == '\n') --b;
    return b;
}

} // namespace

ShapeText shape_text(std::string_view range, const CodeSource& source, const LineIndex& lines,
                     int charlimit) {
    ShapeText t;
    t.present = true;
    const auto r = chart::parse_range(range);
    const auto n = static_cast<std::int64_t>(source.text.size());
    // A range that does not parse still returns texts marked present, only empty, so the shape is
    // still sized as a text shape.
    if (!r) return t;
    // Positions are shifted from code-relative to document-relative, then clamped to the text.
    std::int64_t a = std::max<std::int64_t>(r->start + source.offset, 1);
    std::int64_t b = std::min<std::int64_t>(r->end + source.offset, n);
    if (a > b) return t;
    bool cut = false;
    // Example: with charlimit 2000, a 2500-byte range keeps bytes a to a + 1999, and whole_end may
    // then pull the end back a few bytes.
    if (charlimit > 0 && b - a + 1 > charlimit) {
        b = whole_end(source.text, a, a + charlimit - 1);
        cut = true;
    }
    if (b >= a) {
        const int la = lines.line_of(a);
        const int lb = lines.line_of(b);
        t.line_numbers = std::to_string(la) + "-" + std::to_string(lb);
        t.code.assign(source.text.substr(static_cast<std::size_t>(a - 1),
                                         static_cast<std::size_t>(b - a + 1)));
        t.lines = 1 + (lb - la) + (source.text[static_cast<std::size_t>(b - 1)] == '\n' ? 1 : 0);
        t.widest = lines.widest(a, b);
    } else {
        // This branch is reached only when whole_end left nothing; the line numbers then name the
        // start line alone.
        const int la = lines.line_of(a);
        t.line_numbers = std::to_string(la) + "-" + std::to_string(la);
    }
    if (cut) {
        t.code += kCutMark;
        // The cut mark adds one line.
        t.lines += 1;
    }
    return t;
}

// ---------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------

namespace {

bool shows_texts(int type) {
    // Dots and switch ends get no texts, so their ShapeText keeps present false.
    return type != t_dot && type != t_switchend;
}

void centres(const std::vector<double>& sizes, std::vector<double>& out) {
    out.resize(sizes.size());
    double sum = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Each centre is the running total less half the cell's own size: sizes 0.4 and 0.6 give
        // centres 0.2 and 0.7.
        sum += sizes[i];
        out[i] = sum - sizes[i] / 2;
    }
}

} // namespace

DrawingGrid measure_grid(const VisioLists& lists, const CodeSource& source, const DrawOptions& o) {
    DrawingGrid g;
    // The grid covers the lists' numbers and every shape (a layout that
    // stopped early may have written shapes outside them).
    int lo_col = 0, hi_col = std::max(lists.columns, 1) - 1, hi_row = std::max(lists.rows, 1) - 1;
    for (const ListShape& s : lists.shapes) {
        // Columns are shifted by the lists' offset. lo_col may go below 0 and becomes first_col,
        // so col_width[0] belongs to grid column lo_col.
        lo_col = std::min(lo_col, s.col - lists.offset);
        hi_col = std::max(hi_col, s.col - lists.offset);
        hi_row = std::max(hi_row, s.row);
    }
    g.first_col = lo_col;
    const auto cols = static_cast<std::size_t>(hi_col - lo_col + 1);
    const auto rows = static_cast<std::size_t>(hi_row + 1);

    const LineIndex index(source.text);
    std::vector<int> most_lines(rows, -1); // -1: no present shape in the row
    std::vector<std::int64_t> widest(cols, -1);
    g.texts.reserve(lists.shapes.size());
    for (const ListShape& s : lists.shapes) {
        ShapeText t;
        if (shows_texts(s.type)) t = shape_text(s.text, source, index, o.charlimit);
        // Shapes with a negative row add to neither maximum, since grid rows start at 0.
        if (t.present && s.row >= 0) {
            const auto r = static_cast<std::size_t>(s.row);
            const auto c = static_cast<std::size_t>(s.col - lists.offset - lo_col);
            most_lines[r] = std::max(most_lines[r], t.lines);
            widest[c] = std::max(widest[c], t.widest);
        }
        g.texts.push_back(std::move(t));
    }

    // A caption puts its keyword line and line-number line above the code.
    const int extra_lines = (o.keywords ? 1 : 0) + (o.line_numbers ? 1 : 0);
    g.row_height.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        // Example: 3 code lines plus keyword and line numbers give 0.12 × 5 + 0.15 = 0.75, which
        // beats the 0.3 distance. A row with no text still gets room for the extra lines.
        if (o.source)
            g.row_height[r] =
                std::max(o.distance, o.hfont * (std::max(most_lines[r], 0) + extra_lines) + 0.15);
        else
            g.row_height[r] = most_lines[r] >= 0 ? o.maxheight : o.distance;
    }
    g.col_width.resize(cols);
    for (std::size_t c = 0; c < cols; ++c) {
        // A column is as wide as its widest line at wfont per byte: 40 bytes give 0.07 × 40 = 2.8.
        if (o.source)
            g.col_width[c] = std::max(
                o.hdistance, o.wfont * static_cast<double>(std::max<std::int64_t>(widest[c], 0)));
        else
            g.col_width[c] = widest[c] >= 0 ? o.maxwidth : o.hdistance;
    }
    centres(g.row_height, g.row_centre);
    centres(g.col_width, g.col_centre);
    return g;
}

std::string geometry_text(const VisioLists& lists, const DrawingGrid& g) {
    std::string out;
    for (const ListShape& s : lists.shapes) {
        const int gc = s.col - lists.offset;
        // Shapes above row 0 have no grid row and are left out.
        if (s.row < 0) continue;
        const auto r = static_cast<std::size_t>(s.row);
        // The printed column is the lists' own column, while the cell is looked up by grid column.
        out += "P " + std::to_string(s.col) + " " + std::to_string(s.row) + " " +
               std::to_string(s.type) + " " + format_number(g.col_centre_of(gc), 6, false) + " " +
               format_number(g.row_centre[r], 6, false) + " " +
               format_number(g.col_width_of(gc), 6, false) + " " +
               format_number(g.row_height[r], 6, false) + "\n";
    }
    return out;
}

std::string format_number(double v, int decimals, bool trim) {
    if (!std::isfinite(v) || std::fabs(v) < 1e-9) v = 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // A failed conversion leaves an empty string, which returns "0".
    std::string s(buf, res.ec == std::errc{} ? res.ptr : buf);
    if (s.empty()) return "0";
    // Trimming only when a point is present keeps "100" intact. "2.500000" becomes "2.5" and
    // "3.000000" becomes "3".
    if (trim && s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // Rounding can leave a negative zero ("-0.000000", "-0").
    if (s.front() == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return s;
}

} // namespace corvanta::visio
