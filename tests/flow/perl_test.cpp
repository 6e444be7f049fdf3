// The Perl parser: its tokenizer, errors with their positions, line ends,
// here-documents read again after a look-ahead, and hostile input. Whole
// charts are golden cases under tests/flow/perl/.
#include <gtest/gtest.h>

#include "flow/perl2xmls.h"
#include "language_checks.h"

namespace corvanta::flow {
namespace {

using testing::ErrorCase;
using testing::repeat;
using testing::TokenCase;

// Each row reads one token from the given position; the remaining fields are the expected kind,
// position, length and error. The reported token can start elsewhere: "(a (b" is read from 1, but
// the unclosed group reported is the inner "(b" at 4 with length 2. "sub f ($) { 1 }" read at 7 is
// a group of 3, not the $) variable.
const TokenCase kPerlTokens[] = {
    // Words, variables and labels.
    {"$x", 1, tk_ident, 1, 2},
    {"$#list", 1, tk_ident, 1, 6},
    {"1 while", 1, tk_ident, 1, 1},
    {"_trim($s)", 1, tk_ident, 1, 5},
    {"Unless", 1, tk_if, 1, 6},
    {"elsif", 1, tk_elseif, 1, 5},
    {"LINE: while", 1, tk_label, 1, 5},
    {"Foo::bar", 1, tk_ident, 1, 3},
    {"local $\" = ',';", 7, tk_ident, 7, 2},
    {"my $pid = $$;", 11, tk_ident, 11, 2},
    {"$$ref", 1, tk_ident, 1, 1},
    {"$) = $gid;", 1, tk_ident, 1, 2},
    {"sub f ($) { 1 }", 7, tk_paren, 7, 3}, // a prototype, not the $) variable
    {"*{$name} = 1", 1, tk_ident, 1, 1},
    {"! $x", 1, tk_badchar, 1, 1, err_syntax},
    {"\\{ a => 1 }", 1, tk_backslash, 1, 1},
    // Quote-like forms are single tokens.
    {"s/a;b/c/g;", 1, tk_pattern, 1, 9},
    {"tr/a-z/A-Z/;", 1, tk_pattern, 1, 11},
    {"y/a/b/", 1, tk_pattern, 1, 6},
    {"m{a{b}c}i", 1, tk_pattern, 1, 9},
    {"qr{x}i", 1, tk_pattern, 1, 6},
    {"q(it's)", 1, tk_pattern, 1, 7},
    {"qq{x; $s}", 1, tk_pattern, 1, 9},
    {"qw(a; b)", 1, tk_pattern, 1, 8},
    {"s{a} {b}g", 1, tk_pattern, 1, 9},
    {"s#a#b#", 1, tk_pattern, 1, 6},
    {"m,/,", 1, tk_pattern, 1, 4},
    {"s/a/", 1, tk_unclosed_string, 1, 4, err_expect_quote},
    // ... unless they are no quote-like forms.
    {"y => 1", 1, tk_ident, 1, 1},
    {"(x=>1,y=>2)", 7, tk_ident, 7, 1},
    {"$h{s}", 4, tk_ident, 4, 1},
    {"$o->s(1)", 5, tk_ident, 5, 1},
    {"-s $f", 2, tk_ident, 2, 1},
    {"sub q { 1 }", 5, tk_ident, 5, 1},
    {"s = 1", 1, tk_ident, 1, 1},
    {"qx", 1, tk_ident, 1, 2},
    // '/' starts a pattern where a term is expected, else it divides.
    {"split /,/, $x", 7, tk_pattern, 7, 3},
    {"if /x/i", 4, tk_pattern, 4, 4},
    {"$x ? /a/ : 1", 6, tk_pattern, 6, 3},
    {"$a / $b / 2", 4, tk_slash, 4, 1},
    {"$x // 5", 4, tk_slash, 4, 1},
    {"$split / 2", 8, tk_slash, 8, 1},
    {"$s =~ /a b/i", 5, tk_pattern, 5, 8},
    {"$s =~ s/a/b/", 5, tk_tilde, 5, 1},
    // Strings, groups, here-documents, POD and data.
    {"\"a\\\"b\"", 1, tk_string, 1, 6},
    {"`ls \\`", 1, tk_string, 1, 6},
    {"\"a", 1, tk_unclosed_string, 1, 2, err_expect_quote},
    {"(/x)/, $y)", 1, tk_paren, 1, 10},
    {"(1 + (2)) * 3", 1, tk_paren, 1, 9},
    {"(f(x)", 1, tk_unclosed_group, 1, 5, err_expect_rparen},
    {"(a (b", 1, tk_unclosed_group, 4, 2, err_expect_rparen},
    {"<<EOF", 1, tk_heredoc, 1, 5},
    {"<<\"END\";", 1, tk_heredoc, 1, 7},
    {"<<~EOT;", 1, tk_heredoc, 1, 6},
    {"<<IF;", 1, tk_heredoc, 1, 4},
    {"1 <<2", 3, tk_shift, 3, 2},
    {"$a < 2", 4, tk_op_lt, 4, 1},
    {"=pod\nx;\n=cut\ny();", 1, tk_comment, 1, 12},
    {"=head1 X\r\nno cut", 1, tk_comment, 1, 16},
    {"x =head1", 3, tk_op_eq, 3, 1},
    {"__END__\nfoo();", 1, tk_comment, 1, 14},
    {"# c\r\n", 1, tk_comment, 1, 3},
    {" \t\r\n x", 1, tk_blank, 1, 2},
    {" \t\r\n x", 3, tk_blank, 3, 2},
};

TEST(PerlTokenizer, ReadsEachKindOfToken) {
    testing::expect_tokens<Tperlparser>(kPerlTokens);
}

// The reads at 3 and 8 come first so that both here-documents are pending when the line end at 15
// is read. The blank from 15 then runs through both bodies and stops just before "x();". That
// token's 1-based start is its find index plus 1.
TEST(PerlTokenizer, LineEndsAfterAHereDocumentCarryItsBody) {
    // Two here-documents on one line: their bodies follow one another.
    const std::string_view text = "f(<<A, <<'B');\nbody a\nA\nbody } b\nB\nx();";
    testing::TokenProbe<Tperlparser> probe;
    EXPECT_EQ(probe.read(text, 3).kind, tk_heredoc);
    EXPECT_EQ(probe.read(text, 8).kind, tk_heredoc);
    // Read twice, as after a look-ahead: the same body both times.
    for (int again = 0; again < 2; ++again) {
        // Reading the line end a second time must give the same blank, so one read must not use up
        // the pending bodies.
        const auto t = probe.read(text, 15);
        EXPECT_EQ(t.kind, tk_blank);
        EXPECT_EQ(t.pos + t.len, static_cast<std::int32_t>(text.find("x();")) + 1);
    }
}

// err_pos lies just past the offending token. "$longer_name" spans 8 to 19, so the error is at 20
// with its length 12, while shorter tokens report length 5.
const ErrorCase kPerlErrors[] = {
    {"if $x { }", err_expect_parameter, 6, 5},
    {"print \"x\" if $y", err_expect_semicolon, 17, 5},
    {"print \"x\"", err_expect_semicolon, 11, 5},
    {"do { a(); } foo;", err_expect_while, 16, 5},
    {"do { a(); ", err_expect_rbrace_do, 12, 5},
    {"do { 1 } until", err_expect_semicolon, 16, 5},
    {"foreach $x;", err_expect_parameter, 12, 5},
    {"while ($x)", err_statement, 12, 5},
    {"$x = \"abc", err_expect_semicolon, 11, 5},
    {"a(); } b();", err_syntax, 9, 5}, // code after the outermost block
    {"a(); } $longer_name;", err_syntax, 20, 12},
};

TEST(PerlErrors, ReportCodeAndPosition) {
    testing::expect_errors<Tperlparser>(kPerlErrors);
}

// Each text must parse: an empty text, stray tokens, and, after the closing brace, only a
// semicolon, a comment, __END__ data or POD.
TEST(PerlErrors, StrayTokensAndWhatMayFollowTheBlockAreNoErrors) {
    testing::expect_success<Tperlparser>({"", "? x;", "\"open", "(a", "else;", "a(); } ; # done",
                                          "a(); }\n__END__\n}}} data", "a(); }\n=pod\n{\n=cut\n",
                                          "continue { a(); }", "= 5;"});
}

TEST(PerlLineEnds, LfCrAndCrLfGiveTheSameStructure) {
    // The here-document bodies and the POD section hold braces and an if, but the expected tags
    // show no construct from them. The modifiers "next if" and "unless" each appear as an if.
    const std::string tags =
        testing::same_structure_for_any_line_end<Tperlparser>("my $text = <<EOT . <<~'TWO';\n"
                                                              "line; if { x\n"
                                                              "EOT\n"
                                                              "  two }\n"
                                                              "  TWO\n"
                                                              "=pod\n"
                                                              "\n"
                                                              "if ($x) { y }\n"
                                                              "\n"
                                                              "=cut\n"
                                                              "foreach my $x (@l) {\n"
                                                              "    next if $x =~ /^#/;\n"
                                                              "    print \"y\" unless $x; # note\n"
                                                              "}\n"
                                                              "do { $i++ } until $i > 3;\n");
    EXPECT_EQ(tags, "<statement><code/><for><statement><if><statement><continue/></statement></if>"
                    "<if><statement><code/></statement></if></statement></for><dountil><statement>"
                    "<code/></statement></dountil></statement>");
}

// Each opener nests one level per repeat. 100000 of them must end in the nesting message, while
// 200 matched levels must still parse.
TEST(PerlHostileInput, DeepNestingStopsWithAnError) {
    Tperlparser parser;
    parser_result r;
    for (std::string_view opener : {"if ($x) { ", "while ($x) ", "do { ", "unless ($x) "}) {
        EXPECT_FALSE(parser.parse(r, repeat(opener, 100000) + "y;")) << opener;
        EXPECT_EQ(r.message, "Nesting Too Deep") << opener;
    }
    EXPECT_TRUE(parser.parse(r, repeat("if ($x) { ", 200) + "y;" + repeat("}", 200)));
}

TEST(PerlHostileInput, FlatStructuresOfAnySizeParse) {
    Tperlparser parser;
    parser_result r;
    // Bare braces 100000 deep must parse, unlike the nested openers above.
    EXPECT_TRUE(parser.parse(r, repeat("{", 100000) + "a;" + repeat("}", 100000)));
    // Calls nested deep: each word's look-ahead reads one character, not the group.
    EXPECT_TRUE(parser.parse(r, repeat("f(", 100000) + "x" + repeat(")", 100000) + ";"));
    EXPECT_TRUE(
        parser.parse(r, "my $cb = " + repeat("sub { ", 100000) + "1" + repeat("}", 100000) + ";"));
    // 200000 variables in a row form one statement.
    EXPECT_TRUE(parser.parse(r, repeat("$word ", 200000) + ";"));
    // 20000 here-documents must parse, although each body holds an unmatched "if {".
    EXPECT_TRUE(parser.parse(r, repeat("print <<EOF;\nif {\nEOF\n", 20000)));
    // The run of open parentheses never closes, so this parse fails.
    EXPECT_FALSE(parser.parse(r, "f" + repeat("(", 100000) + ";"));
}

// Each tail leaves something open at the end of the text: a here-document, string, quote-like
// form, POD block, group, pattern, block, backslash or here-document marker.
TEST(PerlHostileInput, UnclosedThingsOnTheLastLineEndTheText) {
    constexpr std::string_view kTails[] = {
        "print <<EOF;\nif {", "<<EOF", "\"abc", "q{",  "s/a/", "s{a}", "=pod\nx", "(", "m#", "/x",
        "$x =~ /a",           "do {",  "\\",    "<<~",
    };
    testing::expect_tails_end_within_text<Tperlparser>(kTails);
}

// Seed 13 fixes the random bytes so that a failing input repeats.
TEST(PerlHostileInput, BinaryJunkNeverCrashes) {
    testing::expect_random_bytes_parse<Tperlparser>(13);
}

} // namespace
} // namespace corvanta::flow
