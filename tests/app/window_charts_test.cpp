// The chart in the window: clearing it when the tab has none, the picture and
// SVG exports with their enabling, the text display mode, keyboard moves in the
// grid, the parse error's place, and the modified state after undo and save.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include "../chartview/qt_test_support.h"
#include "app/linking.h"
#include "app/sidepanel.h"
#include "chartview/mirtgrid.h"
#include "flow/languages.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using chart::testing::PaintCounter;
using testing::WindowTest;

constexpr char kFunction[] = "int f()\n{\n  a();\n  if (b < c) d(); else e();\n  g();\n}\n";

class WindowCharts : public WindowTest {
  protected:
    // Opens `name` with kFunction, marks its body and charts it.
    TMySynEdit* charted(const char* name) {
        TMySynEdit* doc = form->open_file(file(QString::fromLatin1(name), kFunction), 1);
        doc->set_bookmark(kBeginMark, 1, 2);
        doc->set_bookmark(kEndMark, 1, 6);
        form->deal().chart_request(kLevelAll);
        return doc;
    }
    bool exports_enabled() {
        form->idle_update();
        return form->action("ac_bmp")->isEnabled() && form->action("ac_svg")->isEnabled();
    }
    // Runs `step` and says whether the grid was painted afterwards, showing no chart.
    bool clears_grid(const std::function<void()>& step) {
        chart::tmirtgrid& grid = form->flowchart_grid();
        PaintCounter counter;
        grid.viewport()->installEventFilter(&counter);
        testing::settle();
        counter.paints = 0;
        step();
        testing::settle();
        grid.viewport()->removeEventFilter(&counter);
        return counter.paints > 0 && !grid.has_chart();
    }
};

TEST_F(WindowCharts, ATabWithoutAChartClearsTheGridAndDisablesTheExports) {
    form->show();
    testing::settle();
    TMySynEdit* cpp = charted("x.cpp");
    ASSERT_TRUE(form->flowchart_grid().has_chart());
    EXPECT_TRUE(exports_enabled());

    // New: no chart, painted away, nothing to click.
    EXPECT_TRUE(clears_grid([&] { form->new_document(); }));
    EXPECT_FALSE(exports_enabled());
    std::optional<QPoint> clicked;
    QObject::connect(&form->flowchart_grid(), &chart::tmirtgrid::Oncellclick,
                     [&](chart::tmirtgrid*, int c, int r) { clicked = QPoint(c, r); });
    form->flowchart_grid().select_cell(2, 1);
    EXPECT_FALSE(clicked);

    // Back to the charted tab, then to tabs that have no chart of their own.
    form->activate(cpp);
    EXPECT_TRUE(form->flowchart_grid().has_chart());
    TMySynEdit* never = form->open_file(file(QStringLiteral("y.cpp"), kFunction), 1);
    form->activate(cpp);
    EXPECT_TRUE(clears_grid([&] { form->activate(never); }));
    TMySynEdit* perl = form->open_file(file(QStringLiteral("z.pl"), "print 1;\nprint 2;\n"), 1);
    // Every language of the table has its parser; an empty slot stands in for
    // one that has none.
    perl->parserSlot = flow::slot::unused;
    perl->set_bookmark(kBeginMark, 1, 1);
    perl->set_bookmark(kEndMark, 1, 2);
    form->activate(cpp);
    EXPECT_TRUE(clears_grid([&] { form->activate(perl); }));
    // Charting it says there is no flow parser; the grid stays clear.
    form->deal().chart_request(kLevelRefresh);
    EXPECT_FALSE(form->flowchart_grid().has_chart());
    EXPECT_FALSE(exports_enabled()); // marks, but no chart

    // Removing a mark clears the chart too.
    form->activate(cpp);
    ASSERT_TRUE(form->flowchart_grid().has_chart());
    cpp->set_caret(1, 2);
    EXPECT_TRUE(clears_grid([&] { form->linker().mark_line(kBeginMark); }));
    EXPECT_FALSE(exports_enabled());

    // An export that runs without a chart says so instead of writing nothing.
    dialogs.save_names.push_back(work.path() + QStringLiteral("/none.bmp"));
    form->export_bitmap();
    EXPECT_FALSE(QFile::exists(work.path() + QStringLiteral("/none.bmp")));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(), QStringLiteral("There is no flowchart to export."));
}

TEST_F(WindowCharts, SvgAndPngExportsWriteTheChartInTheCurrentMode) {
    TMySynEdit* doc = charted("x.cpp");
    form->set_display_mode(kModeText);
    EXPECT_EQ(form->flowchart_grid().display_mode(), chart::DisplayMode::text);
    EXPECT_GE(form->flowchart_panel()->panel_width(), kTextModeMinWidth);

    const QString svg = work.path() + QStringLiteral("/chart.svg");
    dialogs.save_names.push_back(svg);
    form->action("ac_svg")->trigger();
    ASSERT_EQ(dialogs.proposed.size(), 1u);
    EXPECT_EQ(dialogs.proposed[0], doc->fileName + QStringLiteral(".layer-1.svg"));
    EXPECT_EQ(dialogs.save_filters[0], QStringLiteral("SVG drawings (*.svg)|*.svg"));
    const QByteArray drawing = testing::read_bytes(svg);
    EXPECT_TRUE(drawing.startsWith("<?xml"));
    EXPECT_TRUE(drawing.contains(">b &lt; c</text>")) << drawing.left(400).toStdString();

    // The bitmap export offers PNG beside BMP and writes the format of the name.
    const QString png = work.path() + QStringLiteral("/chart.png");
    dialogs.save_names.push_back(png);
    form->action("ac_bmp")->trigger();
    EXPECT_TRUE(dialogs.save_filters[1].contains(QStringLiteral("*.png")));
    EXPECT_TRUE(dialogs.save_filters[1].startsWith(QStringLiteral("Bitmap files (*.bmp)")));
    const QImage text_picture(png);
    EXPECT_TRUE(testing::read_bytes(png).startsWith("\x89PNG"));
    // In the large mode the same chart has the pictures' size: cells of 65 x 33.
    form->set_display_mode(kModeBig);
    dialogs.save_names.push_back(png);
    dialogs.warning_answers.push_back(true); // replace the file
    form->action("ac_bmp")->trigger();
    const chart::tmirtgrid& grid = form->flowchart_grid();
    EXPECT_EQ(QImage(png).size(), QSize((grid.col_count() - 1) * 65, (grid.row_count() - 1) * 33));
    EXPECT_NE(text_picture.size(), QImage(png).size());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowCharts, TextModeFromTheBoxAndThePopupKeepsTheChart) {
    charted("x.cpp");
    chart::tmirtgrid& grid = form->flowchart_grid();
    const int shapes_before = grid.col_count() * grid.row_count();
    form->zoom_box()->setCurrentIndex(kModeText);
    emit form->zoom_box()->activated(kModeText);
    EXPECT_EQ(grid.display_mode(), chart::DisplayMode::text);
    EXPECT_EQ(grid.col_count() * grid.row_count(), shapes_before); // not charted again
    bool decision = false;
    for (int r = 0; r < grid.row_count(); ++r)
        for (int c = 0; c < grid.col_count(); ++c)
            if (grid.cell(c, r) == QStringLiteral("p_if"))
                decision = grid.shown_lines(c, r) == QStringList{QStringLiteral("b < c")};
    EXPECT_TRUE(decision);
    form->run_command("ac_ZoomOut", kModeSmall); // "&Small Flowchart Mode"
    EXPECT_EQ(form->zoom_box()->currentIndex(), kModeSmall);
    EXPECT_TRUE(grid.small_mode());
    form->idle_update();
    const QList<QAction*> popup = form->flowchart_menu()->actions();
    EXPECT_TRUE(popup[kModeSmall]->isChecked());
    EXPECT_FALSE(popup[kModeText]->isChecked());
}

TEST_F(WindowCharts, ArrowKeysInTheGridSelectCellsAsClicksDo) {
    form->show();
    testing::settle();
    TMySynEdit* doc = charted("x.cpp");
    chart::tmirtgrid& grid = form->flowchart_grid();
    grid.set_x(-1);
    grid.set_y(-1);
    QApplication::setActiveWindow(form.get());
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down); // the start
    EXPECT_EQ(grid.cell(grid.x(), grid.y()), QStringLiteral("p_start"));
    QTest::keyClick(&grid, Qt::Key_Down); // the first statement, as a click selects it
    EXPECT_EQ(grid.cell(grid.x(), grid.y()), QStringLiteral("P_code"));
    EXPECT_EQ(form->status_text(kStatusCell),
              QString::number(grid.x()) + QLatin1Char(':') + QString::number(grid.y()));
    EXPECT_EQ(form->linker().highlighted_code(), "a();");
    EXPECT_EQ(doc->highlightStartLine, 3);
    // Ctrl+plus zooms the chart while the grid has the keys.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(grid.zoom_percent(), 110);
    QTest::keyClick(&grid, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(grid.zoom_percent(), 100);
}

TEST_F(WindowCharts, ParseErrorNamesItsLineAndColumnInTheStatusBar) {
    TMySynEdit* doc =
        form->open_file(file(QStringLiteral("e.cpp"), "int f()\n{\n  a = 1;\n  b\n"), 1);
    doc->set_bookmark(kBeginMark, 1, 2);
    doc->set_bookmark(kEndMark, 1, 5);
    form->deal().chart_request(kLevelRefresh);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].endsWith(QStringLiteral(" (line 4, column 3)")))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(form->status_text(kStatusMessage).endsWith(QStringLiteral(" (line 4, column 3)")));
    // The grey block lies on the last character of the code, not below it.
    EXPECT_EQ(doc->highlightStartLine, 4);
    EXPECT_EQ(doc->highlightEndLine, 4);
}

TEST_F(WindowCharts, UndoingEveryEditLeavesTheDocumentUnmodified) {
    TMySynEdit* doc = form->open_file(file(QStringLiteral("a.c"), "int a;\n"), 1);
    doc->set_caret(1, 1);
    form->activate(doc);
    QTest::keyClicks(doc, QStringLiteral("xy"));
    form->idle_update();
    EXPECT_EQ(form->tab_caption(doc), QStringLiteral("a.c *"));
    EXPECT_TRUE(form->action("filesave")->isEnabled());
    while (doc->isUndoAvailable()) form->action("EditUndo")->trigger();
    testing::settle();
    form->idle_update();
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(form->tab_caption(doc), QStringLiteral("a.c"));
    EXPECT_FALSE(form->action("filesave")->isEnabled());
    EXPECT_FALSE(form->action("filesaveall")->isEnabled());
    // Redo brings the change and its star back.
    form->action("EditRedo")->trigger();
    testing::settle();
    form->idle_update();
    EXPECT_EQ(form->tab_caption(doc), QStringLiteral("a.c *"));
    EXPECT_TRUE(form->action("filesave")->isEnabled());
}

TEST_F(WindowCharts, SaveAllIsDisabledOnceEveryDocumentIsSaved) {
    TMySynEdit* a = form->open_file(file(QStringLiteral("a.c"), "int a;\n"), 1);
    TMySynEdit* b = form->open_file(file(QStringLiteral("b.c"), "int b;\n"), 1);
    type(*a, QStringLiteral("x"));
    type(*b, QStringLiteral("y"));
    form->idle_update();
    EXPECT_TRUE(form->action("filesaveall")->isEnabled());
    form->save(a);
    form->idle_update();
    EXPECT_TRUE(form->action("filesaveall")->isEnabled()); // b is still modified
    form->save(b);
    form->idle_update();
    EXPECT_FALSE(form->action("filesaveall")->isEnabled());
}

} // namespace
} // namespace corvanta::app
