// Golden cases of the flow parsers (see flow_cases.h): each input is charted
// through the pipeline and compared with expected.xmls (the end mark as a
// newline, then the error of a failed parse) and, where the case has one,
// expected.script at the case's level.
#include <gtest/gtest.h>

#include "chart/pipeline.h"
#include "common/doctext.h"
#include "flow_cases.h"

namespace corvanta::flow {
namespace {

chart::Chart chart_case(const FlowCase& c) {
    static chart::ChartPipeline pipeline;
    return pipeline.chart(document_text(testing::read_text_file(c.golden.input)), c.language,
                          c.level_index);
}

std::string as_text(std::string text) {
    if (!text.empty() && text.back() == kEndMark) text.back() = '\n';
    return text;
}

class FlowGolden : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowGolden, MatchesExpectedXmls) {
    const FlowCase& c = GetParam();
    const chart::Chart chart = chart_case(c);
    ASSERT_TRUE(chart.has_parser) << "no parser for " << language_name(c.language);
    const parser_result& r = chart.parse;
    std::string text = as_text(r.xmls);
    // Failing cases record the message and the error span too.
    if (!r.success)
        text += "error " + r.message + " at " + std::to_string(r.err_pos) + " len " +
                std::to_string(r.err_len) + "\n";
    const std::string mismatch = testing::compare_golden(c.golden, "xmls", text);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
    if (std::filesystem::exists(c.golden.dir / "expected.script")) {
        const std::string m =
            testing::compare_golden(c.golden, "script", as_text(chart.layout.script));
        EXPECT_TRUE(m.empty()) << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowGolden, ::testing::ValuesIn(flow_cases("xmls")),
                         [](const auto& info) {
                             return testing::golden_case_name(info.param.golden);
                         });

} // namespace
} // namespace corvanta::flow
