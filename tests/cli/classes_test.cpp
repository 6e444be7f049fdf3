// corvanta-classes end to end: options, exit status, the statement line and
// its escapes, pairs, includes, --at and output files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/classes.h"

namespace corvanta::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Feeds stdin_text to the tool as its standard input and keeps both output streams in memory, so
// no process is started. args starts with the first option or file, with no program name before
// it.
Outcome run(std::vector<std::string> args, const std::string& stdin_text = {}) {
    std::istringstream in(stdin_text);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_classes(args, in, out, err);
    return {status, out.str(), err.str()};
}

class Classes : public ::testing::Test {
  protected:
    // Each test gets its own folder named after the test. The folder is cleared first so that
    // files left by an earlier, aborted run cannot change the result.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("corvanta_classes_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Binary mode writes the line breaks to the file unchanged. The full path is returned because
    // the tests pass it to the tool and also expect it in the output.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(Classes, StandardInputGivesOneLineOfElevenFieldsPerStatement) {
    const Outcome r = run({"-"}, "class A {\npublic:\n  int f() {\n    return 1;\n  }\n};\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Class\tA\tclass A\tclass \t\t-\tpublic\t-:1\t-:1\t-\t1\n"
                     "Function\tf\tint f () \tint\t()\tA\tpublic\t-:3\t-:3\t3-5\t1\n");
}

// This file name holds a real tab and a real line break, which would split the record.
TEST_F(Classes, TabsAndLineBreaksInFieldsAreEscaped) {
    const std::string file = write("odd\tname\n.h", "int v;\n");
    const Outcome r = run({file});
    EXPECT_EQ(r.status, 0) << r.err;
    // The tool writes the tab and the line break as backslash escapes, so the expected path holds
    // the literal characters \t and \n.
    const std::string shown = (dir / "odd\\tname\\n.h").string();
    EXPECT_EQ(r.out,
              "Variable\tv\tint v\tint\t\t-\tpublic\t" + shown + ":1\t" + shown + ":1\t-\t1\n");
}

// One bad file does not stop the run. Each problem gets its own line on err, in argument order,
// the valid header is still listed, and the status becomes 1.
TEST_F(Classes, UnreadableFilesGiveStatusOneAndTheOthersAreStillListed) {
    const std::string good = write("good.h", "int g(int);\n");
    const std::string missing = (dir / "missing.h").string();
    // This file holds valid code but is refused on its extension alone.
    const std::string text = write("notes.txt", "int x;\n");
    const Outcome r = run({missing, good, text});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, missing + ": No such file or directory\n" + text +
                         ": not a C or C++ source or header (by its extension)\n");
    EXPECT_NE(r.out.find("Function\tg\t"), std::string::npos);
}

TEST_F(Classes, UsageErrors) {
    // The cases are: no file at all, an unknown option, --emit with no value, --emit with an
    // unknown value, --at 0, and --at combined with token output. Each gives status 2 and the
    // usage text.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"--bogus", "x.h"},
                                               {"--emit"},
                                               {"--emit", "pictures", "x.h"},
                                               {"--at", "0", "x.h"},
                                               {"--at", "2", "--emit", "tokens", "x.h"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("usage: corvanta-classes"), std::string::npos);
    }
    // --emit tree is known as a value but refused with its own message, still with status 2.
    const Outcome tree = run({"--emit", "tree", "x.h"});
    EXPECT_EQ(tree.status, 2);
    EXPECT_NE(tree.err.find("--emit tree is not available yet"), std::string::npos);
    // --help is not an error: it gives status 0 and no line with the 'corvanta-classes:' error
    // prefix.
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err.find("corvanta-classes:"), std::string::npos);
}

TEST_F(Classes, PairLinksTheSourceToItsHeaderAndAtFindsTheFunction) {
    write("p.h", "class P {\npublic:\n  void run();\n};\n");
    const std::string source = write("p.cpp", "#include \"p.h\"\n\nvoid P::run()\n{\n  go();\n}\n");
    const std::string header = (dir / "p.h").string();
    const Outcome alone = run({source});
    EXPECT_EQ(alone.out, "Function\tP::run\tvoid P::run () \tvoid\t()\t-\tpublic\t" + source +
                             ":3\t" + source + ":3\t4-6\t1\n");
    // With --pair, p.h is read as well. P is listed from the header, run is named inside P, and
    // its first location becomes the declaration in the header while the second stays the
    // definition in the source.
    const Outcome pair = run({"--pair", source});
    EXPECT_EQ(pair.out, "Class\tP\tclass P\tclass \t\t-\tpublic\t" + header + ":1\t" + header +
                            ":1\t-\t1\n"
                            "Function\trun\tvoid run () \tvoid\t()\tP\tpublic\t" +
                            header + ":3\t" + source + ":3\t4-6\t1\n");
    const Outcome at = run({"--pair", "--at", "5", source});
    EXPECT_EQ(at.out, "Function\trun\tvoid run () \tvoid\t()\tP\tpublic\t" + header + ":3\t" +
                          source + ":3\t4-6\t1\n");
    EXPECT_EQ(run({"--pair", "--at", "2", source}).out, "");
}

TEST_F(Classes, IncludedFilesAreListedWithIncludeLocal) {
    write("inc.h", "int included(int);\n");
    const std::string main = write("main.c", "#include \"inc.h\"\nint main(void) { return 0; }\n");
    // Without --include-local, the quoted include is not followed, so the function it declares is
    // absent.
    EXPECT_EQ(run({main}).out.find("included"), std::string::npos);
    // With --include-local, inc.h is read and its function is listed with inc.h's own path and
    // line.
    const Outcome r = run({"--include-local", main});
    EXPECT_NE(r.out.find("Function\tincluded\t"), std::string::npos);
    EXPECT_NE(r.out.find((dir / "inc.h").string() + ":1"), std::string::npos);
}

TEST_F(Classes, TokensAndOutputFile) {
    const std::string out = (dir / "tokens.txt").string();
    // With -o, the token listing goes to the file and standard output stays empty. The input has
    // no final line break, and the listing still ends with an empty token at index 3.
    const Outcome r = run({"--emit", "tokens", "-o", out, "-"}, "int a;");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    std::ifstream f(out);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "[tokenizer]: Idx:    0 Line:    1 Token: int\n"
                       "[tokenizer]: Idx:    1 Line:    1 Token: a\n"
                       "[tokenizer]: Idx:    2 Line:    1 Token: ;\n"
                       "[tokenizer]: Idx:    3 Line:    1 Token: \n");
}

} // namespace
} // namespace corvanta::cli
