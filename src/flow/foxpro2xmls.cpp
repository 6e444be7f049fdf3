#include "flow/foxpro2xmls.h"

namespace corvanta::flow {

namespace {

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

Tfoxproparser::Tfoxproparser() : Tbasicfamilyparser(kFoxproDialect) {}

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

void Tfoxproparser::next_token() {
    const std::uint8_t error = err_code;
    const std::int32_t error_at = err_pos;
    Tbasicfamilyparser::next_token();
    // A lone '&' is macro substitution (&lcCommand): no token of its own, and
    // no fault either.
    if (tok_kind == tk_badchar && at(tok_pos) == '&') {
        err_code = error;
        err_pos = error_at;
    }
}

Tbasicfamilyparser::Token Tfoxproparser::scan(std::int32_t p) const {
    if (const auto t = scan_layout(p)) return *t;
    const char c = at(p);
    switch (c) {
    case '"':
    case '\'':
        return quoted(p, c);
    case '[':
        return bracket(p);
    case '*':
        // A comment only where a statement would begin; elsewhere it
        // multiplies (x = a * b).
        if (starts_statement(p)) return comment(p);
        return {tk_badchar, 1};
    case '#':
        return comment(p);
    case '&':
        if (at(p + 1) == '&') return comment(p);
        return {tk_badchar, 1};
    case ';':
        return continuation(p);
    case '=':
    case '?':
        // "= f()" and "? x" are commands of their own.
        return {tk_ident, 1};
    default:
        break;
    }
    if (dialect_.word_start[static_cast<unsigned char>(c)]) return word(p);
    return {tk_badchar, 1};
}

// A comment runs to its line end; a ';' right before the line end carries it
// onto the next line. Of a CR LF (or LF CR) pair it takes the first character,
// so that the second stays the line end; a single CR or LF stays a line end
// whole, and the end mark is never part of it.
Tbasicfamilyparser::Token Tfoxproparser::comment(std::int32_t p) const {
    std::int32_t i = p;
    for (;;) {
        const char c = at(i);
        if (c == kEndMark) return {tk_comment, i - p};
        if (is_line_break(c)) {
            const std::int32_t n = line_end_length(i);
            if (i > p && at(i - 1) == ';') {
                i += n;
                continue;
            }
            return {tk_comment, i - p + n - 1};
        }
        ++i;
    }
}

// ';' continues the statement on the next line: it and everything after it
// up to and including the line end read as a blank.
Tbasicfamilyparser::Token Tfoxproparser::continuation(std::int32_t p) const {
    const std::int32_t q = to_line_end(p);
    std::int32_t len = q - p;
    if (at(q) != kEndMark) len += line_end_length(q);
    return {tk_blank, len};
}

Tbasicfamilyparser::Token Tfoxproparser::quoted(std::int32_t p, char close) const {
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == close) return {tk_string, i - p + 1};
        if (is_line_break(c) || c == kEndMark) return {tk_unclosed_string, i - p};
    }
}

// '[' right after a name or a closing bracket is a subscript (laItems[2]);
// elsewhere it opens a string that ends at ']' on its line ([it's "quoted";
// with a semicolon]), as FoxPro reads it.
Tbasicfamilyparser::Token Tfoxproparser::bracket(std::int32_t p) const {
    const char before = at(p - 1);
    const bool subscript = p > 1 && (dialect_.word_continue[static_cast<unsigned char>(before)] ||
                                     before == ')' || before == ']');
    if (subscript) return {tk_badchar, 1};
    return quoted(p, ']');
}

Tbasicfamilyparser::Token Tfoxproparser::word(std::int32_t p) const {
    std::int32_t i = p + 1;
    while (dialect_.word_continue[static_cast<unsigned char>(at(i))]) ++i;
    const std::int32_t len = i - p;
    int k = find_keyword(p, len);
    if (k < 0) k = abbreviated_keyword(p, len);
    if (k >= 0)
        return {keywords[static_cast<std::size_t>(k)].kind, len, static_cast<std::int16_t>(k)};
    // TEXT ... ENDTEXT holds text, not statements.
    if (len == 4 && spells(p, len, "TEXT") && starts_statement(p))
        return {tk_ident, text_block_end(i) - p};
    return {tk_ident, len};
}

// The keyword table index of the keyword that the word at p abbreviates, or -1.
int Tfoxproparser::abbreviated_keyword(std::int32_t p, std::int32_t len) const {
    if (len < kFoxproShortestAbbreviation) return -1;
    for (const std::string_view word : kFoxproAbbreviable) {
        if (len >= static_cast<std::int32_t>(word.size()) || !spells(p, len, word)) continue;
        for (std::size_t k = 0; k < keywords.size(); ++k)
            if (keywords[k].word == word) return static_cast<int>(k);
    }
    return -1;
}

// Whether the len characters at p, in upper case, are the first len of `upper`.
bool Tfoxproparser::spells(std::int32_t p, std::int32_t len, std::string_view upper) const {
    if (len > static_cast<std::int32_t>(upper.size())) return false;
    for (std::int32_t n = 0; n < len; ++n)
        if (upper_ascii(at(p + n)) != upper[static_cast<std::size_t>(n)]) return false;
    return true;
}

// Whether p is the first non-blank character of a statement: first on its
// line, and the line before does not end in a ';' continuation.
bool Tfoxproparser::starts_statement(std::int32_t p) const {
    if (!first_on_line(p)) return false;
    std::int32_t i = p - 1;
    while (i >= 1 && !is_line_break(at(i))) --i;
    if (i < 1) return true;
    // Step back over the line end (a pair counts as one) and the blanks before it.
    const char last = at(i--);
    if (i >= 1 && is_line_break(at(i)) && at(i) != last) --i;
    while (i >= 1 && (at(i) == ' ' || at(i) == '\t')) --i;
    return i < 1 || at(i) != ';';
}

// The end of the ENDTEXT word that begins a line after p, or the end of the
// text when no line does.
std::int32_t Tfoxproparser::text_block_end(std::int32_t p) const {
    constexpr std::string_view kEndText = "ENDTEXT";
    const auto len = static_cast<std::int32_t>(kEndText.size());
    std::int32_t q = to_line_end(p);
    while (at(q) != kEndMark) {
        const std::int32_t s = q + line_end_length(q);
        const std::int32_t w = s + blank_run(s);
        if (spells(w, len, kEndText) &&
            !dialect_.word_continue[static_cast<unsigned char>(at(w + len))])
            return w + len;
        q = to_line_end(w);
    }
    return q;
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

Tbasicfamilyparser::Step Tfoxproparser::statement(Block& b) {
    switch (tok_kind) {
    case tk_return:
        return jump_to_end(b, "<return/>");
    case tk_if:
        return branch(b);
    case tk_do_while:
        return parse_test_first(b, "<whiledo>", "</whiledo>", tk_wend, err_none);
    case tk_while:
        // WHILE without DO
        return Step::unknown;
    default:
        return shared_statement(b);
    }
}

// IF takes its whole line as the condition and always opens a block; its
// </if> stands on what follows ENDIF, normally that line's end.
Tbasicfamilyparser::Step Tfoxproparser::branch(Block& b) {
    flush(b);
    emit_open("<if>");
    append_statement_end();
    if (!parse_body(Body::block)) return Step::failed;
    if (tok_kind == tk_else) {
        advance();
        if (!parse_body(Body::block)) return Step::failed;
    }
    // Both parts end at ENDIF; the then part may end at ELSE.
    if (tok_kind != tk_endif) {
        set_error(err_expect_endif);
        return Step::failed;
    }
    advance();
    emit_span("</if>");
    return Step::done;
}

} // namespace corvanta::flow
