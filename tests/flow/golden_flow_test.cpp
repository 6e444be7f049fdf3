// Golden cases: tests/flow/cases/<case>/input.<ext> is charted with the language
// its extension names and compared with expected.xmls (end mark as a newline).
#include <gtest/gtest.h>

#include "common/doctext.h"
#include "flow/registry.h"
#include "golden.h"

namespace corvanta::flow {
namespace {

using testing::GoldenCase;

class FlowGolden : public ::testing::TestWithParam<GoldenCase> {};

std::string chart_xmls(const GoldenCase& c) {
    static const ParserRegistry registry;
    const int language = language_of_file(c.input.filename().string());
    int slot = parser_slot_of(language);
    if (slot == 0) slot = kFallbackParserSlot;
    tsparser* parser = registry.parser(slot);
    if (!parser) return "no parser for " + c.input.filename().string();
    parser_result r;
    parser->parse(r, document_text(testing::read_text_file(c.input)));
    std::string text = r.xmls;
    text.back() = '\n';
    // Failing cases record the message and the error span too.
    if (!r.success)
        text += "error " + r.message + " at " + std::to_string(r.err_pos) + " len " +
                std::to_string(r.err_len) + "\n";
    return text;
}

TEST_P(FlowGolden, MatchesExpectedXmls) {
    const GoldenCase& c = GetParam();
    const std::string mismatch = testing::compare_golden(c, "xmls", chart_xmls(c));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Cases, FlowGolden,
                         ::testing::ValuesIn(testing::discover_golden("flow", "cases", "xmls")),
                         [](const auto& info) { return testing::golden_case_name(info.param); });

} // namespace
} // namespace corvanta::flow
