// The routine finder beyond the golden cases: which routine holds a line,
// names, and inputs that must neither crash nor hang it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "flow/languages.h"
#include "routines/routines.h"

namespace corvanta::routines {
namespace {

namespace lang = flow::lang;

// Names in the order find_routines returned them, for comparing whole lists at once.
std::vector<std::string> names_of(const std::vector<Routine>& found) {
    std::vector<std::string> out;
    for (const Routine& r : found) out.push_back(r.name);
    return out;
}

TEST(RoutineAt, InnermostHoldsTheLineAndOneLineBodiesCannotBeMarked) {
    const std::string text = "void outer() {\n"            // 1
                             "  auto inner = [] {\n"       // 2
                             "    a();\n"                  // 3
                             "  };\n"                      // 4
                             "  auto one = [] { b(); };\n" // 5
                             "  c();\n"                    // 6
                             "}\n"                         // 7
                             "int f() { return 1; }\n";    // 8
    const std::vector<Routine> found = find_routines(text, lang::cpp);
    ASSERT_EQ(names_of(found), (std::vector<std::string>{"outer", "inner", "one", "f"}));
    EXPECT_EQ(found[1].depth, 1);
    struct Case {
        int line;
        const char* at;       // routine_at
        const char* markable; // markable_routine_at
    };
    const Case cases[] = {
        {1, "outer", "outer"}, {3, "inner", "inner"}, {5, "one", "outer"},
        {6, "outer", "outer"}, {8, "f", nullptr},     {9, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const Routine* at = routine_at(found, c.line);
        const Routine* markable = markable_routine_at(found, c.line);
        EXPECT_EQ(at ? at->name : "-", c.at ? c.at : "-") << "line " << c.line;
        EXPECT_EQ(markable ? markable->name : "-", c.markable ? c.markable : "-")
            << "line " << c.line;
    }
    // A one-line body keeps its braces' bytes, so it can be charted without its header.
    EXPECT_EQ(text.substr(found[3].inline_begin, found[3].inline_end - found[3].inline_begin + 1),
              "{ return 1; }");
    // A routine whose body spans lines has an inline_end of 0.
    EXPECT_EQ(found[0].inline_end, 0u);
}

// A name matches whole or by its last part ("bar" of "Foo::bar", "click" of "TForm1.Click") but
// never by a shorter tail such as "ar". C++ keeps case, Pascal ignores it, and an empty name never
// matches.
TEST(RoutineNames, WholeOrLastPartIgnoringCaseWhereTheLanguageDoes) {
    Routine r;
    r.name = "Foo::bar";
    EXPECT_TRUE(names_routine(r, "Foo::bar", lang::cpp));
    EXPECT_TRUE(names_routine(r, "bar", lang::cpp));
    EXPECT_FALSE(names_routine(r, "ar", lang::cpp));
    EXPECT_FALSE(names_routine(r, "BAR", lang::cpp));
    r.name = "TForm1.Click";
    EXPECT_TRUE(names_routine(r, "click", lang::pascal));
    EXPECT_FALSE(names_routine(r, "", lang::pascal));
}

TEST(RoutineBodies, TheMarksEncloseWhatTheParsersExpect) {
    // A brace on the header line is not charted; one on its own line is; Pascal
    // starts at "begin", Basic after the header, both end on their closing line.
    struct Case {
        int language;
        const char* text;
        int body_first, body_last;
    };
    const Case cases[] = {
        {lang::cpp, "int f(int n) {\n  return n;\n}\n", 2, 3},
        {lang::cpp, "int f(int n)\n{\n  return n;\n}\n", 2, 4},
        {lang::java, "class A {\n  void f(int a,\n         int b)\n  {\n    g();\n  }\n}\n", 4, 6},
        {lang::pascal, "procedure P;\nvar i: Integer;\nbegin\n  i := 1;\nend;\n", 3, 5},
        {lang::visual_basic, "Sub S(a As Long, _\n      b As Long)\n  x = 1\nEnd Sub\n", 3, 4},
        {lang::foxpro, "PROCEDURE p\n  x = 1\nENDPROC\n", 2, 3},
    };
    for (const Case& c : cases) {
        const std::vector<Routine> found = find_routines(c.text, c.language);
        ASSERT_EQ(found.size(), 1u) << c.text;
        EXPECT_EQ(found[0].body_first, c.body_first) << c.text;
        EXPECT_EQ(found[0].body_last, c.body_last) << c.text;
    }
}

// Lines stay inside the text and in order, whatever the input.
void expect_sane(const std::string& text, int language) {
    const std::vector<Routine> found = find_routines(text, language);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (const Routine& r : found) {
        EXPECT_GE(r.first_line, 1);
        EXPECT_LE(r.first_line, r.name_line);
        EXPECT_LE(r.name_line, r.last_line);
        EXPECT_LE(r.last_line, lines);
        EXPECT_LE(r.body_first, r.body_last);
        EXPECT_LE(r.body_last, r.last_line);
        EXPECT_LE(r.name.size(), 200u);
        EXPECT_LE(r.inline_end, text.size());
    }
}

TEST(RoutineRobustness, JunkUnclosedAndDeeplyNestedInputInEveryLanguage) {
    // A fixed seed keeps the junk and the token mix the same on every run.
    std::mt19937 random(7);
    std::string junk(50000, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    std::string tokens;
    const char* pieces[] = {"{",          "}",
                            "(",          ")",
                            "\"",         "'",
                            "/*",         "*/",
                            "//",         "\n",
                            "sub ",       "Sub ",
                            "End Sub\n",  "begin ",
                            "end;",       "procedure p;",
                            "#if 0\n",    "#else\n",
                            "#endif\n",   "`${",
                            "$\"{",       "<<EOF\n",
                            "=cut\n",     "\n=head1\n",
                            "<?php ",     "?>",
                            "q{",         "PROCEDURE p\n",
                            "event e;\n", "function f() ",
                            " x "};
    // The pieces mix openers and closers of many languages, such as strings, comments,
    // here-documents, POD, PHP tags and Pascal blocks. Ten thousand random picks leave most of
    // them unbalanced.
    for (int i = 0; i < 10000; ++i) tokens += pieces[random() % std::size(pieces)];
    // A depth of 100000 braces checks that nesting of that size neither crashes nor hangs the
    // finder.
    const std::string nested = std::string(100000, '{') + "\n" + std::string(100000, '}');
    const std::string functions_nested = [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += "function f() {\n";
        return s;
    }();
    std::string pascal_nested;
    for (int i = 0; i < 100000; ++i) pascal_nested += "begin ";
    // Each text leaves something open to the end: a string, a block comment, a template or
    // interpolated string, or a preprocessor branch.
    const std::string unclosed[] = {"void f() { \"never closed", "/* open comment {", "x = `${ { {",
                                    "s = $\"{ {", "int f() {\n#if 1\n{\n#else\n"};
    for (int language = 0; language < flow::kLanguageCount; ++language) {
        SCOPED_TRACE(flow::language_name(language));
        expect_sane(junk, language);
        expect_sane(tokens, language);
        expect_sane(nested, language);
        expect_sane(functions_nested, language);
        expect_sane(pascal_nested, language);
        for (const std::string& u : unclosed) expect_sane(u, language);
    }
    // Unclosed routines end with the text.
    const std::vector<Routine> open = find_routines(functions_nested, lang::javascript);
    ASSERT_EQ(open.size(), 20000u);
    EXPECT_EQ(open.back().depth, 19999);
    EXPECT_EQ(open.front().last_line, 20000); // the last line with code
}

TEST(RoutineRobustness, BranchesOfConditionalCompilationOpenOneBlock) {
    const std::string text = "void f(int a)\n"
                             "{\n"
                             "#ifdef X\n"
                             "  if (a) {\n"
                             "#else\n"
                             "  if (!a) {\n"
                             "#endif\n"
                             "    g();\n"
                             "  }\n"
                             "}\n"
                             "#if 0\n"
                             "void dead() {\n"
                             "#endif\n"
                             "void g() {\n"
                             "}\n";
    const std::vector<Routine> found = find_routines(text, lang::cpp);
    ASSERT_EQ(names_of(found), (std::vector<std::string>{"f", "g"}));
    EXPECT_EQ(found[0].last_line, 10);
    EXPECT_EQ(found[1].name_line, 14);
}

} // namespace
} // namespace corvanta::routines
