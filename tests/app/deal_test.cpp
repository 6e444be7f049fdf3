// The chart driver with the real parser, layout generator, grid and editor:
// levels and their clamping, the selected cell followed across levels, parse
// errors, the marking message, redisplay, and scripts the grid cannot show.
#include <gtest/gtest.h>

#include <string>

#include "chart/pipeline.h"
#include "fake_window.h"
#include "flow/languages.h"
#include "flow/tsparser.h"

namespace corvanta::app {
namespace {

using testing::ChartRig;
using testing::kSample;

class Driver : public ::testing::Test {
  protected:
    void chart_sample() {
        rig_.load(kSample, 2, 12);
        rig_.deal.chart_request();
    }
    // Clicks the first grid cell that shows `shape`, as the user would.
    void click(const QString& shape) {
        for (int r = 0; r < rig_.window.grid.row_count(); ++r)
            for (int c = 0; c < rig_.window.grid.col_count(); ++c)
                if (rig_.window.grid.cell(c, r) == shape) return rig_.linker.cell_click(c, r);
        FAIL() << "no " << shape.toStdString();
    }
    ChartRig rig_;
};

TEST_F(Driver, ChartsTheMarkedCode) {
    chart_sample();
    EXPECT_TRUE(rig_.window.messages.empty());
    EXPECT_EQ(rig_.doc.code, *TDeal::marked_code(rig_.doc));
    EXPECT_EQ(rig_.doc.level, 2); // a new document's level
    EXPECT_EQ(rig_.doc.deepestLevel, 3);
    EXPECT_EQ(rig_.doc.scriptOrigin, 99);
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,1:p_start")));
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,4:p_if2")));
    EXPECT_TRUE(rig_.window.grid.painting_enabled());
    EXPECT_EQ(rig_.window.status[kStatusMessage], QStringLiteral(" "));
    EXPECT_GE(rig_.window.panel_shown, 1);
    EXPECT_FALSE(rig_.doc.chartStale);
    EXPECT_EQ(rig_.window.level_items, QStringList({"All", "Refresh", "1", "2", "3"}));
    EXPECT_EQ(rig_.window.level_current, 2);
}

TEST_F(Driver, RefreshClampsTheLevelToTheDepthOfTheCode) {
    rig_.load("int f()\n{\n  if (a) {\n    b();\n  }\n}", 2, 6);
    rig_.doc.level = 10; // expansion level 9
    rig_.deal.chart_request(kLevelRefresh);
    EXPECT_EQ(rig_.doc.deepestLevel, 2);
    EXPECT_EQ(rig_.doc.level, 3); // expansion level 2, the deepest there is
    EXPECT_EQ(rig_.window.level_items, QStringList({"All", "Refresh", "1", "2"}));
    EXPECT_EQ(rig_.window.level_current, 3);
    // Pop-up entries: "Expand All" and levels 1..2 visible, level 2 checked.
    for (int p = kFirstLevelEntry; p <= kLastLevelEntry; ++p) {
        EXPECT_EQ(rig_.window.entries.at(p).first, p <= kFirstLevelEntry + 3) << p;
        EXPECT_EQ(rig_.window.entries.at(p).second, p == kFirstLevelEntry + 3) << p;
    }
    // Refresh keeps a level that exists.
    rig_.deal.chart_request(2);
    rig_.deal.chart_request(kLevelRefresh);
    EXPECT_EQ(rig_.doc.level, 2);
    rig_.deal.chart_request(kLevelAll);
    rig_.deal.chart_request(kLevelRefresh);
    EXPECT_EQ(rig_.doc.level, kLevelAll);
    EXPECT_TRUE(rig_.window.entries.at(kFirstLevelEntry).second);
}

TEST_F(Driver, SelectedCellFollowsWhenExpandingAndCollapsing) {
    chart_sample(); // expansion level 1: the branch is one box
    click(QStringLiteral("p_if2"));
    ASSERT_EQ(rig_.doc.selectedRange, "16-86");
    // Level 3 (index 4): the first cell inside the branch is its decision.
    rig_.deal.chart_request(4);
    EXPECT_EQ(rig_.selected_shape(), QStringLiteral("p_if"));
    EXPECT_EQ(rig_.doc.selectedRange, "16-21");
    EXPECT_EQ(rig_.linker.highlighted_code(), "if (a)");
    EXPECT_EQ(rig_.window.status[kStatusCode], QStringLiteral("25:30"));
    // Back to level 1: the first cell containing the decision.
    rig_.deal.chart_request(2);
    EXPECT_EQ(rig_.selected_shape(), QStringLiteral("p_if2"));
    EXPECT_EQ(rig_.doc.selectedRange, "16-86");
    // From the collapsed loop (level 2) into it (level 3).
    rig_.deal.chart_request(3);
    click(QStringLiteral("p_whiledo"));
    rig_.deal.chart_request(4);
    EXPECT_EQ(rig_.selected_shape(), QStringLiteral("P_WHILE"));
    EXPECT_EQ(rig_.linker.highlighted_code(), "while (b)");
}

TEST_F(Driver, FromAllLevelsToANumberedLevelIsNotExpanding) {
    chart_sample();
    rig_.deal.chart_request(kLevelAll);
    // The call inside the loop; at level 2 only the collapsed loop contains it.
    rig_.linker.cell_click(2, 7);
    ASSERT_EQ(rig_.linker.highlighted_code(), "c();");
    rig_.deal.chart_request(3);
    EXPECT_EQ(rig_.selected_shape(), QStringLiteral("p_whiledo"));
    EXPECT_EQ(rig_.doc.selectedRange, "30-59");
}

TEST_F(Driver, InvalidSelectedRangeIsIgnored) {
    chart_sample();
    for (const char* range : {"7-3", "7-", "-7", "a-b", "7", ""}) {
        rig_.window.grid.set_x(-1);
        rig_.window.grid.set_y(-1);
        rig_.window.status[kStatusCell].clear();
        rig_.doc.selectedRange = range;
        rig_.deal.generate(kLevelRedisplay);
        EXPECT_EQ(rig_.window.grid.x(), -1) << range;
        EXPECT_TRUE(rig_.window.status[kStatusCell].isEmpty()) << range;
        EXPECT_EQ(rig_.doc.selectedRange, range);
        EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,4:p_if2"))) << range;
    }
}

TEST_F(Driver, ParseErrorIsReportedWithItsPlaceAndItsCodeHighlighted) {
    struct Case {
        std::string_view text;
        int end_mark;
        const char* place; // what the message adds to the parser's words
        BlockGeometry block;
    };
    const Case cases[] = {
        // "do" without "while": the parser points after "y", where "while" belongs.
        {"int f()\n{\n  do x(); y\n}", 4, " (line 3, column 12)", {12, 3, 2, 4}},
        // The code ends inside a statement: the error lies past its last
        // character, so the last character is marked, not the empty line below.
        {"int f()\n{\n  a = 1;\n  b\n\n", 6, " (line 4, column 3)", {3, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        rig_.window.messages.clear();
        rig_.load(c.text, 2, c.end_mark);
        rig_.deal.chart_request();
        // What the parser says about this code, asked directly.
        flow::parser_result expected;
        ASSERT_FALSE(rig_.data.parser(3)->parse(expected, rig_.doc.code)) << c.text;
        const QString message = QString::fromStdString(expected.message) + QLatin1String(c.place);
        ASSERT_EQ(rig_.window.messages.size(), 1u);
        EXPECT_EQ(rig_.window.messages[0].toStdString(),
                  ("There are errors.\r\n" + message).toStdString());
        EXPECT_EQ(rig_.window.status[kStatusMessage].toStdString(), (" " + message).toStdString());
        EXPECT_EQ(rig_.doc.highlight_geometry().start_col, c.block.start_col) << c.text;
        EXPECT_EQ(rig_.doc.highlight_geometry().start_line, c.block.start_line) << c.text;
        EXPECT_EQ(rig_.doc.highlight_geometry().end_col, c.block.end_col) << c.text;
        EXPECT_EQ(rig_.doc.highlight_geometry().end_line, c.block.end_line) << c.text;
        EXPECT_EQ(rig_.doc.caret_y(), c.block.start_line);
        EXPECT_EQ(rig_.doc.caret_x(), c.block.start_col);
    }
}

TEST_F(Driver, PartialChartOfAFailedParseIsTheChartersAndIsKept) {
    // The parser stops inside the branch; a collapsed level would lose the
    // branch, so the partial chart is drawn with every level open, as the
    // command-line charter draws it.
    rig_.load("int f()\n{\n  a = 1;\n  if (a) {\n    do { b(); } c();\n  }\n}\n", 2, 7);
    ASSERT_EQ(rig_.doc.level, 2);
    rig_.deal.chart_request();
    ASSERT_EQ(rig_.window.messages.size(), 1u);
    chart::ChartPipeline charter;
    const chart::Chart expected = charter.chart(rig_.doc.code, flow::lang::cpp, 0);
    ASSERT_EQ(expected.parse.success, 0);
    EXPECT_EQ(rig_.doc.xmls, expected.parse.xmls);
    EXPECT_EQ(rig_.doc.script, expected.layout.script);
    EXPECT_EQ(rig_.doc.level, kLevelAll);
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("2,4:p_if")));
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,5:P_code")));
    // A level change reuses the failed parse without parsing (and complaining)
    // again; a refresh parses again.
    rig_.deal.chart_request(3);
    EXPECT_EQ(rig_.window.messages.size(), 1u);
    EXPECT_EQ(rig_.doc.level, 3);
    rig_.deal.chart_request(kLevelRefresh);
    EXPECT_EQ(rig_.window.messages.size(), 2u);
}

TEST_F(Driver, MarksThatEncloseNothingShowTheMarkingMessage) {
    chart_sample();
    const std::string code = rig_.doc.code, xmls = rig_.doc.xmls;
    rig_.doc.chartStale = true;
    rig_.doc.set_bookmark(kEndMark, 1, 2); // on the begin line
    rig_.deal.chart_request();
    ASSERT_EQ(rig_.window.messages.size(), 1u);
    EXPECT_EQ(rig_.window.messages[0], QString::fromLatin1(kMarkingMessage));
    EXPECT_TRUE(rig_.cells().isEmpty());
    EXPECT_EQ(rig_.doc.code, code);
    EXPECT_EQ(rig_.doc.xmls, xmls);
    EXPECT_FALSE(rig_.doc.chartStale);
    rig_.doc.clear_bookmark(kEndMark);
    rig_.deal.chart_request();
    EXPECT_EQ(rig_.window.messages.size(), 2u);
    // End before begin.
    rig_.doc.set_bookmark(kEndMark, 1, 1);
    rig_.deal.chart_request();
    EXPECT_EQ(rig_.window.messages.size(), 3u);
}

TEST_F(Driver, GeneralDocumentsUseTheCFamilyParser) {
    rig_.doc.set_language(0);
    ASSERT_EQ(rig_.doc.parserSlot, 0);
    chart_sample();
    EXPECT_EQ(rig_.doc.parserSlot, 3);
    EXPECT_EQ(rig_.doc.languageIndex, 0);
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,4:p_if2")));
    EXPECT_TRUE(rig_.window.messages.empty());
}

// Every language of the table has its parser; a document whose parser slot
// holds none (the unused slot 4, with a language index outside the table)
// still gets the message instead of a chart.
TEST_F(Driver, SlotWithoutParserSaysSo) {
    rig_.doc.set_language(flow::kLanguageCount);
    rig_.doc.parserSlot = 4;
    chart_sample();
    ASSERT_EQ(rig_.window.messages.size(), 1u);
    EXPECT_TRUE(
        rig_.window.messages[0].contains(QStringLiteral("no flow parser for this language")));
    EXPECT_TRUE(rig_.cells().isEmpty());
    EXPECT_TRUE(rig_.doc.script.empty());
}

TEST_F(Driver, FoxproAndPowerScriptDocumentsChart) {
    struct Case {
        int language;
        std::string_view code;
    };
    for (const Case& c : {Case{flow::lang::foxpro, "x = 1\nIF a\n  y = 2\nENDIF"},
                          Case{flow::lang::powerscript, "x = 1\nIF a THEN\n  y = 2\nEND IF"}}) {
        rig_.window.messages.clear();
        rig_.doc.set_language(c.language);
        rig_.load(c.code, 1, 4);
        rig_.deal.chart_request(kLevelRefresh);
        EXPECT_TRUE(rig_.window.messages.empty()) << c.language;
        EXPECT_FALSE(rig_.cells().filter(QStringLiteral("p_if")).isEmpty()) << c.language;
    }
}

TEST_F(Driver, RedisplayShowsTheStoredChartWithoutParsing) {
    chart_sample();
    const QStringList first = rig_.cells();
    // A second document with a chart of its own.
    TMySynEdit other(rig_.data);
    other.set_language(1);
    other.load_text("int g()\n{\n  x();\n}");
    other.set_bookmark(kBeginMark, 1, 2);
    other.set_bookmark(kEndMark, 1, 4);
    rig_.window.active = &other;
    rig_.deal.chart_request();
    const QStringList second = rig_.cells();
    ASSERT_NE(first, second);
    EXPECT_EQ(rig_.window.level_items, QStringList({"All", "Refresh", "1"}));
    // Switching back redisplays without touching the parser or the generator.
    rig_.window.active = &rig_.doc;
    rig_.doc.xmls = "not parsed again";
    rig_.deal.generate(kLevelRedisplay);
    EXPECT_EQ(rig_.cells(), first);
    EXPECT_EQ(rig_.doc.xmls, "not parsed again");
    EXPECT_EQ(rig_.window.level_items, QStringList({"All", "Refresh", "1", "2", "3"}));
    rig_.window.active = &other;
    rig_.deal.generate(kLevelRedisplay);
    EXPECT_EQ(rig_.cells(), second);
}

TEST_F(Driver, LabelCaptionsComeFromTheDocumentText) {
    // Code offset 8 ("012345\r\n"); code position 3 is the 'l' of "  lbl:  ".
    rig_.load("012345\nx lbl:  \ngoto lbl;\nend", 2, 4);
    rig_.doc.script = "colcount5rowcount5script99(100,1,p_label,3-8)(101,2,p_goto,11-19)"
                      "(100,3,p_label,9-3)(102,3,P_code,1-1)\x01";
    rig_.doc.scriptOrigin = 99;
    rig_.deal.generate(kLevelRedisplay);
    EXPECT_EQ(rig_.window.grid.script(), QStringLiteral("(1,1,lbl:)(2,2,goto lbl;)"));
    EXPECT_EQ(rig_.cells(),
              QStringList({"1,1:p_label", "2,2:p_goto", "1,3:p_label", "3,3:P_code"}));
}

TEST_F(Driver, ScriptsTheGridCannotShow) {
    rig_.load("0123456789\nabc\nend", 2, 3);
    struct Case {
        const char* why;
        std::string script;
        QStringList cells;
        bool labels_set; // the script reached its end mark
    };
    const Case cases[] = {
        {"empty", "", {}, false},
        {"no size", "colcount0rowcount5script0(1,1,P_code,1-2)\x01", {}, false},
        {"not a number", "colcountxrowcount5script0(1,1,P_code,1-2)\x01", {}, false},
        {"keywords out of order", "rowcount5colcount3script0(1,1,P_code,1-2)\x01", {}, false},
        {"no entries", "colcount3rowcount3script0", {}, false},
        {"cut short",
         "colcount3rowcount3script0(1,1,P_code,1-2)(2,2,P_vline",
         {"1,1:P_code"},
         false},
        {"end mark in a field",
         "colcount3rowcount3script0(1,1,P_code,1-2)(2,2,P_v\x01line,1-2)",
         {"1,1:P_code"},
         false},
        {"bad column",
         "colcount3rowcount3script0(1,1,P_code,1-2)(x,2,P_code,1-2)(2,2,P_code,1-1)\x01",
         {"1,1:P_code"},
         false},
        {"outside the grid",
         "colcount3rowcount3script0(-5,1,P_code,1-2)(99999999999,1,P_code,1-2)(1,-2,P_code,1-2)"
         "(7,1,P_code,1-2)(2,2,P_code,1-1)\x01",
         {"2,2:P_code"},
         true},
        {"huge grid", "colcount2000000000rowcount2000000000script0(5,7,P_code,1-2)\x01", {}, true},
        {"later entry replaces",
         "colcount3rowcount3script0(1,1,P_code,1-2)(1,1,P_vline,1-2)\x01",
         {"1,1:P_vline"},
         true},
    };
    for (const Case& c : cases) {
        rig_.window.grid.set_script(QStringLiteral("old"));
        rig_.doc.script = c.script;
        rig_.doc.scriptOrigin = 0;
        rig_.doc.selectedRange = "1-2";
        rig_.deal.generate(kLevelRedisplay);
        if (std::string_view(c.why) == "huge grid")
            EXPECT_EQ(rig_.window.grid.cell(5, 7), QStringLiteral("P_code")); // too big to list
        else
            EXPECT_EQ(rig_.cells(), c.cells) << c.why;
        EXPECT_EQ(rig_.window.grid.script() != QStringLiteral("old"), c.labels_set) << c.why;
    }
}

} // namespace
} // namespace corvanta::app
