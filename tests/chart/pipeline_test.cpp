// The charting pipeline: code of a language to xmls to a script at a level,
// with one parser registry and one layout generator reused for every chart.
#include <gtest/gtest.h>

#include "chart/pipeline.h"
#include "chart/xmls2script.h"

namespace corvanta::chart {
namespace {

std::string lay_alone(const std::string& xmls, int slot, int level) {
    txml2script t;
    t.data = xmls;
    t.lang_slot = static_cast<std::uint8_t>(slot);
    t.make_script(level);
    return t.script_text;
}

TEST(Pipeline, LaysOutForASlotAndLevelIndex) {
    const std::string xmls = "<statement>1-1<switch>2-5<case/>6-8<statement>9-9<code/>9-12"
                             "</statement>13-13</switch>14-14</statement>15-15";
    ChartPipeline p;
    EXPECT_EQ(p.lay_out(xmls, 3, 0).script, lay_alone(xmls + '\x01', 3, 0));
    EXPECT_EQ(p.lay_out(xmls + '\x01', 11, 2).script, lay_alone(xmls + '\x01', 11, 2));
    // The multi-way rules follow the slot.
    EXPECT_NE(p.lay_out(xmls, 3, 0).script, p.lay_out(xmls, 0, 0).script);
    // A text that is no chart leaves nothing of the chart before it.
    EXPECT_EQ(p.lay_out("garbage", 3, 0).script, "");
    const Layout l = p.lay_out(xmls, 3, [](int deepest) { return deepest + 1; });
    EXPECT_EQ(l.deepest_level, 2);
    EXPECT_EQ(l.level_index, 3);
}

TEST(Pipeline, ChartsCodeOfALanguage) {
    ChartPipeline p;
    const Chart c = p.chart("{\r\n  a = 1;\r\n  if (a) b(); else c();\r\n}", flow::lang::java, 0);
    ASSERT_TRUE(c.has_parser);
    EXPECT_EQ(c.parser_slot, 3);
    EXPECT_EQ(c.parse.success, 1);
    EXPECT_EQ(c.layout.script, lay_alone(c.parse.xmls, 3, 0));
    // General code is charted by the C-family parser.
    EXPECT_EQ(p.chart("x;", flow::lang::general, 0).parser_slot, flow::kFallbackParserSlot);
    // A failed parse is laid out as far as it went, with every level open
    // whatever level was asked: a collapsed level would drop the branch the
    // parser never closed.
    const Chart bad = p.chart("a;\r\nif x;", flow::lang::cpp, 0);
    EXPECT_EQ(bad.parse.success, 0);
    EXPECT_FALSE(bad.layout.script.empty());
    const std::string_view unclosed =
        "{\r\n  a = 1;\r\n  if (a) {\r\n    do { b(); } c();\r\n  }\r\n}";
    const Chart at_one = p.chart(unclosed, flow::lang::cpp, 2);
    EXPECT_EQ(at_one.parse.success, 0);
    EXPECT_EQ(at_one.layout.level_index, 0);
    EXPECT_EQ(at_one.layout.script, p.chart(unclosed, flow::lang::cpp, 0).layout.script);
    EXPECT_NE(at_one.layout.script.find("p_if"), std::string::npos);
}

TEST(Pipeline, LanguagesWithoutAParserChartNothing) {
    ChartPipeline p;
    for (int language = 0; language < flow::kLanguageCount; ++language) {
        const int slot = flow::chart_slot_of(language);
        const Chart c = p.chart("x", language, 0);
        EXPECT_EQ(c.has_parser, p.parser(slot) != nullptr) << language;
        if (!c.has_parser) {
            EXPECT_TRUE(c.layout.script.empty()) << language;
        }
    }
    // A slot that no parser fills gives no parse at all.
    flow::parser_result r;
    EXPECT_FALSE(p.parse(4, "x", r));
    EXPECT_TRUE(r.xmls.empty());
}

} // namespace
} // namespace corvanta::chart
