#include "chart/celltext.h"

#include <algorithm>
#include <array>

namespace corvanta::chart {

namespace {

// Keywords in front of a condition, longest first so that "else if" is not
// taken for "else"; compared without regard to case, for every language.
constexpr std::array<std::string_view, 4> kConditionKeywords = {
    "else if",
    "elseif",
    "elsif",
    "if",
};
// The word that ends a condition in the languages that have one ("if a then");
// it ends the condition wherever it stands outside parentheses.
constexpr std::string_view kConditionEnd = "then";

constexpr std::string_view kEllipsis = "\u2026";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool is_word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `text` without a cut-off UTF-8 sequence at its end.
std::string_view whole_characters(std::string_view text) {
    std::size_t n = text.size();
    std::size_t back = 0;
    while (n > 0 && back < 4 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) {
        --n;
        ++back;
    }
    // A lead byte whose sequence is incomplete goes too.
    if (n > 0 && static_cast<unsigned char>(text[n - 1]) >= 0xC0) {
        const unsigned char lead = static_cast<unsigned char>(text[n - 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (back + 1 < length) return text.substr(0, n - 1);
    }
    return text;
}

// One line as a cell shows it: control characters dropped, tabs and runs of
// blanks as one blank, no blanks at either end.
std::string tidy(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    bool blank = false;
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (is_blank(c)) {
            blank = true;
            continue;
        }
        if (u < 0x20 || u == 0x7F) continue;
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Calls `fn` with each line of `code` (without its line break) until it
// returns false.
template <typename Fn> void for_each_line(std::string_view code, Fn fn) {
    while (!code.empty()) {
        const std::size_t feed = code.find('\n');
        std::string_view line = code.substr(0, feed);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!fn(line)) return;
        if (feed == std::string_view::npos) return;
        code.remove_prefix(feed + 1);
    }
}

// The non-empty lines of the code, tidied, at most kCellTextLines.
CellText statement_lines(std::string_view code) {
    CellText out;
    for_each_line(code, [&](std::string_view line) {
        std::string shown = tidy(line);
        if (shown.empty()) return true;
        if (out.lines.size() == kCellTextLines) {
            out.more = true;
            return false;
        }
        if (shown.size() > kCellTextBytes) {
            shown =
                std::string(whole_characters(std::string_view(shown).substr(0, kCellTextBytes)));
            out.more = true;
        }
        out.lines.push_back(std::move(shown));
        return true;
    });
    return out;
}

// The start of the code as one line: its lines tidied and joined by a blank.
std::string joined(std::string_view code, bool& more) {
    if (code.size() > kCellTextBytes) {
        code = whole_characters(code.substr(0, kCellTextBytes));
        more = true;
    }
    std::string out;
    for_each_line(code, [&](std::string_view line) {
        const std::string shown = tidy(line);
        if (shown.empty()) return true;
        if (!out.empty()) out += ' ';
        out += shown;
        return true;
    });
    return out;
}

void strip_suffix_char(std::string& text, char c) {
    if (!text.empty() && text.back() == c) {
        text.pop_back();
        while (!text.empty() && text.back() == ' ') text.pop_back();
    }
}

// The index of the ')' that closes the '(' at `open`, or npos.
std::size_t closing_parenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Where a condition ends: at the word "then" outside parentheses, else at the
// end of the text.
std::size_t condition_end(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth != 0 || (i > 0 && is_word_char(text[i - 1]))) continue;
        if (text.size() - i < kConditionEnd.size()) break;
        const std::size_t after = i + kConditionEnd.size();
        if (same_word(text.substr(i, kConditionEnd.size()), kConditionEnd) &&
            (after == text.size() || !is_word_char(text[after])))
            return i;
    }
    return text.size();
}

std::string condition_of(std::string header) {
    std::string_view text = header;
    for (std::string_view keyword : kConditionKeywords) {
        if (text.size() < keyword.size() || !same_word(text.substr(0, keyword.size()), keyword))
            continue;
        if (text.size() > keyword.size() && is_word_char(text[keyword.size()])) continue;
        text.remove_prefix(keyword.size());
        break;
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '{')) text.remove_suffix(1);
    text = text.substr(0, condition_end(text));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Parentheses around the whole condition say nothing in a decision symbol.
    while (text.size() >= 2 && text.front() == '(' &&
           closing_parenthesis(text, 0) == text.size() - 1) {
        text = text.substr(1, text.size() - 2);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    if (text.empty()) return header;
    return std::string(text);
}

// The last non-empty line of a code, tidied, read from its end.
std::string last_line(std::string_view code) {
    while (!code.empty()) {
        std::size_t feed = code.find_last_of('\n');
        // A line break at the very end ends the line before it.
        if (feed != std::string_view::npos && feed + 1 == code.size()) {
            code.remove_suffix(1);
            if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
            continue;
        }
        std::string_view line = feed == std::string_view::npos ? code : code.substr(feed + 1);
        if (line.size() > kCellTextBytes) line = line.substr(line.size() - kCellTextBytes);
        std::string shown = tidy(line);
        if (!shown.empty()) return shown;
        if (feed == std::string_view::npos) break;
        code.remove_suffix(code.size() - feed);
        if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
    }
    return {};
}

// A collapsed construct: its first line; when the code goes on, "…", and for a
// construct that opens with a bare keyword (do, repeat, try) its last line,
// which holds the condition of a loop that tests at the foot.
CellText summary_of(std::string_view code) {
    CellText out;
    std::string first;
    std::string_view rest;
    for_each_line(code, [&](std::string_view line) {
        first = tidy(line);
        if (first.empty()) return true;
        rest = code.substr(static_cast<std::size_t>(line.data() - code.data()) + line.size());
        return false;
    });
    if (first.size() > kCellTextBytes) {
        first = std::string(whole_characters(std::string_view(first).substr(0, kCellTextBytes)));
        out.more = true;
    }
    strip_suffix_char(first, '{');
    const bool goes_on = rest.find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (goes_on) {
        const bool bare_keyword =
            !first.empty() && std::all_of(first.begin(), first.end(), is_word_char);
        std::string last = bare_keyword ? last_line(rest) : std::string();
        if (!last.empty() && last.front() == '}') last = tidy(std::string_view(last).substr(1));
        if (!first.empty()) first += ' ';
        first += kEllipsis;
        if (!last.empty()) first += " " + last;
    }
    if (!first.empty()) out.lines.push_back(std::move(first));
    return out;
}

} // namespace

CellTextRole cell_text_role(const ShapeInfo& shape) {
    switch (shape.symbol) {
    case ShapeSymbol::none:
    case ShapeSymbol::merge:
        return CellTextRole::none;
    case ShapeSymbol::terminal:
        return CellTextRole::caption;
    case ShapeSymbol::box:
        return CellTextRole::statements;
    case ShapeSymbol::collapsed:
        return CellTextRole::summary;
    case ShapeSymbol::jump:
    case ShapeSymbol::tag:
        return CellTextRole::jump;
    case ShapeSymbol::diamond:
        // A two-way decision leaves sideways and shows its condition; a loop's
        // condition and the selector of a multi-way branch show their header,
        // which says what kind of branch follows.
        return shape.family == ShapeFamily::decision && (shape.arms & (edge_w | edge_e))
                   ? CellTextRole::condition
                   : CellTextRole::header;
    case ShapeSymbol::hexagon:
    case ShapeSymbol::selector:
        return CellTextRole::header;
    }
    return CellTextRole::none;
}

CellText cell_text(const ShapeInfo& shape, std::string_view code) {
    CellText out;
    switch (cell_text_role(shape)) {
    case CellTextRole::none:
        return out;
    case CellTextRole::caption:
        if (!shape.caption.empty()) out.lines.emplace_back(shape.caption);
        return out;
    case CellTextRole::statements:
        return statement_lines(code);
    case CellTextRole::summary:
        return summary_of(code);
    case CellTextRole::condition:
    case CellTextRole::header:
    case CellTextRole::jump:
        break;
    }
    std::string line = joined(code, out.more);
    if (cell_text_role(shape) != CellTextRole::jump) strip_suffix_char(line, '{');
    if (cell_text_role(shape) == CellTextRole::condition) line = condition_of(std::move(line));
    if (!line.empty()) out.lines.push_back(std::move(line));
    return out;
}

// ---------------------------------------------------------------------------
// Excerpts

LineIndex::LineIndex(std::string_view text) {
    starts_.push_back(1);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts_.push_back(static_cast<std::int64_t>(i) + 2);
}

int LineIndex::line_of(std::int64_t pos) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return std::max(1, static_cast<int>(after - starts_.begin()));
}

std::int64_t LineIndex::line_start(int line) const {
    if (line <= 1) return 1;
    if (line > line_count()) return starts_.back();
    return starts_[static_cast<std::size_t>(line - 1)];
}

namespace {

// A line of an excerpt: tabs as four blanks, other control characters dropped,
// no blanks at the end.
std::string excerpt_text(std::string_view line) {
    std::string out;
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\t')
            out += "    ";
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::size_t indentation(std::string_view line) {
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ') ++n;
    return n;
}

// The longest line an excerpt shows; a tool tip is no place for more.
constexpr std::size_t kExcerptLineBytes = 200;

} // namespace

CodeExcerpt code_excerpt(std::string_view text, const LineIndex& index, std::int64_t start,
                         std::int64_t end, int max_lines) {
    CodeExcerpt out;
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    start = std::max<std::int64_t>(start, 1);
    end = std::min(end, size);
    if (start > end || max_lines <= 0) return out;
    const int first = index.line_of(start);
    const int last = index.line_of(end);
    const int shown_last = std::min(last, first + max_lines - 1);
    out.lines_left = last - shown_last;
    for (int line = first; line <= shown_last; ++line) {
        const std::int64_t from = line == first ? start : index.line_start(line);
        std::int64_t to = line < index.line_count() ? index.line_start(line + 1) - 1 : size;
        to = std::min(to, end);
        std::string_view part =
            text.substr(static_cast<std::size_t>(from - 1),
                        static_cast<std::size_t>(std::max<std::int64_t>(0, to - from + 1)));
        if (part.size() > kExcerptLineBytes)
            part = whole_characters(part.substr(0, kExcerptLineBytes));
        out.lines.push_back({line, excerpt_text(part)});
    }
    // The first line starts at its code; the others lose the indentation they share.
    std::size_t common = std::string::npos;
    for (std::size_t i = 1; i < out.lines.size(); ++i)
        if (!out.lines[i].text.empty()) common = std::min(common, indentation(out.lines[i].text));
    if (common != std::string::npos && common > 0)
        for (std::size_t i = 1; i < out.lines.size(); ++i)
            if (!out.lines[i].text.empty()) out.lines[i].text.erase(0, common);
    // Blank lines at the end say nothing.
    while (out.lines.size() > 1 && out.lines.back().text.empty()) out.lines.pop_back();
    return out;
}

} // namespace corvanta::chart
