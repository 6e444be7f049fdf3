/*
 * Converts between 1-based byte positions in the text and lines and columns by counting line
 * feeds, and cuts the marked line ranges, the highlight block and its per-row spans, the caret
 * position and the error block from that. line_start_position is the base that marked_code,
 * code_offset and caret_position build on. block_geometry counts the feeds in one pass through
 * feeds_before. text_at is the clamped cut that marked_code returns. No state is shared; every
 * function works only on its arguments.
 */
#include "app/positions.h"

#include <algorithm>
#include <charconv>

namespace corvanta::app {

std::int64_t line_start_position(std::string_view text, int line) {
    if (line <= 1) return 1;
    int feeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (++feeds == line - 1) return static_cast<std::int64_t>(i) + 2;
    }
    return static_cast<std::int64_t>(text.size()) + 1;
}

bool marks_enclose(int begin_line, int end_line, int line) {
    if (begin_line <= 0 || end_line <= 0 || begin_line >= end_line) return false;
    return begin_line <= line && line <= end_line;
}

std::optional<std::string> marked_code(std::string_view text, int begin_line, int end_line) {
    // Passing begin_line as the line tests only the marks themselves: both must be positive and
    // begin must be less than end.
    if (!marks_enclose(begin_line, end_line, begin_line)) return std::nullopt;
    const std::int64_t from = line_start_position(text, begin_line);
    // end_line + 1 cannot overflow: it is larger than begin_line, which is positive.
    const std::int64_t to = line_start_position(text, end_line + 1);
    // to - from is the length of lines begin..end plus the break after end. For "a\r\nb\r\nc" with
    // marks 1 and 2, from is 1 and to is 7, which gives "a\r\nb\r\n". When end is the last line,
    // to is size + 1 and no break follows.
    return std::string(text_at(text, from, to - from));
}

std::int64_t code_offset(std::string_view text, int begin_line, int end_line) {
    if (begin_line <= 0 || end_line <= 0) return 0;
    return line_start_position(text, std::min(begin_line, end_line)) - 1;
}

namespace {

// Line (1-based) and the position of the last line feed strictly before `pos`;
// 0 when there is none. Counting stops at the end of the text.
struct FeedCount {
    int line = 1;
    std::int64_t last_feed = 0;
};

FeedCount feeds_before(std::string_view text, std::int64_t pos, FeedCount from,
                       std::int64_t from_pos) {
    const std::int64_t limit =
        std::min<std::int64_t>(pos, static_cast<std::int64_t>(text.size()) + 1);
    // Positions below 1 are skipped, and text[p - 1] turns the 1-based position into an index. The
    // limit keeps pos itself out of the count, so a feed at pos still belongs to the line it ends.
    for (std::int64_t p = std::max<std::int64_t>(from_pos, 1); p < limit; ++p) {
        if (text[static_cast<std::size_t>(p - 1)] != '\n') continue;
        ++from.line;
        from.last_feed = p;
    }
    return from;
}

int clamp_to_int(std::int64_t v) {
    // 0x7FFFFFFF is the largest 32-bit int. A start before position 1 leaves a negative column,
    // which becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 0x7FFFFFFF));
}

} // namespace

BlockGeometry block_geometry(std::string_view text, std::int64_t start, std::int64_t end) {
    end = std::max(start, end);
    // One pass: the count up to the start is where the count up to the end resumes.
    const FeedCount at_start = feeds_before(text, start, {}, 1);
    const FeedCount at_end = feeds_before(text, end, at_start, start);
    BlockGeometry b;
    b.start_line = at_start.line;
    b.start_col = clamp_to_int(start - at_start.last_feed);
    b.end_line = at_end.line;
    // The +1 makes end_col exclusive: end 6 (the 'd') gives column 2 + 1 = 3.
    b.end_col = clamp_to_int(end - at_end.last_feed + 1);
    return b;
}

RowSpan highlight_row(const BlockGeometry& block, int line) {
    if (block.start_line <= 0 || line < block.start_line || line > block.end_line) return {};
    const bool on_start = line == block.start_line;
    const bool on_end = line == block.end_line;
    const int first = on_start ? block.start_col : 1;
    if (on_end) return {RowHighlight::partial, first, block.end_col};
    if (on_start && block.start_col > 1) return {RowHighlight::partial, first, 0};
    return {RowHighlight::whole, 1, 0};
}

std::int64_t caret_position(std::string_view text, int caret_col, int caret_line) {
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    if (caret_line < 1) return length; // no line of the text: the walk runs to its end
    const std::int64_t at =
        caret_line <= 1 ? caret_col : line_start_position(text, caret_line) + caret_col;
    return std::clamp<std::int64_t>(at, 0, length);
}

ErrorBlock error_block(std::string_view code, std::int64_t err_pos, std::int64_t err_len) {
    std::int64_t last = static_cast<std::int64_t>(code.size());
    // Bytes up to ' ' (spaces, CR, LF, other control bytes) are dropped from the end, so last is
    // the position of the last other byte. Code that is empty or all blanks gives 1.
    while (last > 0 && static_cast<unsigned char>(code[static_cast<std::size_t>(last - 1)]) <= ' ')
        --last;
    last = std::max<std::int64_t>(last, 1);
    ErrorBlock block;
    block.start = std::clamp<std::int64_t>(err_pos, 1, last);
    // Example: "x = 1\r\n" has last 5. An err_pos of 9 with len 2 gives 5..5, and an err_pos of 2
    // with len 1 gives 2..3. A negative length counts as 0.
    block.end =
        std::clamp<std::int64_t>(err_pos + std::max<std::int64_t>(err_len, 0), block.start, last);
    return block;
}

std::string_view text_at(std::string_view text, std::int64_t start, std::int64_t count) {
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    const std::int64_t first = std::max<std::int64_t>(start, 1);
    // last uses the unclamped start, so positions before 1 still use up count: start 0 with count
    // 3 gives positions 1..2.
    const std::int64_t last = std::min(size, start + count - 1);
    if (count <= 0 || first > last) return {};
    return text.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(last - first + 1));
}

std::string_view trim_blanks(std::string_view text) {
    // The unsigned cast keeps bytes from 0x80 up, which are negative as plain char, from counting
    // as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int64_t> parse_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    // from_chars accepts a leading '-' but no '+' or spaces. A value out of the int64 range fails
    // with an error code, and ptr != last rejects trailing characters such as "12a".
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

} // namespace corvanta::app
