// The Delphi/Pascal parser: its tokens, errors with their positions, hostile
// input, line ends, and agreement with a token-by-token reading of words.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "flow/op2xmls.h"
#include "pascal_check.h"
#include "text_builders.h"

namespace corvanta::flow {
namespace {

// Reads the first token of a text the way a parse starts.
class TokenProbe : public Topsparser {
  public:
    // What one token read leaves behind: the kind and length set by next_token, and the error code
    // it may have set, so a row can check all three at once.
    struct Token {
        int kind;
        std::int32_t len;
        int error;
    };
    // Loads the text as the whole code, ends it with kEndMark and counts that mark in code_len,
    // then reads one token from position 1. Positions here are 1-based: "x := 1" yields tk_ident
    // with length 1, and the empty text yields tk_eof with length 1, the end mark itself.
    Token first(std::string_view text) {
        code.assign(text);
        code.push_back(kEndMark);
        code_len = static_cast<std::int32_t>(code.size());
        // Cleared first so that err_code reports only what this single token set.
        set_error(err_no_error);
        tok_pos = 1;
        next_token();
        return {tok_kind, tok_len, err_code};
    }
};

// One row of kTokens. The error defaults to err_no_error, so rows whose token sets no error list
// only the text, kind and length.
struct TokenCase {
    std::string_view text;
    int kind;
    std::int32_t len;
    int error = err_no_error;
};

// Each text is read alone from its first character. A label can reach across comments: "x {c}
// (*d*) : y" is one label of 13 characters ending at its colon. "1..5" stops at length 2 after the
// first point. "with a do x" is a blank of 9 covering "with a do". "{$ELSE} a; { no end directive
// }" stays a comment of 7 because no end directive follows.
const TokenCase kTokens[] = {
    {" \t\r\n x", tk_blank, 5},
    {"Self.Items.Count := 1", tk_ident, 16},
    {"@Proc", tk_ident, 5},
    {"_x1", tk_ident, 3},
    {"BeGiN", tk_begin, 5},
    {"beginning", tk_ident, 9},
    {"end.", tk_end_dot, 4},
    {"End;", tk_end, 3},
    {"exit", tk_exit, 4},
    {"label 10", tk_label, 5},
    {"x : y", tk_label, 3},
    {"x {c} (*d*) : y", tk_label, 13},
    {"x := 1", tk_ident, 1},
    {"x with a do : y", tk_label, 13}, // a WITH header is stepped over like a blank
    {"123;", tk_integer, 3},
    {"3.14;", tk_real, 4},
    {"1..5", tk_real, 2}, // the first point joins the number
    {"10: x", tk_label, 3},
    {"10:=", tk_integer, 2},
    {"10 :", tk_integer, 2},
    {"$FF00;", tk_hex, 5},
    {"#13#10", tk_charcode, 3},
    {"#$0D;", tk_charcode, 4},
    {"#13a", tk_bad_charcode, 3, err_syntax},
    {"#$0D_", tk_bad_charcode, 4, err_syntax},
    {"'abc';", tk_string, 5},
    {"'it''s'", tk_string, 4}, // a doubled quote closes one string and opens the next
    {"'abc\r\n'", tk_open_string, 5, 8},
    {"'abc", tk_open_string, 5, 8}, // through the end mark
    {"{ x } y", tk_comment, 5},
    {"{ x", tk_open_comment, 3, err_syntax},
    {"(* x *) y", tk_comment, 7},
    {"(*)", tk_open_comment, 3, err_syntax},
    {"(x)", tk_op_lparen, 1},
    {"// x\r\ny", tk_comment, 4},
    {"// x\ry", tk_comment, 4},
    {"/2", tk_op_slash, 1},
    {":=", tk_op_assign, 2},
    {":x", tk_colon, 1},
    {"<=", tk_op_le, 2},
    {"<>", tk_op_ne, 2},
    {"<x", tk_op_lt, 1},
    {">=", tk_op_ge, 2},
    {">x", tk_op_gt, 1},
    {";", tk_semicolon, 1},
    {",", tk_op_comma, 1},
    {".", tk_op_dot, 1},
    {")", tk_op_rparen, 1},
    {"[", tk_op_lbracket, 1},
    {"]", tk_op_rbracket, 1},
    {"=", tk_op_eq, 1},
    {"+", tk_op_plus, 1},
    {"-", tk_op_minus, 1},
    {"*", tk_op_star, 1},
    {"?", tk_badchar, 1, err_syntax},
    {"}", tk_badchar, 1, err_syntax},
    {"^", tk_badchar, 1, err_syntax},
    {"\xC3\xA9", tk_badchar, 1, err_syntax},
    {"", tk_eof, 1, err_unexpected_eof},
    // WITH … DO is one blank; a WITH inside the header needs a DO of its own.
    {"with a do x", tk_blank, 9},
    {"with a, b.c do x", tk_blank, 14},
    {"with a with b do do x", tk_blank, 19},
    {"with { do } a do x", tk_blank, 16},
    {"with a", tk_blank, 6, err_expect_do},
    // An asm block is opaque up to its END.
    {"asm mov eax, 1; end; x", tk_ident, 19},
    // The other branch of a conditional is one comment through its end.
    {"{$ELSE} a; {$ENDIF} b", tk_comment, 19},
    {"{$else} a; {$IFDEF X} b {$ELSE} c {$ENDIF} {$IFEND} d", tk_comment, 51},
    {"(*$ELSE*) a (*$ENDIF*) b", tk_comment, 22},
    {"{$ELSEIF X} a {$ELSE} b {$ENDIF}", tk_comment, 32},
    {"{$ELSE} a; { no end directive }", tk_comment, 7},
    {"{$IFDEF X} a {$ENDIF}", tk_comment, 10},
    {"{$ELSEX} a {$ENDIF}", tk_comment, 8},
};

// A fresh probe per row keeps state from one text out of the next, and streaming c.text names the
// failing row.
TEST(PascalTokens, FirstTokenOfEachForm) {
    for (const TokenCase& c : kTokens) {
        TokenProbe probe;
        const TokenProbe::Token t = probe.first(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.len, c.len) << c.text;
        EXPECT_EQ(t.error, c.error) << c.text;
    }
}

// Every table entry is read in lowercase, so each word is also checked that way. The trailing
// space ends the word before the end mark.
TEST(PascalTokens, KeywordTableHasTheLanguagesWords) {
    EXPECT_EQ(std::size(kPascalKeywords), 23u);
    for (const keyword_entry& k : kPascalKeywords) {
        TokenProbe probe;
        std::string lower(k.word);
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const int kind = probe.first(lower + " ").kind;
        // WITH reads its header and becomes a blank.
        EXPECT_EQ(kind, k.kind == tk_with ? int{tk_blank} : int{k.kind}) << k.word;
    }
}

// The expected error of a failing parse, with the position and length the parser reports for it.
struct ErrorCase {
    std::string_view code;
    int error;
    std::int32_t err_pos;
    std::int32_t err_len;
};

// In every row err_pos lies just past the offending token, and err_len is that token's length but
// never less than 5. In "a; end; Something;" the word spans 9 to 17, giving 18 and 9. In "if a"
// the end mark at 5 gives 6 and 5.
const ErrorCase kErrors[] = {
    {"if a; b;", err_expect_then, 6, 5},
    {"if a", err_expect_then, 6, 5},
    {"for i := 1 to 10; x;", err_expect_do, 18, 5},
    {"while a; do b;", err_expect_do, 9, 5},
    {"try a; except on E: Exception; end;", err_expect_do, 31, 5},
    {"case x; end;", err_expect_of, 8, 5},
    {"case x of 1 a; end;", err_expect_colon, 15, 5},
    {"begin repeat a; end;", err_expect_until, 21, 5},
    {"if a then begin b end c;", err_expect_semicolon, 24, 5},
    {"while a do begin b end c;", err_expect_semicolon, 25, 5},
    {"case x of 1: begin a end b; end;", err_expect_semicolon, 27, 5},
    {"begin a := 1", err_expect_semicolon, 14, 5},
    {"goto 10", err_expect_semicolon, 9, 5},
    {"begin Exit(x", err_expect_semicolon, 14, 5},
    {"begin x := procedure begin a; end", err_expect_semicolon, 35, 5},
    {"while a do", err_statement, 12, 5},
    {"if a then", err_statement, 11, 5},
    // Code after the outermost block.
    {"a; end; b;", err_syntax, 10, 5},
    {"a; end; end;", err_syntax, 12, 5},
    {"a; until b;", err_syntax, 9, 5},
    {"a; end; Something;", err_syntax, 18, 9},
    {"until", err_syntax, 6, 5},
};

// One parser serves every row, so each parse must start from a clean state. The chart must still
// end with kEndMark when parsing fails.
TEST(PascalErrors, ReportCodeAndPosition) {
    Topsparser parser;
    for (const ErrorCase& c : kErrors) {
        parser_result r;
        EXPECT_FALSE(parser.parse(r, c.code)) << c.code;
        EXPECT_EQ(r.message, error_message(c.error)) << c.code;
        EXPECT_EQ(r.err_pos, c.err_pos) << c.code;
        EXPECT_EQ(r.err_len, c.err_len) << c.code;
        EXPECT_EQ(r.xmls.back(), kEndMark) << c.code;
    }
}

// Each text holds a token that sets an error: a bad character, an open string or comment, a bad
// character code, or a WITH without DO. Yet the parse succeeds, and the success message replaces
// the error.
TEST(PascalErrors, RecoverableErrorsAreClearedOnSuccess) {
    Topsparser parser;
    for (std::string_view code :
         {"begin a := b ? c; end;", "x := 'open\r\ny;", "{ open", "then;", "x := #13a;",
          "a; end;;  { c } ", "begin a; end. b c d", "with a"}) {
        parser_result r;
        EXPECT_TRUE(parser.parse(r, code)) << code << ": " << r.message;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
}

// The first end closes the outermost block, so the parse fails, but the chart written so far
// stays. The block opens at 1, the code covers "a := 1" at 1 to 6, and the close is the end at 9
// to 11.
TEST(PascalErrors, OuterBlockEndingEarlyKeepsItsChart) {
    Topsparser parser;
    parser_result r;
    EXPECT_FALSE(parser.parse(r, "a := 1; end; b := 2;"));
    EXPECT_EQ(r.xmls, "<statement>1-1<code/>1-6</statement>9-11\x01");
}

// Each opener, repeated 100000 times, nests one construct inside the last. The parser must stop
// with its nesting message and a chart ending in kEndMark, while 200 levels must still parse.
TEST(PascalHostile, DeepNestingStopsWithAnError) {
    Topsparser parser;
    parser_result r;
    for (std::string_view opener : {"if x then ", "while x do ", "for i := 1 to 2 do ", "repeat ",
                                    "case x of 1: ", "if x then try "}) {
        EXPECT_FALSE(parser.parse(r, repeat(opener, 100000) + "y;")) << opener;
        EXPECT_EQ(r.message, "Nesting Too Deep") << opener;
        EXPECT_EQ(r.xmls.back(), kEndMark);
    }
    EXPECT_TRUE(parser.parse(r, repeat("if x then ", 200) + "y;"));
}

TEST(PascalHostile, FlatAndInnerStructuresOfAnySizeParse) {
    Topsparser parser;
    parser_result r;
    // Plain begin … end is counted, not nested.
    EXPECT_TRUE(parser.parse(r, repeat("begin ", 100000) + "a;" + repeat(" end", 100000)));
    // Blocks inside a statement are counted on a heap stack.
    EXPECT_TRUE(parser.parse(r, "x := " + repeat("begin ", 100000) + repeat(" end", 100000) + ";"));
    // Anonymous procedures nest one per level inside the statement, each opening its own begin,
    // and the run of ends closes them all.
    EXPECT_TRUE(
        parser.parse(r, repeat("x := procedure begin ", 100000) + repeat(" end", 100000) + ";"));
    // The argument parentheses of Exit nest 100000 deep and all close before the semicolon.
    EXPECT_TRUE(parser.parse(r, "Exit" + repeat("(", 100000) + repeat(")", 100000) + ";"));
    // Each WITH header needs a DO of its own, so the 100000 DOs close every header and the whole
    // run is stepped over before x.
    EXPECT_TRUE(parser.parse(r, repeat("with a ", 100000) + repeat("do ", 100000) + "x;"));
    EXPECT_TRUE(parser.parse(r, repeat("{$IFDEF A}", 100000) + "{$ELSE} b; " +
                                    repeat("{$ENDIF}", 100000) + " c;"));
    // Runs of bare words, labels and directives whose pairs are missing.
    EXPECT_TRUE(parser.parse(r, repeat("word ", 200000) + ";"));
    EXPECT_TRUE(parser.parse(r, repeat("w {c} ", 100000) + ";"));
    // With no ENDIF, each {$ELSE} is a comment on its own, as the kTokens row without an end
    // directive shows.
    EXPECT_TRUE(parser.parse(r, repeat("{$ELSE} a; ", 50000)));
    EXPECT_TRUE(parser.parse(r, repeat("with a ", 100000)));
    // The open parentheses never close, so the parse fails at the end asking for a semicolon.
    EXPECT_FALSE(parser.parse(r, repeat("Exit(", 100000)));
    EXPECT_EQ(r.message, "here should be \";\"");
    // Runs of unfinished procedures, and below of asm blocks, must end the parse with a failure.
    EXPECT_FALSE(parser.parse(r, "x := " + repeat("procedure ", 100000)));
    EXPECT_FALSE(parser.parse(r, "a := " + repeat("asm ", 100000)));
}

// The fixed seed gives every run the same 300 texts of 0 to 3999 random bytes. The parse result is
// ignored, and only the closing kEndMark is checked.
TEST(PascalHostile, BinaryJunkNeverCrashes) {
    std::mt19937 rng(11);
    Topsparser parser;
    for (int i = 0; i < 300; ++i) {
        std::string junk(static_cast<std::size_t>(rng() % 4000), '\0');
        for (char& c : junk) c = static_cast<char>(rng() & 0xff);
        parser_result r;
        parser.parse(r, junk);
        EXPECT_EQ(r.xmls.back(), kEndMark);
    }
}

// The tags of an xmls text without their numbers.
std::string tags_only(const std::string& xmls) {
    // The second number is optional, so an incomplete payload such as "5-" is dropped too. For
    // example "<code/>1-6" becomes "<code/>".
    return std::regex_replace(xmls, std::regex("[0-9]+-[0-9]*"), "");
}

// A CRLF line end is one character longer than LF or CR, so payload numbers differ and only the
// tags are compared. LF and CR each take one character, so their whole charts must match.
TEST(PascalLineEnds, CrLfLfAndCrGiveTheSameStructure) {
    const std::string lines[] = {
        "begin",          "  // line comment",
        "  if a then",    "    b := 'x'",
        "  else",         "  begin",
        "    c; { block", "    comment }",
        "  end;",         "  case k of 1: d; else e; end;",
        "end;",
    };
    // Appends the line end after every line, the last one included.
    auto joined = [&](std::string_view eol) {
        std::string s;
        for (const std::string& l : lines) s += l + std::string(eol);
        return s;
    };
    Topsparser parser;
    parser_result crlf, lf, cr;
    ASSERT_TRUE(parser.parse(crlf, joined("\r\n")));
    ASSERT_TRUE(parser.parse(lf, joined("\n")));
    ASSERT_TRUE(parser.parse(cr, joined("\r")));
    EXPECT_EQ(tags_only(lf.xmls), tags_only(crlf.xmls));
    EXPECT_EQ(tags_only(cr.xmls), tags_only(crlf.xmls));
    EXPECT_EQ(lf.xmls, cr.xmls); // one character per line end either way
}

// Draws 0 to 39 vocabulary entries, each followed by a space one time in three. ";" is listed
// three times so statements end often. Broken forms such as "'open", "{open" and "?" reach the
// error paths.
std::string random_pascal(std::mt19937& rng) {
    static const std::vector<std::string_view> vocab = {
        "begin", "end",     "end.",   "if",        "then",       "else",    "for",
        "to",    "do",      "while",  "repeat",    "until",      "case",    "of",
        "with",  "try",     "except", "finally",   "on",         "goto",    "label",
        "exit",  "Exit(x)", "break",  "continue",  "x",          "f",       "a.b",
        "@p",    "_u",      "E",      "procedure", "function",   "record",  "asm",
        "10",    "10:",     "1.5",    "$ff",       "#13",        "'s'",     "'open",
        ":",     ":=",      ";",      ";",         ";",          ",",       "(",
        ")",     "[",       "]",      "=",         "<>",         "+",       "-",
        "{c}",   "{open",   "(*c*)",  "// l\r\n",  "{$IFDEF A}", "{$ELSE}", "{$ENDIF}",
        "\r\n",  " ",       "\t",     "?",         "^",          "IF",      "Begin",
    };
    std::string code;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
        code += vocab[rng() % vocab.size()];
        if (rng() % 3 == 0) code += ' ';
    }
    return code;
}

// Only texts that parse are checked with xmls_fault. ASSERT stops at the first fault and prints
// the text with its chart.
TEST(PascalDifferential, SuccessfulParsesWriteWellFormedXmls) {
    std::mt19937 rng(5);
    Topsparser parser;
    int successes = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string code = random_pascal(rng);
        parser_result r;
        if (!parser.parse(r, code)) continue;
        ++successes;
        ASSERT_EQ(xmls_fault(r.xmls), "") << code << "\n" << r.xmls;
    }
    // Guards that the random texts reach the success paths often enough for the check above to
    // mean something.
    EXPECT_GT(successes, 1000); // the vocabulary reaches the success paths
}

// The same random texts go through the character-scanning tokenizer and through the token-by-token
// reading. Chart, success, message, error position and error length must all agree.
TEST(PascalDifferential, WordLookAheadAgreesWithTokenByTokenReading) {
    std::mt19937 rng(2024);
    Topsparser fast;
    reference::LiteralPascalWords literal;
    for (int i = 0; i < 20000; ++i) {
        const std::string code = random_pascal(rng);
        parser_result a;
        parser_result b;
        fast.parse(a, code);
        literal.parse(b, code);
        ASSERT_EQ(a.xmls, b.xmls) << code;
        ASSERT_EQ(a.success, b.success) << code;
        ASSERT_EQ(a.message, b.message) << code;
        ASSERT_EQ(a.err_pos, b.err_pos) << code;
        ASSERT_EQ(a.err_len, b.err_len) << code;
    }
}

} // namespace
} // namespace corvanta::flow
