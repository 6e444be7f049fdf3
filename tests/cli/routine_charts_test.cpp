// corvanta-chart's routine options end to end: --list, --at, --function,
// --all -o DIR with its index page, exit statuses and usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/charter.h"
#include "cli/routine_charts.h"
#include "golden.h"

namespace corvanta::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Captures the run in the same way as the other tool tests. The second argument of run_charter is
// left empty here.
Outcome run(std::vector<std::string> args, const std::string& stdin_text = {}) {
    std::istringstream in(stdin_text);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_charter(args, {}, in, out, err);
    return {status, out.str(), err.str()};
}

class RoutineCharter : public ::testing::Test {
  protected:
    // Each test gets a folder named after it. The folder is cleared first so that leftovers from
    // an aborted run cannot affect the result.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("corvanta_routines_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes the bytes unchanged in binary mode and returns the path that the tool is given.
    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    fs::path dir_;
};

// Three routines: one on one line, one nested, one with a parse error.
constexpr char kCode[] = "int one() { return 1; }\n"     // 1
                         "int twice(int n) {\n"          // 2
                         "  auto inner = [&](int k) {\n" // 3
                         "    return k * 2;\n"           // 4
                         "  };\n"                        // 5
                         "  return inner(n);\n"          // 6
                         "}\n"                           // 7
                         "bool operator<(A a, B b)\n"    // 8
                         "{\n"                           // 9
                         "  if x;\n"                     // 10
                         "}\n";                          // 11

TEST_F(RoutineCharter, ListPrintsNameLinesAndChartedLines) {
    const std::string src = file("a.cpp", kCode);
    const Outcome r = run({"--list", src});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "one\t1\t1\t1-1\n"
                     "twice\t2\t7\t3-7\n"
                     "inner\t3\t5\t4-5\n"
                     "operator<\t8\t11\t9-11\n");
    // Listing needs no flow parser, so it works in every language.
    const Outcome perl = run({"--list", "--language", "Perl", "-"}, "sub a {\n  1;\n}\n");
    EXPECT_EQ(perl.status, 0) << perl.err;
    EXPECT_EQ(perl.out, "a\t1\t3\t2-3\n");
    // A name filters the list.
    EXPECT_EQ(run({"--list", "--function", "inner", src}).out, "inner\t3\t5\t4-5\n");
    // A name that matches no routine gives status 2 rather than an empty list.
    EXPECT_EQ(run({"--list", "--function", "none", src}).status, 2);
}

TEST_F(RoutineCharter, AtChartsTheInnermostRoutineOfTheLine) {
    const std::string src = file("a.cpp", kCode);
    struct Case {
        int line;
        const char* same_as; // --lines giving the same xmls
    };
    for (const Case& c : {Case{4, "4-5"}, Case{6, "3-7"}}) {
        const Outcome at = run({"--emit", "xmls", "--at", std::to_string(c.line), src});
        EXPECT_EQ(at.status, 0) << at.err;
        EXPECT_EQ(at.out, run({"--emit", "xmls", "--lines", c.same_as, src}).out) << c.line;
    }
    // A routine on one line is charted without its header.
    const Outcome one = run({"--emit", "xmls", "--at", "1", src});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, run({"--emit", "xmls", "-"}, "{ return 1; }").out);
    const Outcome outside = run({"--at", "12", src});
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("no routine holds line 12"), std::string::npos);
}

TEST_F(RoutineCharter, FunctionChartsTheFirstOfItsName) {
    const std::string src = file("b.js", "function f() {\n  a();\n}\nfunction f() {\n  b();\n}\n");
    // Two routines share the name f. --function takes the first one, whose charted lines are 2-3.
    const Outcome first = run({"--emit", "xmls", "--function", "f", src});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, run({"--emit", "xmls", "--lines", "2-3", src}).out);
    const Outcome missing = run({"--function", "g", src});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no routine named 'g'"), std::string::npos);
    // Every one of that name with --all.
    const Outcome all = run({"--function", "f", "--all", "-o", (dir_ / "f").string(), src});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(fs::exists(dir_ / "f" / "f.1.script"));
    EXPECT_TRUE(fs::exists(dir_ / "f" / "f.4.script"));
}

TEST_F(RoutineCharter, AllWritesEveryChartAndAnEscapedIndex) {
    const std::string src = file("a<b>.cpp", kCode);
    const fs::path out = dir_ / "charts";
    // The source name a<b>.cpp checks that the index page escapes file names.
    const Outcome r = run({"--all", "--emit", "xmls", "-o", out.string(), src});
    // The routine with the error makes the status 1; the others are written all the same.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(":10:"), std::string::npos) << r.err;
    // Chart files are named name.nameline.extension, and '<' in operator< becomes '_'.
    for (const char* name : {"one.1.xmls", "twice.2.xmls", "inner.3.xmls", "operator_.8.xmls"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    // A written chart holds exactly what --lines prints for the same charted range.
    EXPECT_EQ(testing::read_text_file(out / "inner.3.xmls"),
              run({"--emit", "xmls", "--lines", "4-5", src}).out);
    // The index escapes the source and routine names, links to the rewritten file name, and marks
    // the routine that failed with the error class.
    const std::string index = testing::read_text_file(out / "index.html");
    EXPECT_NE(index.find("<title>Flowcharts of a&lt;b&gt;.cpp</title>"), std::string::npos);
    EXPECT_NE(index.find("<code>operator&lt;</code>"), std::string::npos);
    EXPECT_NE(index.find("href=\"operator_.8.xmls\""), std::string::npos);
    EXPECT_NE(index.find("class=\"error\""), std::string::npos);
    EXPECT_EQ(index.find("operator<"), std::string::npos);
}

TEST(RoutineIndex, PicturesAreImagesWithEscapedAddresses) {
    routines::Routine r;
    r.name = "a\"b<c>";
    r.name_line = 3;
    r.last_line = 9;
    r.body_first = 4;
    r.body_last = 9;
    const IndexEntry entry{&r, chart_file_name(r, "png"), {}, {}};
    EXPECT_EQ(entry.file, "a_b_c_.3.png");
    // For pictures, the page embeds an img in place of a link, with the escaped name in alt and
    // both line ranges written out.
    const std::string page = routine_index_html("x.cpp", "png", std::span(&entry, 1));
    EXPECT_NE(page.find("<img src=\"a_b_c_.3.png\" alt=\"Flowchart of a&quot;b&lt;c&gt;\">"),
              std::string::npos);
    EXPECT_NE(page.find("lines 3\xE2\x80\x93"
                        "9; charted: lines 4\xE2\x80\x93"
                        "9"),
              std::string::npos);
    // Names that would hide the file or leave the folder do not.
    r.name = "..";
    // '..' is kept but gets a leading '_', giving _...3.svg.
    EXPECT_EQ(chart_file_name(r, "svg"), "_...3.svg");
    r.name = "../x";
    // The slash becomes '_' and the leading dot again gets '_' before it, giving _.._x.3.svg.
    EXPECT_EQ(chart_file_name(r, "svg"), "_.._x.3.svg");
}

TEST_F(RoutineCharter, UsageErrorsAndLanguagesOutsideTheTable) {
    const std::string src = file("a.cpp", kCode);
    // Every case here must fail with status 2 and a message on err.
    const std::vector<std::vector<std::string>> bad = {
        {"--all", src},                          // no folder
        {"--at", "0", src},                      // no such line number
        {"--at", "2", "--lines", "1-2", src},    // two ways to choose code
        {"--at", "2", "--function", "one", src}, // two ways to choose a routine
        {"--list", "--all", "-o", "x", src},
        {"--function", "", src},
    };
    for (const auto& args : bad) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty());
    }
    // Every language of the table charts its routines now; one outside it is refused.
    const Outcome fox =
        run({"--at", "2", "--language", "Visual FoxPro", "-"}, "PROCEDURE a\n  x = 1\nENDPROC\n");
    EXPECT_EQ(fox.status, 0) << fox.err;
    // '14' is not a language name. The message repeats the value that was given.
    const Outcome unknown = run({"--at", "2", "--language", "14", "-"}, "x\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("14"), std::string::npos);
    // A folder that cannot be made.
    const std::string blocker = file("blocker", "x");
    EXPECT_EQ(run({"--all", "-o", blocker + "/sub", src}).status, 2);
}

} // namespace
} // namespace corvanta::cli
