// The Basic-family parsers: the tokens of each dialect, errors with their
// positions, hostile input, line-end styles, and well-formed output on random
// code. The charts themselves are golden cases under tests/flow/<language>/.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "flow/bas2xmls.h"
#include "flow/vb2xmls.h"
#include "flow/vs2xmls.h"
#include "line_parser_tools.h"

namespace corvanta::flow {
namespace {

// Selects which parser class a table row runs through: vb goes to Tvbsparser, vbnet to Tvsparser
// and qbasic to Tbasparser, both for tokens and for parses.
enum class Dialect { vb, vbnet, qbasic };

// One row of the token table holds a dialect, the code to read, and the full token list expected
// from it in order. In the rows, the expected texts joined together spell the code back byte for
// byte, so no byte may be dropped or merged into a neighbour of another kind.
struct TokenCase {
    Dialect dialect;
    std::string_view code;
    std::vector<Tok> expected;
};

// Shorthands for tokens that many rows repeat. A colon between statements is expected as
// tk_semicolon in the VB rows, while the QBasic rows expect it as tk_eol.
const Tok sp{tk_blank, " "};
const Tok crlf{tk_eol, "\r\n"};
const Tok colon{tk_semicolon, ":"};
// Wraps text as a tk_ident token. Rows also use it for runs that the tokenizer keeps whole
// although they hold blanks or operators, such as "End With", "a<>b" or "And ' why\r\n".
Tok id(std::string t) {
    return {tk_ident, std::move(t)};
}

// Builds the table once, on first call, and after that hands out a reference to the same vector
// each time.
const std::vector<TokenCase>& token_cases() {
    using D = Dialect;
    // Each row pins one rule. For example, "end   IF" must come back as a single tk_endif whose
    // text keeps the three blanks and the original letter case. By contrast, "Case 1" splits into
    // tk_case, a blank, and the digit as tk_badchar.
    static const std::vector<TokenCase> cases = {
        // Two-word keywords, in any letter case, with blanks or a continuation between.
        {D::vb, "End If", {{tk_endif, "End If"}}},
        {D::vb, "end   IF", {{tk_endif, "end   IF"}}},
        {D::vb, "End _\r\n If", {{tk_endif, "End _\r\n If"}}},
        {D::vb, "End Select", {{tk_endcase, "End Select"}}},
        {D::vb, "End Sub", {{tk_exit, "End Sub"}}},
        {D::vb, "End Function", {{tk_exit, "End Function"}}},
        {D::vb, "End Property", {{tk_exit, "End Property"}}},
        {D::vb, "End With", {id("End With")}},
        {D::vb, "End\r\n", {{tk_exit, "End"}, crlf}},
        {D::vb, "End: x", {{tk_exit, "End"}, colon, sp, id("x")}},
        {D::vb, "End ' why", {{tk_exit, "End"}, sp, {tk_comment, "' why"}}},
        {D::vb, "Exit Do", {{tk_break, "Exit Do"}}},
        {D::vb, "exit for", {{tk_break, "exit for"}}},
        {D::vb, "Exit Sub", {{tk_exit, "Exit Sub"}}},
        {D::vb, "Exit Function", {{tk_exit, "Exit Function"}}},
        {D::vb, "Exit", {{tk_exit, "Exit"}}},
        {D::vb, "Exit Else", {{tk_exit, "Exit"}, sp, {tk_else, "Else"}}},
        {D::vb, "Stop x", {{tk_exit, "Stop"}, sp, id("x")}},
        {D::vb, "Case Else", {{tk_otherwise, "Case Else"}}},
        {D::vb, "Case Else:", {{tk_otherwise, "Case Else"}, colon}},
        {D::vb, "Case 1", {{tk_case, "Case"}, sp, {tk_badchar, "1"}}},
        {D::vb, "Do While", {{tk_do_while, "Do While"}}},
        {D::vb, "Do Until", {{tk_do_until, "Do Until"}}},
        {D::vb, "Do\r\n", {{tk_do, "Do"}, crlf}},
        {D::vb, "Do:", {{tk_do, "Do"}, colon}},
        {D::vb, "Loop While", {{tk_loop_while, "Loop While"}}},
        {D::vb, "Loop Until", {{tk_loop_until, "Loop Until"}}},
        {D::vb, "Loop", {{tk_loop, "Loop"}}},
        {D::vb, "Select Case", {{tk_select, "Select"}, sp, {tk_case, "Case"}}},
        {D::vb, "Select x", {id("Select"), sp, id("x")}},
        {D::vb, "Do Do Do", {{tk_do, "Do"}, sp, {tk_do, "Do"}, sp, {tk_do, "Do"}}},
        // Keywords only as whole words; a colon glued to a keyword separates.
        {D::vb, "Ending Iffy", {id("Ending"), sp, id("Iffy")}},
        {D::vb, "Then:", {{tk_then, "Then"}, colon}},
        {D::vb, "Else:", {{tk_else, "Else"}, colon}},
        // Labels: first on the line, no keyword, no ":=".
        {D::vb, "  Retry: x", {{tk_blank, "  "}, {tk_label, "Retry:"}, sp, id("x")}},
        {D::vb, "Dim a: b", {id("Dim"), sp, id("a"), colon, sp, id("b")}},
        {D::vb, "f Prompt:=1", {id("f"), sp, id("Prompt"), {tk_badchar, ":="}, {tk_badchar, "1"}}},
        {D::vb, "a::b", {id("a::b")}},
        {D::vb, "rs.MoveNext: x", {id("rs.MoveNext"), colon, sp, id("x")}},
        {D::vb, "_Again2:", {{tk_label, "_Again2:"}}},
        // Continuations and names beginning with '_'.
        {D::vb, "a _\r\nb", {id("a"), sp, {tk_blank, "_\r\n"}, id("b")}},
        {D::vb, "a _  \nb", {id("a"), sp, {tk_blank, "_  \n"}, id("b")}},
        {D::vb, "a _", {id("a"), sp, {tk_blank, "_"}}},
        {D::vb, "a_ _b", {id("a_"), sp, id("_b")}},
        {D::vb, "_count", {id("_count")}},
        {D::vb, "x=_\r\n", {id("x"), {tk_badchar, "="}, id("_"), crlf}},
        // Comments end at their line end, also after a '_'.
        {D::vb, "' note _\r\nx", {{tk_comment, "' note _"}, crlf, id("x")}},
        {D::vb, "REM note\r\nx", {{tk_comment, "REM note"}, crlf, id("x")}},
        {D::vb, "Remark", {id("Remark")}},
        // Strings.
        {D::vb, "\"a\"\"b\"", {{tk_string, "\"a\"\"b\""}}},
        {D::vb, "\"open\r\nx", {{tk_unclosed_string, "\"open"}, crlf, id("x")}},
        {D::vb, "\"open", {{tk_unclosed_string, "\"open"}}},
        // Line ends: CR LF and LF CR are one, any other CR or LF is one of its own.
        {D::vb,
         "\n\r\r\n\r\r\n\n",
         {{tk_eol, "\n\r"}, crlf, {tk_eol, "\r"}, {tk_eol, "\r\n"}, {tk_eol, "\n"}}},
        // '#': directives first on a line, dates and file numbers elsewhere.
        {D::vb, "#If A Then\r\n", {{tk_directive, "#If A Then"}, crlf}},
        {D::vb,
         "#Else\r\n#If B\r\n#End If\r\nx\r\n #End If\r\ny",
         {{tk_directive, "#Else\r\n#If B\r\n#End If\r\nx\r\n #End If"}, crlf, id("y")}},
        {D::vb,
         "#ElseIf B Then\nx\n#EndIf\ny",
         {{tk_directive, "#ElseIf B Then\nx\n#EndIf"}, {tk_eol, "\n"}, id("y")}},
        {D::vb,
         "d = #1/31/2000#",
         {id("d"), sp, {tk_badchar, "="}, sp, {tk_string, "#1/31/2000#"}}},
        {D::vb,
         "Close #1: Get #2",
         {id("Close"),
          sp,
          {tk_badchar, "#"},
          {tk_badchar, "1"},
          colon,
          sp,
          id("Get"),
          sp,
          {tk_badchar, "#"},
          {tk_badchar, "2"}}},
        {D::vb, "[Name]", {id("[Name]")}},
        {D::vb,
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         {id("Gr\xC3\xB6\xC3\x9F"
             "e")}},
        // VB.NET.
        {D::vbnet, "End While", {{tk_wend, "End While"}}},
        {D::vbnet, "End Try", {{tk_end_try, "End Try"}}},
        {D::vbnet, "Exit Try", {{tk_goto, "Exit Try"}}},
        {D::vbnet, "Exit While", {{tk_break, "Exit While"}}},
        {D::vbnet, "Exit Select", {{tk_break, "Exit Select"}}},
        {D::vbnet, "Continue For", {{tk_continue, "Continue For"}}},
        {D::vbnet, "Continue Do", {{tk_continue, "Continue Do"}}},
        {D::vbnet, "Continue", {id("Continue")}},
        {D::vbnet, "Return", {{tk_return, "Return"}}},
        {D::vbnet, "Catch", {{tk_except, "Catch"}}},
        {D::vbnet, "a<>b", {id("a<>b")}},
        {D::vbnet, "<Serializable>\r\nx", {{tk_directive, "<Serializable>"}, crlf, id("x")}},
        {D::vbnet, "a +\r\nb", {id("a"), sp, {tk_badchar, "+\r\n"}, id("b")}},
        {D::vbnet, "f(\r\nb", {id("f"), {tk_badchar, "(\r\n"}, id("b")}},
        {D::vbnet, "a And ' why\r\nb", {id("a"), sp, id("And ' why\r\n"), id("b")}},
        {D::vbnet, "a Andy\r\nb", {id("a"), sp, id("Andy"), crlf, id("b")}},
        {D::vbnet,
         "f(a\r\n  )",
         {id("f"),
          {tk_badchar, "("},
          id("a"),
          {tk_blank, "\r\n"},
          {tk_blank, "  "},
          {tk_badchar, ")"}}},
        {D::vbnet,
         "x = #1/2/2000#",
         {id("x"), sp, {tk_badchar, "="}, sp, {tk_string, "#1/2/2000#"}}},
        {D::vbnet, "#Region \"r\"", {{tk_directive, "#Region \"r\""}}},
        // QBasic.
        {D::qbasic, "a: b", {id("a"), {tk_eol, ":"}, sp, id("b")}},
        {D::qbasic, "PRINT #1, x&", {id("PRINT"), sp, id("#1"), {tk_badchar, ","}, sp, id("x&")}},
        {D::qbasic, "Handler:", {id("Handler"), {tk_eol, ":"}}},
        {D::qbasic, "RETURN", {{tk_return, "RETURN"}}},
        {D::qbasic, "DEF FNa", {{tk_sub, "DEF"}, sp, id("FNa")}},
        {D::qbasic, "END IF", {{tk_endif, "END IF"}}},
        {D::qbasic, "EXIT DO", {{tk_break, "EXIT DO"}}},
    };
    return cases;
}

// One reader per dialect serves every row of that dialect, in table order, so each reader sees
// many inputs in turn.
TEST(BasicTokenizer, ReadsEveryTokenOfTheTable) {
    TokenReader<Tvbsparser> vb;
    TokenReader<Tvsparser> vbnet;
    TokenReader<Tbasparser> qbasic;
    for (const TokenCase& c : token_cases()) {
        // Any dialect other than vb or vbnet is read as QBasic.
        const std::vector<Tok> got = c.dialect == Dialect::vb      ? vb.tokens(c.code)
                                     : c.dialect == Dialect::vbnet ? vbnet.tokens(c.code)
                                                                   : qbasic.tokens(c.code);
        // The code is streamed on failure so the failing row can be found in the table.
        EXPECT_EQ(got, c.expected) << c.code;
    }
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

struct ErrorCase {
    // Which parser runs the code, as in the token table.
    Dialect dialect;
    std::string_view code;
    // An error code. It is compared through error_message, so the check is on the reported message
    // text.
    int error;
    // Where the parse must report the error. At the end of the text this can lie past the last
    // byte: "If a Then\r\nb\r\n" is 14 bytes long and expects 16.
    std::int32_t err_pos;
};

// Each row must fail to parse, name the expected error and place it exactly. Rows where the kind
// of separator before a keyword matters come in pairs, such as "If a\r\nb" at 7 and "If a: b" at
// 6.
TEST(BasicErrors, ReportCodeAndPosition) {
    using D = Dialect;
    const ErrorCase cases[] = {
        {D::vb, "If a\r\nb", err_expect_then, 7},            // after the line end
        {D::vb, "If a: b", err_expect_then, 6},              // a separator before Then
        {D::vb, "If a Then\r\nb\r\n", err_expect_endif, 16}, // the end of the text
        {D::vb, "For i = 1\r\nLoop", err_expect_next, 16},
        {D::vb, "Select Case k\r\nx\r\n", err_expect_case, 17},
        {D::vb, "Select Case k\r\nCase 1\r\nWend", err_expect_endchoose, 28},
        {D::vb, "Do While a\r\nWend", err_expect_loop, 17},
        {D::vb, "Do x\r\nLoop", err_expect_enter, 5},
        {D::vb, "Do\r\nx\r\nWend", err_expect_loop, 12},
        {D::vb, "While a\r\nLoop", err_none, 14},
        {D::vb, "If a Then\r\nElseIf b Then c\r\nEnd If", err_expect_enter, 27},
        {D::vb, "If a Then Next", err_expect_enter, 15},     // a one-line If ends on its line
        {D::vb, "If a Then Next Else b", err_statement, 15}, // its then part misses the Else
        {D::vbnet, "Try\r\nCatch\r\nFor i\r\nEnd Try", err_expect_next, 27},
        {D::qbasic, "IF a\r\nb", err_expect_then, 7},
    };
    // One parser per dialect is reused for every row.
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    for (const ErrorCase& c : cases) {
        // The static_casts give both arms of the conditional the same type, tsparser&, so one
        // reference can hold whichever parser the dialect picks.
        tsparser& p = c.dialect == Dialect::vb      ? static_cast<tsparser&>(vb)
                      : c.dialect == Dialect::vbnet ? static_cast<tsparser&>(vbnet)
                                                    : static_cast<tsparser&>(qbasic);
        // A fresh result per row, so no field left from an earlier row can satisfy a check.
        parser_result r;
        EXPECT_FALSE(p.parse(r, c.code)) << c.code;
        EXPECT_EQ(r.message, error_message(c.error)) << c.code;
        EXPECT_EQ(r.err_pos, c.err_pos) << c.code;
        // Only a lower bound on the error length is checked here, unlike the exact err_len in the
        // C-family rows.
        EXPECT_GE(r.err_len, 5) << c.code;
        // Even a failed parse must close its output with kEndMark.
        EXPECT_EQ(r.xmls.back(), kEndMark) << c.code;
    }
}

// Several inputs must still parse: an unclosed string, a Sub missing its end, a bare expression, a
// lone Then and a stray '@'. For each, the message must be the success text, not a note left by
// what was met on the way.
TEST(BasicErrors, RecoverableErrorsAreClearedOnSuccess) {
    Tvbsparser vb;
    for (std::string_view code : {"a = \"open\r\nb", "Sub f()\r\nx", "1 + 2", "Then", "x = @"}) {
        parser_result r;
        EXPECT_TRUE(vb.parse(r, code)) << code;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
}

// Closers with no opener, such as Loop, End Try and Finally, must not fail the parse, even with an
// unclosed If after them. One result object is reused across the three calls.
TEST(BasicErrors, StrayClosersEndTheOutermostBlock) {
    Tvbsparser vb;
    Tvsparser vbnet;
    parser_result r;
    EXPECT_TRUE(vb.parse(r, "a\r\nLoop\r\nIf"));
    EXPECT_TRUE(vbnet.parse(r, "a\r\nEnd Try\r\nIf"));
    EXPECT_TRUE(vbnet.parse(r, "a\r\nFinally\r\nIf"));
}

// One parser instance serves every parse: a parse that fails inside a one-line
// If or a "Next j, i" leaves nothing behind for the next one.
TEST(BasicParsers, ParsesDoNotLeakIntoEachOther) {
    // The second text holds a colon-separated statement, a one-line If with Else, and a For loop.
    // These are the same kinds of construct that the first texts break off inside.
    const std::string second = "x = 1: If a Then b Else c\r\nFor i = 1 To 2\r\nNext\r\n";
    // Each first text breaks off inside a construct: a Do inside a one-line If, a Next naming k
    // with no loop of that name, and a one-line If ending on Else with nothing after.
    for (std::string_view first :
         {"If a Then Do: b Else c", "For i = 1\r\nFor j = 1\r\nNext j, i, k", "If a Then b Else"}) {
        // used has parsed the first text before the second, and fresh has not. Any state the first
        // parse leaves behind shows up as a difference between them.
        Tvbsparser used;
        Tvbsparser fresh;
        parser_result r1, r2, ignored;
        // The result of the first parse is ignored; only what it leaves in the parser matters.
        used.parse(ignored, first);
        used.parse(r1, second);
        fresh.parse(r2, second);
        // Both the output and the success flag must match those of the fresh parser.
        EXPECT_EQ(r1.xmls, r2.xmls) << first;
        EXPECT_EQ(r1.success, r2.success) << first;
    }
}

// ---------------------------------------------------------------------------
// Hostile input
// ---------------------------------------------------------------------------

TEST(BasicHostileInput, DeepNestingStopsWithTheNestingError) {
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    // Base pointers let the same hostile texts run through all three dialects.
    for (tsparser* p : {static_cast<tsparser*>(&vb), static_cast<tsparser*>(&vbnet),
                        static_cast<tsparser*>(&qbasic)}) {
        parser_result r;
        // Each text nests one construct 100000 deep: block If, one-line If, Do, For, While, and
        // Select with Case. The last text is a flat chain of 100000 ElseIf arms, which must hit
        // the same nesting error.
        for (const std::string& code :
             {repeat("If a Then\r\n", 100000), repeat("If a Then ", 100000) + "b",
              repeat("Do\r\n", 100000), repeat("For i = 1 To 2\r\n", 100000),
              repeat("While a\r\n", 100000), repeat("Select Case a\r\nCase 1\r\n", 100000),
              "If a Then\r\n" + repeat("ElseIf b Then\r\n", 100000) + "End If"}) {
            // Each text must fail with the nesting message, not succeed or stop with any other
            // error.
            EXPECT_FALSE(p->parse(r, code));
            EXPECT_EQ(r.message, "Nesting Too Deep");
        }
        // Nesting that real code uses is fine.
        EXPECT_TRUE(p->parse(r, repeat("If a Then\r\n", 300) + repeat("End If\r\n", 300)));
        EXPECT_TRUE(p->parse(r, repeat("If a Then ", 300) + "b"));
        // 900 ElseIf arms with bodies must parse, so the 100000-arm chain above is stopped by a
        // limit above 900 arms.
        EXPECT_TRUE(
            p->parse(r, "If a Then\r\n" + repeat("ElseIf b Then\r\nx\r\n", 900) + "End If"));
    }
    // Catch and End Try appear as keywords only in the VB.NET rows of the token table, so only
    // Tvsparser gets this text. No Try is ever closed, so each one nests inside the one before.
    Tvsparser net;
    parser_result r;
    EXPECT_FALSE(net.parse(r, repeat("Try\r\nx\r\nCatch\r\n", 100000)));
    EXPECT_EQ(r.message, "Nesting Too Deep");
}

TEST(BasicHostileInput, LongFlatCodeParses) {
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    for (tsparser* p : {static_cast<tsparser*>(&vb), static_cast<tsparser*>(&vbnet),
                        static_cast<tsparser*>(&qbasic)}) {
        parser_result r;
        // 200000 plain words of five bytes each, one million bytes in all.
        EXPECT_TRUE(p->parse(r, repeat("word ", 200000)));
        // Keywords that look at the next word, one after another.
        EXPECT_TRUE(p->parse(r, repeat("End ", 200000)));
        EXPECT_TRUE(p->parse(r, repeat("Exit ", 200000)));
        // Do followed by anything other than a line end is an error, as the table row "Do
        // x\r\nLoop" shows. So this text must fail with the message of err_expect_enter.
        EXPECT_FALSE(p->parse(r, repeat("Do ", 200000)));
        EXPECT_EQ(r.message, "here should be enter");
        // 100000 statements joined by colons on one line.
        EXPECT_TRUE(p->parse(r, repeat("x = 1: ", 100000)));
        EXPECT_TRUE(p->parse(r, repeat("If a Then b Else c\r\n", 20000)));
        // One Select with 50000 Case arms, each on its own line with a colon-separated body.
        EXPECT_TRUE(
            p->parse(r, "Select Case k\r\n" + repeat("Case 1: x\r\n", 50000) + "End Select"));
        // 100000 underscores, each followed by a blank and never by a line end.
        EXPECT_TRUE(p->parse(r, repeat("_ ", 100000)));
        // 100001 quotes: the first opens a string, and each following pair reads as a doubled
        // quote inside it, as in the table row for "a""b". The string therefore runs unclosed to
        // the end, like the unclosed string among the recoverable cases.
        EXPECT_TRUE(p->parse(r, repeat("\"", 100001)));
    }
}

// Each text ends in the middle of a token or construct, so the reader reaches the last byte while
// still expecting more.
TEST(BasicHostileInput, TheEndOfTheTextIsNeverReadPast) {
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    for (tsparser* p : {static_cast<tsparser*>(&vb), static_cast<tsparser*>(&vbnet),
                        static_cast<tsparser*>(&qbasic)}) {
        for (std::string_view code :
             {"a = \"open", "a = _", "a _", "_", "'", "#", "#Else", "<A", "End", "Exit", "Case",
              "Do", "If a Then", "If a Then b Else", "REM", "x:", "a +", "a +\r\n"}) {
            parser_result r;
            // Whether the parse succeeds is not checked, only that the output is closed with
            // kEndMark.
            p->parse(r, code);
            EXPECT_EQ(r.xmls.back(), kEndMark) << code;
        }
    }
}

// The shared junk helper runs all three parsers and reports one pass or fail for the lot.
TEST(BasicHostileInput, BinaryJunkNeverCrashes) {
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    EXPECT_TRUE(junk_parses_cleanly({&vb, &vbnet, &qbasic}, 11));
}

// ---------------------------------------------------------------------------
// Line-end styles and random code
// ---------------------------------------------------------------------------

const std::string kSample = "Private Sub Save(ByVal f As String)\r\n"
                            "  On Error GoTo Failed\r\n"
                            "  If f = \"\" Then Exit Sub Else n = FreeFile\r\n"
                            "  Open f For Output As #n\r\n"
                            "  For i = 1 To 10: Print #n, i: Next\r\n"
                            "  Select Case mode\r\n"
                            "    Case 1: Print #n, \"one\"\r\n"
                            "    Case Else\r\n"
                            "      Do\r\n"
                            "        k = k + 1 ' count _\r\n"
                            "      Loop Until k > 3\r\n"
                            "  End Select\r\n"
                            "  x = Foo(a, _\r\n"
                            "          b)\r\n"
                            "  Close #n: Exit Sub\r\n"
                            "Failed:\r\n"
                            "  MsgBox Err.Description\r\n"
                            "End Sub\r\n";

// The CR LF parse of kSample is the baseline. ASSERT stops the test before any comparison against
// a failed parse.
TEST(BasicParsers, LineEndStylesGiveTheSameStructure) {
    Tvbsparser vb;
    parser_result crlf;
    ASSERT_TRUE(vb.parse(crlf, kSample));
    // The same sample with every line end turned into LF only, then into CR only.
    for (std::string_view eol : {"\n", "\r"}) {
        parser_result other;
        ASSERT_TRUE(vb.parse(other, with_line_ends(kSample, eol)));
        // Only the tags of the two outputs must agree.
        EXPECT_EQ(tags_of(other.xmls), tags_of(crlf.xmls));
    }
}

// Builds 0 to 49 entries drawn from the vocabulary, each followed by a blank half the time.
// Drawing zero entries gives an empty text.
std::string random_basic(std::mt19937& rng) {
    // The list holds keywords of all three dialects, so each parser also meets words it does not
    // know. ":" and "\r\n" appear three times each, so separators and line ends are drawn three
    // times as often as a single entry.
    static const std::vector<std::string_view> vocab = {
        "If",
        "Then",
        "Else",
        "ElseIf",
        "End If",
        "For",
        "Next",
        "Next i, j",
        "Do",
        "Loop",
        "Loop Until",
        "Loop While",
        "Do While",
        "Do Until",
        "While",
        "Wend",
        "End While",
        "Select Case",
        "Case",
        "Case Else",
        "End Select",
        "Exit Do",
        "Exit For",
        "Exit Sub",
        "End Sub",
        "End",
        "Stop",
        "GoTo",
        "Resume",
        "Try",
        "Catch",
        "Finally",
        "End Try",
        "Return",
        "Continue For",
        "x",
        "a = 1",
        "f(",
        ")",
        ",",
        "+",
        "lbl:",
        ":",
        ":",
        ":",
        "\r\n",
        "\r\n",
        "\r\n",
        "\n",
        "\r",
        " _\r\n",
        "_x",
        "'c",
        "REM c",
        "\"s\"",
        "\"open",
        "#If A Then\r\n",
        "#Else\r\n",
        "#End If\r\n",
        "#1/1/2000#",
        "<Attr>",
        "IF",
        "then",
    };
    std::string code;
    const int n = static_cast<int>(rng() % 50);
    for (int i = 0; i < n; ++i) {
        code += vocab[rng() % vocab.size()];
        if (rng() % 2 == 0) code += ' ';
    }
    return code;
}

// A fixed seed makes every run draw the same 20000 texts.
TEST(BasicParsers, SuccessfulParsesAreWellFormed) {
    std::mt19937 rng(4242);
    Tvbsparser vb;
    Tvsparser vbnet;
    Tbasparser qbasic;
    int succeeded = 0;
    // Each text goes through all three parsers, 60000 parses in all, but only successful parses
    // are checked.
    for (int i = 0; i < 20000; ++i) {
        const std::string code = random_basic(rng);
        for (tsparser* p : {static_cast<tsparser*>(&vb), static_cast<tsparser*>(&vbnet),
                            static_cast<tsparser*>(&qbasic)}) {
            parser_result r;
            if (!p->parse(r, code)) continue;
            ++succeeded;
            std::string why;
            // well_formed explains its verdict in why. The first malformed output stops the test
            // and prints the reason, the code and the output.
            ASSERT_TRUE(well_formed(r.xmls, why)) << why << "\n" << code << "\n" << r.xmls;
        }
    }
    // At least 5000 of the 60000 parses must succeed. Otherwise the well-formedness check above
    // would have little to check.
    EXPECT_GT(succeeded, 5000); // the vocabulary reaches the successful paths
}

} // namespace
} // namespace corvanta::flow
