// The framework every flow parser shares: the token model, keyword tables, the
// error table, the parse result, and the base class tsparser with its scanning
// primitives and the parse driver. Language parsers derive from tsparser and
// supply a tokenizer (next_token) and a statement parser (parse_block).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flow/xmls.h"

namespace corvanta::flow {

// ---------------------------------------------------------------------------
// Tokens and keywords
// ---------------------------------------------------------------------------

// One number space shared by every language's tokenizer and keyword table.
enum TokenKind : std::uint8_t {
    tk_except = 0,
    tk_default = 1,
    tk_switch = 2,
    tk_scope = 3,
    tk_question = 4, // PHP: '?'
    tk_lbrace = 5,
    tk_rbrace = 6,
    tk_wend = 7,
    tk_end_try = 8, // END TRY (line-oriented parsers)
    tk_sub = 9,
    tk_property = 10,
    tk_bad = 11,
    tk_badchar = 12, // a character that starts no token
    tk_open_comment = 13, // a block comment not closed
    tk_bad_charcode = 14,
    tk_open_string = 15,
    tk_char = 16,
    tk_eof = 17,
    tk_blank = 18,
    tk_comment = 19,
    tk_ident = 20,
    tk_semicolon = 21,
    tk_op_comma = 22,
    tk_op_dot = 23,
    tk_colon = 24,
    tk_op_lparen = 25,
    tk_op_rparen = 26,
    tk_op_lbracket = 27,
    tk_op_rbracket = 28,
    tk_op_assign = 29,
    tk_op_eq = 30,
    tk_op_ne = 31,
    tk_op_gt = 32,
    tk_op_ge = 33,
    tk_op_lt = 34,
    tk_op_le = 35,
    tk_shift = 35, // Perl: '<<' that starts no here-document
    tk_op_plus = 36,
    tk_op_minus = 37,
    tk_op_slash = 38,
    tk_op_star = 39,
    tk_integer = 40,
    tk_real = 41,
    tk_string = 42,
    tk_charcode = 43,
    tk_hex = 44,
    tk_and = 45,
    tk_begin = 46,
    tk_case = 47,
    tk_backslash = 49, // Perl: a backslash and the character after it
    tk_do = 50,
    tk_else = 52,
    tk_end = 53,
    tk_for = 54,
    tk_function = 55,
    tk_if = 56,
    tk_not = 59,
    tk_of = 60,
    tk_on = 61,
    tk_or = 62,
    tk_endproc = 63,
    tk_repeat = 65,
    tk_then = 70,
    tk_to = 71,
    tk_until = 73,
    tk_while = 76,
    tk_with = 77,
    tk_exit = 79,
    tk_break = 80,
    tk_end_dot = 81,
    tk_try = 82,
    tk_finally = 83,
    tk_unclosed_string = 84, // PHP, Perl: a string or pattern not closed
    tk_unclosed_bracket = 85, // a [ group not closed on its line (PowerScript)
    tk_unclosed_group = 86,
    tk_unclosed_brace = 87, // a { group not closed on its line (PowerScript)
    tk_directive = 88,
    tk_op_minus_pb = 89, // '-' (PowerScript)
    tk_slash = 90, // Perl: '/' that starts no pattern
    tk_tilde = 91, // Perl: '~' that starts no pattern
    tk_op_caret = 92,
    tk_brace_group = 94, // a whole {...} group (PowerScript)
    tk_paren = 95,
    tk_bracket_group = 96, // a whole [...] group (PowerScript)
    tk_eol = 97,
    tk_op_incr = 98,
    tk_op_decr = 99,
    tk_op_plus_assign = 100,
    tk_op_minus_assign = 101,
    tk_op_star_assign = 102,
    tk_op_slash_assign = 103, // PHP: '/='
    tk_op_caret_assign = 104,
    tk_pattern = 105, // Perl: a whole pattern, substitution or quote-like form
    tk_call = 107,
    tk_destroy = 108,
    tk_post = 109,
    tk_return = 110,
    tk_halt = 111,
    tk_constant = 113,
    tk_heredoc = 113, // Perl: '<<WORD'; the number means this only there
    tk_continue = 114,
    tk_label = 115,
    tk_goto = 116,
    tk_select = 117,
    tk_choose_case = 118, // CHOOSE CASE (PowerScript)
    tk_endcase = 119,
    tk_otherwise = 120,
    tk_step = 121,
    tk_next = 122,
    tk_endif = 123,
    tk_elseif = 124,
    tk_do_until = 125,
    tk_loop = 126,
    tk_do_while = 127,
    tk_loop_until = 128,
    tk_loop_while = 129,
    tk_sql = 131,
    tk_close = 132,
};

struct keyword_entry {
    std::string_view word; // upper case, at most 20 characters
    std::uint8_t kind;
};

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

enum ErrorCode : std::uint8_t {
    err_none = 0,
    err_expect_do = 1,
    err_expect_of = 2,
    err_expect_colon = 3,
    err_expect_until = 4,
    err_expect_while = 5,
    err_expect_lbrace = 6,
    err_expect_rbrace = 7,
    err_expect_endif = 9,
    err_expect_enter = 10,
    err_expect_next = 11,
    err_expect_case = 12,
    err_expect_endchoose = 13,
    err_expect_comment_end = 14,
    err_expect_loop = 15,
    err_expect_quote = 16,
    err_expect_rbracket = 17,
    err_expect_rparen = 18,
    err_expect_rbrace_do = 19,
    err_expect_parameter = 20,
    err_expect_then = 21,
    err_expect_equals = 22,
    err_unexpected_eof = 23,
    err_statement = 24,
    err_expression = 25,
    err_no_error = 26,
    err_unknown = 27,
    err_expect_identifier = 28,
    err_expect_to = 29,
    err_syntax = 30,
    err_expect_semicolon = 31,
    err_expect_dot = 32,
    // Not recorded by the classic table: a body nested deeper than kMaxNesting.
    err_too_deep = 33,
};

// Message of an error code; empty for codes without a text.
std::string_view error_message(int code);

// ---------------------------------------------------------------------------
// Skipping forward
// ---------------------------------------------------------------------------

// The stop rules of tsparser::skip_to, by the token they look for. "Before"
// modes return the position before the stop token and leave it current; the
// others return the stop token's last position. The numbers are fixed: the
// language parsers are written against them.
enum SkipMode : int {
    skip_semicolon = 0,        // ';'; fails at the end of the text
    skip_then = 1,             // THEN; fails at ';' or the end
    skip_do = 2,               // DO; fails at ';' or the end
    skip_of = 3,               // OF; fails at ';' or the end
    skip_colon = 4,            // ':' or a label; fails at ';' or the end
    skip_before_clause = 5,    // before EXCEPT ';' ELSE END UNTIL FINALLY
    skip_before_line_end = 6,  // before EXCEPT ';' END UNTIL FINALLY or a line end
    skip_semicolon_or_eol = 7, // ';' or a line end; fails at the end with "enter"
    skip_eol = 8,              // a line end; fails at the end with "enter"
    skip_terminator = 9,       // ';', as skip_semicolon
    skip_then_on_line = 10,    // THEN; fails at ';', a line end or the end
    skip_then_or_goto = 11,    // THEN or GOTO; fails at ';', a line end or the end
    skip_paren_group = 12,     // a parenthesised group; fails at ';' or the end
    skip_lbrace = 13,          // '{'; fails at ';' or the end
};

// ---------------------------------------------------------------------------
// The parse result and the parser base class
// ---------------------------------------------------------------------------

struct parser_result {
    std::uint8_t success = 0;
    std::string message;
    std::string xmls; // the xmls text followed by one kEndMark
    std::int32_t err_pos = 0;
    std::int32_t err_len = 0;
};

class tsparser {
  public:
    virtual ~tsparser() = default;
    tsparser(const tsparser&) = delete;
    tsparser& operator=(const tsparser&) = delete;

    // Parses `text` and fills `result`; returns result.success.
    bool parse(parser_result& result, std::string_view text);

  protected:
    explicit tsparser(std::span<const keyword_entry> table);

    // The tokenizer: reads the token that starts at tok_pos. The base version is
    // the end-of-text guard; overrides call it first and return if it fired.
    virtual void next_token();
    // Parses one block from its <statement> through its </statement>.
    virtual bool parse_block(bool outer);

    // True when the base guard moved the cursor to the end of the text.
    bool guard_end_of_text();

    int advance();
    bool lookup_keyword();
    void set_error(int code);
    bool not_at_end() const { return tok_kind != tk_semicolon && tok_kind != tk_eof; }
    void emit_open(std::string_view tag);
    void emit_span(std::string_view tag);
    // Moves forward to the stop token of `mode`; returns its end (or the
    // position before it), or 0 after recording the mode's error. A number
    // outside the modes records "unknown error".
    std::int32_t skip_to(int mode);
    bool emit_end(int mode);
    std::int32_t paren_span(std::int32_t open_pos);
    bool strip_inline(std::int32_t pos);
    std::string_view error_text() const { return error_message(err_code); }

    // Character at a 1-based position; positions outside the code read as the end mark.
    char at(std::int32_t pos) const {
        return (pos >= 1 && pos <= static_cast<std::int32_t>(code.size())) ? code[pos - 1]
                                                                           : kEndMark;
    }
    void append_number(std::int64_t n);

    std::string heredoc_end;
    std::int32_t kw_last = -1;
    std::vector<keyword_entry> keywords;
    std::uint8_t tok_kind = tk_eof;
    std::int32_t tok_len = 0;
    std::int32_t tok_pos = 0;
    std::string code;
    std::int32_t code_len = 0;
    std::uint8_t err_code = err_no_error;
    std::int32_t err_pos = 0;
    std::string out;
};

} // namespace corvanta::flow
