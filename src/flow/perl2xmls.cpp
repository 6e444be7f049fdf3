#include "flow/perl2xmls.h"

#include <algorithm>

#include "flow/ascii.h"

namespace corvanta::flow {

namespace {

using ascii::is_letter;
using ascii::is_name_char;

constexpr std::string_view kCode = "<code/>";

bool is_space(char c) {
    return c == ' ' || c == '\t';
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

bool is_blank(char c) {
    return is_space(c) || is_line_end(c);
}

// A word starts with a sigil, a letter, a digit or '_' ("1 while s/ //;").
bool starts_word(char c) {
    return is_name_char(c) || c == '$' || c == '%' || c == '@';
}

bool continues_word(char c) {
    return is_name_char(c) || c == '#';
}

bool one_of(std::string_view chars, char c) {
    return c != kEndMark && chars.find(c) != std::string_view::npos;
}

// $" $' $` $; $\ are variables, not a string, a statement end or an escape.
constexpr std::string_view kPunctuationVariables = "\"'`;\\";
// $( and $) too, but only where a term may start: in a prototype ("sub f($;$)",
// "($$)", "(\@$)") they are parentheses.
constexpr std::string_view kGroupVariablesAfter = " \t\r\n,=!";

// The quote-like forms: q{...}, s/.../.../g, tr[a-z][A-Z], ...
struct QuoteOp {
    std::string_view word;
    bool two_parts; // a replacement part follows the pattern
    bool modifiers; // letters after the closing delimiter belong to it
};
constexpr QuoteOp kQuoteOps[] = {
    {"q", false, false},  {"qq", false, false}, {"qw", false, false},
    {"qx", false, false}, {"m", false, true},   {"qr", false, true},
    {"s", true, true},    {"tr", true, true},   {"y", true, true},
};

// After these a '/' starts a pattern; anywhere else it divides.
constexpr std::string_view kPatternAfterChars = "(,=!~{;&|?:[";
constexpr std::string_view kPatternAfterWords[] = {
    "SPLIT", "GREP", "AND", "OR", "NOT", "XOR", "IF", "UNLESS", "WHILE", "UNTIL", "RETURN", "WHEN",
};

// The code ends at these words; the rest of the text is data.
constexpr std::string_view kEndOfCode[] = {"__END__", "__DATA__"};

char closing_bracket(char c) {
    switch (c) {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

std::int32_t Tperlparser::line_end(std::int32_t p) const {
    while (at(p) != kEndMark && !is_line_end(at(p))) ++p;
    return p;
}

// The start of the line after the line end at `e` (CR LF counts as one).
std::int32_t Tperlparser::next_line(std::int32_t e) const {
    if (at(e) == kEndMark) return e;
    return (at(e) == '\r' && at(e + 1) == '\n') ? e + 2 : e + 1;
}

// A run of line ends, going on over the bodies of the here-documents started
// on the line before each of them.
Tperlparser::Token Tperlparser::line_ends(std::int32_t p) const {
    std::int32_t i = p;
    while (is_line_end(at(i))) {
        if (const std::int32_t resume = heredoc_resume(i)) {
            i = resume;
            continue;
        }
        ++i;
    }
    return {tk_blank, i - p};
}

// Where the code goes on when the line end at `e` starts here-document
// bodies; 0 when it starts none. Lines are read from left to right, so the
// line end asked for is nearly always past every one known, or the last one.
std::int32_t Tperlparser::heredoc_resume(std::int32_t e) const {
    if (heredoc_resume_.empty() || e > heredoc_resume_.back().first) return 0;
    const auto it = std::lower_bound(heredoc_resume_.begin(), heredoc_resume_.end(),
                                     std::pair<std::int32_t, std::int32_t>{e, 0});
    return (it != heredoc_resume_.end() && it->first == e) ? it->second : 0;
}

Tperlparser::Token Tperlparser::string(std::int32_t p) const {
    const char quote = at(p);
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == kEndMark) return {tk_unclosed_string, i - p};
        if (quote != '`' && c == '\\' && (at(i + 1) == '\\' || at(i + 1) == quote)) {
            ++i;
        } else if (c == quote) {
            return {tk_string, i - p + 1};
        }
    }
}

// From an opening delimiter: the position after its closing one (brackets
// nest; a backslash escapes the next character), 0 when the text ends first.
std::int32_t Tperlparser::delimited_end(std::int32_t open) const {
    const char d = at(open);
    const char bracket = closing_bracket(d);
    const char close = bracket ? bracket : d;
    int depth = 1;
    for (std::int32_t i = open + 1;; ++i) {
        const char c = at(i);
        if (c == kEndMark) return 0;
        if (c == '\\') {
            ++i;
        } else if (c == close) {
            if (--depth == 0) return i + 1;
        } else if (bracket && c == d) {
            ++depth;
        }
    }
}

std::int32_t Tperlparser::modifiers_end(std::int32_t p) const {
    while (is_letter(at(p))) ++p;
    return p;
}

// A pattern that opens with the '/' at `slash`, as one token from p.
Tperlparser::Token Tperlparser::pattern(std::int32_t p, std::int32_t slash) const {
    const std::int32_t e = delimited_end(slash);
    if (e == 0) return {tk_unclosed_string, code_len - p};
    return {tk_pattern, modifiers_end(e) - p};
}

// "=~ /x/" and "!~ /x/": the pattern belongs to the '~'.
Tperlparser::Token Tperlparser::tilde(std::int32_t p) const {
    std::int32_t j = p + 1;
    while (is_blank(at(j))) ++j;
    if (at(j) == '/') return pattern(p, j);
    return {tk_tilde, 1};
}

// Whether a '/' starts a pattern: after an operator that expects a term, or
// after a word that takes one (split /,/, ... if /x/).
bool Tperlparser::pattern_may_start(std::int32_t p) const {
    std::int32_t i = p - 1;
    while (i >= 1 && is_blank(at(i))) --i;
    if (i < 1) return true;
    if (one_of(kPatternAfterChars, at(i))) return true;
    if (!is_name_char(at(i))) return false;
    // The word before it: no longer than the longest of kPatternAfterWords.
    const std::int32_t last = i;
    while (i >= 1 && is_name_char(at(i)) && last - i < 7) --i;
    const std::int32_t n = last - i;
    if (n > 6) return false;
    const char before = at(i);
    if (before == '$' || before == '@' || before == '%' || before == '&' ||
        (before == '>' && at(i - 1) == '-') || (before == ':' && at(i - 1) == ':'))
        return false;
    char word[6];
    for (std::int32_t k = 0; k < n; ++k) word[k] = ascii::upper(at(i + 1 + k));
    const std::string_view w(word, static_cast<std::size_t>(n));
    return std::find(std::begin(kPatternAfterWords), std::end(kPatternAfterWords), w) !=
           std::end(kPatternAfterWords);
}

// A quote-like word is a method, a sub name or a file test after "->", "::",
// "&", "sub" or "-".
bool Tperlparser::quote_like_may_follow(std::int32_t p) const {
    const char b = at(p - 1);
    if (b == '-' || b == '&' || (b == '>' && at(p - 2) == '-') || (b == ':' && at(p - 2) == ':'))
        return false;
    std::int32_t i = p - 1;
    while (i >= 1 && is_blank(at(i))) --i;
    return !(i >= 3 && at(i) == 'b' && at(i - 1) == 'u' && at(i - 2) == 's' &&
             !is_name_char(at(i - 3)));
}

// q, qq, qw, qx, m, qr, s, tr and y with their delimited parts as one token; a
// word when no delimiter follows ("y => 1", "$h{s}", "s = 1").
Tperlparser::Token Tperlparser::quote_like(std::int32_t p, std::int32_t op_len) const {
    const std::string_view word = std::string_view(code).substr(static_cast<std::size_t>(p - 1),
                                                                static_cast<std::size_t>(op_len));
    const QuoteOp* op = nullptr;
    for (const QuoteOp& q : kQuoteOps)
        if (q.word == word) op = &q;
    if (!op || !quote_like_may_follow(p)) return {tk_ident, op_len};
    std::int32_t j = p + op_len;
    while (is_space(at(j))) ++j;
    const bool spaced = j > p + op_len;
    const char d = at(j);
    if (d == kEndMark || is_name_char(d) || is_line_end(d) || one_of(";)]}>", d) ||
        (spaced && one_of(",=#", d)) || (d == '=' && at(j + 1) == '>'))
        return {tk_ident, op_len};
    const Token unclosed{tk_unclosed_string, code_len - p};
    std::int32_t e = delimited_end(j);
    if (e == 0) return unclosed;
    if (op->two_parts) {
        if (closing_bracket(d)) {
            // s{...}{...}: the replacement has delimiters of its own.
            while (is_blank(at(e))) ++e;
            if (at(e) == kEndMark) return unclosed;
            e = delimited_end(e);
        } else {
            // s/.../.../: the pattern's closing delimiter opens the replacement.
            e = delimited_end(e - 1);
        }
        if (e == 0) return unclosed;
    }
    if (op->modifiers) e = modifiers_end(e);
    return {tk_pattern, e - p};
}

Tperlparser::Token Tperlparser::word(std::int32_t p) const {
    const char c = at(p);
    if (c == '$' && one_of(kPunctuationVariables, at(p + 1))) return {tk_ident, 2};
    if (c == '$' && (at(p + 1) == '(' || at(p + 1) == ')') &&
        (p == 1 || one_of(kGroupVariablesAfter, at(p - 1))))
        return {tk_ident, 2};
    // $$ alone is the process id; "$$ref" dereferences.
    if (c == '$' && at(p + 1) == '$' && !is_name_char(at(p + 2)) && !one_of("{$:", at(p + 2)))
        return {tk_ident, 2};
    // "*{...} = ..." and "&{...}(...)": the sigil keeps the braces in the statement.
    if (c == '*' || c == '&') return {tk_ident, 1};
    std::int32_t i = p + 1;
    while (is_name_char(at(i))) ++i;
    // Before '#' joins the word: "s#a#b#" is a substitution.
    if (i - p <= 2 && one_of("mqsty", c)) {
        const Token q = quote_like(p, i - p);
        if (q.kind != tk_ident) return q;
    }
    while (continues_word(at(i))) ++i;
    const std::int32_t n = i - p;
    if (c == '_' && at(p + 1) == '_') {
        const std::string_view w = std::string_view(code).substr(static_cast<std::size_t>(p - 1),
                                                                 static_cast<std::size_t>(n));
        if (std::find(std::begin(kEndOfCode), std::end(kEndOfCode), w) != std::end(kEndOfCode))
            return {tk_comment, code_len - p};
    }
    return {tk_ident, n};
}

// "<<WORD", "<<"WORD"", "<<'WORD'" and "<<~WORD" start a here-document; any
// other "<<" shifts.
Tperlparser::Token Tperlparser::angle(std::int32_t p) {
    if (at(p + 1) != '<') return {tk_op_lt, 1};
    std::int32_t j = p + 2;
    const bool indented = at(j) == '~';
    if (indented) ++j;
    const char c = at(j);
    std::int32_t word = 0;
    std::int32_t word_len = 0;
    std::int32_t end = 0;
    if (c == '"' || c == '\'') {
        std::int32_t k = j + 1;
        while (at(k) != c && at(k) != kEndMark && !is_line_end(at(k))) ++k;
        if (at(k) != c) return {tk_shift, 2};
        word = j + 1;
        word_len = k - word;
        end = k + 1;
    } else if (is_letter(c) || c == '_') {
        std::int32_t k = j;
        while (is_name_char(at(k))) ++k;
        word = j;
        word_len = k - j;
        end = k;
    } else {
        return {tk_shift, 2};
    }
    register_heredoc(p, end, word, word_len, indented);
    return {tk_heredoc, end - p};
}

// Finds the body of the here-document whose operator is at `op`: from the line
// after the one it stands on (after the bodies of earlier ones on that line)
// through its terminator line. Registering an operator again changes nothing.
void Tperlparser::register_heredoc(std::int32_t op, std::int32_t token_end, std::int32_t word,
                                   std::int32_t word_len, bool indented) {
    const auto known = std::lower_bound(heredoc_ops_.begin(), heredoc_ops_.end(), op);
    if (known != heredoc_ops_.end() && *known == op) return;
    heredoc_ops_.insert(known, op);
    const std::int32_t key = line_end(token_end);
    if (at(key) == kEndMark) return;
    const std::int32_t earlier = heredoc_resume(key);
    std::int32_t s = earlier ? earlier : next_line(key);
    for (;;) {
        const std::int32_t e = line_end(s);
        std::int32_t k = s;
        if (indented)
            while (is_space(at(k))) ++k;
        if (e - k == word_len &&
            code.compare(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(word_len), code,
                         static_cast<std::size_t>(word - 1),
                         static_cast<std::size_t>(word_len)) == 0) {
            s = next_line(e);
            break;
        }
        if (at(e) == kEndMark) {
            s = e;
            break;
        }
        s = next_line(e);
    }
    const std::pair<std::int32_t, std::int32_t> entry{key, s};
    const auto at_key = std::lower_bound(heredoc_resume_.begin(), heredoc_resume_.end(),
                                         std::pair<std::int32_t, std::int32_t>{key, 0});
    if (at_key != heredoc_resume_.end() && at_key->first == key)
        at_key->second = s;
    else
        heredoc_resume_.insert(at_key, entry);
}

// POD from the '=' at p through the line that starts with "=cut", or to the end
// of the text.
std::int32_t Tperlparser::pod_length(std::int32_t p) const {
    const auto cut_at = [&](std::int32_t s) {
        return code.compare(static_cast<std::size_t>(s - 1), 4, "=cut") == 0;
    };
    if (cut_at(p)) return line_end(p) - p;
    std::int32_t e = line_end(p);
    for (;;) {
        if (at(e) == kEndMark) return e - p;
        const std::int32_t s = next_line(e);
        e = line_end(s);
        if (cut_at(s)) return e - p;
    }
}

Tperlparser::Token Tperlparser::scan(std::int32_t p) {
    const char c = at(p);
    if (c == kEndMark) return {tk_eof, 1};
    if (is_space(c)) {
        std::int32_t i = p + 1;
        while (is_space(at(i))) ++i;
        return {tk_blank, i - p};
    }
    if (is_line_end(c)) return line_ends(p);
    if (starts_word(c) || ((c == '*' || c == '&') && at(p + 1) == '{')) return word(p);
    switch (c) {
    case '"':
    case '\'':
    case '`':
        return string(p);
    case '#':
        return {tk_comment, line_end(p) - p};
    case '=':
        // POD starts at a line start: "=head1", "=pod", ...
        if ((p == 1 || is_line_end(at(p - 1))) && is_letter(at(p + 1)))
            return {tk_comment, pod_length(p)};
        return {tk_op_eq, 1};
    case '~':
        return tilde(p);
    case '/':
        return pattern_may_start(p) ? pattern(p, p) : Token{tk_slash, 1};
    case '\\':
        // The reference operator: what follows is a token of its own ("\my %h",
        // "\{...}", "\"text"", "\&f").
        return {tk_backslash, 1};
    case '<':
        return angle(p);
    case '(':
        return {tk_paren, 1};
    case ':':
        return at(p + 1) == ':' ? Token{tk_scope, 2} : Token{tk_colon, 1};
    case ';':
        return {tk_semicolon, 1};
    case '{':
        return {tk_lbrace, 1};
    case '}':
        return {tk_rbrace, 1};
    default:
        return {tk_badchar, 1};
    }
}

// A group runs from '(' to its matching ')' over whole tokens (strings,
// patterns, quote-like forms, comments). The open parentheses are a stack, not
// recursion; at the end of the text the group is unclosed from its innermost
// open '('.
void Tperlparser::read_group() {
    const std::int32_t start = tok_pos;
    open_.clear();
    open_.push_back(start);
    std::int32_t p = start + 1;
    for (;;) {
        const char c = at(p);
        if (c == ')') {
            open_.pop_back();
            if (open_.empty()) {
                tok_kind = tk_paren;
                tok_len = p - start + 1;
                return;
            }
            ++p;
        } else if (c == '(') {
            open_.push_back(p);
            ++p;
        } else if (c == kEndMark) {
            tok_kind = tk_unclosed_group;
            tok_pos = open_.back();
            tok_len = p - tok_pos;
            return;
        } else {
            p += scan(p).len;
        }
    }
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

bool Tperlparser::parse_block(bool outer) {
    if (outer) {
        // The first token again, without the here-documents of an earlier parse.
        heredoc_ops_.clear();
        heredoc_resume_.clear();
        next_token();
    }
    return Tcppsparser::parse_block(outer);
}

void Tperlparser::emit_range(std::string_view tag, Range r) {
    out.append(tag);
    append_number(r.first);
    out.push_back('-');
    append_number(r.last);
}

// Steps to the ';' or the '}' that ends a clause (braces inside it count);
// false at the end of the text.
bool Tperlparser::clause_stop() {
    int depth = 0;
    for (;;) {
        switch (tok_kind) {
        case tk_semicolon:
            if (depth == 0) return true;
            break;
        case tk_lbrace:
            ++depth;
            break;
        case tk_rbrace:
            if (depth == 0) return true;
            --depth;
            break;
        case tk_eof:
            set_error(err_expect_semicolon);
            return false;
        default:
            break;
        }
        advance();
    }
}

// A statement ends at its ';', at the '}' of the block it stands in, or at a
// modifier. Braces inside it (eval { }, map { }, sub { }, $h{key}) are its own:
// neither a ';' nor a modifier inside them ends it.
bool Tperlparser::simple_statement(Block& block, std::string_view tag) {
    const bool run = tag == kCode;
    if (!run) {
        flush(block.pending_end);
    } else if (tok_kind == tk_ident && at_declaration()) {
        if (block.pending_end == 0) emit_open(kCode);
        block.pending_end = declaration_end();
        return block.pending_end != 0;
    }
    const Range first = current();
    Range last = first;
    int depth = 0;
    for (;;) {
        advance();
        const std::uint8_t k = tok_kind;
        if (k == tk_eof) {
            set_error(err_expect_semicolon);
            return false;
        }
        if (depth == 0 && (k == tk_if || k == tk_until || k == tk_while))
            return modifier(block, tag, first, last);
        if (k == tk_semicolon && depth == 0) break;
        if (k == tk_rbrace) {
            if (depth == 0) break;
            --depth;
        } else if (k == tk_lbrace) {
            ++depth;
        }
        last = current();
    }
    const std::int32_t end = tok_pos + tok_len - 1;
    if (!run) {
        emit_range(tag, {first.first, end});
    } else {
        if (block.pending_end == 0) {
            out.append(kCode);
            append_number(first.first);
            out.push_back('-');
        }
        block.pending_end = end;
    }
    return true;
}

// "stmt if cond;": the statement becomes the body of the construct, whose head
// runs from the modifier to just before the ';' (or the block's '}').
bool Tperlparser::modifier(Block& block, std::string_view tag, Range first, Range last) {
    if (tag == kCode) flush(block.pending_end);
    std::string_view open = "<if>";
    std::string_view close = "</if>";
    if (tok_kind == tk_until) {
        open = "<untildo>";
        close = "</untildo>";
    } else if (tok_kind == tk_while) {
        open = "<whiledo>";
        close = "</whiledo>";
    }
    emit_open(open);
    if (!clause_stop()) return false;
    append_number(tok_pos - 1);
    emit_range("<statement>", first);
    emit_range(tag, {first.first, last.last});
    emit_range("</statement>", last);
    emit_span(close);
    return true;
}

bool Tperlparser::parse_for(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<for>");
    if (!emit_end(skip_paren_group)) return false; // "foreach my $x (@list)"
    advance();
    if (!parse_block(false)) return false;
    if (!body_ends_properly()) {
        set_error(err_expect_semicolon);
        return false;
    }
    emit_span("</for>");
    tok_kind = tk_semicolon;
    return true;
}

// do { } while/until cond; the opening tag depends on the word after the body,
// so it is written as <dowhile> and changed in place for until. A do block
// followed by neither fails, keeping what was charted.
bool Tperlparser::parse_do_loop(std::int32_t& pending_end) {
    flush(pending_end);
    const std::size_t tag_at = out.size();
    out.append("<dowhile>");
    append_number(tok_pos);
    out.push_back('-');
    append_number(static_cast<std::int64_t>(tok_pos) + tok_len);
    advance();
    if (!parse_block(false)) return false;
    if (!body_ends_properly()) {
        set_error(err_expect_rbrace_do);
        return false;
    }
    switch (advance()) {
    case tk_while:
        emit_open("</dowhile>");
        break;
    case tk_until:
        out.replace(tag_at, 9, "<dountil>");
        emit_open("</dountil>");
        break;
    default:
        set_error(err_expect_while);
        return false;
    }
    advance();
    if (!clause_stop()) return false;
    // Ended by the block's '}', the clause stops before it and leaves it current.
    append_number(tok_kind == tk_semicolon ? tok_pos + tok_len - 1 : tok_pos - 1);
    return true;
}

bool Tperlparser::parse_statement(Block& block) {
    switch (tok_kind) {
    case tk_ident:
    case tk_paren:
    case tk_pattern:
        return simple_statement(block, kCode);
    case tk_exit:
        return simple_statement(block, "<exit/>");
    case tk_break:
        return simple_statement(block, "<break/>");
    case tk_return:
        return simple_statement(block, "<return/>");
    case tk_goto:
        return simple_statement(block, "<goto/>");
    case tk_continue:
        // "continue { ... }" after a loop: the word goes, the block is a plain one.
        if (at(skip_trivia(tok_pos + tok_len)) == '{') {
            advance();
            return true;
        }
        return simple_statement(block, "<continue/>");
    case tk_for:
        return parse_for(block.pending_end);
    case tk_until:
        return parse_loop(block.pending_end, "<untildo>", "</untildo>");
    case tk_do:
        // "do FILE" and "do $code" run once; only "do {" starts a loop.
        if (at(skip_trivia(tok_pos + tok_len)) != '{') return simple_statement(block, kCode);
        return parse_do_loop(block.pending_end);
    case tk_op_eq:
        // "=word" that starts a statement opens POD; any other '=' cannot start one.
        if (!is_letter(at(tok_pos + 1))) break;
        tok_kind = tk_comment;
        tok_len = pod_length(tok_pos);
        advance();
        return true;
    case tk_slash: {
        // A '/' that starts a statement starts a pattern.
        const Token t = pattern(tok_pos, tok_pos);
        tok_kind = t.kind;
        tok_len = t.len;
        if (t.kind == tk_unclosed_string) set_error(err_expect_quote);
        return true;
    }
    default:
        break;
    }
    return Tcppsparser::parse_statement(block);
}

} // namespace corvanta::flow
