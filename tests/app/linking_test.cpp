// Editor and flowchart linking: a cell click highlights its code, the caret
// finds its cell, the marks are set by hand, from the selection or from the
// highlight block, and stale charts are rebuilt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>

#include "fake_window.h"

namespace corvanta::app {
namespace {

using testing::ChartRig;
using testing::kSample;

class Linking : public ::testing::Test {
  protected:
    ChartRig rig_;
};

// 198 characters and a line break before the charted line: a code offset of 200.
std::string offset_text() {
    return std::string(198, 'x') + "\nabcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ\nend";
}

TEST_F(Linking, CellClickHighlightsItsCode) {
    rig_.load(offset_text(), 2, 3);
    ASSERT_EQ(TDeal::code_offset(rig_.doc), 200);
    rig_.doc.script = "colcount6rowcount6script100(101,1,p_start,1-2)(102,3,p_if,15-40)\x01";
    rig_.doc.scriptOrigin = 100;
    rig_.linker.cell_click(2, 3);
    EXPECT_EQ(rig_.window.status[kStatusCell], QStringLiteral("2:3"));
    EXPECT_EQ(rig_.window.status[kStatusCode], QStringLiteral("215:240"));
    EXPECT_EQ(rig_.linker.highlighted_code(), "opqrstuvwxyz0123456789ABCD");
    EXPECT_EQ(rig_.linker.highlighted_code().size(), 26u);
    EXPECT_EQ(rig_.doc.selectedRange, "15-40");
    EXPECT_EQ(rig_.window.grid.x(), 2);
    EXPECT_EQ(rig_.window.grid.y(), 3);
    EXPECT_EQ(rig_.doc.highlightStartLine, 2);
    EXPECT_EQ(rig_.doc.highlightStartCol, 15);
    EXPECT_EQ(rig_.doc.highlightEndLine, 2);
    EXPECT_EQ(rig_.doc.highlightEndCol, 41);
    rig_.linker.copy_highlighted_code();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("opqrstuvwxyz0123456789ABCD"));
}

TEST_F(Linking, CellWithoutUsableRangeChangesOnlyTheCellPanel) {
    rig_.load(offset_text(), 2, 3);
    rig_.doc.script =
        "colcount6rowcount6script100(101,1,p_start,1-2)(103,4,P_code,40-15)(104,4,P_code,x)\x01";
    rig_.doc.scriptOrigin = 100;
    rig_.doc.selectedRange = "1-2";
    rig_.window.status[kStatusCode] = QStringLiteral("before");
    struct Case {
        int col, row;
        const char* cell_panel;
        const char* range_after;
    };
    const Case cases[] = {
        {5, 5, "5:5", "1-2"},   // no entry there: the range stays
        {3, 4, "3:4", "40-15"}, // an entry whose range ends before it starts
        {4, 4, "4:4", "x"},     // an entry whose text is not a range
    };
    for (const Case& c : cases) {
        rig_.linker.cell_click(c.col, c.row);
        EXPECT_EQ(rig_.window.status[kStatusCell], QString::fromLatin1(c.cell_panel));
        EXPECT_EQ(rig_.doc.selectedRange, c.range_after);
    }
    EXPECT_EQ(rig_.window.status[kStatusCode], QStringLiteral("before"));
    EXPECT_TRUE(rig_.linker.highlighted_code().empty());
    EXPECT_FALSE(rig_.linker.can_copy_highlighted_code());
    EXPECT_EQ(rig_.doc.highlightStartLine, 0);
    EXPECT_EQ(rig_.window.grid.x(), -1);
    // Negative cells are no cells at all.
    rig_.linker.cell_click(-1, 3);
    EXPECT_EQ(rig_.window.status[kStatusCell], QStringLiteral("4:4"));
}

TEST_F(Linking, CellLookupIsAnchoredAtTheEntry) {
    // "99,3," also appears inside "(199,3,"; only the entry of column 99 counts.
    rig_.load(offset_text(), 2, 3);
    rig_.doc.script = "colcount9rowcount9script0(199,3,P_code,1-5)(99,3,P_code,7-9)\x01";
    rig_.doc.scriptOrigin = 0;
    rig_.linker.cell_click(99, 3);
    EXPECT_EQ(rig_.doc.selectedRange, "7-9");
}

TEST_F(Linking, UserClickOnTheGridRunsTheCellClick) {
    rig_.load(offset_text(), 2, 3);
    rig_.doc.script = "colcount6rowcount6script100(101,1,p_start,1-2)(102,3,p_if,15-40)\x01";
    rig_.doc.scriptOrigin = 100;
    QObject::connect(&rig_.window.grid, &chart::tmirtgrid::Oncellclick, &rig_.window.grid,
                     [this](chart::tmirtgrid*, int c, int r) { rig_.linker.cell_click(c, r); });
    rig_.deal.generate(kLevelRedisplay);
    ASSERT_EQ(rig_.window.grid.cell(2, 3), QStringLiteral("p_if"));
    rig_.window.grid.select_cell(2, 3);
    EXPECT_EQ(rig_.window.status[kStatusCode], QStringLiteral("215:240"));
    EXPECT_EQ(rig_.window.grid.x(), 2);
}

TEST_F(Linking, HighlightRelatedPicksTheFirstContainingEntry) {
    // Code offset 8; the caret at column 11 of line 2 is code position 12 (the
    // line starts at 9: 9 + 11 - 8), which lies in all three ranges: the first
    // in script order wins.
    rig_.load("012345\n  abcdefghijklmnop\nxyz\nend", 2, 4);
    rig_.doc.script = "colcount5rowcount6script99(100,1,p_start,1-2)(100,2,P_code,5-20)"
                      "(100,3,p_if,1-30)(100,4,P_code,10-12)(100,5,p_end,30-30)\x01";
    rig_.doc.scriptOrigin = 99;
    rig_.doc.set_caret(11, 2);
    ASSERT_TRUE(rig_.linker.can_highlight_related());
    rig_.linker.highlight_related();
    EXPECT_EQ(rig_.doc.selectedRange, "5-20");
    EXPECT_EQ(rig_.window.grid.x(), 1);
    EXPECT_EQ(rig_.window.grid.y(), 2);
    EXPECT_EQ(rig_.window.status[kStatusCode], QStringLiteral("13:28"));
    EXPECT_GE(rig_.window.panel_shown, 1);
    // Only while the caret lies between the marks.
    rig_.doc.set_caret(1, 1);
    EXPECT_FALSE(rig_.linker.can_highlight_related());
    rig_.doc.set_caret(1, 4);
    EXPECT_TRUE(rig_.linker.can_highlight_related());
}

TEST_F(Linking, MarkLineTogglesAndRecharts) {
    rig_.load(kSample);
    rig_.window.grid.reset_cells(10, 10);
    rig_.window.grid.set_cell(1, 1, QStringLiteral("p_start"));
    rig_.doc.set_caret(3, 2);
    rig_.linker.mark_line(kBeginMark);
    EXPECT_TRUE(rig_.linker.is_marked(kBeginMark));
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 2);
    // Only one mark: the grid is cleared without a message.
    EXPECT_TRUE(rig_.cells().isEmpty());
    EXPECT_TRUE(rig_.window.messages.empty());
    rig_.doc.set_caret(1, 12);
    rig_.linker.mark_line(kEndMark);
    EXPECT_EQ(rig_.doc.bookmark_line(kEndMark), 12);
    EXPECT_FALSE(rig_.cells().isEmpty());
    EXPECT_EQ(rig_.doc.code, *TDeal::marked_code(rig_.doc));
    // Pressed again on its own line: the mark goes and the chart with it.
    rig_.linker.mark_line(kEndMark);
    EXPECT_FALSE(rig_.linker.is_marked(kEndMark));
    EXPECT_FALSE(rig_.linker.can_goto_mark(kEndMark));
    EXPECT_TRUE(rig_.cells().isEmpty());
    EXPECT_TRUE(rig_.window.messages.empty());
    // The begin mark pressed on another line moves there.
    rig_.doc.set_caret(1, 3);
    rig_.linker.mark_line(kBeginMark);
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 3);
    rig_.doc.set_caret(1, 1);
    rig_.linker.goto_mark(kBeginMark);
    EXPECT_EQ(rig_.doc.caret_y(), 3);
}

TEST_F(Linking, ParseSelectedAndHighlightedCode) {
    rig_.load(kSample);
    rig_.doc.select_text({3, 3}, {6, 3});
    EXPECT_FALSE(rig_.linker.can_parse_code(0)); // a selection inside one line
    rig_.doc.select_text({1, 2}, {2, 12});
    ASSERT_TRUE(rig_.linker.can_parse_code(0));
    rig_.linker.parse_code(0);
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 2);
    EXPECT_EQ(rig_.doc.bookmark_line(kEndMark), 12);
    EXPECT_EQ(rig_.doc.code.substr(0, 3), "{\r\n");
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,1:p_start")));

    // The highlight block of lines 5..7 (the while loop).
    rig_.doc.set_highlight_block(TDeal::code_offset(rig_.doc) + 1, 1); // one line: disabled
    EXPECT_FALSE(rig_.linker.can_parse_code(1));
    const std::string text = rig_.doc.document_text();
    const auto at = static_cast<std::int64_t>(text.find("while")) + 1;
    rig_.doc.set_highlight_block(at, static_cast<std::int64_t>(text.find("    }")) + 5);
    ASSERT_TRUE(rig_.linker.can_parse_code(1));
    rig_.linker.parse_code(1);
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 5);
    EXPECT_EQ(rig_.doc.bookmark_line(kEndMark), 7);
    EXPECT_EQ(rig_.doc.code, "    while (b) {\r\n      c();\r\n    }\r\n");
    EXPECT_TRUE(rig_.window.messages.empty());
}

TEST_F(Linking, StaleChartIsRebuiltWhenThePointerComesBack) {
    rig_.load(kSample, 2, 12);
    rig_.deal.chart_request();
    const std::string before = rig_.doc.code;
    rig_.linker.flowchart_entered(); // not stale: nothing is parsed again
    EXPECT_EQ(rig_.doc.code, before);
    rig_.doc.insertAt(QStringLiteral("  g();\r\n"), 10, 0);
    ASSERT_TRUE(rig_.doc.chartStale);
    rig_.linker.grid_mouse_pressed();
    EXPECT_FALSE(rig_.doc.chartStale);
    EXPECT_NE(rig_.doc.code.find("g();"), std::string::npos);
    EXPECT_NE(rig_.doc.xmls.find("<code/>"), std::string::npos);
}

class FakeLocator : public FunctionLocator {
  public:
    std::optional<FunctionBody> function_at(const QString& file, int line) override {
        asked_line = line;
        if (file != QStringLiteral("a.cpp") || line < 2 || line > 12) return std::nullopt;
        return FunctionBody{QStringLiteral("a.cpp"), 1, 1, 12};
    }
    void select_function(const FunctionBody&) override { ++selected; }
    int asked_line = 0;
    int selected = 0;
};

TEST_F(Linking, FunctionDetectionChartsTheBodyAroundTheCaret) {
    FakeLocator locator;
    rig_.linker.set_function_locator(&locator);
    rig_.load(kSample);
    rig_.doc.fileName = QStringLiteral("a.cpp");
    rig_.window.files.insert(QStringLiteral("a.cpp"), &rig_.doc);
    rig_.doc.set_caret(3, 6);
    rig_.linker.function_detection();
    EXPECT_EQ(locator.asked_line, 6);
    EXPECT_EQ(locator.selected, 1);
    // The body opens on the declaration line, so charting starts below it.
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 2);
    EXPECT_EQ(rig_.doc.bookmark_line(kEndMark), 12);
    EXPECT_TRUE(rig_.cells().contains(QStringLiteral("1,1:p_start")));
    // Inside the marks already: the browser is not asked again.
    rig_.doc.set_caret(1, 8);
    rig_.linker.function_detection();
    EXPECT_EQ(locator.asked_line, 6);
    // A file that cannot be opened changes nothing.
    rig_.linker.select_member(QStringLiteral("missing.cpp"), 3, 4, 9);
    EXPECT_EQ(rig_.doc.bookmark_line(kBeginMark), 2);
}

} // namespace
} // namespace corvanta::app
