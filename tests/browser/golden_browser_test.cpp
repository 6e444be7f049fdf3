// Golden cases: tests/browser/cases/<case>/input.(c|cpp|h) is parsed as
// corvanta-classes parses it and compared with expected.statements (one line
// per statement) or expected.tokens (the token log). A case with a file named
// "pair" is parsed together with its partner, whose text that file holds: the
// header (input.h) of a source input, the source (input.cpp) of a header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/classes.h"
#include "golden.h"

namespace corvanta::browser {
namespace {

namespace fs = std::filesystem;
using testing::GoldenCase;

// Runs the tool on a copy of the case in a folder of its own, so that file
// names in the output read as the case's own ("input.cpp:3").
std::string run_case(const GoldenCase& c, const std::vector<std::string>& options) {
    const fs::path dir = fs::temp_directory_path() / ("corvanta_browser_golden_" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path input = dir / c.input.filename();
    fs::copy_file(c.input, input);
    std::vector<std::string> args = options;
    if (fs::exists(c.dir / "pair")) {
        const bool header = c.input.extension() == ".h";
        fs::copy_file(c.dir / "pair", dir / (header ? "input.cpp" : "input.h"));
        args.push_back("--pair");
    }
    args.push_back(input.string());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::run_classes(args, in, out, err);
    std::string text = out.str();
    const std::string prefix = dir.string() + "/";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
        text.erase(at, prefix.size());
    fs::remove_all(dir);
    if (status != 0) text += "exit " + std::to_string(status) + ": " + err.str();
    return text;
}

class BrowserStatements : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BrowserStatements, MatchExpected) {
    const GoldenCase& c = GetParam();
    const std::string mismatch = testing::compare_golden(c, "statements", run_case(c, {}));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserStatements,
                         ::testing::ValuesIn(testing::discover_golden("browser", "cases",
                                                                      "statements")),
                         [](const auto& info) { return testing::golden_case_name(info.param); });

class BrowserTokens : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(BrowserTokens, MatchExpected) {
    const GoldenCase& c = GetParam();
    const std::string mismatch =
        testing::compare_golden(c, "tokens", run_case(c, {"--emit", "tokens"}));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrowserTokens,
                         ::testing::ValuesIn(testing::discover_golden("browser", "cases",
                                                                      "tokens")),
                         [](const auto& info) { return testing::golden_case_name(info.param); });

} // namespace
} // namespace corvanta::browser
