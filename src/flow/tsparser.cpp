#include "flow/tsparser.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace corvanta::flow {

namespace {

constexpr std::array<std::string_view, 34> kErrorTexts = {
    "",                                     // 0
    "here should be \"do\"",                // 1
    "here should be \"of\"",                // 2
    "here should be \":\"",                 // 3
    "here should be \"until\"",             // 4
    "here should be \"while\"",             // 5
    "here should be \"{\"",                 // 6
    "here should be \"}\"",                 // 7
    "",                                     // 8
    "here should be \"end if\"",            // 9
    "here should be enter",                 // 10
    "here should be \"next\"",              // 11
    "here should be \"case\"",              // 12
    "here should be \"end choose\"",        // 13
    "here should be \"*/\"",                // 14
    "here should be \"loop\"",              // 15
    "here should be quotation mark",        // 16
    "here should be \"]\"",                 // 17
    "here should be \")\"",                 // 18
    "here should be \"}\"",                 // 19
    "here should be parameter of function", // 20
    "here should be \"then\"",              // 21
    "here should be \"=\"",                 // 22
    "Unexpected End Of File",               // 23
    "Error In Statement",                   // 24
    "Error In Expression",                  // 25
    "yeah!! NO error",                      // 26
    "unknown error",                        // 27
    "here should be Identifier",            // 28
    "here should be \"to\"",                // 29
    "syntax error",                         // 30
    "here should be \";\"",                 // 31
    "here should be \".\"",                 // 32
    "Nesting Too Deep",                     // 33
};

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One stop rule of skip_to(): the kinds it stops at, whether it returns the end of
// the stop token or the position before it, the kinds at which it gives up, and
// the error it records then.
struct SkipRule {
    std::array<std::uint8_t, 6> stops;
    std::uint8_t stop_count;
    bool before;
    std::array<std::uint8_t, 3> fails;
    std::uint8_t fail_count;
    std::uint8_t error;
};

// By SkipMode.
constexpr std::array<SkipRule, 14> kSkipRules = {{
    /* skip_semicolon */ {{tk_semicolon}, 1, false, {tk_eof}, 1, err_expect_semicolon},
    /* skip_then */ {{tk_then}, 1, false, {tk_semicolon, tk_eof}, 2, err_expect_then},
    /* skip_do */ {{tk_do}, 1, false, {tk_semicolon, tk_eof}, 2, err_expect_do},
    /* skip_of */ {{tk_of}, 1, false, {tk_semicolon, tk_eof}, 2, err_expect_of},
    /* skip_colon */
    {{tk_colon, tk_label}, 2, false, {tk_semicolon, tk_eof}, 2, err_expect_colon},
    /* skip_before_clause */
    {{tk_except, tk_semicolon, tk_else, tk_end, tk_until, tk_finally},
     6,
     true,
     {tk_eof},
     1,
     err_expect_semicolon},
    /* skip_before_line_end */
    {{tk_except, tk_semicolon, tk_end, tk_until, tk_finally, tk_eol},
     6,
     true,
     {tk_eof},
     1,
     err_expect_semicolon},
    /* skip_semicolon_or_eol */
    {{tk_semicolon, tk_eol}, 2, false, {tk_eof}, 1, err_expect_enter},
    /* skip_eol */ {{tk_eol}, 1, false, {tk_eof}, 1, err_expect_enter},
    /* skip_terminator */ {{tk_semicolon}, 1, false, {tk_eof}, 1, err_expect_semicolon},
    /* skip_then_on_line */
    {{tk_then}, 1, false, {tk_semicolon, tk_eof, tk_eol}, 3, err_expect_then},
    /* skip_then_or_goto */
    {{tk_then, tk_goto}, 2, false, {tk_semicolon, tk_eof, tk_eol}, 3, err_expect_then},
    /* skip_paren_group */
    {{tk_paren}, 1, false, {tk_semicolon, tk_eof}, 2, err_expect_parameter},
    /* skip_lbrace */ {{tk_lbrace}, 1, false, {tk_semicolon, tk_eof}, 2, err_expect_lbrace},
}};

bool contains(const std::uint8_t* first, std::uint8_t count, std::uint8_t kind) {
    return std::find(first, first + count, kind) != first + count;
}

} // namespace

std::string_view error_message(int code) {
    if (code < 0 || code >= static_cast<int>(kErrorTexts.size())) return {};
    return kErrorTexts[static_cast<std::size_t>(code)];
}

tsparser::tsparser(std::span<const keyword_entry> table)
    : kw_last(static_cast<std::int32_t>(table.size()) - 1), keywords(table.begin(), table.end()) {}

bool tsparser::parse(parser_result& result, std::string_view text) {
    result.success = 0;
    // A code-1 character inside the text ends it, exactly like the end mark the
    // driver appends: nothing behind it can be reached anyway.
    const std::size_t cut = text.find(kEndMark);
    if (cut != std::string_view::npos) text = text.substr(0, cut);
    // Positions are 32-bit; a text that does not fit is cut at the limit.
    constexpr std::size_t kMaxText = 0x7ffffff0;
    if (text.size() > kMaxText) text = text.substr(0, kMaxText);

    code.assign(text);
    code.push_back(kEndMark);
    code_len = static_cast<std::int32_t>(code.size());
    out.clear();
    heredoc_end.clear();
    set_error(err_no_error);
    tok_pos = 1;
    tok_len = 0;
    tok_kind = tk_eof;
    next_token();
    const bool ok = parse_block(true);
    if (ok) {
        set_error(err_no_error);
        result.success = 1;
    }
    result.message = std::string(error_text());
    result.err_pos = err_pos;
    result.err_len = std::max<std::int32_t>(tok_len, 5);
    result.xmls = out;
    result.xmls.push_back(kEndMark);
    return ok;
}

bool tsparser::guard_end_of_text() {
    if (tok_pos > code_len || tok_pos < 1) {
        tok_pos = code_len;
        tok_kind = tk_eof;
        tok_len = 1;
        set_error(err_unexpected_eof);
        return true;
    }
    return false;
}

void tsparser::next_token() {
    guard_end_of_text();
}

bool tsparser::parse_block(bool) {
    return false;
}

int tsparser::advance() {
    tok_pos += tok_len;
    next_token();
    while (tok_kind == tk_blank || tok_kind == tk_comment || tok_kind == tk_directive) {
        tok_pos += tok_len;
        next_token();
    }
    return tok_kind;
}

bool tsparser::lookup_keyword() {
    if (tok_len <= 0 || tok_len > 20) return false;
    char word[20];
    for (std::int32_t i = 0; i < tok_len; ++i) word[i] = upper_ascii(at(tok_pos + i));
    const std::string_view w(word, static_cast<std::size_t>(tok_len));
    for (std::int32_t k = 0; k <= kw_last; ++k) {
        if (keywords[static_cast<std::size_t>(k)].word == w) {
            tok_kind = keywords[static_cast<std::size_t>(k)].kind;
            return true;
        }
    }
    return false;
}

void tsparser::set_error(int code_) {
    err_code = static_cast<std::uint8_t>(code_);
    err_pos = tok_pos + tok_len;
}

void tsparser::append_number(std::int64_t n) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

void tsparser::emit_open(std::string_view tag) {
    out.append(tag);
    append_number(tok_pos);
    out.push_back('-');
}

void tsparser::emit_span(std::string_view tag) {
    emit_open(tag);
    append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
}

std::int32_t tsparser::skip_to(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kSkipRules.size())) {
        set_error(err_unknown);
        return 0;
    }
    const SkipRule& m = kSkipRules[static_cast<std::size_t>(mode)];
    for (;;) {
        if (contains(m.stops.data(), m.stop_count, tok_kind))
            return m.before ? tok_pos - 1 : tok_pos + tok_len - 1;
        if (contains(m.fails.data(), m.fail_count, tok_kind)) {
            set_error(m.error);
            return 0;
        }
        advance();
    }
}

bool tsparser::emit_end(int mode) {
    const std::int32_t end = skip_to(mode);
    if (end == 0) return false;
    append_number(end);
    return true;
}

// An "&" or "/*" met inside a group is read as a token: true when it is a
// whole line continuation or a closed comment. Its kind and length stay set so
// that the group can step over it whole; the code is never changed, so every
// position after it still names the character it named. Any other character
// is fine as it is.
bool tsparser::strip_inline(std::int32_t p) {
    const bool ampersand = at(p) == '&';
    if (!ampersand && !(at(p) == '/' && at(p + 1) == '*')) return true;
    const std::int32_t saved_pos = tok_pos;
    tok_pos = p;
    next_token();
    tok_pos = saved_pos;
    return tok_kind == (ampersand ? tk_blank : tk_comment);
}

// Counts the open parentheses instead of making a call per parenthesis, so
// nesting depth costs nothing. Strings are read by the tokenizer, so a ")"
// or ";" inside one is text; a continuation carries the group over its line
// end. A group that does not close leaves one token from the saved position
// over everything read of the group: tk_unclosed_group up to the line end,
// ";" or end of the text that stopped it (error 18), or the kind and error of
// a string or comment inside that is not whole.
std::int32_t tsparser::paren_span(std::int32_t open_pos) {
    const std::uint8_t saved_kind = tok_kind;
    const std::int32_t saved_pos = tok_pos;
    auto fail = [&](std::int32_t end) {
        tok_pos = saved_pos;
        tok_len = end - open_pos;
        return 0;
    };
    int depth = 1;
    std::int32_t i = open_pos + 1;
    for (;;) {
        const char c = at(i);
        if (c == ')') {
            if (--depth == 0) {
                tok_kind = saved_kind;
                tok_pos = saved_pos;
                return i - open_pos + 1;
            }
            ++i;
        } else if (c == '(') {
            ++depth;
            ++i;
        } else if (c == kEndMark || c == '\n' || c == '\r' || c == ';') {
            tok_kind = tk_unclosed_group;
            fail(i);
            set_error(err_expect_rparen);
            return 0;
        } else if (c == '"' || c == '\'') {
            tok_pos = i;
            next_token();
            if (tok_kind != tk_string) return fail(i + tok_len);
            tok_pos = saved_pos;
            i += tok_len;
        } else if (c == '&' || (c == '/' && at(i + 1) == '*')) {
            if (!strip_inline(i)) return fail(i + tok_len);
            i += tok_len;
        } else {
            ++i;
        }
    }
}

} // namespace corvanta::flow
