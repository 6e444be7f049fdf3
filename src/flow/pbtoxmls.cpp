#include "flow/pbtoxmls.h"

namespace corvanta::flow {

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// An operator of one character, or of two where `second` is set.
struct Operator {
    char first;
    char second;
    std::uint8_t kind;
};

// Two-character forms before the one-character form of the same character;
// '/' is read with the comments.
constexpr Operator kOperators[] = {
    {'*', '=', tk_op_star_assign},
    {'*', 0, tk_op_star},
    {'+', '=', tk_op_plus_assign},
    {'+', '+', tk_op_incr},
    {'+', 0, tk_op_plus},
    {'-', '=', tk_op_minus_assign},
    {'-', '-', tk_op_decr},
    {'-', 0, tk_op_minus_pb},
    {'^', '=', tk_op_caret_assign},
    {'^', 0, tk_op_caret},
    {'<', '=', tk_op_le},
    {'<', '>', tk_op_ne},
    {'<', 0, tk_op_lt},
    {'>', '=', tk_op_ge},
    {'>', 0, tk_op_gt},
    {'=', 0, tk_op_eq},
    {',', 0, tk_op_comma},
    {'.', 0, tk_op_dot},
    {':', 0, tk_colon},
    {';', 0, tk_semicolon},
};

} // namespace

Tpbsparser::Tpbsparser() : Tbasicfamilyparser(kPbDialect) {}

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

// Groups are measured here rather than in scan(): measuring reads the strings,
// continuations and comments inside through the tokenizer. scan() answers the
// kind of a group for the look-ahead of two-word keywords.
void Tpbsparser::next_token() {
    if (guard_end_of_text()) return;
    switch (at(tok_pos)) {
    case '(': {
        const std::int32_t n = paren_span(tok_pos);
        if (n > 0) {
            tok_kind = tk_paren;
            tok_len = n;
        }
        return;
    }
    case '[':
        read_group(tk_bracket_group, tk_unclosed_bracket, err_expect_rbracket);
        return;
    case '{':
        read_group(tk_brace_group, tk_unclosed_brace, err_expect_rbrace_do);
        return;
    default:
        break;
    }
    Tbasicfamilyparser::next_token();
    if (tok_kind == tk_open_comment) {
        // "/*" that never closes, or "//" on the last line of the text.
        set_error(at(tok_pos + 1) == '*' ? err_expect_comment_end : err_expect_enter);
    } else if (tok_kind == tk_ident && at(tok_pos + tok_len) == '[') {
        read_subscripted_word();
    }
}

// A [ ] or { } group from tok_pos through its closing bracket, on one line;
// nested brackets of the same kind are counted, strings are read whole, and a
// continuation or comment inside is stepped over. A group that does not close
// leaves one token as paren_span does: `open_kind` up to the line end, ';' or
// end of the text that stopped it (with `error`), or the kind and error of a
// string or comment inside that is not whole, up to its end.
void Tpbsparser::read_group(std::uint8_t closed_kind, std::uint8_t open_kind, int error) {
    const std::int32_t start = tok_pos;
    const char opener = at(start);
    const char closer = opener == '[' ? ']' : '}';
    auto finish = [&](std::uint8_t kind, std::int32_t end) {
        tok_kind = kind;
        tok_pos = start;
        tok_len = end - start;
    };
    int depth = 1;
    std::int32_t i = start + 1;
    for (;;) {
        const char c = at(i);
        if (c == closer) {
            if (--depth == 0) return finish(closed_kind, i + 1);
            ++i;
        } else if (c == opener) {
            ++depth;
            ++i;
        } else if (c == kEndMark || is_line_break(c) || c == ';') {
            finish(open_kind, i);
            set_error(error);
            return;
        } else if (c == '"' || c == '\'') {
            tok_pos = i;
            next_token();
            if (tok_kind != tk_string) return finish(tok_kind, i + tok_len);
            i += tok_len;
        } else if (c == '&' || (c == '/' && at(i + 1) == '*')) {
            if (!strip_inline(i)) return finish(tok_kind, i + tok_len);
            i += tok_len;
        } else {
            ++i;
        }
    }
}

// A name with a subscript (la_values[li_row], lds[1].) is one word through
// the ']' and a '.' right after it; if the subscript does not close, the word
// reaches as far as it was read.
void Tpbsparser::read_subscripted_word() {
    const std::int32_t start = tok_pos;
    tok_pos += tok_len;
    read_group(tk_bracket_group, tk_unclosed_bracket, err_expect_rbracket);
    std::int32_t end = tok_pos + tok_len;
    if (tok_kind == tk_bracket_group) {
        tok_kind = tk_ident;
        if (at(end) == '.') ++end;
    } else {
        tok_kind = tk_unclosed_bracket;
    }
    tok_pos = start;
    tok_len = end - start;
}

Tbasicfamilyparser::Token Tpbsparser::scan(std::int32_t p) const {
    if (const auto t = scan_layout(p)) return *t;
    const char c = at(p);
    switch (c) {
    case '&': {
        // A continuation: it and the rest of its line, line end included,
        // read as a blank.
        const std::int32_t q = to_line_end(p);
        return {tk_blank, q - p + (at(q) == kEndMark ? 0 : line_end_length(q))};
    }
    case '"':
    case '\'':
        return string_at(p);
    case '(':
        return {tk_paren, 1};
    case '[':
        return {tk_bracket_group, 1};
    case '{':
        return {tk_brace_group, 1};
    case '/':
        return slash(p);
    default:
        break;
    }
    if (is_digit(c)) return number(p);
    if (dialect_.word_start[static_cast<unsigned char>(c)]) return word(p);
    for (const Operator& op : kOperators)
        if (op.first == c && (op.second == 0 || op.second == at(p + 1)))
            return {op.kind, op.second == 0 ? 1 : 2};
    return {tk_badchar, 1};
}

// A string ends at its own quote and on its line; '~' escapes that quote and
// itself ("say ~"hi~"", "a~~").
Tbasicfamilyparser::Token Tpbsparser::string_at(std::int32_t p) const {
    const char quote = at(p);
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == '~' && (at(i + 1) == quote || at(i + 1) == '~')) {
            ++i;
        } else if (c == quote) {
            return {tk_string, i - p + 1};
        } else if (is_line_break(c) || c == kEndMark) {
            return {tk_unclosed_string, i - p};
        }
    }
}

Tbasicfamilyparser::Token Tpbsparser::slash(std::int32_t p) const {
    if (at(p + 1) == '*') {
        for (std::int32_t i = p + 2;; ++i) {
            if (at(i) == kEndMark) return {tk_open_comment, i - p};
            if (at(i) == '*' && at(i + 1) == '/') return {tk_comment, i + 2 - p};
        }
    }
    if (at(p + 1) == '/') {
        const std::int32_t q = to_line_end(p);
        return {at(q) == kEndMark ? tk_open_comment : tk_comment, q - p};
    }
    return {at(p + 1) == '=' ? tk_op_slash_assign : tk_op_slash, at(p + 1) == '=' ? 2 : 1};
}

// Digits with at most one '.' taken after a digit.
Tbasicfamilyparser::Token Tpbsparser::number(std::int32_t p) const {
    std::int32_t i = p;
    while (is_digit(at(i))) ++i;
    if (at(i) != '.') return {tk_integer, i - p};
    ++i;
    while (is_digit(at(i))) ++i;
    return {tk_real, i - p};
}

Tbasicfamilyparser::Token Tpbsparser::word(std::int32_t p) const {
    const Token t = scan_word(p);
    if (t.kind == tk_label) return t;
    const std::int32_t after = p + t.len;
    // The subscript is read with the word by next_token().
    if (at(after) == '[') return {tk_ident, t.len};
    // Open(w_main), Close(this): functions, not embedded SQL.
    if ((t.kind == tk_sql || t.kind == tk_close) && at(after + blank_run(after)) == '(')
        return {tk_ident, t.len};
    return t;
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

Tbasicfamilyparser::Step Tpbsparser::statement(Block& b) {
    switch (tok_kind) {
    case tk_open_comment:
    case tk_unclosed_bracket:
    case tk_unclosed_group:
    case tk_unclosed_brace:
        advance();
        return Step::done;
    case tk_call:
    case tk_destroy:
    case tk_post:
    case tk_constant:
    case tk_function:
    case tk_on:
        return plain_statement(b);
    case tk_sql:
    case tk_close:
        return sql_statement(b);
    case tk_return:
        return jump_to_end(b, "<return/>");
    case tk_try:
    case tk_end_try:
    case tk_except:
        return try_statement(b);
    case tk_choose_case:
        return parse_select(b);
    case tk_do:
        return parse_do(b, false);
    case tk_select: // CHOOSE without CASE
    case tk_while:  // WHILE that follows no DO or LOOP
        return Step::unknown;
    default:
        return shared_statement(b);
    }
}

// Embedded SQL runs over line ends to its ';'.
Tbasicfamilyparser::Step Tpbsparser::sql_statement(Block& b) {
    if (b.pending_end == 0) emit_open("<code/>");
    const std::int32_t end = skip_to(skip_terminator);
    if (end == 0) return Step::failed;
    b.pending_end = end;
    return Step::done;
}

// NEXT closes the loop on the word alone.
bool Tpbsparser::close_for() {
    emit_span("</for>");
    advance();
    return true;
}

} // namespace corvanta::flow
