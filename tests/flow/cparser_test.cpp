// The C-family parsers: errors with their positions, hostile input, and
// agreement with the word-for-word tokenizer on random code.
#include <gtest/gtest.h>

#include <random>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "reference_cparser.h"
#include "text_builders.h"

namespace corvanta::flow {
namespace {

// Unlike the Basic rows, each row here fixes the error length as well as its position.
struct ErrorCase {
    std::string_view code;
    int error;
    std::int32_t err_pos;
    std::int32_t err_len;
};

// Code, the error it reports and where; the message comes from the error table.
const ErrorCase kCppErrors[] = {
    {"x", err_unexpected_eof, 3, 5},       // last word without ';'
    {"if x;", err_expect_parameter, 5, 5}, // no group after if
    {"for ;", err_expect_parameter, 6, 5},
    {"catch x", err_expect_parameter, 8, 5},
    {"if (a)", err_statement, 8, 5},               // single body at end of text
    {"if (a) { b; ", err_expect_semicolon, 14, 5}, // body never closed
    {"a = \"abc", err_expect_semicolon, 10, 5},    // string runs to the end
    {"do x(); y", err_expect_while, 10, 5},
    {"do { a;", err_expect_rbrace_do, 9, 5},
    {"switch (v) case", err_expect_lbrace, 17, 5},
    {"switch (v) { int k; case 1: ; }", err_expect_case, 17, 5},
    {"switch (v) { case 1 ; }", err_expect_colon, 22, 5},
    {"switch (v) { case 1: x;", err_expect_rbrace, 25, 5},
    {"return 1", err_expect_semicolon, 10, 5},
    {"f(a", err_expect_semicolon, 5, 5}, // group runs to the end
};

// One Tcppsparser is reused for every row.
TEST(CppErrors, ReportCodeAndPosition) {
    Tcppsparser parser;
    for (const ErrorCase& c : kCppErrors) {
        parser_result r;
        EXPECT_FALSE(parser.parse(r, c.code)) << c.code;
        // Both the return value and the success field must report failure.
        EXPECT_EQ(r.success, 0) << c.code;
        EXPECT_EQ(r.message, error_message(c.error)) << c.code;
        EXPECT_EQ(r.err_pos, c.err_pos) << c.code;
        // Most rows expect a length of 5; a longer token widens it, as the next test shows.
        EXPECT_EQ(r.err_len, c.err_len) << c.code;
        EXPECT_EQ(r.xmls.back(), kEndMark) << c.code;
    }
}

// Several inputs must all parse with the success text as message: a case outside any switch, a
// stray "::", an unclosed comment, an unclosed string, and an else without if.
TEST(CppErrors, RecoverableErrorsAreClearedOnSuccess) {
    Tcppsparser parser;
    for (std::string_view code : {"case 1: x;", "a; :: b;", "/* open", "\"open", "else x;"}) {
        parser_result r;
        EXPECT_TRUE(parser.parse(r, code)) << code;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
}

// The word after if, "somethinglong", is 13 bytes, so the error length is 13 rather than the usual
// 5. The position, 17, is the length of the whole text.
TEST(CppErrors, LongTokenKeepsItsLengthAsErrorLength) {
    Tcppsparser parser;
    parser_result r;
    parser.parse(r, "if somethinglong;");
    EXPECT_EQ(r.err_len, 13);
    EXPECT_EQ(r.err_pos, 17);
}

// 100000 nested ifs, and then 100000 nested dos, must each stop with the nesting message.
TEST(HostileInput, DeepNestingStopsWithAnError) {
    Tcppsparser parser;
    parser_result r;
    EXPECT_FALSE(parser.parse(r, repeat("if (x) ", 100000) + "y;"));
    EXPECT_EQ(r.message, "Nesting Too Deep");
    EXPECT_FALSE(parser.parse(r, repeat("do ", 100000) + "y;"));
    EXPECT_EQ(r.message, "Nesting Too Deep");
    // Nesting that real code uses is fine.
    EXPECT_TRUE(parser.parse(r, repeat("if (x) ", 200) + "y;"));
}

TEST(HostileInput, FlatStructuresOfAnySizeParse) {
    Tcppsparser parser;
    Tcsparser cs;
    parser_result r;
    // Plain braces are flattened, not nested.
    EXPECT_TRUE(parser.parse(r, repeat("{", 100000) + "a;" + repeat("}", 100000)));
    // 100000 nested parentheses in one call, all closed, must parse.
    EXPECT_TRUE(parser.parse(r, "f" + repeat("(", 100000) + repeat(")", 100000) + ";"));
    // Without the closing parentheses the group runs to the end, and the error is the missing ";",
    // as in the "f(a" row of kCppErrors.
    EXPECT_FALSE(parser.parse(r, "f" + repeat("(", 100000) + ";"));
    EXPECT_EQ(r.message, "here should be \";\"");
    // A single 200000-word statement of one million bytes goes through both the C++ and the C#
    // parser.
    EXPECT_TRUE(parser.parse(r, repeat("word ", 200000) + ";"));
    EXPECT_TRUE(cs.parse(r, repeat("word ", 200000) + ";"));
    // Calls nested 40 deep would take 2^40 steps with a naive look-ahead.
    EXPECT_TRUE(parser.parse(r, repeat("f(", 40) + "x" + repeat(")", 40) + ";"));
}

// 200 texts of 0 to 3999 random bytes, any byte value including zero, from a fixed seed. Whatever
// each parser makes of them, its output must end with kEndMark.
TEST(HostileInput, BinaryJunkNeverCrashes) {
    std::mt19937 rng(7);
    Tcppsparser cpp;
    Tcsparser cs;
    for (int i = 0; i < 200; ++i) {
        std::string junk(static_cast<std::size_t>(rng() % 4000), '\0');
        for (char& c : junk) c = static_cast<char>(rng() & 0xff);
        parser_result r;
        cpp.parse(r, junk);
        // The same result object is reused for the C# parse, and its output must still end with
        // kEndMark.
        EXPECT_EQ(r.xmls.back(), kEndMark);
        cs.parse(r, junk);
        EXPECT_EQ(r.xmls.back(), kEndMark);
    }
}

// Random code from a vocabulary that exercises every tokenizer and parser path.
std::string random_code(std::mt19937& rng) {
    // Braces and parentheses appear twice and ";" three times, so they are drawn more often than
    // other entries. The list mixes words of several C-family dialects, such as foreach and
    // __except, so each parser also meets words outside its own dialect.
    static const std::vector<std::string_view> vocab = {
        "if",
        "else",
        "for",
        "while",
        "do",
        "switch",
        "case",
        "default",
        "break",
        "return",
        "goto",
        "continue",
        "try",
        "catch",
        "__except",
        "__finally",
        "finally",
        "foreach",
        "exit",
        "abort",
        "x",
        "f",
        "a.b",
        "p->q",
        "-1",
        "*p",
        "&r",
        "_u",
        "@v",
        "lbl",
        "+",
        "(",
        ")",
        "(",
        ")",
        "{",
        "}",
        "{",
        "}",
        ";",
        ";",
        ";",
        ":",
        "::",
        "?",
        "=",
        ",",
        "\"s\"",
        "'c'",
        "\"open",
        "\"e\\\"q\"",
        "/* c */",
        "/* open",
        "// line\r\n",
        "//\\\r\nmore\r\n",
        "#define X\r\n",
        "\r\n",
        " ",
        "\t",
        "\n",
        "1",
        "é",
        "\\",
        "/",
        "Return",
        "IF",
        "ELSE",
    };
    // 0 to 39 entries, with a blank after about a third of them.
    std::string code;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
        code += vocab[rng() % vocab.size()];
        if (rng() % 3 == 0) code += ' ';
    }
    return code;
}

// The two parsers must agree on every field of the result: output, success flag, message, error
// position and error length.
void expect_same(tsparser& fast, tsparser& literal, const std::string& code) {
    parser_result a;
    parser_result b;
    fast.parse(a, code);
    literal.parse(b, code);
    // ASSERT only leaves this helper on a mismatch; the caller checks HasFatalFailure to stop its
    // loop.
    ASSERT_EQ(a.xmls, b.xmls) << code;
    ASSERT_EQ(a.success, b.success) << code;
    ASSERT_EQ(a.message, b.message) << code;
    ASSERT_EQ(a.err_pos, b.err_pos) << code;
    ASSERT_EQ(a.err_len, b.err_len) << code;
}

TEST(Differential, TokenizerAgreesWithWordForWordReading) {
    std::mt19937 rng(12345);
    Tcppsparser cpp;
    Tcsparser cs;
    // The literal parsers take the dialect as a constant, so one reference class stands in for
    // both Tcppsparser and Tcsparser.
    reference::LiteralCParser literal_cpp(kCppDialect);
    reference::LiteralCParser literal_cs(kCsDialect);
    for (int i = 0; i < 20000; ++i) {
        const std::string code = random_code(rng);
        expect_same(cpp, literal_cpp, code);
        expect_same(cs, literal_cs, code);
        // Stops after the first mismatch. The ASSERT in expect_same returns only from that helper,
        // so without this check the loop would go on through the rest of the 20000 texts.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace
} // namespace corvanta::flow
