#include "flow/php2xmls.h"

#include "flow/ascii.h"

namespace corvanta::flow {

namespace {

using ascii::is_letter;
using ascii::is_name_char;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool starts_word(char c) {
    return is_letter(c) || c == '$' || c == '+' || c == '-' || c == '_';
}

bool continues_word(char c) {
    return is_name_char(c) || c == '*' || c == '.';
}

} // namespace

std::int32_t Tphpparser::line_end(std::int32_t p) const {
    while (at(p) != kEndMark && at(p) != '\r' && at(p) != '\n') ++p;
    return p;
}

// "<?php" (followed by a blank), "<?=" and "<?" (followed by a blank) open code;
// they read as blanks. Any other "<?" ("<?xml") is not a tag.
std::int32_t Tphpparser::open_tag_length(std::int32_t p) const {
    if (at(p) != '<' || at(p + 1) != '?') return 0;
    if (at(p + 2) == '=') return 3;
    if (is_blank(at(p + 2))) return 2;
    if (ascii::lower(at(p + 2)) == 'p' && ascii::lower(at(p + 3)) == 'h' &&
        ascii::lower(at(p + 4)) == 'p' && (is_blank(at(p + 5)) || at(p + 5) == kEndMark))
        return 5;
    return 0;
}

// "?>" ends the statement like ';'; the text after it up to the next opening
// tag is output, not code, and belongs to the same token.
Tphpparser::Token Tphpparser::close_tag(std::int32_t p) const {
    std::int32_t i = p + 2;
    while (at(i) != kEndMark && open_tag_length(i) == 0) ++i;
    return {tk_semicolon, i - p};
}

// "<<<NAME", "<<<"NAME"" or "<<<'NAME'" at the end of its line; the body runs to
// a line that holds NAME after optional indentation. The whole is one string.
// Anything else is no heredoc: kind tk_badchar, length 1.
Tphpparser::Token Tphpparser::heredoc(std::int32_t p) const {
    std::int32_t i = p + 3;
    while (at(i) == ' ' || at(i) == '\t') ++i;
    const char quote = (at(i) == '"' || at(i) == '\'') ? at(i) : 0;
    if (quote) ++i;
    const std::int32_t name = i;
    if (!is_letter(at(i)) && at(i) != '_') return {tk_badchar, 1};
    while (is_name_char(at(i))) ++i;
    const std::int32_t name_len = i - name;
    if (quote) {
        if (at(i) != quote) return {tk_badchar, 1};
        ++i;
    }
    if (at(i) != '\r' && at(i) != '\n') return {tk_badchar, 1};
    for (;;) {
        // i is at a line end; the next line starts after it.
        i += (at(i) == '\r' && at(i + 1) == '\n') ? 2 : 1;
        std::int32_t k = i;
        while (at(k) == ' ' || at(k) == '\t') ++k;
        if (code.compare(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(name_len), code,
                         static_cast<std::size_t>(name - 1),
                         static_cast<std::size_t>(name_len)) == 0 &&
            !is_name_char(at(k + name_len)))
            return {tk_string, k + name_len - p};
        i = line_end(k);
        if (at(i) == kEndMark) return {tk_unclosed_string, i - p};
    }
}

Tphpparser::Token Tphpparser::scan(std::int32_t p) const {
    const char c = at(p);
    if (c == kEndMark) return {tk_eof, 1};
    if (is_blank(c)) {
        std::int32_t i = p + 1;
        while (is_blank(at(i))) ++i;
        return {tk_blank, i - p};
    }
    if (starts_word(c)) {
        std::int32_t i = p + 1;
        while (continues_word(at(i))) ++i;
        return {tk_ident, i - p};
    }
    switch (c) {
    case '"':
    case '\'':
        for (std::int32_t i = p + 1;; ++i) {
            const char d = at(i);
            if (d == kEndMark) return {tk_unclosed_string, i - p};
            if (d == '\\' && (at(i + 1) == '\\' || at(i + 1) == c)) {
                ++i;
            } else if (d == c) {
                return {tk_string, i - p + 1};
            }
        }
    case '#':
        return {tk_comment, line_end(p) - p};
    case '(':
        return {tk_paren, 1};
    case '/':
        if (at(p + 1) == '*') {
            const std::size_t close = code.find("*/", static_cast<std::size_t>(p + 1));
            if (close == std::string::npos) return {tk_open_comment, code_len - p};
            return {tk_comment, static_cast<std::int32_t>(close) + 3 - p};
        }
        if (at(p + 1) == '/') return {tk_comment, line_end(p) - p};
        if (at(p + 1) == '=') return {tk_op_slash_assign, 2};
        return {tk_op_slash, 1};
    case ':':
        return at(p + 1) == ':' ? Token{tk_scope, 2} : Token{tk_colon, 1};
    case ';':
        return {tk_semicolon, 1};
    case '?':
        return at(p + 1) == '>' ? close_tag(p) : Token{tk_question, 1};
    case '{':
        return {tk_lbrace, 1};
    case '}':
        return {tk_rbrace, 1};
    case '<':
        if (const std::int32_t n = open_tag_length(p)) return {tk_blank, n};
        if (at(p + 1) == '<' && at(p + 2) == '<') return heredoc(p);
        return {tk_badchar, 1};
    default:
        return {tk_badchar, 1};
    }
}

// A group runs from '(' to its matching ')'. Strings, heredocs and comments
// inside are read whole; a closure's '{' ... '}' inside belongs to the group
// (a ')' in its body does not end the group). A string or comment that is not
// closed ends the group as that token; a '}' that closes no '{' of the group,
// or the end of the text, leaves it unclosed from its innermost open '('.
// The open brackets are a stack, not recursion, so nesting costs no stack.
void Tphpparser::read_group() {
    const std::int32_t start = tok_pos;
    open_.clear();
    open_.push_back(start);
    std::int32_t p = start + 1;
    auto unclosed_at = [&](std::int32_t stop) {
        std::int32_t inner = start;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if (*it > 0) {
                inner = *it;
                break;
            }
        tok_kind = tk_unclosed_group;
        tok_pos = inner;
        tok_len = stop - inner;
    };
    for (;;) {
        const char c = at(p);
        switch (c) {
        case ')':
            if (open_.back() > 0) {
                open_.pop_back();
                if (open_.empty()) {
                    tok_kind = tk_paren;
                    tok_len = p - start + 1;
                    return;
                }
            }
            ++p;
            continue;
        case '(':
            open_.push_back(p);
            ++p;
            continue;
        case '{':
            open_.push_back(-p);
            ++p;
            continue;
        case '}':
            if (open_.back() > 0) return unclosed_at(p);
            open_.pop_back();
            ++p;
            continue;
        case kEndMark:
            return unclosed_at(p);
        case '"':
        case '\'':
        case '#':
        case '/':
        case '<': {
            const Token t = scan(p);
            if (t.kind == tk_unclosed_string || t.kind == tk_open_comment) {
                tok_kind = t.kind;
                tok_pos = p;
                tok_len = t.len;
                return;
            }
            p += t.len;
            continue;
        }
        default:
            ++p;
        }
    }
}

} // namespace corvanta::flow
