// The command-line charter end to end: options, exit status, error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chart/pipeline.h"
#include "cli/charter.h"
#include "flow/languages.h"

namespace corvanta::cli {
namespace {

// Runs the command-line charter in process by giving run_charter an argument vector, an in-memory
// standard input and two string streams, then checks the exit status, what was written and the
// error line. Outcome holds those three results. run builds the streams for each call, and
// write_temp puts source text in a temporary file when a test needs a path or a file extension.
// The cases show status 0 on success, 1 on a parse error (with the partial chart still written)
// and 2 when the invocation is refused.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The empty braces pass no extra emitters, so only the charter's own outputs can be chosen.
// stdin_text defaults to empty for tests that read a file instead.
Outcome run(std::vector<std::string> args, const std::string& stdin_text = {}) {
    std::istringstream in(stdin_text);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_charter(args, {}, in, out, err);
    return {status, out.str(), err.str()};
}

// Binary mode keeps each "\n" as written, so the expected character positions do not shift on
// platforms that translate line breaks. The ofstream truncates, so reruns overwrite the old file.
std::filesystem::path write_temp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("corvanta_charter_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(Charter, WritesXmlsOfStandardInput) {
    const Outcome r = run({"--emit", "xmls", "-"}, "{\n  a = 1;\n  if (a) b(); else c();\n}\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "<statement>1-1<code/>6-11<if>16-21<statement>23-23<code/>23-26</statement>"
              "26-26<statement>33-33<code/>33-36</statement>36-36</if>36-36</statement>42-42\n");
}

TEST(Charter, ParseErrorGivesStatusOneAndAPositionedMessage) {
    const auto file = write_temp("err.cpp", "a = 1;\nif x;\n");
    const Outcome r = run({"--emit", "xmls", file.string()});
    EXPECT_EQ(r.status, 1);
    // The open range "9-" is where parsing stopped. The error line has the form path:line:column:
    // message.
    EXPECT_EQ(r.out, "<statement>1-1<code/>1-6<if>9-\n"); // the partial chart is still written
    EXPECT_EQ(r.err, file.string() + ":2:5: here should be parameter of function\n");
}

TEST(Charter, LinesAreCutAsTheMarksCutThem) {
    const auto file = write_temp("lines.cpp", "int f()\n{\n  x();\n}\ntail(\n");
    const Outcome r = run({"--emit", "xmls", "--lines", "2-4", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Positions count from the first cut line; the line break after line 4 is included.
    EXPECT_EQ(r.out, "<statement>1-1<code/>6-9</statement>15-15\n");
    // The file has only five lines, so a range ending at 9 is refused as an input error rather
    // than charted.
    const Outcome err = run({"--emit", "xmls", "--lines", "2-9", file.string()});
    EXPECT_EQ(err.status, 2);
    // An error inside cut lines is reported at its line in the whole file.
    const auto bad = write_temp("lines_bad.cpp", "a;\nb;\nif x;\n");
    const Outcome e = run({"--emit", "xmls", "--lines", "3-3", bad.string()});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, bad.string() + ":3:5: here should be parameter of function\n");
}

TEST(Charter, LanguageComesFromTheNameOrTheOption) {
    // In C# a word runs on to the next ';' even past a keyword; in C it stops there.
    const std::string code = "x if (y) z();\n";
    const auto cs = write_temp("lang.cs", code);
    // With no --language option, the ".cs" extension selects C#.
    EXPECT_EQ(run({"--emit", "xmls", cs.string()}).out,
              "<statement>1-1<code/>1-13</statement>16-16\n");
    const Outcome forced = run({"--emit", "xmls", "--language", "c/c++", cs.string()});
    EXPECT_NE(forced.out, "<statement>1-1<code/>1-13</statement>16-16\n");
    // A language can also be named by its index in the table. Here 11 gives the same chart as the
    // ".cs" file.
    EXPECT_EQ(run({"--emit", "xmls", "--language", "11", "-"}, code).out,
              "<statement>1-1<code/>1-13</statement>16-16\n");
}

TEST(Charter, DisplayModeReachesThePictureFormats) {
    ChartMode seen = ChartMode::big;
    const std::vector<Emitter> probe = {
        {"probe", [&](const ChartInput& in, std::string& bytes, std::string&) {
             seen = in.mode;
             bytes = "drawn";
             return true;
         }}};
    const struct {
        std::vector<std::string> options;
        ChartMode mode;
    } cases[] = {
        {{}, ChartMode::big},
        {{"--small"}, ChartMode::small},
        {{"--mode", "text"}, ChartMode::text},
        {{"--mode", "small"}, ChartMode::small},
        {{"--small", "--mode", "big"}, ChartMode::big}, // the last one given holds
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--emit", "probe", "-"});
        std::istringstream in("{ a(); }");
        std::ostringstream out, err;
        // seen is set to a mode other than the expected one before each run, so a run that never
        // calls the probe cannot pass on a leftover value.
        seen = ChartMode::big == c.mode ? ChartMode::text : ChartMode::big;
        EXPECT_EQ(run_charter(args, probe, in, out, err), 0) << err.str();
        EXPECT_EQ(seen, c.mode);
        EXPECT_EQ(out.str(), "drawn");
    }
}

TEST(Charter, UsageAndInputErrorsGiveStatusTwo) {
    // Each entry should be refused. They cover missing arguments or option values, unknown names,
    // a reversed line range, level 0, a missing file and two input files.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--emit"},
        {"--emit", "nothing", "-"},
        {"--language", "Cobol", "-"},
        {"--language", "14", "-"}, // outside the language table
        {"--lines", "5-2", "-"},
        {"--level", "0", "-"},
        {"--mode", "huge", "-"},
        {"--mode"},
        {"--bogus", "-"},
        {"/nonexistent/file.cpp"},
        {"a.cpp", "b.cpp"},
    };
    for (const auto& args : bad) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(r.err.empty());
    }
}

// Each language of the table charts with its parser; one whose parser is not
// there yet is refused with a status-2 message that names it.
TEST(Charter, EveryLanguageOfTheTableChartsOrNamesItselfAsNotAvailable) {
    const chart::ChartPipeline pipeline;
    for (int language = 0; language < flow::kLanguageCount; ++language) {
        const std::string name(flow::language_name(language));
        const Outcome r = run({"--emit", "xmls", "--language", name, "-"}, "x\n");
        // The pipeline is asked whether the language's chart slot has a parser. This decides
        // whether the charter should chart the input or refuse it by name.
        if (pipeline.parser(flow::chart_slot_of(language))) {
            EXPECT_NE(r.status, 2) << name << ": " << r.err; // charted, if with errors
            // rfind with position 0 matches only at the start, so this checks that the output
            // begins with "<statement>".
            EXPECT_EQ(r.out.rfind("<statement>", 0), 0u) << name;
        } else {
            EXPECT_EQ(r.status, 2) << name;
            EXPECT_NE(r.err.find(name + " is not available yet"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(run({"--emit", "xmls", "--language", "Visual FoxPro", "-"}, "x\n").status, 0);
    EXPECT_EQ(run({"--emit", "xmls", "--language", "PowerScript", "-"}, "x\n").status, 0);
}

} // namespace
} // namespace corvanta::cli

namespace corvanta::cli {
namespace {

TEST(Charter, ScriptIsTheDefaultAndFollowsTheLevel) {
    const std::string code = "{\n  a = 1;\n  if (a) b(); else c();\n}\n";
    // With no --emit, the script is written. It starts with the column and row counts, followed by
    // one (column,row,shape,range) entry for each cell.
    const Outcome all = run({"-"}, code);
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out,
              "colcount6rowcount10script98(100,1,p_start,1-2)(100,2,P_code,6-11)(100,3,P_downarrow,"
              "6-11)(100,4,p_if,16-21)(99,4,p_leftdownturntruearrow,16-21)(99,5,P_code,23-26)(99,6,"
              "P_leftturn,23-26)(101,4,p_rightdownturnfalsearrow,26-26)(101,5,P_code,33-36)(101,6,"
              "P_rightturn,33-36)(100,6,p_threearrow,36-36)(100,7,p_end,42-42)\n");
    // Level 1 draws the body's own statements with the branch collapsed.
    const Outcome one = run({"--level", "1", "--emit", "script", "-"}, code);
    // At level 1 the whole if/else becomes a single p_if2 cell spanning 16-36, the range the
    // branches covered at full depth.
    EXPECT_EQ(one.out, "colcount4rowcount9script99(100,1,p_start,1-2)(100,2,P_code,6-11)"
                       "(100,3,P_downarrow,6-11)(100,4,p_if2,16-36)(100,5,P_downarrow,16-36)"
                       "(100,6,p_end,42-42)\n");
}

TEST(Charter, FailedParseIsStillLaidOut) {
    // The brace is never closed, so status is 1. The chart is still laid out and still reaches
    // p_end.
    const Outcome r = run({"-"}, "a;\nif (x) {\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.starts_with("colcount")) << r.out;
    EXPECT_NE(r.out.find("p_end"), std::string::npos);
}

} // namespace
} // namespace corvanta::cli

namespace corvanta::cli {
namespace {

// The sample opens at line 45, inside next_token (lines 42..73): that body must
// chart cleanly, and every construct in it must show.
TEST(Charter, ShippedSampleChartsItsFunction) {
    const std::string sample = std::string(CORVANTA_TESTS_DIR) + "/../data/sample.cpp";
    // The range 42-73 cuts out next_token. The default script output is then searched for a shape
    // name of each construct.
    const Outcome r = run({"--lines", "42-73", sample});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* shape : {"P_WHILE", "P_switch", "P_case", "p_else", "p_if", "P_return"})
        EXPECT_NE(r.out.find(shape), std::string::npos) << shape;
}

} // namespace
} // namespace corvanta::cli
