// The tokenizer: a table of texts and the tokens they give, the mended
// scanning faults, file and stream equality, and the length limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/CppTokenizer.h"

namespace corvanta::browser {
namespace {

namespace fs = std::filesystem;

// The token texts of `text`, sentinel left out.
std::vector<std::string> texts(std::string_view text) {
    // A fresh tokenizer per call keeps rows from sharing state; every token with empty text is
    // skipped.
    TCppTokenizer t;
    t.TokenizeStream(text);
    std::vector<std::string> out;
    for (const TToken& tok : t.Tokens())
        if (!tok.Text.empty()) out.emplace_back(tok.Text);
    return out;
}

using Tokens = std::vector<std::string>;

// One row of the table: a name for failure messages, the input and the token texts it must give,
// in order.
struct Case {
    const char* name;
    const char* text;
    Tokens tokens;
};

// The rows show how code is reduced: initializers and comparisons after a word are dropped to the
// semicolon, parentheses become one token with comments removed, template arguments, array bounds,
// qualifiers and operator names join their word, and only the first #ifdef branch is read, while
// #if 0 reads its #else.
const Case kCases[] = {
    {"words_and_marks", "int a, b;", {"int", "a", ",", "b", ";"}},
    {"initializer_with_call_is_dropped", "x = f(1, 2);", {"x", ";"}},
    {"string_with_semicolon_in_initializer", "char *p = \"a;b\";", {"char", "*p", ";"}},
    {"compound_assignment_and_comparison", "a += 1; b != c;", {"a", ";", "b", ";"}},
    {"comment_inside_group",
     "void f(int a /* first */, int b);",
     {"void", "f", "(int a , int b)", ";"}},
    {"member_access", "a.b p->q", {"a.", "b", "p->", "q"}},
    {"number_with_fraction", "3.14", {"3.", "14"}},
    {"template_arguments",
     "std::vector<int> items[4][2];",
     {"std::vector<int>", "items[4][2]", ";"}},
    {"nested_template_arguments",
     "std::map<int, std::vector<int>> m;",
     {"std::map<int, std::vector<int>>", "m", ";"}},
    {"stream_expression_stays_with_its_word", "cout << x;", {"cout << x", ";"}},
    {"scope_qualifiers_join", "A::B::~B();", {"A::B::~B", "()", ";"}},
    {"operator_equality",
     "bool operator==(const A& a) const;",
     {"bool", "operator==", "(const A& a)", "const", ";"}},
    {"operator_plus", "A operator+(A b);", {"A", "operator+", "(A b)", ";"}},
    {"operator_call", "R operator()(int) const;", {"R", "operator()", "(int)", "const", ";"}},
    {"operator_subscript", "int& operator[](int i);", {"int&", "operator[]", "(int i)", ";"}},
    {"operator_shift", "A& operator<<(int v);", {"A&", "operator<<", "(int v)", ";"}},
    {"operator_new",
     "void *operator new(unsigned long);",
     {"void", "*operator new", "(unsigned long)", ";"}},
    {"conversion_operator",
     "operator std::vector<int>() const;",
     {"operator std::vector<int>", "()", "const", ";"}},
    {"template_head_with_blank",
     "template <class T, int N = 3> class X;",
     {"template<class T, int N = 3>", "class", "X", ";"}},
    {"closing_paren_after_comment",
     "r(file, true /*checksum*/, 0) int after;",
     {"r", "(file, true , 0)", "int", "after", ";"}},
    {"nested_groups", "f(g(x), h(y)) int after;", {"f", "(g(x), h(y))", "int", "after", ";"}},
    {"escaped_quote_outside_initializer",
     "case '\\'': f(); int after;",
     {"case", ":", "f", "()", ";", "int", "after", ";"}},
    {"raw_string",
     "auto s = R\"x(a ) \" ; { )x\"; int after;",
     {"auto", "s", ";", "int", "after", ";"}},
    {"digit_separators",
     "long n = 1'000'000 + (0x7fff'ffff); int after;",
     {"long", "n", ";", "int", "after", ";"}},
    {"later_branches_skipped",
     "#ifdef A\nint a(int x) {\n#else\nint a(int x, int y) {\n#endif\n}",
     {"#ifdef A", "int", "a", "(int x)", "{", "}"}},
    {"if_zero_reads_else",
     "#if 0\nint a(;\n#else\nint b;\n#endif\nint c;",
     {"#if 0", "int", "b", ";", "#endif", "int", "c", ";"}},
    {"directive_lines_inside_groups",
     "f(a,\n#if X\n b)\n#else\n c)\n#endif\n; int d;",
     {"f", "(a, #if X b)", ";", "int", "d", ";"}},
};

TEST(CppTokenizer, TableOfTexts) {
    for (const Case& c : kCases) EXPECT_EQ(texts(c.text), c.tokens) << c.name;
}

TEST(CppTokenizer, DirectiveContinuedOverLinesIsOneTokenOnItsFirstLine) {
    TCppTokenizer t;
    t.TokenizeStream("int a;\r\n#define M(a) \\\r\n    one(a);   \\\r\n    two(a)\r\nint b;");
    const auto& tokens = t.Tokens();
    // int, a, ;, the directive, int, b, ; and the sentinel make eight tokens.
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[3].Text, "#define M(a) one(a); two(a)");
    EXPECT_EQ(tokens[3].Line, 2);
    EXPECT_EQ(tokens[4].Text, "int");
    EXPECT_EQ(tokens[4].Line, 5);
    EXPECT_EQ(tokens.back().Text, "");
}

TEST(CppTokenizer, LinesOfTokensAndSentinel) {
    TCppTokenizer t;
    t.TokenizeStream("int a, b;");
    ASSERT_EQ(t.Tokens().size(), 6u);
    for (const TToken& tok : t.Tokens()) EXPECT_EQ(tok.Line, 1);
    // Reusing the tokenizer replaces the earlier tokens: the count below is 5, not 11.
    t.TokenizeStream("/* one\ntwo */ int\n\nf(\nint x);");
    const auto& tokens = t.Tokens();
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].Line, 2);
    EXPECT_EQ(tokens[1].Line, 4); // f
    EXPECT_EQ(tokens[2].Line, 4); // the group starts on f's line
    EXPECT_EQ(tokens[3].Line, 5);
}

TEST(CppTokenizer, EmptyStreamGivesTheSentinelAndEmptyFileNothing) {
    TCppTokenizer t;
    t.TokenizeStream("");
    ASSERT_EQ(t.Tokens().size(), 1u);
    EXPECT_EQ(t.Tokens()[0].Text, "");
    const fs::path empty = fs::temp_directory_path() / "corvanta_tok_empty.cpp";
    std::ofstream(empty).close();
    std::vector<std::string> log;
    t.LogTokens = true;
    t.OnLogToken = [&log](const std::string& m) { log.push_back(m); };
    // An empty file counts as unreadable: TokenizeFile returns false and leaves no tokens, not
    // even a sentinel.
    EXPECT_FALSE(t.TokenizeFile(empty.string()));
    EXPECT_TRUE(t.Tokens().empty());
    EXPECT_FALSE(t.TokenizeFile((fs::temp_directory_path() / "corvanta_no_such.cpp").string()));
    // A missing file gets its own message, after the one for the empty file.
    EXPECT_EQ(log, (std::vector<std::string>{"[tokenizer]: Could not read file.",
                                             "[tokenizer]: File not found."}));
    fs::remove(empty);
}

TEST(CppTokenizer, FileAndStreamGiveTheSameTokens) {
    // Windows-1252 bytes in the file are read as the editor reads them.
    const std::string file_bytes = "int caf\xE9;\nvoid f(char c = '\xE9');\n";
    // The editor text uses CRLF and has no final line break where the file uses LF and ends with
    // one; both must give equal token texts and lines.
    const std::string editor_text = "int caf\xC3\xA9;\r\nvoid f(char c = '\xC3\xA9');";
    const fs::path path = fs::temp_directory_path() / "corvanta_tok_cp1252.cpp";
    std::ofstream(path, std::ios::binary) << file_bytes;
    TCppTokenizer from_file;
    ASSERT_TRUE(from_file.TokenizeFile(path.string()));
    TCppTokenizer from_stream;
    from_stream.TokenizeStream(editor_text);
    ASSERT_EQ(from_file.Tokens().size(), from_stream.Tokens().size());
    for (std::size_t i = 0; i < from_file.Tokens().size(); ++i) {
        EXPECT_EQ(from_file.Tokens()[i].Text, from_stream.Tokens()[i].Text);
        EXPECT_EQ(from_file.Tokens()[i].Line, from_stream.Tokens()[i].Line);
    }
    fs::remove(path);
}

TEST(CppTokenizer, LengthLimits) {
    // A long name is cut to 255 bytes, never inside a UTF-8 sequence.
    const std::string name = std::string(254, 'a') + "\xC3\xA9" + "b";
    Tokens got = texts("int " + name + ";");
    ASSERT_EQ(got.size(), 4u); // the two-byte letter splits the word
    // 255 bytes would stop inside the two-byte sequence, so the first word ends after the 254 a's.
    EXPECT_EQ(got[1], std::string(254, 'a'));
    const std::string long_word(300, 'w');
    got = texts(long_word + " tail;");
    // 300 letters come out as the first 255.
    EXPECT_EQ(got[0], std::string(255, 'w'));
    // Three bytes would keep one byte of the two-byte sequence, so the cut stops at two.
    EXPECT_EQ(cut_utf8("ab\xC3\xA9", 3), "ab");
    // A group over 32,768 bytes gives no token; the scan goes on after it.
    const std::string group = "f(" + std::string(40000, 'x') + ") int after;";
    EXPECT_EQ(texts(group), (Tokens{"f", "int", "after", ";"}));
}

// Each text opens a construct that never closes; the three tokens before it must come out
// unchanged, whatever the construct itself gives.
TEST(CppTokenizer, UnterminatedConstructsEndAtTheEndOfText) {
    for (const char* text :
         {"int a; /* open", "int a; \"open", "int a; f(open", "int a; 'x", "int a; x = (",
          "int a; #define X \\", "int a; operator", "int a; A::operator", "int a; v<",
          "int a; arr[1", "int a; R\"x(", "int a; template <"}) {
        const Tokens got = texts(text);
        ASSERT_GE(got.size(), 3u) << text;
        EXPECT_EQ((Tokens{got[0], got[1], got[2]}), (Tokens{"int", "a", ";"})) << text;
    }
}

TEST(CppTokenizer, LogFormat) {
    TCppTokenizer t;
    std::vector<std::string> log;
    t.LogTokens = true;
    t.OnLogToken = [&log](const std::string& m) { log.push_back(m); };
    t.TokenizeStream("x;");
    // Each token, sentinel included, gives one line with its index, line and text; the sentinel's
    // text is empty.
    EXPECT_EQ(log, (std::vector<std::string>{"[tokenizer]: Idx:    0 Line:    1 Token: x",
                                             "[tokenizer]: Idx:    1 Line:    1 Token: ;",
                                             "[tokenizer]: Idx:    2 Line:    1 Token: "}));
}

} // namespace
} // namespace corvanta::browser
