/*
 * Splits source text into tokens under a table of per-language rules, and hides comments, skipped
 * conditional branches and the insides of strings from the caller. Construct it once over the
 * text, then call next() repeatedly; it returns TokKind::end at the end of the text and again on
 * every later call. next() walks pos_ through the text, tries the rules' openers first, and hands
 * each one to a scanner that moves pos_ and line_ past what it covers. The state shared between
 * calls has several parts: the previous token (last_kind_, last_text_), which decides where an
 * opener may apply; a stack of preprocessor conditionals, which mutes tokens in dead branches; a
 * stack of interpolated strings, whose holes are lexed but not returned; and a queue of Perl
 * heredocs, whose bodies are skipped at the next line end.
 */
#include "routines/lexer.h"

#include <algorithm>
#include <array>
#include <string>

namespace corvanta::routines {

namespace {

// Punctuation read as one token, longest first. Shared by every language: the
// recognizers only ask for a few of them, the rest keep "==" or "=>" from
// reading as "=".
constexpr std::array<std::string_view, 39> kPunct = {
    "<<=", ">>=", "===", "!==", "...", "<=>", "**=", "?\?=", "->*", "::", "->", "=>", "==",
    "!=",  "<=",  ">=",  "+=",  "-=",  "*=",  "/=",  "%=",   "&=",  "|=", "^=", "&&", "||",
    "++",  "--",  "<<",  ">>",  "??",  "?.",  ":=",  "=~",   "!~",  ".=", "**", "<>", "..",
};

// Characters that may follow a bare "$" as a one-character Perl variable name, such as "$&". They
// are only taken directly after a single sigil, with no name of word characters.
constexpr std::string_view kPerlVariableSpecials = "&`'+!@/\\,.<>?|\"-0123456789";
// Text of the zero-width punctuation token returned where a page of markup takes over from code,
// so the recognizers see a statement end there.
constexpr std::string_view kMarkupClose = ";";

// ASCII letters only; bytes of 0x80 and above are accepted as word characters separately by the
// callers.
bool is_alpha(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// The newline is left out on purpose: next() must see every '\n' itself to count lines and emit
// newline tokens.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
bool contains(std::string_view set, char c) {
    return set.find(c) != std::string_view::npos;
}
// Case-insensitive membership test, so word lists match "IF", "If" and "if" alike.
bool in_list(std::span<const std::string_view> list, std::string_view word) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view w) { return equal_ignoring_case(w, word); });
}
// Strips line ends as well as blanks, so a condition such as " 0\r\n" compares equal to "0".
std::string_view trim(std::string_view s) {
    while (!s.empty() && (is_blank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

} // namespace

// Folds only ASCII capitals; every other byte, including UTF-8 bytes, is returned unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sizes are compared first, so "End" equals "end" but "End" never equals "EndIf".
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A page of markup starts outside the code, so the first call to next() first skips ahead to an
// opening tag.
Lexer::Lexer(std::string_view text, const LexRules& rules) : text_(text), rules_(rules) {
    in_markup_ = rules_.markup;
}

// Bytes of 0x80 and above count as word characters, so a UTF-8 name stays one word. The rules may
// add extra characters through word_part.
bool Lexer::is_word_part(unsigned char c) const {
    return is_alpha(c) || is_digit(c) || c == '_' || c >= 0x80 || contains(rules_.word_part, c);
}

// Digits cannot start a word, so "9a" reaches the number path instead, while word_start can let
// characters that are not letters begin a name.
bool Lexer::at_word_start(std::size_t p) const {
    const auto c = static_cast<unsigned char>(text_[p]);
    return is_alpha(c) || c == '_' || c >= 0x80 || contains(rules_.word_start, c);
}

// Tells whether the previous token ended an operand. After ")" or a name a "/" is division; after
// "(" or "=" it may open a regex. The same test separates the Perl sigils % & * from operators.
bool Lexer::after_value() const {
    switch (last_kind_) {
    case TokKind::word:
    case TokKind::number:
    case TokKind::string:
        return true;
    case TokKind::punct:
        return last_text_ == ")" || last_text_ == "]" || last_text_ == "}" || last_text_ == "++" ||
               last_text_ == "--";
    default:
        return false;
    }
}

// Decides whether an opener's placement rule holds at the current position, judged from the
// previous token and from whether the line already has code.
bool Lexer::where_holds(Where where) const {
    switch (where) {
    case Where::anywhere:
        return true;
    case Where::line_start:
        return !line_has_code_;
    case Where::statement_start:
        // A ":" also counts as a statement start, which covers labels and statements separated by
        // ":" on one line.
        return !line_has_code_ || (last_kind_ == TokKind::punct && last_text_ == ":");
    case Where::expression_start:
        // Words in regex_after, typically keywords, are followed by an expression even though a
        // word normally ends a value.
        if (last_kind_ == TokKind::word && in_list(rules_.regex_after, last_text_)) return true;
        return !after_value();
    case Where::not_after_value:
        return !after_value();
    case Where::file_start:
        return pos_ == 0;
    }
    return false;
}

// Openers are tried in table order and the first that fits wins, so the table order sets the
// priority. The first character is checked without regard to case, which cheaply rejects most
// openers.
const Opener* Lexer::match_opener(std::size_t p) const {
    const std::string_view rest = text_.substr(p);
    for (const Opener& o : rules_.openers) {
        if (rest.size() < o.text.size() || lower(rest[0]) != lower(o.text[0])) continue;
        if (o.word) {
            // A word opener matches without regard to case and only as a whole word. For example,
            // an opener "rem" matches neither "remark" nor the tail of "xrem".
            if (!equal_ignoring_case(rest.substr(0, o.text.size()), o.text)) continue;
            if (rest.size() > o.text.size() &&
                is_word_part(static_cast<unsigned char>(rest[o.text.size()])))
                continue;
            if (p > 0 && is_word_part(static_cast<unsigned char>(text_[p - 1]))) continue;
        } else if (rest.substr(0, o.text.size()) != o.text) {
            continue;
        }
        // A documentation block starts with '=' and a word.
        if (o.scan == Scan::pod &&
            (rest.size() < 2 || !is_alpha(static_cast<unsigned char>(rest[1]))))
            continue;
        // If the opener's placement rule fails, later openers with the same text can still match
        // here.
        if (where_holds(o.where)) return &o;
    }
    return nullptr;
}

// Tokens are muted inside a hole of an interpolated string, because the whole string becomes one
// token, and inside a skipped conditional branch.
bool Lexer::emit_allowed() const {
    return strings_.empty() && (conds_.empty() || !conds_.back().skipping);
}

// The previous token drives after_value() and where_holds(), so every returned token must pass
// through here.
void Lexer::note_token(TokKind kind, std::string_view text) {
    last_kind_ = kind;
    last_text_ = text;
}

// first_on_line is read before line_has_code_ is set, so only the first token of a line reports
// it.
Token Lexer::make(TokKind kind, std::size_t begin, std::size_t end, int line) {
    Token t;
    t.kind = kind;
    t.text = text_.substr(begin, end - begin);
    t.pos = begin;
    t.line = line;
    t.first_on_line = !line_has_code_;
    line_has_code_ = true;
    note_token(kind, t.text);
    return t;
}

// A heredoc body begins on the line after the line that introduced it, so queued bodies are
// skipped as soon as that line ends.
void Lexer::newline_at(std::size_t p) {
    pos_ = p + 1;
    ++line_;
    line_has_code_ = false;
    if (!heredocs_.empty()) skip_heredoc_bodies();
}

// ---------------------------------------------------------------------------
// Comments and directives

void Lexer::skip_line_comment(const Opener& o) {
    // Leaves pos_ on the terminating '\n' so that next() still counts the line and can emit a
    // newline token.
    std::size_t p = pos_ + o.text.size();
    for (;;) {
        while (p < text_.size() && text_[p] != '\n') {
            // In a page of markup, "?>" ends the code even inside a line comment.
            if (rules_.markup && text_[p] == '?' && p + 1 < text_.size() && text_[p + 1] == '>') {
                // pos_ stops on the '?' so that the "?>" opener matches on the next pass and
                // returns to markup.
                pos_ = p;
                return;
            }
            ++p;
        }
        if (p >= text_.size()) break;
        // The comment goes on over the line end after an escape or continuation.
        std::size_t q = p;
        while (q > pos_ && is_blank(text_[q - 1])) --q;
        // The last non-blank character of the comment, or '\0' when the comment is empty.
        const char last = q > pos_ ? text_[q - 1] : '\0';
        // The escape only continues a comment when it is the very last character, with at most a
        // carriage return before the '\n'. The continuation character may be followed by blanks.
        const bool goes_on = (o.escape && last == o.escape && (q == p || text_[q] == '\r')) ||
                             (rules_.continuation && last == rules_.continuation);
        if (!goes_on) break;
        ++p;
        ++line_;
    }
    pos_ = p;
}

// An unclosed block comment runs to the end of the text. Lines crossed are counted from the opener
// itself, and crossing any of them makes the next token first on its line.
void Lexer::skip_block_comment(const Opener& o) {
    const std::size_t body = pos_ + o.text.size();
    const std::size_t close = text_.find(o.close, body);
    const std::size_t end = close == std::string_view::npos ? text_.size() : close + o.close.size();
    const std::string_view inside = text_.substr(body, std::min(close, text_.size()) - body);
    const auto lines = std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  text_.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    pos_ = end;
    line_ += static_cast<int>(lines);
    if (lines > 0) line_has_code_ = false;
    // A comment whose body starts with '$' carries a directive. For example, the body "$if 0"
    // gives the word "if" and the condition " 0", and that branch is then skipped.
    if (o.conditional && !inside.empty() && inside.front() == '$') {
        std::size_t w = 1;
        while (w < inside.size() && is_alpha(static_cast<unsigned char>(inside[w]))) ++w;
        conditional(inside.substr(1, w - 1), inside.substr(w));
    }
}

// Consumes the directive up to the line end, then passes its first word and the remaining text to
// conditional(). pos_ stays on the '\n'.
void Lexer::read_directive(const Opener& o) {
    std::size_t p = pos_ + o.text.size();
    const std::size_t begin = p;
    while (p < text_.size() && text_[p] != '\n') {
        if (o.escape && text_[p] == '/' && p + 1 < text_.size() && text_[p + 1] == '*') {
            const std::size_t close = text_.find("*/", p + 2);
            const std::size_t end = close == std::string_view::npos ? text_.size() : close + 2;
            line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(p),
                                                 text_.begin() + static_cast<std::ptrdiff_t>(end),
                                                 '\n'));
            p = end;
            continue;
        }
        if (o.escape && text_[p] == o.escape) {
            // An escaped line end continues the directive.
            std::size_t q = p + 1;
            while (q < text_.size() && text_[q] == '\r') ++q;
            if (q < text_.size() && text_[q] == '\n') {
                p = q + 1;
                ++line_;
                continue;
            }
        }
        ++p;
    }
    pos_ = p;
    std::string_view rest = text_.substr(begin, p - begin);
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    std::size_t w = 0;
    while (w < rest.size() && is_alpha(static_cast<unsigned char>(rest[w]))) ++w;
    std::string word(rest.substr(0, w));
    rest.remove_prefix(w);
    // The two words are joined without a space, so the ends list is matched against the joined
    // form, for example "EndIf".
    if (equal_ignoring_case(word, "end")) {
        // "#End If" is one directive word.
        std::string_view tail = rest;
        while (!tail.empty() && is_blank(tail.front())) tail.remove_prefix(1);
        std::size_t v = 0;
        while (v < tail.size() && is_alpha(static_cast<unsigned char>(tail[v]))) ++v;
        word += tail.substr(0, v);
    }
    conditional(word, rest);
}

// Keeps a stack with one Cond per open conditional block. A level that is skipping mutes tokens
// through emit_allowed(); in report mode, a level sets cond_token_ so that next() returns a marker
// token.
void Lexer::conditional(std::string_view word, std::string_view rest) {
    if (rules_.conditionals == CondMode::none || !rules_.cond_words || word.empty()) return;
    const Conditionals& words = *rules_.cond_words;
    const bool skipping = !conds_.empty() && conds_.back().skipping;
    if (in_list(words.opens, word)) {
        Cond c;
        // Inside a skipped block, a nested block is marked outer and skipped whole, so its own
        // else cannot switch it on.
        if (skipping) {
            c.outer = c.skipping = true;
        } else {
            const std::string_view condition = trim(rest);
            // Only a literal "0" or "false" after "if" is evaluated. Even in report mode such a
            // branch is skipped, and its else is taken.
            const bool dead = equal_ignoring_case(word, "if") &&
                              (condition == "0" || equal_ignoring_case(condition, "false"));
            if (dead) {
                c.skipping = true;
            } else if (rules_.conditionals == CondMode::report) {
                c.reported = true;
                cond_token_ = TokKind::cond_if;
            } else {
                // Any other condition is assumed true, so code is lexed up to the else and the
                // else branch is skipped.
                c.taken = true;
            }
        }
        conds_.push_back(c);
    } else if (in_list(words.elses, word)) {
        // An else or end with no open block is ignored, so an unbalanced file never empties the
        // stack below zero.
        if (conds_.empty()) return;
        Cond& c = conds_.back();
        if (c.outer) return;
        if (c.reported) {
            cond_token_ = TokKind::cond_else;
        } else if (!c.taken) {
            c.skipping = false;
            c.taken = true;
        } else {
            c.skipping = true;
        }
    } else if (in_list(words.ends, word)) {
        if (conds_.empty()) return;
        const bool reported = conds_.back().reported;
        conds_.pop_back();
        if (reported) cond_token_ = TokKind::cond_end;
    }
}

// ---------------------------------------------------------------------------
// Strings

bool Lexer::read_quoted(const Opener& o) {
    std::size_t p = pos_ + o.text.size();
    while (p < text_.size()) {
        const char c = text_[p];
        if (o.escape && c == o.escape) {
            if (p + 1 < text_.size() && text_[p + 1] == '\n') ++line_;
            p += 2;
            continue;
        }
        if (text_.substr(p, o.close.size()) == o.close) {
            // A doubled closer stays inside the string; with the closer "'", the text 'it''s' is
            // one string.
            if (o.doubled && text_.substr(p + o.close.size(), o.close.size()) == o.close) {
                p += 2 * o.close.size();
                continue;
            }
            pos_ = p + o.close.size();
            return true;
        }
        if (c == '\n') {
            if (!o.multiline) break;
            ++line_;
        }
        ++p;
    }
    pos_ = std::min(p, text_.size());
    return false;
}

// Counts the opening '$' and '"' characters itself, starting at pos_. The string closes at the
// first run of at least as many quotes; with three opening quotes, a run of two stays inside.
void Lexer::read_raw_quotes(const Opener& o) {
    std::size_t p = pos_;
    while (p < text_.size() && text_[p] == '$') ++p;
    std::size_t quotes = 0;
    while (p < text_.size() && text_[p] == '"') ++p, ++quotes;
    while (p < text_.size()) {
        const char c = text_[p];
        if (o.escape && c == o.escape) {
            p += 2;
            continue;
        }
        if (c == '"') {
            std::size_t run = 0;
            while (p < text_.size() && text_[p] == '"') ++p, ++run;
            if (run >= quotes) break;
            continue;
        }
        if (c == '\n') ++line_;
        ++p;
    }
    pos_ = std::min(p, text_.size());
}

// A regex ends at the line end if it is left unclosed. A '/' inside a [...] class does not close
// it, and letters after the closing '/' are taken as flags, as in /a[/]b/gi.
void Lexer::read_regex() {
    std::size_t p = pos_ + 1;
    bool in_class = false;
    while (p < text_.size() && text_[p] != '\n') {
        const char c = text_[p];
        if (c == '\\') {
            p += 2;
            continue;
        }
        if (c == '[') in_class = true;
        if (c == ']') in_class = false;
        ++p;
        if (c == '/' && !in_class) {
            while (p < text_.size() && is_alpha(static_cast<unsigned char>(text_[p]))) ++p;
            break;
        }
    }
    pos_ = std::min(p, text_.size());
}

// Documentation runs to the end of the line holding a "=cut" at a line start; "=cutter" does not
// count. With no such line, the rest of the text is skipped. pos_ is left on that line's '\n'.
void Lexer::skip_pod() {
    std::size_t cut = pos_;
    for (;;) {
        cut = text_.find("\n=cut", cut);
        if (cut == std::string_view::npos) break;
        const std::size_t after = cut + 5;
        if (after >= text_.size() || !is_word_part(static_cast<unsigned char>(text_[after]))) break;
        cut = after;
    }
    std::size_t end = text_.size();
    if (cut != std::string_view::npos) {
        end = text_.find('\n', cut + 1);
        if (end == std::string_view::npos) end = text_.size();
    }
    line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                         text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    pos_ = end;
}

// Skips three characters and an optional quote, then reads the identifier. With no identifier only
// the three characters are consumed, and they become a short string token in next().
void Lexer::read_php_heredoc() {
    std::size_t p = pos_ + 3;
    while (p < text_.size() && is_blank(text_[p])) ++p;
    const bool quoted = p < text_.size() && (text_[p] == '"' || text_[p] == '\'');
    if (quoted) ++p;
    const std::size_t id_begin = p;
    while (p < text_.size() && is_word_part(static_cast<unsigned char>(text_[p]))) ++p;
    const std::string_view id = text_.substr(id_begin, p - id_begin);
    if (id.empty()) {
        pos_ += 3;
        return;
    }
    // The body starts on the next line; the closing line may be indented and
    // may go on after the identifier (");", ",").
    std::size_t line_begin = text_.find('\n', p);
    while (line_begin != std::string_view::npos) {
        ++line_;
        std::size_t q = line_begin + 1;
        while (q < text_.size() && is_blank(text_[q])) ++q;
        if (text_.substr(q, id.size()) == id &&
            (q + id.size() >= text_.size() ||
             !is_word_part(static_cast<unsigned char>(text_[q + id.size()])))) {
            pos_ = q + id.size();
            return;
        }
        line_begin = text_.find('\n', q);
    }
    pos_ = text_.size();
}

// Reads only the "<<" introducer and its identifier. The rest of the line is still code, and the
// body is skipped later by skip_heredoc_bodies().
void Lexer::queue_perl_heredoc() {
    std::size_t p = pos_ + 2;
    const bool indented = p < text_.size() && text_[p] == '~';
    if (indented) ++p;
    std::string_view id;
    if (p < text_.size() && (text_[p] == '"' || text_[p] == '\'')) {
        const char q = text_[p];
        const std::size_t close = text_.find(q, p + 1);
        const std::size_t line_end = text_.find('\n', p + 1);
        // A quoted identifier must close on the same line. If it does not, nothing is queued and
        // pos_ only moves past "<<" (and "~").
        if (close == std::string_view::npos || close > line_end) {
            pos_ = p;
            return;
        }
        id = text_.substr(p + 1, close - p - 1);
        p = close + 1;
    } else {
        const std::size_t b = p;
        while (p < text_.size() && is_word_part(static_cast<unsigned char>(text_[p]))) ++p;
        id = text_.substr(b, p - b);
    }
    pos_ = p;
    heredocs_.push_back({id, indented});
}

// The queue is swapped out first, so nothing in this loop can re-enter it. Several heredocs
// started on one line are skipped in order; for "print <<A, <<B;" the body of A comes first, then
// B.
void Lexer::skip_heredoc_bodies() {
    std::vector<Heredoc> pending;
    pending.swap(heredocs_);
    for (const Heredoc& h : pending) {
        for (;;) {
            if (pos_ >= text_.size()) return;
            std::size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos_, end - pos_);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Only the "~" form may indent its terminator. Otherwise the line must equal the
            // identifier exactly, once a trailing '\r' is dropped.
            if (h.indented)
                while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
            pos_ = std::min(end + 1, text_.size());
            if (end < text_.size()) ++line_;
            if (line == h.id) break;
        }
    }
}

// Returns the end of a Perl variable starting at the sigil at p. Sigil chains such as "$$ref" and
// package names such as "$Foo::bar" are included.
std::size_t Lexer::perl_variable(std::size_t p) {
    const char sigil = text_[p];
    std::size_t q = p + 1;
    if (sigil == '$' && q < text_.size() && text_[q] == '#') {
        ++q; // $#array, $#{...}, $#$ref
        // For "$#{" and "$#$" only "$#" is taken; the bracket or inner variable is lexed next.
        if (q < text_.size() && (text_[q] == '{' || text_[q] == '$')) return q;
    }
    while (q < text_.size() && text_[q] == '$') ++q;
    const std::size_t name = q;
    for (;;) {
        if (q < text_.size() && is_word_part(static_cast<unsigned char>(text_[q]))) {
            ++q;
        } else if (q + 1 < text_.size() && text_[q] == ':' && text_[q + 1] == ':') {
            q += 2;
        } else {
            break;
        }
    }
    // With no name after the sigil, "$^W" takes two more characters and a lone "$" takes one
    // special character. Otherwise only the sigil is returned.
    if (q == name && q < text_.size()) {
        if (text_[q] == '^' && q + 1 < text_.size() &&
            is_alpha(static_cast<unsigned char>(text_[q + 1])))
            q += 2;
        else if (sigil == '$' && q == p + 1 && contains(kPerlVariableSpecials, text_[q]))
            ++q;
    }
    return q;
}

// From just after an opening delimiter to just after its closing one; brackets nest.
static std::size_t scan_delimited(std::string_view text, std::size_t p, char open, char close,
                                  int& lines) {
    int depth = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '\\') {
            if (p + 1 < text.size() && text[p + 1] == '\n') ++lines;
            p += 2;
            continue;
        }
        if (c == '\n') ++lines;
        ++p;
        if (open != close && c == open) {
            ++depth;
        } else if (c == close) {
            if (depth == 0) return p;
            --depth;
        }
    }
    return text.size();
}

// A delimiter that is not a bracket closes with itself, as in q/.../ or q!...!.
static char closing_of(char open) {
    switch (open) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return open;
    }
}

// Called with pos_ just after the word. It returns false, consuming nothing, when the word is not
// used as a quote-like operator here.
bool Lexer::perl_quote_like(std::string_view word) {
    int parts = 0;
    if (word == "q" || word == "qq" || word == "qw" || word == "qr" || word == "m")
        parts = 1;
    else if (word == "s" || word == "tr" || word == "y")
        parts = 2;
    if (parts == 0) return false;
    // A method or package name, or a sub named "s", is a plain word.
    if (last_kind_ == TokKind::punct && (last_text_ == "->" || last_text_ == "::")) return false;
    if (last_kind_ == TokKind::word && last_text_ == "sub") return false;
    const std::size_t begin = pos_ - word.size();
    if (begin > 0 && text_[begin - 1] == '-') return false; // a file test such as -s
    std::size_t p = pos_;
    while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
    if (p >= text_.size()) return false;
    const char d = text_[p];
    // A following name character, separator or closer shows the word is used as a name. For
    // example, "s => 1" is a hash key, and "y, 2" a list element.
    if (is_word_part(static_cast<unsigned char>(d)) || is_blank(d) || d == '\n' || d == ',' ||
        d == ';' || d == ')' || d == '}')
        return false;
    if (d == '=' && p + 1 < text_.size() && text_[p + 1] == '>') return false;
    // A '#' after a space starts a comment, but "q#x#" with no space uses '#' as the delimiter.
    if (d == '#' && p > pos_) return false; // a comment after the word
    int lines = 0;
    const char close = closing_of(d);
    std::size_t q = scan_delimited(text_, p + 1, d, close, lines);
    if (parts == 2) {
        // With brackets the second part has its own delimiters and may follow after blanks or
        // newlines, as in s{a} {b}. For s/a/b/ the second part starts right after the shared
        // middle delimiter.
        if (close != d) {
            while (q < text_.size() && (is_blank(text_[q]) || text_[q] == '\n')) {
                if (text_[q] == '\n') ++lines;
                ++q;
            }
            if (q < text_.size()) {
                const char d2 = text_[q];
                q = scan_delimited(text_, q + 1, d2, closing_of(d2), lines);
            }
        } else {
            q = scan_delimited(text_, q, d, d, lines);
        }
    }
    while (q < text_.size() && is_alpha(static_cast<unsigned char>(text_[q]))) ++q;
    pos_ = q;
    line_ += lines;
    return true;
}

// Called with pos_ on the '"' after the prefix. The delimiter before '(' may have at most 16
// characters and none of space, ')', backslash, tab, newline or quote; otherwise the prefix stays
// an ordinary word.
bool Lexer::cpp_raw_string(std::size_t) {
    std::size_t p = pos_ + 1;
    const std::size_t open = text_.find('(', p);
    if (open == std::string_view::npos || open - p > 16) return false;
    const std::string_view delim = text_.substr(p, open - p);
    if (delim.find_first_of(" )\\\t\n\"") != std::string_view::npos) return false;
    // For R"x(a)b)x" the closer is )x", so the inner ')' does not end the string. An unclosed raw
    // string runs to the end of the text.
    const std::string close = ")" + std::string(delim) + "\"";
    const std::size_t end_at = text_.find(close, open + 1);
    const std::size_t end = end_at == std::string_view::npos ? text_.size() : end_at + close.size();
    line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                         text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    pos_ = end;
    return true;
}

// Consumes string text until the string closes, a hole opens, or the text ends. Opening a hole
// returns with in_code set, so next() lexes the hole as code.
void Lexer::step_string_mode() {
    StringMode& m = strings_.back();
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        const char after = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (m.scan == Scan::template_literal) {
            if (c == '\\') {
                if (after == '\n') ++line_;
                pos_ += 2;
                continue;
            }
            if (c == '`') {
                ++pos_;
                strings_.pop_back();
                return;
            }
            // "${" opens a hole. depth is reset so that braces inside the hole balance before its
            // closing '}'.
            if (c == '$' && after == '{') {
                pos_ += 2;
                m.in_code = true;
                m.depth = 0;
                return;
            }
        } else {
            if (m.escape && c == m.escape) {
                if (after == '\n') ++line_;
                pos_ += 2;
                continue;
            }
            // In an interpolated string, "{{" is a literal brace and a single '{' opens a hole.
            if (c == '{') {
                if (after == '{') {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                m.in_code = true;
                m.depth = 0;
                return;
            }
            if (c == '"') {
                if (m.doubled && after == '"') {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                strings_.pop_back();
                return;
            }
            // A string that is not multiline ends at the line end; the '\n' itself is left for
            // next().
            if (c == '\n' && !m.multiline) {
                strings_.pop_back();
                return;
            }
        }
        if (c == '\n') ++line_;
        ++pos_;
    }
    // Running off the end of the text abandons every nested string at once.
    strings_.clear();
}

// Only "<?php", without regard to case, or "<?=" enters code; other "<?" tags are passed over.
// line_has_code_ is set so that the rest of the tag's line does not count as a line start.
void Lexer::enter_markup() {
    std::size_t p = pos_;
    while (p < text_.size()) {
        const std::size_t open = text_.find("<?", p);
        if (open == std::string_view::npos) break;
        const std::string_view tag = text_.substr(open + 2, 3);
        std::size_t after = 0;
        if (equal_ignoring_case(tag, "php"))
            after = open + 5;
        else if (!tag.empty() && tag.front() == '=')
            after = open + 3;
        if (after != 0) {
            line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                 text_.begin() + static_cast<std::ptrdiff_t>(after),
                                                 '\n'));
            pos_ = after;
            in_markup_ = false;
            line_has_code_ = true;
            return;
        }
        p = open + 2;
    }
    // With no further tag, the rest of the page is markup, and its lines are counted up to the
    // end.
    line_ += static_cast<int>(
        std::count(text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.end(), '\n'));
    pos_ = text_.size();
}

// ---------------------------------------------------------------------------

Token Lexer::next() {
    for (;;) {
        if (in_markup_) enter_markup();
        // When the outermost string closes, one string token is returned. It spans from the
        // opening quote through every hole, with the line and first_on_line of the opener.
        if (!strings_.empty() && !strings_.back().in_code) {
            step_string_mode();
            if (strings_.empty()) {
                Token t = make(TokKind::string, string_begin_, pos_, string_line_);
                t.first_on_line = string_first_;
                if (emit_allowed()) return t;
            }
            continue;
        }
        // At the end, a string left open is still returned. The end token bypasses make(), so
        // further calls keep returning end.
        if (pos_ >= text_.size()) {
            if (!strings_.empty()) {
                strings_.clear();
                Token t = make(TokKind::string, string_begin_, text_.size(), string_line_);
                if (emit_allowed()) return t;
            }
            Token t;
            t.kind = TokKind::end;
            t.pos = text_.size();
            t.line = line_;
            return t;
        }
        const char c = text_[pos_];
        // Newline tokens are only produced when the rules ask for them, and runs of line ends
        // collapse into one. The token carries the number of the line it ends.
        if (c == '\n') {
            const int line = line_;
            const bool was_newline = last_kind_ == TokKind::newline || last_kind_ == TokKind::end;
            newline_at(pos_);
            if (rules_.newlines && !was_newline && emit_allowed()) {
                Token t;
                t.kind = TokKind::newline;
                t.text = text_.substr(pos_ - 1, 1);
                t.pos = pos_ - 1;
                t.line = line;
                note_token(TokKind::newline, t.text);
                return t;
            }
            continue;
        }
        // NUL bytes are skipped like blanks.
        if (is_blank(c) || c == '\0') {
            ++pos_;
            continue;
        }
        // Position, line and first-on-line are captured before any scanner moves pos_ and line_.
        const std::size_t begin = pos_;
        const int line = line_;
        const bool first = !line_has_code_;
        if (const Opener* o = match_opener(pos_)) {
            switch (o->scan) {
            case Scan::line_comment:
                skip_line_comment(*o);
                continue;
            case Scan::block_comment: {
                const int before = line_;
                skip_block_comment(*o);
                // TokKind::end in cond_token_ means no marker is pending; a comment that carried a
                // conditional goes on to return its marker below.
                if (cond_token_ != TokKind::end) break;
                if (rules_.newlines && line_ > before && last_kind_ != TokKind::newline &&
                    emit_allowed()) {
                    Token t;
                    t.kind = TokKind::newline;
                    t.pos = begin;
                    t.line = before;
                    note_token(TokKind::newline, "\n");
                    return t;
                }
                continue;
            }
            case Scan::directive:
                read_directive(*o);
                break;
            case Scan::quoted:
                read_quoted(*o);
                break;
            case Scan::raw_quotes:
                read_raw_quotes(*o);
                break;
            case Scan::regex:
                read_regex();
                break;
            case Scan::pod:
                skip_pod();
                continue;
            case Scan::heredoc:
                read_php_heredoc();
                break;
            case Scan::template_literal:
            case Scan::interpolated:
                if (strings_.empty()) {
                    string_begin_ = begin;
                    string_line_ = line;
                    string_first_ = first;
                }
                // Only the outermost string records where the token begins. Inner strings inside a
                // hole just push onto the stack.
                strings_.push_back({o->scan, o->doubled, o->escape,
                                    o->multiline || o->scan == Scan::template_literal});
                pos_ += o->text.size();
                line_has_code_ = true;
                continue;
            case Scan::markup_close: {
                pos_ += o->text.size();
                in_markup_ = true;
                // The token is made zero-width and then given the text ";". pos_ is already past
                // the closer, so the next loop skips the markup.
                Token t = make(TokKind::punct, begin, begin, line);
                t.text = kMarkupClose;
                note_token(TokKind::punct, kMarkupClose);
                if (emit_allowed()) return t;
                continue;
            }
            case Scan::punct: {
                pos_ += o->text.size();
                Token t = make(TokKind::punct, begin, pos_, line);
                if (emit_allowed()) return t;
                continue;
            }
            }
            // A directive or a block comment yields a token only when conditional() left a marker.
            // The marker is returned even in a skipped branch and does not change the previous
            // token.
            if (o->scan == Scan::directive || o->scan == Scan::block_comment) {
                if (cond_token_ != TokKind::end) {
                    Token t;
                    t.kind = cond_token_;
                    t.pos = begin;
                    t.line = line;
                    cond_token_ = TokKind::end;
                    return t;
                }
                continue;
            }
            // Quoted strings, raw strings, regexes and PHP heredocs each become one string token.
            Token t = make(TokKind::string, begin, pos_, line);
            t.first_on_line = first;
            if (emit_allowed()) return t;
            continue;
        }
        // A line that ends with the continuation character goes on.
        if (rules_.continuation && c == rules_.continuation) {
            std::size_t q = pos_ + 1;
            while (q < text_.size() && is_blank(text_[q])) ++q;
            // Only a continuation character that is the last non-blank on its line joins lines,
            // and no newline token is emitted for the join. Elsewhere it falls through to be lexed
            // as punctuation.
            if (q >= text_.size() || text_[q] == '\n') {
                pos_ = std::min(q + 1, text_.size());
                if (q < text_.size()) ++line_;
                continue;
            }
        }
        if (rules_.perl) {
            // "$" and "@" always start a variable. "%", "&" and "*" do so only where no value
            // precedes them and a name, '{', '$' or ':' follows, so "%h = ()" reads a hash but "a
            // %b" reads modulo.
            const bool sigil = c == '$' || c == '@' ||
                               ((c == '%' || c == '&' || c == '*') &&
                                where_holds(Where::not_after_value) && pos_ + 1 < text_.size() &&
                                (at_word_start(pos_ + 1) || text_[pos_ + 1] == '{' ||
                                 text_[pos_ + 1] == '$' || text_[pos_ + 1] == ':'));
            if (sigil) {
                pos_ = perl_variable(pos_);
                Token t = make(TokKind::word, begin, pos_, line);
                if (emit_allowed()) return t;
                continue;
            }
            // "<<" is a heredoc only when a quote, '~' or name follows at once, so "1 << 2" stays
            // an operator.
            if (c == '<' && pos_ + 2 < text_.size() && text_[pos_ + 1] == '<' &&
                (text_[pos_ + 2] == '"' || text_[pos_ + 2] == '\'' || text_[pos_ + 2] == '~' ||
                 at_word_start(pos_ + 2))) {
                queue_perl_heredoc();
                if (pos_ > begin + 2) {
                    Token t = make(TokKind::string, begin, pos_, line);
                    if (emit_allowed()) return t;
                    continue;
                }
            }
        }
        if (at_word_start(pos_)) {
            ++pos_;
            while (pos_ < text_.size() && is_word_part(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            const std::string_view word = text_.substr(begin, pos_ - begin);
            if (rules_.perl) {
                // "__END__" or "__DATA__" at a line start ends the code, and the rest of the file
                // is ignored.
                if (first && (word == "__END__" || word == "__DATA__")) {
                    pos_ = text_.size();
                    continue;
                }
                if (perl_quote_like(word)) {
                    Token t = make(TokKind::string, begin, pos_, line);
                    if (emit_allowed()) return t;
                    continue;
                }
            }
            // If the delimiter is rejected, the prefix becomes a word, and the '"' is lexed as an
            // ordinary string on the next pass.
            if (rules_.cpp_raw && pos_ < text_.size() && text_[pos_] == '"' &&
                (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R") &&
                cpp_raw_string(begin)) {
                Token t = make(TokKind::string, begin, pos_, line);
                if (emit_allowed()) return t;
                continue;
            }
            Token t = make(TokKind::word, begin, pos_, line);
            if (emit_allowed()) return t;
            continue;
        }
        // A number may also start with ".digit". It runs over word characters, dots and a sign
        // after an exponent letter, so "1.5e-3f" and "0x1p+4" are single tokens. A "'" separator
        // is taken only when a word character follows, as in 1'000.
        if (is_digit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < text_.size() &&
             is_digit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            ++pos_;
            while (pos_ < text_.size()) {
                const char d = text_[pos_];
                const char prev = text_[pos_ - 1];
                if (is_word_part(static_cast<unsigned char>(d)) || d == '.' ||
                    ((d == '+' || d == '-') &&
                     (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P')) ||
                    (rules_.digit_separators && d == '\'' && pos_ + 1 < text_.size() &&
                     is_word_part(static_cast<unsigned char>(text_[pos_ + 1])))) {
                    ++pos_;
                    continue;
                }
                break;
            }
            Token t = make(TokKind::number, begin, pos_, line);
            if (emit_allowed()) return t;
            continue;
        }
        // kPunct is ordered longest first, so "<<=" wins over "<<". Any other character becomes a
        // one-character token.
        std::size_t len = 1;
        for (std::string_view p : kPunct)
            if (p[0] == c && text_.substr(pos_, p.size()) == p) {
                len = p.size();
                break;
            }
        pos_ += len;
        // Braces inside a hole of an interpolated string count towards its end.
        if (!strings_.empty() && len == 1) {
            StringMode& m = strings_.back();
            if (c == '{') {
                ++m.depth;
            } else if (c == '}') {
                // A '}' at depth zero closes the hole and is not returned; lexing of the string
                // text resumes on the next pass.
                if (m.depth == 0) {
                    m.in_code = false;
                    continue;
                }
                --m.depth;
            }
        }
        // Inside a hole this token is muted by emit_allowed(), but it still updates the previous
        // token for the rules that follow.
        Token t = make(TokKind::punct, begin, pos_, line);
        if (emit_allowed()) return t;
    }
}

} // namespace corvanta::routines
