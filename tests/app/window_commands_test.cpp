// The window's commands: the idle update's enabling rules, display modes,
// tab changes, bookmarks, the bitmap export's name and overwrite question, the
// grid's mouse wheel, line numbers, the date, help and the About box.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "app/aboutbox.h"
#include "app/linking.h"
#include "app/sidepanel.h"
#include "chartview/mirtgrid.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

constexpr char kFunction[] = "int f()\n{\n  a();\n  if (b) c(); else d();\n  e();\n}\n";

// The QAction that holds `key`.
QAction* holder(TMainform& form, const char* key) {
    // Walks the window's command actions in order and returns the first whose shortcut equals the
    // key sequence parsed from `key`, or null when no action has it. The tests that call a member
    // on the result without a check rely on the key being bound.
    for (QAction* a : form.command_actions())
        if (a->shortcut() == QKeySequence(QString::fromLatin1(key))) return a;
    return nullptr;
}

// Looks the action up by its object name; `form.action` is used without a null check, so `name`
// must be one the window registers.
bool enabled(TMainform& form, const char* name) {
    return form.action(name)->isEnabled();
}

// Enabling and checking are only refreshed by `idle_update`, so every group of expectations below
// follows a change and then a call to it.
TEST_F(WindowTest, IdleUpdateEnablesByTheActiveDocument) {
    TMySynEdit* doc = form->new_document();
    form->idle_update();
    // A new, empty document has nothing to save, copy, cut, undo, parse, export or relate. The
    // begin-line jump is off because no begin mark is set.
    for (const char* off : {"filesave", "filesaveall", "EditCopy", "EditCut", "EditUndo", "ac_bmp",
                            "ac_parsesel", "ac_prhighlight", "ac_copyhighlight", "ac_hlrelate"})
        EXPECT_FALSE(enabled(*form, off)) << off;
    EXPECT_FALSE(holder(*form, "Alt+A")->isEnabled()); // go to begin line
    EXPECT_FALSE(form->action("Mark_start")->isChecked());

    // Typing makes the document modified and undoable. kFunction holds six newlines, so the editor
    // ends on a seventh, empty line, and the line count reads "7".
    type(*doc, QString::fromLatin1(kFunction));
    form->idle_update();
    for (const char* on : {"filesave", "filesaveall", "EditUndo", "FileNew", "ac_layer"})
        EXPECT_TRUE(enabled(*form, on)) << on;
    EXPECT_EQ(form->status_text(kStatusLines), QStringLiteral("7"));

    doc->select_text({3, 3}, {5, 3}); // columns 3..5 of line 3
    form->idle_update();
    EXPECT_TRUE(enabled(*form, "EditCopy"));
    EXPECT_TRUE(enabled(*form, "EditCut"));
    EXPECT_FALSE(enabled(*form, "ac_parsesel"));
    doc->select_text({1, 2}, {1, 5});
    form->idle_update();
    EXPECT_TRUE(enabled(*form, "ac_parsesel"));

    doc->set_caret(3, 4);
    doc->set_bookmark(kBeginMark, 1, 2);
    form->idle_update();
    EXPECT_EQ(form->status_text(kStatusCaret), QStringLiteral("3:4"));
    EXPECT_TRUE(form->action("Mark_start")->isChecked());
    // Once the begin mark exists, both its menu entry and the jump to it follow. Alt+S's holder
    // stays disabled while only the begin mark is set.
    EXPECT_TRUE(holder(*form, "Alt+Q")->isChecked()); // the menu entry follows its action
    EXPECT_TRUE(holder(*form, "Alt+A")->isEnabled());
    EXPECT_FALSE(holder(*form, "Alt+S")->isEnabled());
    EXPECT_FALSE(enabled(*form, "ac_bmp")); // both marks are needed
    doc->set_bookmark(kEndMark, 1, 6);
    form->idle_update();
    EXPECT_FALSE(enabled(*form, "ac_bmp"));     // and a chart on the grid
    EXPECT_TRUE(enabled(*form, "ac_hlrelate")); // the caret line lies between the marks
    // Only after the chart request has drawn a chart on the grid do both picture exports become
    // enabled.
    form->deal().chart_request(kLevelRefresh);
    form->idle_update();
    EXPECT_TRUE(enabled(*form, "ac_bmp"));
    EXPECT_TRUE(enabled(*form, "ac_svg"));
}

// One saved document and one new document, both modified. Save All may only switch itself off once
// neither of them is modified.
TEST_F(WindowTest, SaveAllTurnsItselfOffOnlyWhenNothingIsLeftModified) {
    TMySynEdit* named = form->open_file(file(QStringLiteral("a.c"), "int a;\n"), 1);
    TMySynEdit* fresh = form->new_document();
    type(*named, QStringLiteral("x"));
    type(*fresh, QStringLiteral("y"));
    form->activate(named);
    form->idle_update();
    ASSERT_TRUE(enabled(*form, "filesaveall"));
    // The new document's Save As is cancelled: it stays modified.
    form->save_all();
    form->idle_update();
    EXPECT_FALSE(named->isModified());
    EXPECT_TRUE(fresh->isModified());
    EXPECT_TRUE(enabled(*form, "filesaveall"));
    // Switching to an unmodified tab does not turn it off either.
    EXPECT_FALSE(enabled(*form, "filesave"));
    // Queuing a name lets the next Save As return it, so the second Save All also writes the new
    // document, as b.c. Nothing is then modified and the command turns off.
    dialogs.save_names.push_back(work.path() + QStringLiteral("/b.c"));
    form->save_all();
    form->idle_update();
    EXPECT_FALSE(fresh->isModified());
    EXPECT_FALSE(enabled(*form, "filesaveall"));
}

// Each case sets the panel's width and whether it is collapsed, then picks a mode. The cases show
// that the panel is always expanded afterwards and is widened to a least width for each mode: 150
// for small and 200 for big. A panel already wider, 300, keeps its width. The grid is at least as
// wide as the panel, and the zoom box shows the mode.
TEST_F(WindowTest, DisplayModeWidensThePanelAndSwitchesPictures) {
    form->show();
    testing::settle();
    Tmirtpanel& panel = *form->flowchart_panel();
    chart::tmirtgrid& grid = form->flowchart_grid();
    struct Case {
        int width_before;
        bool collapsed;
        int mode;
        int width_after;
    };
    const Case cases[] = {
        {100, true, kModeSmall, 150},
        {100, false, kModeBig, 200},
        {300, false, kModeSmall, 300},
    };
    // The width and the collapsed state are set before every mode change, so no case inherits its
    // panel from the one before it.
    for (const Case& c : cases) {
        panel.set_panel_width(c.width_before);
        panel.set_expanded(!c.collapsed);
        form->set_display_mode(c.mode);
        testing::settle();
        EXPECT_TRUE(panel.expanded());
        EXPECT_EQ(panel.panel_width(), c.width_after);
        EXPECT_GE(grid.width(), c.width_after);
        EXPECT_EQ(form->zoom_box()->currentIndex(), c.mode);
    }
    form->set_display_mode(kModeSmall);
    // Small mode draws from a picture folder ending in photo2/, with cells of 27 by 21. Big mode
    // switches to photo1/ with columns 65 wide.
    EXPECT_TRUE(grid.path().endsWith(QStringLiteral("photo2/")));
    EXPECT_EQ(grid.default_col_width(), 27);
    EXPECT_EQ(grid.default_row_height(), 21);
    form->run_command("ac_ZoomOut", kModeBig); // "&Big Flowchart Mode"
    EXPECT_TRUE(grid.path().endsWith(QStringLiteral("photo1/")));
    EXPECT_EQ(grid.default_col_width(), 65);
    EXPECT_EQ(form->zoom_box()->currentIndex(), kModeBig);
}

// Charting the C/C++ tab stores its script. That script and the window title, which is the title
// text, " - " and the file name, are checked when the tab comes back.
TEST_F(WindowTest, TabChangeRedisplaysEachTabsChartAndFollowsCpp) {
    TMySynEdit* cpp = form->open_file(file(QStringLiteral("x.cpp"), kFunction), 1);
    cpp->set_bookmark(kBeginMark, 1, 2);
    cpp->set_bookmark(kEndMark, 1, 6);
    form->deal().chart_request(kLevelRefresh);
    const std::string script = cpp->script;
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(form->windowTitle(),
              QLatin1String(kTitleText) + QStringLiteral(" - ") + cpp->fileName);
    EXPECT_TRUE(form->class_panel()->expanded());

    // The Perl tab gets language index 5 in both the document and the box. The class panel
    // collapses, and the grid no longer shows the C/C++ chart's start at column 2, row 1.
    TMySynEdit* perl = form->open_file(file(QStringLiteral("y.pl"), "print 1;\n"), 1);
    form->idle_update();
    EXPECT_EQ(perl->languageIndex, 5);
    EXPECT_EQ(form->language_box()->currentIndex(), 5);
    EXPECT_FALSE(form->class_panel()->expanded());
    EXPECT_TRUE(form->flowchart_grid().cell(2, 1).isEmpty() ||
                form->flowchart_grid().cell(2, 1) != QStringLiteral("p_start"));

    // Back on the C/C++ tab: the stored chart, without parsing again.
    cpp->xmls += "<!-- not parsed again -->";
    // The marker was appended to the stored XML. If activation parsed the tab again, that text
    // would be regenerated, so finding the marker afterwards shows the stored chart was reused.
    form->activate(cpp);
    EXPECT_TRUE(form->class_panel()->expanded());
    EXPECT_EQ(cpp->script, script);
    EXPECT_NE(cpp->xmls.find("not parsed again"), std::string::npos);
    // Counts the non-empty cells. More than three shapes means the stored chart was drawn again,
    // not just the grid cleared.
    int shapes = 0;
    for (int r = 0; r < form->flowchart_grid().row_count(); ++r)
        for (int c = 0; c < form->flowchart_grid().col_count(); ++c)
            shapes += form->flowchart_grid().cell(c, r).isEmpty() ? 0 : 1;
    EXPECT_GT(shapes, 3);
    EXPECT_EQ(form->language_box()->currentIndex(), 1);
}

// Choosing language 5 sets parser slot 6 on the active document. With no marks set, the recharting
// that follows ends in exactly one message.
TEST_F(WindowTest, LanguageBoxSetsTheLanguageAndRecharts) {
    TMySynEdit* doc = form->new_document();
    form->language_changed(5); // Perl
    EXPECT_EQ(doc->languageIndex, 5);
    EXPECT_EQ(doc->parserSlot, 6);
    // Without marks the chart request says how to mark code.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QLatin1String(kMarkingMessage));
}

// The cases map level 3 to ".layer2", level 2 to ".layer1" and kLevelAll to ".layer-1". The name
// and the recorded proposals are reset in every round, so each round sees only its own proposal.
TEST_F(WindowTest, BitmapExportProposesTheLevelsName) {
    TMySynEdit* doc = form->new_document();
    struct Case {
        int level;
        const char* suffix;
    };
    for (const Case c :
         {Case{3, ".layer2.bmp"}, Case{kLevelAll, ".layer-1.bmp"}, Case{2, ".layer1.bmp"}}) {
        doc->fileName = work.path() + QStringLiteral("/x.cpp");
        doc->level = c.level;
        dialogs.proposed.clear();
        form->export_bitmap(); // the dialog is cancelled
        ASSERT_EQ(dialogs.proposed.size(), 1u);
        EXPECT_EQ(dialogs.proposed[0], doc->fileName + QLatin1String(c.suffix));
    }
}

// The target is created with "old" content first, so the export finds a file already there and
// must ask.
TEST_F(WindowTest, BitmapExportAsksBeforeReplacingAFile) {
    TMySynEdit* doc = form->open_file(file(QStringLiteral("x.cpp"), kFunction), 1);
    doc->set_bookmark(kBeginMark, 1, 2);
    doc->set_bookmark(kEndMark, 1, 6);
    form->deal().chart_request(kLevelRefresh);
    const QString target = file(QStringLiteral("chart.bmp"), "old");

    // Answering no leaves the old bytes in place. Answering yes writes a bitmap, whose bytes start
    // with "BM".
    dialogs.save_names.push_back(target);
    dialogs.warning_answers.push_back(false);
    form->export_bitmap();
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0],
              QStringLiteral("Warning|Do you want to overwrite the existing file :") + target);
    EXPECT_EQ(testing::read_bytes(target), QByteArray("old"));

    dialogs.save_names.push_back(target);
    dialogs.warning_answers.push_back(true);
    form->export_bitmap();
    EXPECT_TRUE(testing::read_bytes(target).startsWith("BM"));
    EXPECT_TRUE(dialogs.messages.empty());

    // A new name is written without a question.
    const QString fresh = work.path() + QStringLiteral("/fresh.bmp");
    // The warning count stays at 2, one from each earlier export, because a name that does not
    // exist yet is written without a question.
    dialogs.save_names.push_back(fresh);
    form->export_bitmap();
    EXPECT_EQ(dialogs.warnings.size(), 2u);
    EXPECT_TRUE(QFileInfo(fresh).isFile());
}

TEST_F(WindowTest, ToggleBookmarkTwiceOnOneLineRemovesAndSetsAgain) {
    TMySynEdit* doc = form->new_document();
    type(*doc, QStringLiteral("one\ntwo\nthree\nfour\n"));
    doc->set_caret(2, 3);
    QAction* ctrl1 = holder(*form, "Ctrl+1");
    ASSERT_NE(ctrl1, nullptr);
    ctrl1->trigger();
    EXPECT_EQ(doc->bookmark_line(0), 3);
    ctrl1->trigger(); // on its own line: removed
    EXPECT_EQ(doc->bookmark_line(0), 0);
    ctrl1->trigger();
    EXPECT_EQ(doc->bookmark_line(0), 3);
    doc->set_caret(1, 4); // elsewhere: moved to the caret
    ctrl1->trigger();
    EXPECT_EQ(doc->bookmark_line(0), 4);
    // Alt+1 jumps back to it.
    doc->set_caret(1, 1);
    holder(*form, "Alt+1")->trigger();
    EXPECT_EQ(doc->caret_y(), 4);

    // The sub-menus check the bookmarks that exist.
    for (QAction* entry : form->editor_menu()->actions()) {
        if (!entry->menu()) continue;
        form->update_bookmark_checks(entry->menu());
        const QList<QAction*> marks = entry->menu()->actions();
        EXPECT_TRUE(marks[0]->isChecked());
        EXPECT_FALSE(marks[1]->isChecked());
    }
}

TEST_F(WindowTest, GutterClickSetsTheLowestFreeBookmarkOrRemovesTheUsersOnes) {
    TMySynEdit* doc = form->new_document();
    type(*doc, QStringLiteral("a\nb\nc\nd\n"));
    form->gutter_clicked(2);
    form->gutter_clicked(3);
    EXPECT_EQ(doc->bookmark_line(0), 2);
    EXPECT_EQ(doc->bookmark_line(1), 3);
    form->gutter_clicked(2);
    EXPECT_EQ(doc->bookmark_line(0), 0);
    form->gutter_clicked(4);
    EXPECT_EQ(doc->bookmark_line(0), 4); // the lowest free one again
    // A line holding the begin mark loses its user bookmarks, never the mark.
    doc->set_bookmark(kBeginMark, 1, 3);
    form->gutter_clicked(3);
    EXPECT_EQ(doc->bookmark_line(1), 0);
    EXPECT_EQ(doc->bookmark_line(kBeginMark), 3);
    form->gutter_clicked(3); // only the mark is left there: still nothing set
    EXPECT_EQ(doc->bookmark_line(1), 0);
}

// 5 columns and 400 rows give far more rows than fit, so scrolling can be checked at both ends.
TEST_F(WindowTest, MouseWheelScrollsThreeRowsPerNotchAndZoomsWithCtrl) {
    chart::tmirtgrid& grid = form->flowchart_grid();
    grid.reset_cells(5, 400);
    const int visible = grid.visible_row_count();
    ASSERT_LT(visible, 400);
    // The delta is the vertical angle delta, with no pixel delta. The event goes straight to the
    // viewport, where the grid receives wheel input.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    // A full notch of 120 moves three rows. Three steps of -40 add up to one notch, so the third
    // step moves from row 3 to row 6.
    wheel(-120);
    EXPECT_EQ(grid.top_row(), 3);
    wheel(-40); // a fine-grained wheel: a notch once a whole one has turned
    wheel(-40);
    EXPECT_EQ(grid.top_row(), 3);
    wheel(-40);
    EXPECT_EQ(grid.top_row(), 6);
    // Three notches up would be nine rows above row 6, so the top row stops at 0. Five hundred
    // notches down stop where the last row is just visible.
    wheel(240);
    wheel(120);
    EXPECT_EQ(grid.top_row(), 0);
    for (int i = 0; i < 500; ++i) wheel(-120);
    EXPECT_EQ(grid.top_row() + visible, 400);
    // With Ctrl the wheel zooms in steps instead, and does not scroll.
    grid.set_top_row(100);
    const int top = grid.top_row();
    // With Ctrl, each notch changes the zoom by 10 percent: one notch up gives 110, and three down
    // give 80. The top row does not move.
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(grid.zoom_percent(), 110);
    wheel(-360, Qt::ControlModifier);
    EXPECT_EQ(grid.zoom_percent(), 80);
    EXPECT_EQ(grid.top_row(), top);
}

// Margin 0 is the line-number margin. The command sets it on every open editor, and a document
// opened while it is on also gets it.
TEST_F(WindowTest, ShowLineNumberSetsEveryOpenEditor) {
    TMySynEdit* a = form->new_document();
    TMySynEdit* b = form->new_document();
    QAction* show = form->action("ShowLineNo");
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    EXPECT_GT(a->marginWidth(0), 0);
    EXPECT_GT(b->marginWidth(0), 0);
    EXPECT_GT(form->new_document()->marginWidth(0), 0);
    show->trigger();
    EXPECT_EQ(a->marginWidth(0), 0);
    EXPECT_EQ(b->marginWidth(0), 0);
}

TEST_F(WindowTest, DateTimeInsertsTheDateAtTheCaret) {
    TMySynEdit* doc = form->new_document();
    type(*doc, QStringLiteral("ab"));
    doc->set_caret(2, 1);
    form->action("EditDateTime")->trigger();
    EXPECT_EQ(QString::fromStdString(doc->document_text()),
              QStringLiteral("a") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                  QStringLiteral("b"));
}

// Opened links are recorded in call order. The first two are local help pages under the
// application folder, and the third is kHomePage.
TEST_F(WindowTest, HelpPagesAndHomePageGoToTheDesktop) {
    form->action("ac_help")->trigger();
    form->action("ac_feedback")->trigger();
    form->action("ac_homepage")->trigger();
    ASSERT_EQ(dialogs.urls.size(), 3u);
    EXPECT_EQ(dialogs.urls[0],
              QUrl::fromLocalFile(app_dir.path() + QStringLiteral("/help/index.htm")));
    EXPECT_EQ(dialogs.urls[1],
              QUrl::fromLocalFile(app_dir.path() + QStringLiteral("/help/support.htm")));
    EXPECT_EQ(dialogs.urls[2], QUrl(QLatin1String(kHomePage)));
}

TEST_F(WindowTest, AboutBoxSampleButtonDisplaysTheSample) {
    auto* box = form->findChild<TAboutBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
    box->sample_button()->click();
    TMySynEdit* doc = form->current_document();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->fileName, sample_path());
    EXPECT_EQ(doc->caret_y(), 45);
    EXPECT_EQ(form->level_box()->currentIndex(), 3);
    // Displaying the sample again reuses its tab.
    form->display_sample();
    EXPECT_EQ(form->document_count(), 1);
}

// On the first show the sample is the only document and uses C/C++. The cell status is empty, the
// message status is a single space, and the chart panel has at least kSampleBigWidth.
TEST_F(WindowTest, FirstShowDisplaysTheSampleAndClearsTheStatusBar) {
    form->show();
    testing::settle();
    ASSERT_EQ(form->document_count(), 1);
    EXPECT_EQ(form->current_document()->fileName, sample_path());
    EXPECT_EQ(form->current_document()->languageIndex, 1);
    EXPECT_EQ(form->status_text(kStatusCell), QString());
    EXPECT_EQ(form->status_text(kStatusMessage), QStringLiteral(" "));
    EXPECT_GE(form->flowchart_panel()->panel_width(), kSampleBigWidth);
    // The sample is charted from line 45's function once marked.
    TMySynEdit* doc = form->current_document();
    doc->set_bookmark(kBeginMark, 1, 42);
    doc->set_bookmark(kEndMark, 1, 73);
    holder(*form, "F2")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(doc->script.empty());
    EXPECT_EQ(form->level_box()->currentIndex(), doc->level);
}

TEST_F(WindowTest, KeysOfTheCommandsReachTheCommandsFromTheEditor) {
    form->show();
    testing::settle();
    TMySynEdit* doc = form->new_document();
    type(*doc, QStringLiteral("one\ntwo\n"));
    QApplication::setActiveWindow(form.get());
    doc->setFocus();
    doc->set_caret(1, 1);
    testing::settle();
    ASSERT_TRUE(form->isActiveWindow());
    // The editor's own bindings for these keys cut or duplicate the line.
    QTest::keyClick(doc, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(form->action("ShowLineNo")->isChecked());
    QTest::keyClick(doc, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(doc, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(doc->bookmark_line(0), 1);
    EXPECT_EQ(QString::fromStdString(doc->document_text()), QStringLiteral("one\ntwo\n"));
    // Marking by the keys in effect.
    QTest::keyClick(doc, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(doc->bookmark_line(kBeginMark), 1);
}

} // namespace
} // namespace corvanta::app
