// Inputs that once made a parser or the layout fail, replayed as the fuzzer
// reads them (the first byte picks the level, the rest is code). They live in
// tests/regressions/flow/, one file each, named after what they broke.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow_check.h"
#include "golden.h"

namespace corvanta::flow {
namespace {

std::vector<std::filesystem::path> regression_inputs() {
    std::vector<std::filesystem::path> files;
    const auto dir = std::filesystem::path(CORVANTA_TESTS_DIR) / "regressions" / "flow";
    if (std::filesystem::is_directory(dir))
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.is_regular_file()) files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FlowRegression : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(FlowRegression, EveryParserAndTheLayoutHold) {
    static FlowCheck check;
    EXPECT_EQ(check.run(testing::read_text_file(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, FlowRegression, ::testing::ValuesIn(regression_inputs()),
                         [](const auto& info) {
                             std::string n = info.param.filename().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
} // namespace corvanta::flow
