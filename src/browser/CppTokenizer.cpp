#include "browser/CppTokenizer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "common/textfile.h"

namespace corvanta::browser {

namespace {

// Character classes, one bit each; bytes 128..255 belong to none.
enum : unsigned char {
    kWordStart = 1,  // letters, '_', '&', '*', '~'
    kDigit = 2,      // '0'..'9'
    kNumberTail = 4, // digits, hex letters, 'L', 'x'
    kBlank = 8,      // space, tab
    kLineBreak = 16, // CR, LF
    kIdent = 32,     // letters, digits, '_'
    kInitStop = 64,  // NUL ) , ; { }
    kMemberStop = 128,
};

constexpr std::array<unsigned char, 256> make_classes() {
    std::array<unsigned char, 256> t{};
    auto add = [&t](std::string_view chars, unsigned char bit) {
        for (char c : chars) t[static_cast<unsigned char>(c)] |= bit;
    };
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] |= kWordStart | kIdent;
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] |= kWordStart | kIdent;
    add("_", kWordStart | kIdent);
    add("&*~", kWordStart);
    add("0123456789", kDigit | kNumberTail | kIdent);
    add("ABCDEFabcdefLx", kNumberTail);
    add(" \t", kBlank | kMemberStop);
    add("\r\n", kLineBreak | kMemberStop);
    t[0] |= kInitStop | kMemberStop;
    add("),;{}", kInitStop);
    add("();{}", kMemberStop);
    return t;
}

constexpr std::array<unsigned char, 256> kClasses = make_classes();

inline bool has(char c, unsigned char bit) {
    return (kClasses[static_cast<unsigned char>(c)] & bit) != 0;
}
inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
inline bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}
inline bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool is_operator_char(char c) {
    return std::string_view("+-*/%^&|~!=<>,").find(c) != std::string_view::npos;
}

// Directives that continue an #if chain; their branch is skipped up to the
// matching #endif because only the first branch is read.
constexpr std::array<std::string_view, 4> kLaterBranch = {"else", "elif", "elifdef", "elifndef"};
constexpr std::array<std::string_view, 3> kOpensIf = {"if", "ifdef", "ifndef"};

bool is_one_of(std::string_view w, const auto& list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// The raw-string prefixes R"delim( ... )delim".
constexpr std::array<std::string_view, 5> kRawPrefixes = {"R", "LR", "uR", "UR", "u8R"};

// Walks the text with one read position. Every index past the end reads as
// NUL (the buffer carries padding), and no move passes the end.
class Scanner {
  public:
    explicit Scanner(std::string_view text) {
        // The text ends at its first NUL byte, as a C string would.
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        n_ = text.size();
        buf_.reserve(n_ + kPad);
        buf_.assign(text);
        buf_.append(kPad, '\0');
    }

    // The raw text of the next token and its line; false at the end.
    bool next_token(std::string& raw, int& line);

    int line() const { return line_; }
    std::size_t position() const { return p_; }
    std::size_t size() const { return n_; }

  private:
    static constexpr std::size_t kPad = 8;

    char cur() const { return buf_[p_]; }
    char next() const { return buf_[p_ + 1]; }
    char at(std::size_t i) const { return i < n_ ? buf_[i] : '\0'; }
    void advance() {
        if (p_ < n_) ++p_;
    }

    // Moves one character on and deals with what starts there.
    void step() {
        if (p_ >= n_) return;
        ++p_;
        examine();
    }
    void examine();
    void count_lines();
    void skip_blanks() {
        while (is_blank(cur()) || is_line_break(cur())) step();
    }
    void skip_rest_of_line();
    void skip_line_breaks() {
        while (p_ < n_ && is_line_break(cur())) ++p_;
    }
    void skip_block_comment();
    void skip_literal();
    bool raw_string_prefix() const;
    bool skip_raw_string();
    bool digit_separator() const;
    void skip_balanced(char open, char close);
    void skip_initializer();
    std::size_t directive_end(std::size_t from) const;
    std::string_view directive_word(std::size_t hash) const;
    void skip_directive_line();
    void after_directive(std::string_view word, std::size_t word_end);
    void skip_inactive(bool stop_at_else);

    void read_word(std::string& out);
    bool run_word(std::size_t start);
    void read_operator(std::string& out);
    bool angle_scan(std::size_t lt, std::size_t& close);

    std::string buf_;
    std::size_t n_ = 0;
    std::size_t p_ = 0;
    std::size_t counted_ = 0;
    int line_ = 1;

    // The last failed template-argument scan: its range and the brackets that
    // closed inside it, so later scans starting inside reuse it and the cost
    // stays linear however the brackets nest.
    std::size_t memo_begin_ = 0;
    std::size_t memo_end_ = 0;
    std::vector<std::pair<std::size_t, std::size_t>> memo_pairs_;
    std::vector<std::pair<std::size_t, char>> angle_stack_;
};

void Scanner::examine() {
    for (;;) {
        const char c = cur();
        const char n = next();
        if (c == '=' ||
            ((c == '!' || c == '&' || c == '*' || c == '+' || c == '-' || c == '|') && n == '=')) {
            skip_initializer();
            return;
        }
        if ((c == '"' || c == '\'') && !digit_separator()) {
            skip_literal();
            advance();
        } else if (c == '/' && n == '*') {
            skip_block_comment();
        } else if (c == '/' && n == '/') {
            skip_rest_of_line();
        } else if (c == '\\' && is_line_break(n)) {
            ++p_;
            skip_line_breaks();
        } else {
            return;
        }
    }
}

void Scanner::count_lines() {
    if (p_ > counted_) {
        line_ += static_cast<int>(std::count(buf_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                             buf_.begin() + static_cast<std::ptrdiff_t>(p_), '\n'));
        counted_ = p_;
    }
}

void Scanner::skip_rest_of_line() {
    for (;;) {
        const std::size_t from = p_;
        while (p_ < n_ && !is_line_break(cur())) ++p_;
        const bool continued = p_ > from && p_ < n_ && buf_[p_ - 1] == '\\';
        skip_line_breaks();
        if (!continued || p_ >= n_) return;
    }
}

void Scanner::skip_block_comment() {
    const std::size_t end = std::string_view(buf_.data(), n_).find("*/", p_ + 2);
    p_ = end == std::string_view::npos ? n_ : end + 2;
}

bool Scanner::raw_string_prefix() const {
    std::size_t s = p_;
    while (s > 0 && p_ - s < 3 && has(buf_[s - 1], kIdent)) --s;
    if (s > 0 && has(buf_[s - 1], kIdent)) return false;
    return is_one_of(std::string_view(buf_.data() + s, p_ - s), kRawPrefixes);
}

// p_ on the opening quote of R"delim( ... )delim"; leaves it on the closing
// quote. False when the delimiter is malformed.
bool Scanner::skip_raw_string() {
    std::size_t q = p_ + 1;
    while (q < n_ && q - p_ <= 17 && buf_[q] != '(' && !is_blank(buf_[q]) &&
           !is_line_break(buf_[q]) && buf_[q] != ')' && buf_[q] != '\\' && buf_[q] != '"')
        ++q;
    if (buf_[q] != '(') return false;
    std::string close = ")" + buf_.substr(p_ + 1, q - p_ - 1) + "\"";
    const std::size_t end = std::string_view(buf_.data(), n_).find(close, q + 1);
    p_ = end == std::string_view::npos ? n_ : end + close.size() - 1;
    return true;
}

// A quote between digits of a number (1'000'000) separates digits.
bool Scanner::digit_separator() const {
    if (cur() != '\'' || p_ == 0 || !is_hex(buf_[p_ - 1]) || !is_hex(next())) return false;
    std::size_t s = p_;
    while (s > 0 && (has(buf_[s - 1], kIdent) || buf_[s - 1] == '\'' || buf_[s - 1] == '.')) --s;
    return has(buf_[s], kDigit);
}

void Scanner::skip_literal() {
    const char quote = cur();
    if (quote == '"' && raw_string_prefix() && skip_raw_string()) return;
    advance();
    // A literal cannot run over a line break; stopping there keeps a stray
    // apostrophe from swallowing the rest of the file.
    while (p_ < n_) {
        const char c = cur();
        if (c == '\\') {
            advance();
            if (cur() == '\r' && next() == '\n') advance();
            advance();
            continue;
        }
        if (c == quote || c == '\n') return;
        ++p_;
    }
}

// p_ on the opening character; leaves it on the matching closing character
// (or at the end). Nesting is counted, so there is no recursion.
void Scanner::skip_balanced(char open, char close) {
    std::size_t depth = 1;
    bool line_start = false;
    ++p_;
    while (p_ < n_) {
        const char c = cur();
        if (c == open) {
            ++depth;
        } else if (c == close) {
            if (--depth == 0) return;
        } else if ((c == '"' || c == '\'') && !digit_separator()) {
            skip_literal();
            if (p_ >= n_) return;
        } else if (c == '/' && next() == '*') {
            skip_block_comment();
            line_start = false;
            continue;
        } else if (c == '/' && next() == '/') {
            skip_rest_of_line();
            line_start = true;
            continue;
        } else if (c == '#' && line_start) {
            skip_directive_line();
            continue;
        }
        if (c == '\n')
            line_start = true;
        else if (!is_blank(c) && c != '\r')
            line_start = false;
        ++p_;
    }
}

// p_ on the '=' (or the first character of a compound assignment); leaves it
// on the initializer stop, which is not consumed.
void Scanner::skip_initializer() {
    bool line_start = false;
    for (;;) {
        if (p_ >= n_) return;
        ++p_;
        for (;;) {
            const char c = cur();
            if (c == '/' && next() == '*') {
                skip_block_comment();
            } else if (c == '/' && next() == '/') {
                skip_rest_of_line();
                line_start = true;
            } else if (c == '#' && line_start) {
                skip_directive_line();
            } else {
                break;
            }
        }
        const char c = cur();
        if ((c == '"' || c == '\'') && !digit_separator()) {
            skip_literal(); // rests on the closing quote; the next round steps past it
            continue;
        }
        if (c == '(') {
            skip_balanced('(', ')');
            continue;
        }
        if (has(c, kInitStop)) return;
        if (c == '\n')
            line_start = true;
        else if (!is_blank(c) && c != '\r')
            line_start = false;
    }
}

// The end of the directive starting at `from` (its line break or the end of
// the text): continued lines, comments and quotes are part of it.
std::size_t Scanner::directive_end(std::size_t from) const {
    std::size_t q = from;
    while (q < n_) {
        const char c = buf_[q];
        if (is_line_break(c)) {
            if (q > from && buf_[q - 1] == '\\') {
                q += (c == '\r' && buf_[q + 1] == '\n') ? 2 : 1;
                continue;
            }
            break;
        }
        if (c == '/' && buf_[q + 1] == '*') {
            const std::size_t end = std::string_view(buf_.data(), n_).find("*/", q + 2);
            q = end == std::string_view::npos ? n_ : end + 2;
            continue;
        }
        if (c == '/' && buf_[q + 1] == '/') {
            while (q < n_ && !is_line_break(buf_[q])) ++q;
            continue;
        }
        if (c == '"' || c == '\'') {
            ++q;
            while (q < n_ && buf_[q] != c && !is_line_break(buf_[q])) q += buf_[q] == '\\' ? 2 : 1;
            if (q < n_ && buf_[q] == c) ++q;
            continue;
        }
        ++q;
    }
    return std::min(q, n_);
}

// The directive's name: "if" for "#  if (X)".
std::string_view Scanner::directive_word(std::size_t hash) const {
    std::size_t q = hash + 1;
    while (is_blank(buf_[q])) ++q;
    const std::size_t s = q;
    while (has(buf_[q], kIdent)) ++q;
    return std::string_view(buf_.data() + s, q - s);
}

// "#if 0" and later branches of an #if chain are passed over.
void Scanner::after_directive(std::string_view word, std::size_t word_end) {
    if (is_one_of(word, kLaterBranch)) {
        skip_inactive(false);
    } else if (word == "if") {
        std::size_t q = word_end;
        while (is_blank(buf_[q])) ++q;
        if (buf_[q] == '0' && !has(buf_[q + 1], kIdent) && buf_[q + 1] != '.' &&
            buf_[q + 1] != '\'')
            skip_inactive(true);
    }
}

// p_ on '#' at the start of a line inside a group or initializer: the line
// is passed over whole, so its parentheses and quotes count for nothing.
void Scanner::skip_directive_line() {
    const std::string_view word = directive_word(p_);
    const std::size_t word_end = static_cast<std::size_t>(word.data() - buf_.data()) + word.size();
    p_ = directive_end(p_);
    skip_line_breaks();
    after_directive(word, word_end);
}

// p_ at the start of the line after a directive. Passes whole lines up to the
// matching #endif (nested #if blocks counted) and leaves p_ after it; with
// `stop_at_else`, an #else or #elif of this block ends the skip instead, and
// the branch it opens is read.
void Scanner::skip_inactive(bool stop_at_else) {
    std::size_t depth = 1;
    while (p_ < n_) {
        std::size_t q = p_;
        while (is_blank(buf_[q])) ++q;
        if (buf_[q] == '#') {
            const std::string_view word = directive_word(q);
            if (is_one_of(word, kOpensIf)) {
                ++depth;
            } else if (word == "endif") {
                if (--depth == 0) {
                    p_ = q;
                    skip_rest_of_line();
                    return;
                }
            } else if (stop_at_else && depth == 1 && is_one_of(word, kLaterBranch)) {
                p_ = q;
                skip_rest_of_line();
                return;
            }
        }
        p_ = q;
        skip_rest_of_line();
    }
}

// Template arguments from the '<' at `lt`: brackets nest, parentheses inside
// them are balanced, and ; { } or an unbalanced ) end the scan without a
// match. True with the matching '>' in `close`.
bool Scanner::angle_scan(std::size_t lt, std::size_t& close) {
    if (lt > memo_begin_ && lt < memo_end_) {
        const auto it =
            std::lower_bound(memo_pairs_.begin(), memo_pairs_.end(), std::pair{lt, std::size_t{0}});
        if (it != memo_pairs_.end() && it->first == lt) {
            close = it->second;
            return true;
        }
        return false;
    }
    memo_pairs_.clear();
    angle_stack_.clear();
    angle_stack_.push_back({lt, '<'});
    std::size_t q = lt + 1;
    const std::size_t saved = p_;
    bool found = false;
    while (q < n_ && !found) {
        const char c = buf_[q];
        if (c == '<') {
            angle_stack_.push_back({q, '<'});
        } else if (c == '>' && buf_[q - 1] != '-') {
            if (angle_stack_.back().second == '<') {
                memo_pairs_.push_back({angle_stack_.back().first, q});
                angle_stack_.pop_back();
                if (angle_stack_.empty()) found = true;
            }
        } else if (c == '(') {
            angle_stack_.push_back({q, '('});
        } else if (c == ')') {
            while (!angle_stack_.empty() && angle_stack_.back().second != '(')
                angle_stack_.pop_back();
            if (angle_stack_.empty()) break;
            angle_stack_.pop_back();
            if (angle_stack_.empty()) break;
        } else if (c == ';' || c == '{' || c == '}') {
            break;
        } else if (c == '"' || c == '\'') {
            p_ = q;
            if (!digit_separator()) skip_literal();
            q = p_;
        } else if (c == '/' && (buf_[q + 1] == '*' || buf_[q + 1] == '/')) {
            p_ = q;
            if (buf_[q + 1] == '*')
                skip_block_comment();
            else
                skip_rest_of_line();
            q = p_;
            continue;
        }
        if (!found) ++q;
    }
    p_ = saved;
    if (found) {
        close = q;
        return true;
    }
    memo_begin_ = lt;
    memo_end_ = q;
    std::sort(memo_pairs_.begin(), memo_pairs_.end());
    return false;
}

// Moves over a run of word characters from `start`. True when the run ends
// in the keyword "operator", whose symbol is then read separately.
bool Scanner::run_word(std::size_t start) {
    auto ends_in_operator = [&] {
        constexpr std::string_view kw = "operator";
        if (p_ - start < kw.size()) return false;
        const std::size_t s = p_ - kw.size();
        return std::string_view(buf_.data() + s, kw.size()) == kw &&
               (s == start || !has(buf_[s - 1], kIdent));
    };
    for (;;) {
        ++p_;
        const char c = cur();
        if (has(c, kIdent)) continue;
        if (c == '&' || c == '*' || c == '~') {
            if (ends_in_operator()) return true;
            if (c != '~' && next() == '=') {
                skip_initializer();
                return false;
            }
            continue;
        }
        if (ends_in_operator()) return true;
        examine();
        return false;
    }
}

// p_ right after "operator": appends its symbol ("==", "()", "[]", " new[]",
// " bool") and leaves p_ after it, before the parameter list.
void Scanner::read_operator(std::string& out) {
    std::size_t q = p_;
    while (is_blank(buf_[q]) || is_line_break(buf_[q])) ++q;
    auto skip_ws = [&](std::size_t i) {
        while (is_blank(buf_[i]) || is_line_break(buf_[i])) ++i;
        return i;
    };
    const char c = buf_[q];
    if ((c == '(' || c == '[') && buf_[skip_ws(q + 1)] == (c == '(' ? ')' : ']')) {
        out += c == '(' ? "()" : "[]";
        p_ = skip_ws(q + 1) + 1;
    } else if (c == '"' && buf_[q + 1] == '"') {
        std::size_t e = q + 2;
        while (is_blank(buf_[e])) ++e;
        const std::size_t s = e;
        while (has(buf_[e], kIdent)) ++e;
        out += "\"\"";
        out.append(buf_, s, e - s);
        p_ = e;
    } else if (has(c, kIdent) && !has(c, kDigit)) {
        std::size_t e = q;
        while (has(buf_[e], kIdent)) ++e;
        const std::string_view word(buf_.data() + q, e - q);
        if (word == "new" || word == "delete") {
            out += ' ';
            out += word;
            const std::size_t b = skip_ws(e);
            if (buf_[b] == '[' && buf_[skip_ws(b + 1)] == ']') {
                out += "[]";
                e = skip_ws(b + 1) + 1;
            }
        } else {
            // A conversion: the type up to the parameter list.
            std::size_t close = 0;
            while (e < n_ && buf_[e] != '(' && buf_[e] != ';' && buf_[e] != '{' && buf_[e] != '}' &&
                   buf_[e] != '=')
                e = buf_[e] == '<' && angle_scan(e, close) ? close + 1 : e + 1;
            std::size_t t = e;
            while (t > q && (is_blank(buf_[t - 1]) || is_line_break(buf_[t - 1]))) --t;
            out += ' ';
            bool blank = false;
            for (std::size_t i = q; i < t; ++i) {
                if (is_blank(buf_[i]) || is_line_break(buf_[i])) {
                    blank = true;
                    continue;
                }
                if (blank) out += ' ';
                blank = false;
                out += buf_[i];
            }
        }
        p_ = e;
    } else if (is_operator_char(c)) {
        std::size_t e = q + 1;
        if (c != ',')
            while (is_operator_char(buf_[e]) && buf_[e] != ',') ++e;
        out.append(buf_, q, e - q);
        p_ = e;
    }
    p_ = std::min(p_, n_);
    examine();
}

void Scanner::read_word(std::string& out) {
    out.clear();
    for (;;) {
        skip_blanks();
        const std::size_t start = p_;
        if (!has(cur(), kWordStart)) return;
        const bool is_operator = run_word(start);
        const std::size_t segment_start = out.size();
        std::size_t glued_end = p_;
        if (is_operator) {
            out.append(buf_, start, p_ - start);
            read_operator(out);
        } else {
            out.append(buf_, start, p_ - start);
            std::size_t q = p_;
            while (is_blank(buf_[q])) ++q;
            const bool is_template = std::string_view(out).substr(segment_start) == "template";
            std::size_t close = 0;
            if ((buf_[q] == '<' && buf_[q + 1] == '<') || (buf_[q] == '>' && buf_[q + 1] == '>')) {
                // A shift or stream expression stays with its word, up to the ';'.
                const std::size_t semi = std::string_view(buf_.data(), n_).find(';', p_);
                const std::size_t end = semi == std::string_view::npos ? n_ : semi;
                out.append(buf_, p_, end - p_);
                p_ = end;
                return;
            }
            const std::size_t lt = is_template ? q : p_;
            if (buf_[lt] == '<' && angle_scan(lt, close)) {
                out.append(buf_, lt, close + 1 - lt);
                p_ = close + 1;
                examine();
            } else if (!is_template) {
                const std::size_t eq = out.find('=', segment_start);
                if (eq != std::string::npos) out.resize(eq);
            }
            if (out.size() > kMaxRawToken) out.resize(kMaxRawToken);
            glued_end = p_;
            skip_blanks();
            while (cur() == '[') {
                const std::size_t s = p_;
                std::size_t depth = 0;
                while (p_ < n_) {
                    const char c = cur();
                    if (c == '[') {
                        ++depth;
                    } else if (c == ']' || is_line_break(c)) {
                        if (--depth == 0) break;
                    }
                    ++p_;
                }
                out.append(buf_, s, std::min(p_ + 1, n_) - s);
                step();
                glued_end = p_;
                skip_blanks();
            }
        }
        if (out.size() > kMaxRawToken) out.resize(kMaxRawToken);
        if (is_operator) {
            glued_end = p_;
            skip_blanks();
        }
        // A member access joins only when it follows the word directly, so
        // that "f() const -> int" keeps its "const".
        const bool adjacent = p_ == glued_end;
        if (cur() == '.' && adjacent) {
            out += '.';
            return;
        }
        if (cur() == '-' && next() == '>' && adjacent) {
            out += "->";
            ++p_;
            step();
            return;
        }
        if (cur() == ':' && next() == ':') {
            out += "::";
            ++p_;
            step();
            continue;
        }
        return;
    }
}

bool Scanner::next_token(std::string& raw, int& line) {
    for (;;) {
        skip_blanks();
        if (p_ >= n_) return false;
        const char c = cur();
        if (c == '#') {
            count_lines();
            line = line_;
            const std::size_t start = p_;
            const std::string_view word = directive_word(p_);
            const std::size_t word_end =
                static_cast<std::size_t>(word.data() - buf_.data()) + word.size();
            p_ = directive_end(p_);
            raw.assign(buf_, start, std::min(p_ - start, kMaxRawToken));
            skip_line_breaks();
            const bool later_branch = is_one_of(word, kLaterBranch);
            after_directive(word, word_end);
            if (later_branch) continue;
            return true;
        }
        if (c == '(') {
            count_lines();
            line = line_;
            const std::size_t start = p_;
            skip_balanced('(', ')');
            const std::size_t end = p_ < n_ ? p_ + 1 : n_;
            step();
            if (p_ == end && (cur() == '.' || (cur() == '-' && next() == '>')))
                while (!has(cur(), kMemberStop)) ++p_;
            skip_blanks();
            if (end - start > kMaxGroup) continue;
            raw.assign(buf_, start, std::min(end - start, kMaxRawToken));
            return true;
        }
        if (has(c, kWordStart)) {
            count_lines();
            line = line_;
            read_word(raw);
            if (raw.empty()) continue;
            return true;
        }
        if (has(c, kDigit)) {
            count_lines();
            line = line_;
            const std::size_t start = p_;
            while (has(cur(), kNumberTail) || (cur() == '\'' && is_hex(next()))) ++p_;
            examine();
            raw.assign(buf_, start, std::min(p_ - start, kMaxRawToken));
            if (cur() == '.') raw += '.';
            return true;
        }
        if (c == ',' || c == ':' || c == ';' || c == '{' || c == '}') {
            count_lines();
            line = line_;
            raw.assign(1, c);
            step();
            return true;
        }
        if (c == '/' && next() == '*') {
            skip_block_comment();
            continue;
        }
        if (c == '/' && next() == '/') {
            skip_rest_of_line();
            continue;
        }
        step();
    }
}

void erase_all(std::string& s, std::string_view what) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s.compare(i, what.size(), what) == 0) {
            i += what.size();
        } else {
            s[out++] = s[i++];
        }
    }
    s.resize(out);
}

// Continued lines are joined, other line breaks and blank runs become one
// blank, comments go; quoted text is copied as it is.
// `raw` and `out` are work buffers kept between calls; the result views
// `text` or `out`.
std::string_view normalise(std::string_view text, std::string& raw, std::string& out) {
    if (text.find_first_of("\\\r\n \t/") == std::string_view::npos)
        return cut_utf8(text, kMaxTokenText);
    raw.assign(text);
    if (raw.find('\\') != std::string::npos) {
        erase_all(raw, "\\\r");
        erase_all(raw, "\\\n");
    }
    out.clear();
    bool blank = false;
    auto put = [&](char c) {
        if (blank && !out.empty() && out.back() != ' ') out += ' ';
        blank = false;
        out += c;
    };
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (is_blank(c) || is_line_break(c)) {
            blank = true;
            ++i;
        } else if (c == '/' && i + 1 < raw.size() && raw[i + 1] == '*') {
            const std::size_t end = raw.find("*/", i + 2);
            i = end == std::string::npos ? raw.size() : end + 2;
        } else if (c == '/' && i + 1 < raw.size() && raw[i + 1] == '/') {
            i = raw.size();
        } else if (c == '"' || c == '\'') {
            put(c);
            for (++i; i < raw.size() && raw[i] != c; ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size()) out += raw[i++];
                out += raw[i];
            }
            if (i < raw.size()) out += raw[i++];
        } else {
            put(c);
            ++i;
        }
    }
    return cut_utf8(out, kMaxTokenText);
}

// The text as the editor would hold it, as far as tokens can tell: UTF-8
// without a byte-order mark (Windows-1252 bytes converted) and with every
// line ending in LF. Returns false when `text` can be used as it is.
bool editor_text(std::string_view text, std::string& converted) {
    const bool bom = text.starts_with("\xEF\xBB\xBF");
    if (bom) text.remove_prefix(3);
    bool high = false;
    bool lone_cr = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        high = high || c >= 0x80;
        lone_cr = lone_cr || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    const bool windows1252 = high && !is_utf8(text);
    if (!bom && !windows1252 && !lone_cr) return false;
    converted = windows1252 ? windows1252_to_utf8(text) : std::string(text);
    if (lone_cr)
        for (std::size_t i = 0; i < converted.size(); ++i)
            if (converted[i] == '\r' && (i + 1 == converted.size() || converted[i + 1] != '\n'))
                converted[i] = '\n';
    return true;
}

} // namespace

std::string_view cut_utf8(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

void TCppTokenizer::Reset() {
    tokens_.clear();
    blocks_.clear();
    block_used_ = block_size_ = 0;
}

std::string_view TCppTokenizer::keep(std::string_view text) {
    if (text.empty()) return {};
    if (block_used_ + text.size() > block_size_) {
        block_size_ = std::max<std::size_t>(1 << 20, text.size());
        blocks_.push_back(std::make_unique<char[]>(block_size_));
        block_used_ = 0;
    }
    char* at = blocks_.back().get() + block_used_;
    std::copy(text.begin(), text.end(), at);
    block_used_ += text.size();
    return {at, text.size()};
}

void TCppTokenizer::Log(const std::string& msg) const {
    if (LogTokens && OnLogToken) OnLogToken(std::string(kTokenizerLogPrefix) + msg);
}

bool TCppTokenizer::TokenizeFile(const std::string& FileName) {
    Reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec)) {
        Log("File not found.");
        return false;
    }
    std::ifstream in(FileName, std::ios::binary);
    if (!in) {
        Log("Could not open file.");
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = std::move(bytes).str();
    const auto size = std::filesystem::file_size(FileName, ec);
    if (text.empty() || in.bad() || (!ec && text.size() < size)) {
        Log("Could not read file.");
        return false;
    }
    TokenizeStream(text);
    return true;
}

void TCppTokenizer::TokenizeStream(std::string_view Stream) {
    std::string converted;
    if (editor_text(Stream, converted))
        Tokenize(converted);
    else
        Tokenize(Stream);
}

std::string TCppTokenizer::FormatToken(std::size_t index, const TToken& token) {
    char head[64];
    std::snprintf(head, sizeof head, "Idx: %4zu Line: %4d Token: ", index, token.Line);
    return std::string(kTokenizerLogPrefix) + head + std::string(token.Text);
}

void TCppTokenizer::Tokenize(std::string_view utf8) {
    Reset();
    Scanner scanner(utf8);
    const int total = static_cast<int>(std::min<std::size_t>(scanner.size(), INT32_MAX));
    if (OnProgress) OnProgress({}, total, 0);
    tokens_.reserve(scanner.size() / 6 + 1);
    std::string raw;
    std::string work;
    std::string normalised;
    int line = 1;
    while (scanner.next_token(raw, line)) {
        const std::string_view text = normalise(raw, work, normalised);
        if (!text.empty()) tokens_.push_back({keep(text), line});
        if (OnProgress)
            OnProgress({}, total,
                       static_cast<int>(std::min<std::size_t>(scanner.position(), INT32_MAX)));
    }
    tokens_.push_back({std::string_view(), scanner.line()});
    if (OnProgress) OnProgress({}, total, 0);
    if (LogTokens && OnLogToken)
        for (std::size_t i = 0; i < tokens_.size(); ++i) OnLogToken(FormatToken(i, tokens_[i]));
}

} // namespace corvanta::browser
