// The Visual FoxPro and PowerScript parsers: the tokens of each tokenizer,
// errors with their positions, hostile input, line-end styles, and
// well-formed output on random code. The charts themselves are golden cases
// under tests/flow/foxpro/ and tests/flow/powerscript/.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "flow/foxpro2xmls.h"
#include "flow/pbtoxmls.h"
#include "line_parser_tools.h"

namespace corvanta::flow {
namespace {

// Shorthands for the blank and line-end tokens that recur in the expected lists; sp is exactly one
// space, so wider blanks such as two spaces are spelled out where they occur.
const Tok sp{tk_blank, " "};
const Tok crlf{tk_eol, "\r\n"};
const Tok lf{tk_eol, "\n"};
// Builds an identifier token; in the FoxPro table commands, the '=' and '?' command characters and
// whole TEXT blocks also come out as identifiers, so most expectations use it.
Tok id(std::string t) {
    return {tk_ident, std::move(t)};
}
// Builds a tk_badchar token, which the FoxPro tokenizer yields one character at a time for digits,
// parentheses, brackets, '&' and a leading '.', as "DO WHILE .T." ends with bad(".") then
// id("T.").
Tok bad(std::string t) {
    return {tk_badchar, std::move(t)};
}

// One tokenizer expectation: the source and the exact kinds and texts it must split into; in the
// cases below the token texts, joined, give back the code, blanks and line ends included.
struct TokenCase {
    std::string_view code;
    std::vector<Tok> expected;
};

// FoxPro words map onto kinds shared with other languages: SCAN opens as tk_for, ENDSCAN, ENDFOR
// and NEXT close as tk_next, ENDDO as tk_wend, DO CASE as tk_select, EXIT as tk_break and LOOP as
// tk_continue.
TEST(FoxproTokenizer, ReadsEveryTokenOfTheTable) {
    const TokenCase cases[] = {
        // Keywords, in any letter case, and the two-word ones.
        {"DO WHILE .T.", {{tk_do_while, "DO WHILE"}, sp, bad("."), id("T.")}},
        {"do  case", {{tk_select, "do  case"}}},
        {"Do Case && why", {{tk_select, "Do Case"}, sp, {tk_comment, "&& why"}}},
        {"DO ;\r\n WHILE x", {{tk_do_while, "DO ;\r\n WHILE"}, sp, id("x")}},
        // Any other DO is a command; its token reaches up to the next one.
        {"DO myproc WITH 1", {id("DO "), id("myproc"), sp, id("WITH"), sp, bad("1")}},
        {"DO FORM f", {id("DO "), id("FORM"), sp, id("f")}},
        {"DO\r\n", {id("DO"), crlf}},
        {"ENDDO", {{tk_wend, "ENDDO"}}},
        {"EndFor", {{tk_next, "EndFor"}}},
        {"NEXT", {{tk_next, "NEXT"}}},
        {"SCAN", {{tk_for, "SCAN"}}},
        {"ENDSCAN", {{tk_next, "ENDSCAN"}}},
        {"ENDFUNC", {{tk_function, "ENDFUNC"}}},
        {"ENDPROC", {{tk_endproc, "ENDPROC"}}},
        {"RETU", {{tk_return, "RETU"}}},
        {"EXIT", {{tk_break, "EXIT"}}},
        {"LOOP", {{tk_continue, "LOOP"}}},
        {"OTHERWISE", {{tk_otherwise, "OTHERWISE"}}},
        {"ENDCASE", {{tk_endcase, "ENDCASE"}}},
        {"WHILE", {{tk_while, "WHILE"}}},
        {"ENDIFX ENDIFS", {id("ENDIFX"), sp, id("ENDIFS")}},
        // Keywords abbreviated down to four letters.
        {"ENDI endd Endc ENDSCA OTHE RETUR ENDF ENDFU ENDP",
         {{tk_endif, "ENDI"},
          sp,
          {tk_wend, "endd"},
          sp,
          {tk_endcase, "Endc"},
          sp,
          {tk_next, "ENDSCA"},
          sp,
          {tk_otherwise, "OTHE"},
          sp,
          {tk_return, "RETUR"},
          sp,
          {tk_next, "ENDF"},
          sp,
          {tk_function, "ENDFU"},
          sp,
          {tk_endproc, "ENDP"}}},
        {"DO WHIL x", {{tk_do_while, "DO WHIL"}, sp, id("x")}},
        {"END ENDX OTHERWISEX", {id("END"), sp, id("ENDX"), sp, id("OTHERWISEX")}},
        // Words: ':' and '-' belong to them; there are no labels.
        {"m.lcName", {id("m.lcName")}},
        {"Parent::Init()", {id("Parent::Init"), bad("("), bad(")")}},
        {"a:b", {id("a:b")}},
        {"_screen", {id("_screen")}},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         {id("Gr\xC3\xB6\xC3\x9F"
             "e")}},
        // '*' is a comment first in a statement, elsewhere an operator.
        {"* note\r\nx", {{tk_comment, "* note\r"}, lf, id("x")}},
        {"* note\nx", {{tk_comment, "* note"}, lf, id("x")}},
        {"* note\rx", {{tk_comment, "* note"}, {tk_eol, "\r"}, id("x")}},
        {"  *note", {{tk_blank, "  "}, {tk_comment, "*note"}}},
        {"x = a * b", {id("x"), sp, id("="), sp, id("a"), sp, bad("*"), sp, id("b")}},
        {"x = a ;\r\n* b",
         {id("x"), sp, id("="), sp, id("a"), sp, {tk_blank, ";\r\n"}, bad("*"), sp, id("b")}},
        {"x ; \r\n  * b",
         {id("x"), sp, {tk_blank, "; \r\n"}, {tk_blank, "  "}, bad("*"), sp, id("b")}},
        // '&&' and '#' comments anywhere; ';' last in a comment carries it on.
        {"x && note\r\ny", {id("x"), sp, {tk_comment, "&& note\r"}, lf, id("y")}},
        {"&& a;\r\nb\r\nc", {{tk_comment, "&& a;\r\nb\r"}, lf, id("c")}},
        {"* a;\nb\nc", {{tk_comment, "* a;\nb"}, lf, id("c")}},
        {"&& a; \r\nb", {{tk_comment, "&& a; \r"}, lf, id("b")}},
        {"#DEFINE X 1\r\n", {{tk_comment, "#DEFINE X 1\r"}, lf}},
        {"&& last", {{tk_comment, "&& last"}}},
        {"&lcCmd", {bad("&"), id("lcCmd")}},
        // ';' continues the line, whatever follows it on the line.
        {"a ;\r\nb", {id("a"), sp, {tk_blank, ";\r\n"}, id("b")}},
        {"a ; junk\nb", {id("a"), sp, {tk_blank, "; junk\n"}, id("b")}},
        {"a ;", {id("a"), sp, {tk_blank, ";"}}},
        // Strings: both quotes and [ ] where no subscript can be meant.
        {"\"it's\"", {{tk_string, "\"it's\""}}},
        {"'say \"hi\"'", {{tk_string, "'say \"hi\"'"}}},
        {"\"a\"\"b\"", {{tk_string, "\"a\""}, {tk_string, "\"b\""}}},
        {"\"open\r\nx", {{tk_unclosed_string, "\"open"}, crlf, id("x")}},
        {"x = [a;b]", {id("x"), sp, id("="), sp, {tk_string, "[a;b]"}}},
        {"laX[1]", {id("laX"), bad("["), bad("1"), bad("]")}},
        {"f(1)[2]", {id("f"), bad("("), bad("1"), bad(")"), bad("["), bad("2"), bad("]")}},
        {"x = [open\r\n", {id("x"), sp, id("="), sp, {tk_unclosed_string, "[open"}, crlf}},
        // Commands that begin with a character.
        {"? x", {id("?"), sp, id("x")}},
        {"= f()", {id("="), sp, id("f"), bad("("), bad(")")}},
        // TEXT ... ENDTEXT is one token of text.
        {"TEXT\r\nIF x\r\n  ENDTEXT\r\ny", {id("TEXT\r\nIF x\r\n  ENDTEXT"), crlf, id("y")}},
        {"text to lc noshow\nENDTEXTS\nendtext && x",
         {id("text to lc noshow\nENDTEXTS\nendtext"), sp, {tk_comment, "&& x"}}},
        {"TEXT\r\nno end", {id("TEXT\r\nno end")}},
        {"x = TEXT", {id("x"), sp, id("="), sp, id("TEXT")}},
        {"TEXTMERGE", {id("TEXTMERGE")}},
        // Line ends: CR LF and LF CR are one, any other CR or LF is one of its own.
        {"\n\r\r\n\r\r\n\n",
         {{tk_eol, "\n\r"}, crlf, {tk_eol, "\r"}, {tk_eol, "\r\n"}, {tk_eol, "\n"}}},
    };
    TokenReader<Tfoxproparser> reader;
    // One reader serves every case, so any state it kept between calls would also show as a
    // mismatch; streaming c.code names the failing case.
    for (const TokenCase& c : cases) EXPECT_EQ(reader.tokens(c.code), c.expected) << c.code;
}

// Unlike FoxPro, numbers and operators get kinds of their own here rather than bad characters,
// groups in (), {} and [] become single tokens, and "end type" stays a bare tk_end followed by an
// identifier.
TEST(PowerScriptTokenizer, ReadsEveryTokenOfTheTable) {
    // Shorthand for the statement separator, which PowerScript keeps as its own token while FoxPro
    // reads ';' only as a line continuation.
    const Tok semi{tk_semicolon, ";"};
    const TokenCase cases[] = {
        // Two-word keywords, in any letter case, with a continuation between.
        {"END IF", {{tk_endif, "END IF"}}},
        {"end &\r\n if", {{tk_endif, "end &\r\n if"}}},
        {"End Choose", {{tk_endcase, "End Choose"}}},
        {"END TRY", {{tk_end_try, "END TRY"}}},
        {"end event", {{tk_exit, "end event"}}},
        {"end function", {{tk_exit, "end function"}}},
        {"end subroutine", {{tk_exit, "end subroutine"}}},
        {"end on", {{tk_exit, "end on"}}},
        {"end type", {{tk_end, "end"}, sp, id("type")}},
        {"END", {{tk_end, "END"}}},
        {"HALT CLOSE", {{tk_exit, "HALT CLOSE"}}},
        {"HALT", {{tk_exit, "HALT"}}},
        {"CHOOSE CASE x", {{tk_choose_case, "CHOOSE CASE"}, sp, id("x")}},
        {"CHOOSE x", {{tk_select, "CHOOSE"}, sp, id("x")}},
        {"CASE ELSE", {{tk_otherwise, "CASE ELSE"}}},
        {"CASE 1", {{tk_case, "CASE"}, sp, {tk_integer, "1"}}},
        {"DO WHILE", {{tk_do_while, "DO WHILE"}}},
        {"DO UNTIL", {{tk_do_until, "DO UNTIL"}}},
        {"LOOP WHILE", {{tk_loop_while, "LOOP WHILE"}}},
        {"LOOP UNTIL", {{tk_loop_until, "LOOP UNTIL"}}},
        {"LOOP", {{tk_loop, "LOOP"}}},
        {"DO\r\n", {{tk_do, "DO"}, crlf}},
        {"EXIT", {{tk_break, "EXIT"}}},
        {"CONTINUE", {{tk_continue, "CONTINUE"}}},
        {"CATCH", {{tk_except, "CATCH"}}},
        {"EVENT", {{tk_sub, "EVENT"}}},
        {"FINALLY", {id("FINALLY")}},
        {"ELSE:", {{tk_else, "ELSE"}, {tk_colon, ":"}}},
        // Embedded SQL, unless the word is called as a function.
        {"SELECT", {{tk_sql, "SELECT"}}},
        {"commit;", {{tk_sql, "commit"}, semi}},
        {"CLOSE c1;", {{tk_close, "CLOSE"}, sp, id("c1"), semi}},
        {"Open(w_main)", {id("Open"), {tk_paren, "(w_main)"}}},
        {"open (w_main)", {id("open"), sp, {tk_paren, "(w_main)"}}},
        {"Close(this)", {id("Close"), {tk_paren, "(this)"}}},
        // Words: "::" joins, a single ':' after a name first on its line makes a label.
        {"super::ue_x()", {id("super::ue_x"), {tk_paren, "()"}}},
        {"a::b", {id("a::b")}},
        {"retry:", {{tk_label, "retry:"}}},
        {"  retry: x", {{tk_blank, "  "}, {tk_label, "retry:"}, sp, id("x")}},
        {"x = a:b", {id("x"), sp, {tk_op_eq, "="}, sp, id("a"), {tk_colon, ":"}, id("b")}},
        {"dw_1.Object.x", {id("dw_1.Object.x")}},
        {"ll-count", {id("ll-count")}},
        // Subscripts belong to their word.
        {"la_x[1].name", {id("la_x[1]."), id("name")}},
        {"la_x[li[2]] = 1", {id("la_x[li[2]]"), sp, {tk_op_eq, "="}, sp, {tk_integer, "1"}}},
        {"la_x[\"]\"]", {id("la_x[\"]\"]")}},
        {"la_x[1", {{tk_unclosed_bracket, "la_x[1"}}},
        {"la_x[1;", {{tk_unclosed_bracket, "la_x[1"}, semi}},
        // Strings: '~' escapes the quote and itself; no string crosses a line end.
        {"\"a~~\"", {{tk_string, "\"a~~\""}}},
        {"\"say ~\"hi~\"\"", {{tk_string, "\"say ~\"hi~\"\""}}},
        {"'it~'s'", {{tk_string, "'it~'s'"}}},
        {"\"a~n\"", {{tk_string, "\"a~n\""}}},
        {"\"it's\"", {{tk_string, "\"it's\""}}},
        {"\"open\r\nx", {{tk_unclosed_string, "\"open"}, crlf, id("x")}},
        {"\"a~\"", {{tk_unclosed_string, "\"a~\""}}},
        // '&' continues the line, whatever follows it on the line.
        {"a &\r\nb", {id("a"), sp, {tk_blank, "&\r\n"}, id("b")}},
        {"a & b\nc", {id("a"), sp, {tk_blank, "& b\n"}, id("c")}},
        // Groups: closed on their line, or carried over it by a continuation.
        {"(a, &\r\n b)", {{tk_paren, "(a, &\r\n b)"}}},
        {"(a\r\nb)", {{tk_unclosed_group, "(a"}, crlf, id("b"), bad(")")}},
        {"(a; b)", {{tk_unclosed_group, "(a"}, semi, sp, id("b"), bad(")")}},
        {"(\")\")", {{tk_paren, "(\")\")"}}},
        {"(a /* ) */ b)", {{tk_paren, "(a /* ) */ b)"}}},
        {"((a)", {{tk_unclosed_group, "((a)"}}},
        {"(\"a", {{tk_unclosed_string, "(\"a"}}},
        {"{1, \"}\", 2}", {{tk_brace_group, "{1, \"}\", 2}"}}},
        {"{1, &\n 2}", {{tk_brace_group, "{1, &\n 2}"}}},
        {"{1\r\n", {{tk_unclosed_brace, "{1"}, crlf}},
        {"[1]", {{tk_bracket_group, "[1]"}}},
        {"[1\r\n", {{tk_unclosed_bracket, "[1"}, crlf}},
        {"{\"a\r\n", {{tk_unclosed_string, "{\"a"}, crlf}},
        {"{/* a", {{tk_open_comment, "{/* a"}}},
        {"la[\"a", {{tk_unclosed_bracket, "la[\"a"}}},
        // Comments.
        {"// x\r\ny", {{tk_comment, "// x"}, crlf, id("y")}},
        {"// x", {{tk_open_comment, "// x"}}},
        {"/* a\r\nb */x", {{tk_comment, "/* a\r\nb */"}, id("x")}},
        {"/* a", {{tk_open_comment, "/* a"}}},
        // Operators and numbers.
        {"+= -= *= /= ^= ++ --",
         {{tk_op_plus_assign, "+="},
          sp,
          {tk_op_minus_assign, "-="},
          sp,
          {tk_op_star_assign, "*="},
          sp,
          {tk_op_slash_assign, "/="},
          sp,
          {tk_op_caret_assign, "^="},
          sp,
          {tk_op_incr, "++"},
          sp,
          {tk_op_decr, "--"}}},
        {"<= >= <> < > = + - * / ^",
         {{tk_op_le, "<="},   sp, {tk_op_ge, ">="},      sp, {tk_op_ne, "<>"},  sp,
          {tk_op_lt, "<"},    sp, {tk_op_gt, ">"},       sp, {tk_op_eq, "="},   sp,
          {tk_op_plus, "+"},  sp, {tk_op_minus_pb, "-"}, sp, {tk_op_star, "*"}, sp,
          {tk_op_slash, "/"}, sp, {tk_op_caret, "^"}}},
        {",.:;", {{tk_op_comma, ","}, {tk_op_dot, "."}, {tk_colon, ":"}, semi}},
        {"12 1.5 1.2.3",
         {{tk_integer, "12"},
          sp,
          {tk_real, "1.5"},
          sp,
          {tk_real, "1.2"},
          {tk_op_dot, "."},
          {tk_integer, "3"}}},
        {"@!?", {bad("@"), bad("!"), bad("?")}},
    };
    TokenReader<Tpbsparser> reader;
    for (const TokenCase& c : cases) EXPECT_EQ(reader.tokens(c.code), c.expected) << c.code;
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

struct ErrorCase {
    // An expected failure: the code, the error code whose message the parse must report, and
    // err_pos, compared exactly with the parser's position.
    std::string_view code;
    int error;
    std::int32_t err_pos;
};

// Runs every case on one parser instance and requires a failed parse, the message of the given
// error code, the exact position and an err_len of at least 5.
template <class Parser> void expect_errors(std::initializer_list<ErrorCase> cases) {
    Parser p;
    for (const ErrorCase& c : cases) {
        parser_result r;
        EXPECT_FALSE(p.parse(r, c.code)) << c.code;
        EXPECT_EQ(r.message, error_message(c.error)) << c.code;
        EXPECT_EQ(r.err_pos, c.err_pos) << c.code;
        EXPECT_GE(r.err_len, 5) << c.code;
        // Even a failed parse must leave xmls closed by the end mark; the end-of-text test below
        // checks the same for truncated input.
        EXPECT_EQ(r.xmls.back(), kEndMark) << c.code;
    }
}

// Positions here fall one past the last character of the closer where the error shows: "IF
// a\r\nENDPROC" has 13 characters and expects 14, "SCAN\r\nENDIF" has 11 and expects 12; a closer
// of another block is reported against the block still open.
TEST(FoxproErrors, ReportCodeAndPosition) {
    expect_errors<Tfoxproparser>({
        {"IF a\r\nb\r\n", err_expect_endif, 11},         // the end of the text
        {"IF a\r\nELSE\r\nENDDO", err_expect_endif, 18}, // after the ENDDO
        {"IF a\r\nENDPROC", err_expect_endif, 14},
        {"FOR i = 1 TO 2\r\nENDDO", err_expect_next, 22},
        {"SCAN\r\nENDIF", err_expect_next, 12},
        {"DO CASE\r\nx\r\n", err_expect_case, 11},
        {"DO CASE\r\nCASE a\r\nENDDO", err_expect_endchoose, 23},
        {"DO CASE\r\nOTHERWISE x\r\nENDCASE", err_expect_enter, 21},
        {"DO WHILE a\r\nENDFOR", err_none, 19},
    });
}

// An IF that runs over lines needs THEN, so "IF a\r\nb" fails with err_expect_then at 7, the
// 1-based start of b; code after ELSEIF ... THEN or CASE ELSE on the same line fails with
// err_expect_enter.
TEST(PowerScriptErrors, ReportCodeAndPosition) {
    expect_errors<Tpbsparser>({
        {"IF a\r\nb", err_expect_then, 7},
        {"IF a THEN\r\nb\r\n", err_expect_endif, 16},
        {"IF a THEN\r\nELSEIF b THEN c\r\nEND IF", err_expect_enter, 27},
        {"FOR i = 1 TO 2\r\nLOOP", err_expect_next, 21},
        {"CHOOSE CASE k\r\nx\r\n", err_expect_case, 17},
        {"CHOOSE CASE k\r\nCASE 1\r\nNEXT", err_expect_endchoose, 28},
        {"CHOOSE CASE k\r\nCASE ELSE x\r\nEND CHOOSE", err_expect_enter, 27},
        {"DO\r\nx\r\nLOOP", err_expect_loop, 12}, // a bare LOOP does not close DO
        {"DO x\r\nLOOP UNTIL a", err_expect_enter, 5},
        {"DO WHILE a\r\nNEXT", err_expect_loop, 17},
        {"DO UNTIL a\r\nLOOP WHILE b", err_expect_loop, 23},
        {"SELECT a INTO :b FROM t", err_expect_semicolon, 25}, // SQL runs to its ';'
        {"TRY\r\nCATCH (e)\r\nFOR i\r\nEND TRY", err_expect_next, 31},
    });
}

// Errors that do not stop the parse are cleared when it succeeds.
TEST(FoxproPowerScriptErrors, RecoverableErrorsAreClearedOnSuccess) {
    // One parser of each kind takes all its inputs in turn, so an error noted in one parse must
    // not linger into the message of the next.
    Tfoxproparser fox;
    Tpbsparser pb;
    // Each FoxPro input holds something noted without stopping the parse, such as an unclosed
    // string, a WHILE without DO, a CASE outside DO CASE, '@' or '&', and must still succeed with
    // the success message.
    for (std::string_view code :
         {"WHILE x\r\ny", "x = \"open\r\ny", "@ 1,2 SAY x", "CASE a\r\nb", "&lcCmd"}) {
        parser_result r;
        EXPECT_TRUE(fox.parse(r, code)) << code;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
    // PowerScript counterparts: an unclosed bracket, brace or comment, a // comment on the last
    // line, a group broken by a line end and END TYPE; "// x" records err_expect_enter in the
    // tokenizer test below, yet "x // last" succeeds here.
    for (std::string_view code : {"WHILE a\r\nx", "x = la[1\r\ny", "x = {1\r\ny", "/* open",
                                  "x // last", "f(a\r\nb)", "EVENT clicked;x", "END TYPE"}) {
        parser_result r;
        EXPECT_TRUE(pb.parse(r, code)) << code;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
}

// The errors that do not stop the parse, each as its tokenizer records it.
TEST(FoxproPowerScriptErrors, TokenizerErrors) {
    // An input and the first error code its tokenizer must record, with err_no_error for input
    // that records none.
    struct Case {
        std::string_view code;
        int error;
    };
    TokenReader<Tpbsparser> pb;
    // Here "[" opens a bracket group, hence err_expect_rbracket for "[1;", while the FoxPro list
    // below reads "[open" as a string and records err_expect_quote.
    for (const Case& c :
         {Case{"la[1\r\n", err_expect_rbracket}, Case{"[1;", err_expect_rbracket},
          Case{"{1\r\n", err_expect_rbrace_do}, Case{"(1\r\n", err_expect_rparen},
          Case{"/* x", err_expect_comment_end}, Case{"// x", err_expect_enter},
          Case{"\"x", err_expect_quote}, Case{"(\"x", err_expect_quote}, Case{"@", err_syntax},
          Case{"(a)", err_no_error}, Case{"\"a~~\"", err_no_error}})
        EXPECT_EQ(pb.first_token_error(c.code), c.error) << c.code;
    TokenReader<Tfoxproparser> fox;
    // For FoxPro, "&" gives a bad-character token in the table above yet records no error, unlike
    // "@", which records err_syntax.
    for (const Case& c :
         {Case{"\"x", err_expect_quote}, Case{"@", err_syntax}, Case{"[open", err_expect_quote},
          Case{"* note", err_no_error}, Case{"&", err_no_error}})
        EXPECT_EQ(fox.first_token_error(c.code), c.error) << c.code;
}

// Each input puts a closer at the top level, then an IF that would fail on its own for lack of its
// closer; success shows the parse stops at the closer, and ENDDO, NEXT and END TRY end the outer
// block as ENDPROC does.
TEST(FoxproPowerScriptErrors, ClosersEndTheOutermostBlock) {
    Tfoxproparser fox;
    Tpbsparser pb;
    parser_result r;
    // A procedure ends at its ENDPROC or ENDFUNC; what follows is not charted.
    EXPECT_TRUE(fox.parse(r, "x = 1\r\nENDPROC\r\nIF"));
    EXPECT_TRUE(fox.parse(r, "x = 1\r\nENDFUNC\r\nIF"));
    EXPECT_TRUE(fox.parse(r, "x = 1\r\nENDDO\r\nIF"));
    EXPECT_TRUE(pb.parse(r, "x = 1\r\nNEXT\r\nIF"));
    EXPECT_TRUE(pb.parse(r, "x = 1\r\nEND TRY\r\nIF"));
}

// One parser instance serves every parse.
TEST(FoxproPowerScriptParsers, ParsesDoNotLeakIntoEachOther) {
    // Parses an unfinished first input on the used instance, then the second input on both
    // instances; equal xmls and success show that nothing left by the first parse reaches the
    // second.
    auto check = [](auto& used, auto& fresh, std::string_view first, std::string_view second) {
        parser_result r1, r2, ignored;
        used.parse(ignored, first);
        used.parse(r1, second);
        fresh.parse(r2, second);
        EXPECT_EQ(r1.xmls, r2.xmls) << first;
        EXPECT_EQ(r1.success, r2.success) << first;
    };
    Tfoxproparser fox_used, fox_fresh;
    // The first input leaves a DO CASE, a CASE and an IF open, so any leftover block stack would
    // change how the balanced IF ... ENDIF is charted.
    check(fox_used, fox_fresh, "DO CASE\r\nCASE a\r\nIF b\r\n", "IF a\r\nx\r\nENDIF\r\n");
    Tpbsparser pb_used, pb_fresh;
    // Leaves a DO open inside the THEN branch of a one-line IF; the second input reuses that IF
    // form and puts a comment inside call parentheses.
    check(pb_used, pb_fresh, "IF a THEN DO ELSE c", "IF a THEN b ELSE c\r\nf(a /* x */)\r\n");
    // Leaves a group and a string open at the end of the text, so leftover tokenizer state would
    // show in the next parse.
    check(pb_used, pb_fresh, "f(a /* x */ (\"b", "IF a THEN b ELSE c\r\n");
}

// ---------------------------------------------------------------------------
// Hostile input
// ---------------------------------------------------------------------------

TEST(FoxproPowerScriptHostileInput, DeepNestingStopsWithTheNestingError) {
    // Openers stacked deep with no closers must fail with the nesting message rather than run out
    // of stack, while 300 balanced levels below must still succeed.
    Tfoxproparser fox;
    Tpbsparser pb;
    parser_result r;
    // "IF a\r\nELSE\r\n" nests because each IF after an ELSE opens inside that ELSE branch, and
    // each DO CASE here opens inside the CASE before it.
    for (const std::string& code :
         {repeat("IF a\r\n", 100000), repeat("DO WHILE a\r\n", 100000),
          repeat("FOR i = 1 TO 2\r\n", 100000), repeat("SCAN\r\n", 100000),
          repeat("DO CASE\r\nCASE 1\r\n", 100000), repeat("IF a\r\nELSE\r\n", 100000)}) {
        EXPECT_FALSE(fox.parse(r, code));
        EXPECT_EQ(r.message, "Nesting Too Deep");
    }
    EXPECT_TRUE(fox.parse(r, repeat("IF a\r\n", 300) + repeat("ENDIF\r\n", 300)));
    // PowerScript also nests through one-line forms: "IF a THEN " repeated puts each IF in the
    // previous THEN, ending with b; bare DO blocks, TRY ... CATCH runs and an ELSEIF chain must
    // hit the same limit.
    for (const std::string& code :
         {repeat("IF a THEN\r\n", 100000), repeat("IF a THEN ", 100000) + "b",
          repeat("DO\r\n", 100000), repeat("DO WHILE a\r\n", 100000),
          repeat("FOR i = 1 TO 2\r\n", 100000), repeat("CHOOSE CASE a\r\nCASE 1\r\n", 100000),
          repeat("TRY\r\nx\r\nCATCH (e)\r\n", 100000),
          "IF a THEN\r\n" + repeat("ELSEIF b THEN\r\n", 100000) + "END IF"}) {
        EXPECT_FALSE(pb.parse(r, code));
        EXPECT_EQ(r.message, "Nesting Too Deep");
    }
    EXPECT_TRUE(pb.parse(r, repeat("IF a THEN\r\n", 300) + repeat("END IF\r\n", 300)));
    // Nested groups are counted, not followed by calls.
    EXPECT_TRUE(pb.parse(r, "x = f" + std::string(200000, '(') + std::string(200000, ')')));
    // Brackets and braces nested 200000 deep parse as parentheses do, far past the 300 statement
    // levels accepted above.
    EXPECT_TRUE(pb.parse(r, "x = a" + std::string(200000, '[') + std::string(200000, ']')));
    EXPECT_TRUE(pb.parse(r, "x = " + std::string(200000, '{') + std::string(200000, '}')));
}

// Long flat inputs with no nesting must parse on both parsers, reached through the shared tsparser
// base.
TEST(FoxproPowerScriptHostileInput, LongFlatCodeParses) {
    Tfoxproparser fox;
    Tpbsparser pb;
    parser_result r;
    for (tsparser* p : {static_cast<tsparser*>(&fox), static_cast<tsparser*>(&pb)}) {
        EXPECT_TRUE(p->parse(r, repeat("word ", 200000)));
        EXPECT_TRUE(p->parse(r, repeat("x = 1\r\n", 100000)));
        // 100001 quotes pair into 50000 empty strings with one left open at the end of the text,
        // which the parse accepts.
        EXPECT_TRUE(p->parse(r, repeat("\"", 100001)));
        EXPECT_TRUE(p->parse(r, repeat("'", 100001)));
    }
    // Keywords that look at the next word, one after another.
    EXPECT_TRUE(fox.parse(r, repeat("DO ", 200000)));
    // A '*' comment whose line ends in ';' carries on to the next line, so these lines chain each
    // into the comment before it.
    EXPECT_TRUE(fox.parse(r, repeat("* x ;\r\n", 100000)));
    // After a continuation a '*' is an operator, not a comment, so each "* y" line joins the
    // statement continued above it.
    EXPECT_TRUE(fox.parse(r, repeat("x ;\r\n* y\r\n", 50000)));
    // A TEXT with no ENDTEXT runs to the end of the text, as "TEXT\r\nno end" shows in the table,
    // so the first one takes in all the rest.
    EXPECT_TRUE(fox.parse(r, repeat("TEXT\r\n", 100000)));
    EXPECT_TRUE(fox.parse(r, repeat("[", 100000)));
    // END and HALT each look at the next word for a two-word keyword, so long runs of them test
    // that pairing one after another.
    EXPECT_TRUE(pb.parse(r, repeat("END ", 200000)));
    EXPECT_TRUE(pb.parse(r, repeat("HALT ", 200000)));
    EXPECT_TRUE(pb.parse(r, repeat("x = 1; ", 100000)));
    EXPECT_TRUE(pb.parse(r, repeat("IF a THEN b ELSE c\r\n", 20000)));
    // '&' continues the line whatever follows it, so the whole run reads as one continuation
    // blank.
    EXPECT_TRUE(pb.parse(r, repeat("& ", 100000)));
    // A parenthesised group carried over 100000 lines by continuations must still parse.
    EXPECT_TRUE(pb.parse(r, "x = (" + repeat("a, &\r\n", 100000) + ")"));
    EXPECT_TRUE(pb.parse(r, repeat("f(", 100000)));
    EXPECT_TRUE(pb.parse(r, repeat("/* ", 100000)));
    EXPECT_TRUE(pb.parse(r, repeat("a[", 100000)));
    // Only the DO and SELECT runs fail: a PowerScript DO must end its line, as "DO x\r\nLOOP UNTIL
    // a" shows above, and SQL runs to a ';' that never comes.
    EXPECT_FALSE(pb.parse(r, repeat("DO ", 200000)));
    EXPECT_EQ(r.message, "here should be enter");
    EXPECT_FALSE(pb.parse(r, repeat("SELECT ", 200000)));
    EXPECT_EQ(r.message, "here should be \";\"");
}

// Each input stops where a tokenizer looks ahead: after a continuation mark, an opening quote or a
// '~' escape, a comment or group opener, or a keyword waiting for its second word; both parsers
// take every input, whichever language it is written in.
TEST(FoxproPowerScriptHostileInput, TheEndOfTheTextIsNeverReadPast) {
    Tfoxproparser fox;
    Tpbsparser pb;
    for (tsparser* p : {static_cast<tsparser*>(&fox), static_cast<tsparser*>(&pb)}) {
        for (std::string_view code : {"a = \"open", "a ;",    ";",
                                      "*",          "* x;",   "&&",
                                      "#",          "DO",     "DO WHILE",
                                      "IF a",       "TEXT",   "x = [",
                                      "&",          "a &",    "(",
                                      "f(a &",      "[",      "{",
                                      "la[",        "/*",     "//",
                                      "\"~",        "'~",     "END",
                                      "HALT",       "CHOOSE", "IF a THEN b ELSE",
                                      "x:",         "a::"}) {
            parser_result r;
            p->parse(r, code);
            EXPECT_EQ(r.xmls.back(), kEndMark) << code;
        }
    }
}

TEST(FoxproPowerScriptHostileInput, BinaryJunkNeverCrashes) {
    Tfoxproparser fox;
    Tpbsparser pb;
    // Hands both parsers to junk_parses_cleanly, which must report success.
    EXPECT_TRUE(junk_parses_cleanly({&fox, &pb}, 29));
}

// ---------------------------------------------------------------------------
// Line-end styles and random code
// ---------------------------------------------------------------------------

const std::string kFoxSample = "PROCEDURE Save(tcFile)\r\n"
                               "  * Writes the rows that are due; a comment ;\r\n"
                               "    that goes on\r\n"
                               "  LOCAL lnTotal\r\n"
                               "  lnTotal = lnA * lnB && product\r\n"
                               "  IF EMPTY(tcFile)\r\n"
                               "    RETURN .F.\r\n"
                               "  ENDIF\r\n"
                               "  SCAN FOR due\r\n"
                               "    DO CASE\r\n"
                               "    CASE amount > 0\r\n"
                               "      lnTotal = lnTotal + ;\r\n"
                               "        amount\r\n"
                               "    OTHERWISE\r\n"
                               "      LOOP\r\n"
                               "    ENDCASE\r\n"
                               "  ENDSCAN\r\n"
                               "  TEXT TO lcOut NOSHOW\r\n"
                               "    IF this were code\r\n"
                               "  ENDTEXT\r\n"
                               "  FOR i = 1 TO 3\r\n"
                               "    DO WHILE .T.\r\n"
                               "      EXIT\r\n"
                               "    ENDDO\r\n"
                               "  NEXT\r\n"
                               "ENDPROC\r\n";

// A PowerScript function touching most constructs: a one-line IF with THEN and ELSE, a CASE split
// from its statement by ';', DO ... LOOP UNTIL, '~' escapes, a '&' continuation inside a call,
// two-line embedded SQL ended by ';', and TRY with CATCH and HALT CLOSE.
const std::string kPbSample = "public function integer of_save ();long ll_row\r\n"
                              "// saves the rows\r\n"
                              "IF dw_1.AcceptText() <> 1 THEN RETURN -1 ELSE ll_row = 0\r\n"
                              "CHOOSE CASE is_mode\r\n"
                              "  CASE \"new\"; ll_row = dw_1.InsertRow(0)\r\n"
                              "  CASE ELSE\r\n"
                              "    DO\r\n"
                              "      ll_row++\r\n"
                              "    LOOP UNTIL ll_row > 3\r\n"
                              "END CHOOSE\r\n"
                              "ls_msg = \"Row ~\"\" + String(ll_row, &\r\n"
                              "         \"#,##0\") + \"~\"\"\r\n"
                              "UPDATE emp SET x = :ll_row\r\n"
                              "WHERE id = 1;\r\n"
                              "TRY\r\n"
                              "  Open(w_main)\r\n"
                              "CATCH (RuntimeError re)\r\n"
                              "  HALT CLOSE\r\n"
                              "END TRY\r\n"
                              "RETURN 1\r\n"
                              "end function\r\n";

// Each sample is parsed as written with CR LF, then rewritten with LF only and with CR only; only
// tags_of results are compared, since each shorter line end moves every later offset by one
// character.
TEST(FoxproPowerScriptParsers, LineEndStylesGiveTheSameStructure) {
    Tfoxproparser fox;
    Tpbsparser pb;
    for (const auto& [parser, sample] :
         {std::pair<tsparser*, const std::string*>{&fox, &kFoxSample},
          std::pair<tsparser*, const std::string*>{&pb, &kPbSample}}) {
        parser_result crlf;
        // ASSERT stops the test here, since a sample that fails with CR LF gives nothing to
        // compare the other styles against.
        ASSERT_TRUE(parser->parse(crlf, *sample));
        for (std::string_view eol : {"\n", "\r"}) {
            parser_result other;
            ASSERT_TRUE(parser->parse(other, with_line_ends(*sample, eol))) << other.message;
            EXPECT_EQ(tags_of(other.xmls), tags_of(crlf.xmls));
        }
    }
}

// Joins 0 to 49 vocabulary entries, each followed by a blank on about half the draws, so entries
// also run together, as in "IFx" or "ENDDO;"; an n of 0 gives empty code.
std::string random_code(std::mt19937& rng, const std::vector<std::string_view>& vocab) {
    std::string code;
    const int n = static_cast<int>(rng() % 50);
    for (int i = 0; i < n; ++i) {
        code += vocab[rng() % vocab.size()];
        if (rng() % 2 == 0) code += ' ';
    }
    return code;
}

// "\r\n" is listed three times so it is drawn three times as often as any single entry; "[",
// "'open" and lone ';' push toward strings and continuations left open.
const std::vector<std::string_view> kFoxVocab = {
    "IF",   "ELSE",    "ENDIF",   "FOR",     "ENDFOR",  "NEXT",      "SCAN",      "ENDSCAN",
    "DO",   "WHILE",   "ENDDO",   "DO CASE", "CASE",    "OTHERWISE", "ENDCASE",   "EXIT",
    "LOOP", "RETURN",  "RETU",    "ENDPROC", "ENDFUNC", "x",         "a = 1",     "*",
    "* c",  "&& c",    "#DEFINE", ";",       "[a]",     "[",         "\"s\"",     "'open",
    "TEXT", "ENDTEXT", "=",       "?",       "&",       "\r\n",      "\r\n",      "\r\n",
    "\n",   "\r",      ";\r\n",   "m.x",     "a::b",    "DO WHILE",  "DO FORM f",
};

const std::vector<std::string_view> kPbVocab = {
    "IF",
    "THEN",
    "ELSE",
    "ELSEIF",
    "END IF",
    "END",
    "FOR",
    "NEXT",
    "DO",
    "LOOP",
    "LOOP UNTIL",
    "LOOP WHILE",
    "DO WHILE",
    "DO UNTIL",
    "WHILE",
    "CHOOSE CASE",
    "CASE",
    "CASE ELSE",
    "END CHOOSE",
    "TRY",
    "CATCH",
    "END TRY",
    "EXIT",
    "CONTINUE",
    "RETURN",
    "HALT",
    "HALT CLOSE",
    "END EVENT",
    "GOTO",
    "lbl:",
    "SELECT",
    "CLOSE",
    "Open(w)",
    "x",
    "a = 1",
    "f(",
    ")",
    "(a, &\r\n",
    "[",
    "]",
    "{",
    "}",
    "la[1]",
    ";",
    ";",
    "\r\n",
    "\r\n",
    "\r\n",
    "\n",
    "\r",
    "&\r\n",
    "//c",
    "/* c */",
    "/*",
    "\"s~\"\"",
    "\"open",
    "a::b",
    "++",
    "end function",
};

TEST(FoxproPowerScriptParsers, SuccessfulParsesAreWellFormed) {
    // A fixed seed makes every run draw the same inputs; the two parsers take turns on one
    // generator, so changing either vocabulary also changes the other's inputs.
    std::mt19937 rng(5150);
    Tfoxproparser fox;
    Tpbsparser pb;
    int fox_ok = 0;
    int pb_ok = 0;
    for (int i = 0; i < 20000; ++i) {
        for (auto [parser, vocab, ok] :
             {std::tuple<tsparser*, const std::vector<std::string_view>*, int*>{&fox, &kFoxVocab,
                                                                                &fox_ok},
              std::tuple<tsparser*, const std::vector<std::string_view>*, int*>{&pb, &kPbVocab,
                                                                                &pb_ok}}) {
            const std::string code = random_code(rng, *vocab);
            parser_result r;
            // Failed parses are skipped; only a successful parse must yield well-formed xmls, and
            // why names what well_formed found.
            if (!parser->parse(r, code)) continue;
            ++*ok;
            std::string why;
            ASSERT_TRUE(well_formed(r.xmls, why)) << why << "\n" << code << "\n" << r.xmls;
        }
    }
    // The vocabularies reach the successful paths.
    EXPECT_GT(fox_ok, 3000);
    // Both counts must exceed 3000 of the 20000 inputs per parser, so a change that made most
    // random code fail would not pass by leaving little to check.
    EXPECT_GT(pb_ok, 3000);
}

} // namespace
} // namespace corvanta::flow
