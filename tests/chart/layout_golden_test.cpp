// Golden cases: tests/chart/layout/<case>/input.xmls (the end mark written as a
// newline) is laid out and compared with expected.script (its end mark written
// as a newline). A case may hold a file `level` with the level index (default
// 0) and `lang` with the parser slot (default 3).
#include <gtest/gtest.h>

#include "chart/xmls2script.h"
#include "golden.h"
#include "layout_cases.h"

namespace corvanta::chart {
namespace {

using testing::GoldenCase;

class LayoutGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LayoutGolden, MatchesExpectedScript) {
    const LayoutCase c = read_layout_case(GetParam());
    txml2script layout;
    layout.data = c.xmls;
    layout.lang_slot = static_cast<std::uint8_t>(c.slot);
    layout.make_script(c.level);
    std::string script = layout.script_text;
    if (!script.empty() && script.back() == '\x01') script.back() = '\n';
    const std::string mismatch = testing::compare_golden(GetParam(), "script", script);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutGolden, ::testing::ValuesIn(layout_golden_cases()),
                         [](const auto& info) { return testing::golden_case_name(info.param); });

} // namespace
} // namespace corvanta::chart
