// Inputs that must neither crash nor hang the tokenizer and parser: deep
// nesting, unbalanced code, junk bytes, repeated look-ahead triggers. Each
// case also checks that the code after the hostile part is still read where
// the hostile part is closed.
#include <gtest/gtest.h>

#include <random>

#include "browser_fixture.h"

namespace corvanta::browser {
namespace {

using Hostile = testing::ParserFixture;

// Appends n copies of s into a buffer sized up front; repeat("{", 3) gives "{{{".
std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each case's text is followed by a tail function: cases that close everything they open must
// still yield tail_fn at top level, while cases left open must not yield it, because the open
// construct runs to the end of the text.
TEST_F(Hostile, DeepNestingAndRepeatedLookAheads) {
    struct Case {
        const char* name;
        std::string text;
        bool tail_read; // "int tail_fn() {}" after it must be found
    };
    // Depths and repeats reach 100,000, so recursion per level or rescanning per token would show
    // as a crash or a very slow run.
    const Case cases[] = {
        {"nested_blocks", repeat("{", 100000) + repeat("}", 100000), true},
        {"nested_braces_in_a_body", "void f() " + repeat("{", 10000) + repeat("}", 10000), true},
        {"nested_parentheses", "int g" + repeat("(", 10000) + repeat(")", 10000) + ";", true},
        {"nested_template_brackets", "A" + repeat("<A", 10000) + repeat(">", 10000) + " x;", true},
        {"open_template_brackets", repeat("a<", 100000) + ";", true},
        {"nested_structs", repeat("struct s { ", 10000) + repeat("} ", 10000) + ";", true},
        {"nested_classes_with_names", repeat("class c : public b { ", 5000) + repeat("} v;", 5000),
         true},
        {"repeated_class_keywords", repeat("class ", 100000), true},
        {"repeated_friends", repeat("friend ", 100000) + ";", true},
        {"repeated_enums", repeat("enum { ", 10000) + repeat("} ", 10000) + ";", true},
        {"words_without_end", repeat("word ", 200000), true},
        {"groups_without_end", repeat("f(x) ", 100000), true},
        {"stray_closing_braces", repeat("}", 1000), true},
        {"unclosed_brace", "void f() {", false},
        {"unclosed_comment", "/* ", false},
        {"unclosed_string", "char *s = \"", false},
        {"unclosed_template", "template <class T", false},
        {"unclosed_group", "f(", false},
        {"operator_at_end", "int operator", false},
        {"hash_if_without_end", "#if 0\nint a;\n", false},
        {"else_without_end", "#ifdef A\nint a;\n#else\nint b;\n", false},
    };
    for (const Case& c : cases) {
        // Starting the tail on a line of its own keeps it out of whatever line the case ends with.
        const std::string text = c.text + "\nint tail_fn() {}\n";
        // One parser serves every case; the test relies on each run replacing the previous case's
        // statements, or an earlier tail_fn would be found for the cases expecting none.
        parser.ReparsePair(path("hostile.cpp"), text, "", false);
        const TStatement* tail = find("tail_fn");
        EXPECT_EQ(tail != nullptr, c.tail_read) << c.name;
        if (tail && c.tail_read) {
            // Nesting 0 shows every brace the case opened was matched before the tail.
            EXPECT_EQ(tail->Nesting, 0) << c.name;
        }
    }
}

TEST_F(Hostile, JunkBytes) {
    // A fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // 1 << 20 makes 1,048,576 bytes of junk.
    std::string junk(1 << 20, '\0');
    for (char& ch : junk) ch = static_cast<char>(random() % 255 + 1); // no NUL: it ends the text
    parser.ReparsePair(path("junk.cpp"), junk, "", false);
    // The same junk again, this time as the header text for a .h path.
    parser.ReparsePair(path("junk.h"), "", junk, false);
    // Junk made of the characters code is made of.
    const std::string alphabet = "{}()<>[];:,=\"'/*#\\\n ab_&~0.";
    // The second pass draws only on characters that open and close groups, strings, comments and
    // directives, so the junk is dense with constructs.
    for (char& ch : junk) ch = alphabet[random() % alphabet.size()];
    parser.ReparsePair(path("junk.cpp"), junk, "", false);
    // Passing means only that both runs returned; there is nothing else to check.
    SUCCEED();
}

TEST_F(Hostile, LargeFileIsReadWhole) {
    std::string text;
    for (int i = 0; text.size() < (4u << 20); ++i)
        text += "static int function_" + std::to_string(i) +
                "(int a, const char *b /* note */)\n{\n  if (a) { return b[a]; }\n  return 0;\n}\n";
    parser.ReparsePair(path("large.c"), text + "int last_one(void) { return 1; }\n", "", false);
    ASSERT_NE(find("last_one"), nullptr);
    EXPECT_EQ(find("function_0")->BodyEnd, 5);
}

// one.h and two.h include each other and two.h includes itself, while one.h on disk also names a
// header that does not exist; with both header flags on, each function must still be recorded
// once.
TEST_F(Hostile, IncludeCycleAndMissingIncludes) {
    write("one.h", "#include \"two.h\"\n#include \"missing.h\"\nint one(void);\n");
    write("two.h", "#include \"one.h\"\n#include \"two.h\"\nint two(void);\n");
    parser.ParseLocalHeaders = true;
    parser.ParseGlobalHeaders = true;
    parser.ReparsePair(path("one.h"), "", "#include \"two.h\"\nint one(void);\n", false);
    EXPECT_EQ(count("one"), 1);
    EXPECT_EQ(count("two"), 1);
}

} // namespace
} // namespace corvanta::browser
