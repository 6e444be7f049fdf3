// The PHP parser: its tokenizer, errors with their positions, line ends and
// hostile input. Whole charts are golden cases under tests/flow/php/.
#include <gtest/gtest.h>

#include "flow/php2xmls.h"
#include "language_checks.h"

namespace corvanta::flow {
namespace {

using testing::ErrorCase;
using testing::repeat;
using testing::TokenCase;

// Rows give the start position, then the expected kind, position, length and error. In "$this->x"
// read at 6, the '-' is a one-character word, and '>' at 7 is a bad character. "1;" is a bad
// character, but "-1;" is a word of 2. "?> <b>x</b> <?php y();" is a semicolon of 12 covering "?>"
// and the text up to "<?php".
const TokenCase kPhpTokens[] = {
    {"$a.b*c;", 1, tk_ident, 1, 6},
    {"$a.$b;", 1, tk_ident, 1, 3}, // '$' does not continue a word
    {"$this->x", 1, tk_ident, 1, 5},
    {"$this->x", 6, tk_ident, 6, 1}, // '-' starts a word of its own
    {"$this->x", 7, tk_badchar, 7, 1, err_syntax},
    {"-1;", 1, tk_ident, 1, 2},
    {"1;", 1, tk_badchar, 1, 1, err_syntax},
    {"Return", 1, tk_return, 1, 6},
    {"elseif", 1, tk_elseif, 1, 6},
    {"endif", 1, tk_endif, 1, 5},
    {"EndWhile", 1, tk_wend, 1, 8},
    {"endfor", 1, tk_next, 1, 6},
    {"ENDFOREACH", 1, tk_next, 1, 10},
    {"endswitch", 1, tk_endcase, 1, 9},
    {"label", 1, tk_label, 1, 5},
    {"retry :", 1, tk_label, 1, 7},
    {"retry /* c */ : x", 1, tk_label, 1, 15},
    {"Foo::bar", 1, tk_ident, 1, 3},
    {"::", 1, tk_scope, 1, 2},
    {": x", 1, tk_colon, 1, 1},
    {"# c\r\nx", 1, tk_comment, 1, 3},
    {"// c\nx", 1, tk_comment, 1, 4},
    {"/* c */x", 1, tk_comment, 1, 7},
    {"/* c", 1, tk_open_comment, 1, 4, err_expect_comment_end},
    {"/= 2", 1, tk_op_slash_assign, 1, 2},
    {"/ 2", 1, tk_op_slash, 1, 1},
    {"? 1", 1, tk_question, 1, 1},
    {"\"a\\\"b\";", 1, tk_string, 1, 6},
    {"'abc", 1, tk_unclosed_string, 1, 4, err_expect_quote},
    // Groups: strings, comments and closures inside belong to them.
    {"(a (b) \")\" )", 1, tk_paren, 1, 12},
    {"(a, function () { return f(1); }) + 1", 1, tk_paren, 1, 33},
    {"(a // )\n)", 1, tk_paren, 1, 9},
    {"(a # )\n)", 1, tk_paren, 1, 8},
    {"(f(/* ) */ x))", 1, tk_paren, 1, 14},
    {"(a \"x", 1, tk_unclosed_string, 4, 2, err_expect_quote},
    {"(a /* x", 1, tk_open_comment, 4, 4, err_expect_comment_end},
    {"(a } b)", 1, tk_unclosed_group, 1, 3, err_expect_rparen},
    {"(f(x)", 1, tk_unclosed_group, 1, 5, err_expect_rparen},
    {"(a (b", 1, tk_unclosed_group, 4, 2, err_expect_rparen},
    // Heredocs and nowdocs are single strings.
    {"<<<EOT\nit's\nEOT;", 1, tk_string, 1, 15},
    {"<<<'EOT'\nx\n    EOT\n", 1, tk_string, 1, 18},
    {"<<< \"EOT\"\r\n{\r\nEOT,", 1, tk_string, 1, 17},
    {"<<<EOT\nx\nEOTX\n", 1, tk_unclosed_string, 1, 14, err_expect_quote},
    {"<<<EOT x", 1, tk_badchar, 1, 1, err_syntax},
    // Tags: an opening tag is a blank; a closing one ends the statement and
    // carries the text after it up to the next opening tag.
    {"<?php x", 1, tk_blank, 1, 5},
    {"<?PHP\nx", 1, tk_blank, 1, 5},
    {"<?= $x", 1, tk_blank, 1, 3},
    {"<?xml", 1, tk_badchar, 1, 1, err_syntax},
    {"?> <b>x</b> <?php y();", 1, tk_semicolon, 1, 12},
    {"?>tail", 1, tk_semicolon, 1, 6},
};

TEST(PhpTokenizer, ReadsEachKindOfToken) {
    testing::expect_tokens<Tphpparser>(kPhpTokens);
}

// err_pos lies just past the offending token. In "}\nmore();" the word "more" spans 3 to 6, so the
// error is at 7 with length 5.
const ErrorCase kPhpErrors[] = {
    {"if x;", err_expect_parameter, 5, 5},
    {"try { a(); } catch { b(); }", err_expect_parameter, 21, 5},
    {"if ($a): x();", err_expect_endif, 15, 5},
    {"if ($a): x(); else y();", err_expect_endif, 24, 5},
    {"while ($a): x();", err_expect_semicolon, 18, 5},
    {"switch ($x) { a(); }", err_expect_case, 16, 5},
    {"switch ($x): a(); endswitch;", err_expect_case, 15, 5},
    {"switch ($x) a();", err_expect_lbrace, 17, 5},
    {"do { a(); } b();", err_expect_while, 14, 5},
    {"f(\"abc", err_expect_semicolon, 8, 5},
    {"return 1", err_expect_semicolon, 10, 5},
    {"$f = function () { a(); ", err_expect_semicolon, 26, 5},
    {"}\nmore();", err_syntax, 7, 5}, // code after the outermost block
};

TEST(PhpErrors, ReportCodeAndPosition) {
    testing::expect_errors<Tphpparser>(kPhpErrors);
}

// "1;" parses although its "1" is a bad-character token. A closing tag may be followed by plain
// markup after the outermost block.
TEST(PhpErrors, StrayTokensAndWhatMayFollowTheBlockAreNoErrors) {
    testing::expect_success<Tphpparser>({"", "1;", "? x;", "\"open", "/* open", "(a", "endif;",
                                         "a(); } ; // done", "a(); } ?>\n<p>"});
}

TEST(PhpLineEnds, LfCrAndCrLfGiveTheSameStructure) {
    // The heredoc body holds a brace, yet the expected tags show no construct from it. The
    // alternative foreach … endforeach form appears as a for. The closure in the else branch adds
    // nothing beyond the code of its statement.
    const std::string tags =
        testing::same_structure_for_any_line_end<Tphpparser>("$s = <<<EOT\n"
                                                             "text; {\n"
                                                             "EOT;\n"
                                                             "if ($a) {\n"
                                                             "    x(); # comment\n"
                                                             "} elseif ($b) {\n"
                                                             "    foreach ($l as $i):\n"
                                                             "        y($i); // more\n"
                                                             "    endforeach;\n"
                                                             "} else {\n"
                                                             "    $f = function () {\n"
                                                             "        z();\n"
                                                             "    };\n"
                                                             "}\n");
    EXPECT_EQ(tags, "<statement><code/><if><statement><code/></statement><statement><if><statement>"
                    "<for><statement><code/></statement></for></statement><statement><code/>"
                    "</statement></if></statement></if></statement>");
}

// The alternative form "if ($x): " nests like the braced one and must hit the same nesting limit.
TEST(PhpHostileInput, DeepNestingStopsWithAnError) {
    Tphpparser parser;
    parser_result r;
    for (std::string_view opener : {"if ($x) ", "if ($x): ", "while ($x) ", "do "}) {
        EXPECT_FALSE(parser.parse(r, repeat(opener, 100000) + "y;")) << opener;
        EXPECT_EQ(r.message, "Nesting Too Deep") << opener;
    }
    EXPECT_TRUE(parser.parse(r, repeat("if ($x) ", 200) + "y;"));
}

TEST(PhpHostileInput, FlatStructuresOfAnySizeParse) {
    Tphpparser parser;
    parser_result r;
    EXPECT_TRUE(parser.parse(r, repeat("{", 100000) + "a;" + repeat("}", 100000)));
    EXPECT_TRUE(parser.parse(r, "f" + repeat("(", 100000) + repeat(")", 100000) + ";"));
    // Closures nest 100000 deep: the innermost closes with "};", the other 99999 with "}", and the
    // final ";" ends the assignment.
    EXPECT_TRUE(parser.parse(r, "$f = " + repeat("function () { ", 100000) + "x;" +
                                    repeat("};", 1) + repeat("}", 99999) + ";"));
    // Calls and closures alternate 50000 levels deep inside one argument list.
    EXPECT_TRUE(
        parser.parse(r, "f(" + repeat("function () { g(", 50000) + repeat(");}", 50000) + ");"));
    EXPECT_TRUE(parser.parse(r, repeat("$word ", 200000) + ";"));
    // The parentheses never close, so the parse fails asking for a semicolon.
    EXPECT_FALSE(parser.parse(r, "f" + repeat("(", 100000) + ";"));
    EXPECT_EQ(r.message, "here should be \";\"");
}

// Each tail ends the text inside something unclosed: a heredoc, string, comment, group, closure,
// alternative-syntax block or tag, or just after a backslash.
TEST(PhpHostileInput, UnclosedThingsOnTheLastLineEndTheText) {
    constexpr std::string_view kTails[] = {
        "<<<EOT\nx", "<<<EOT", "\"abc",           "'abc\\",   "/* c",         "(",  "(a {", "?>",
        "<?php",     "# c",    "f(function () {", "if ($a):", "switch ($a):", "\\",
    };
    testing::expect_tails_end_within_text<Tphpparser>(kTails);
}

// Seed 11 fixes the random bytes so that a failing input repeats.
TEST(PhpHostileInput, BinaryJunkNeverCrashes) {
    testing::expect_random_bytes_parse<Tphpparser>(11);
}

} // namespace
} // namespace corvanta::flow
