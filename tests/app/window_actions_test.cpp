// The action list, the keys in effect and the menus of the main window,
// checked against the command table as written down for the window.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <map>

#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

// One expected action. `hint` may hold a short and a long form separated by '|'.
struct Expected {
    const char* name;
    const char* category;
    const char* caption;
    const char* shortcut;
    const char* hint;
    int tag;
};

// The command table, typed in again here so that a slip in the window's own
// table shows up as a difference.
const Expected kExpected[] = {
    {"FileNew", "File", "&New", "Ctrl+N", "New", 0},
    {"fileopen", "File", "&Open", "Ctrl+O", "open", 0},
    {"filesave", "File", "&Save", "Ctrl+S", "save", 0},
    {"filesaveas", "File", "S&ave As...", "", "Save as", 0},
    {"filesaveall", "File", "Save A&ll", "Ctrl+Shift+S", "Save All", 0},
    {"FileClose", "File", "Close", "", "Close|Close File", 0},
    {"Quit", "File", "E&xit", "", "Exit|Bye!", 0},
    {"EditUndo", "Edit", "&Undo", "Ctrl+Z", "Undo", 0},
    {"EditRedo", "Edit", "Red&o", "Ctrl+Y", "Redo", 0},
    {"EditCut", "Edit", "Cu&t", "Ctrl+X", "Cut", 0},
    {"EditCopy", "Edit", "&Copy", "Ctrl+C", "Copy", 0},
    {"EditPaste", "Edit", "&Paste", "Ctrl+V", "粘贴", 0},
    {"EditPasteNew", "Edit", "Paste in new &editor", "F5", "Paste in New editor", 0},
    {"EditCopyAll", "Edit", "Copy &All", "Ctrl+A", "Copy All", 0},
    {"EditselectAll", "Edit", "Select &All", "Ctrl+A", "Select All", 0},
    {"ac_copyhighlight", "Edit", "Copy highlight code", "Ctrl+W", "", 0},
    {"EditFind", "Edit", "&Find...", "Ctrl+F", "Find", 0},
    {"EditFindNext", "Edit", "Find &Next", "F3", "Search again", 0},
    {"EditReplace", "Edit", "&Replace...", "Ctrl+R", "Replace...", 0},
    {"ShowLineNo", "Edit", "Show &Line Number", "Ctrl+L", "Show Line Number", 0},
    {"EditDateTime", "Edit", "&Date/Time", "F6", "Insert Date/Time", 0},
    {"tgbookmark", "Edit", "toggle bookmark", "", "Toggle Bookmark", 0},
    {"gotobookmark", "Edit", "Goto Bookmark", "", "Goto Bookmark", 0},
    {"bookmarkclick", "Edit", "bookmarkclick", "", "", 0},
    {"Mark_start", "FlowChart", "&Mark begin line of code", "Alt+A", "", 8},
    {"Mark_end", "FlowChart", "Mar&k end line of code", "Alt+S", "", 9},
    {"ac_parsesel", "FlowChart", "Parse &selected code", "Ctrl+Q", "parse selected txt", 0},
    {"ac_prhighlight", "FlowChart", "Parse highlighted co&de", "Ctrl+D", "", 1},
    {"ac_hlrelate", "FlowChart", "Highlight related flowchart", "F4", "Highlight related flowchart",
     0},
    {"ac_layer", "FlowChart", "Flowchart Expand Level", "", "", 0},
    {"ac_ZoomOut", "FlowChart", "ac_ZoomOut", "", "Zoom out", 0},
    {"ac_chartonclick", "FlowChart", "Chart the routine under the caret on click", "",
     "Chart the routine under the caret on click", 0},
    {"ac_bmp", "Export", "Export flowchart as Bitmap", "", "Export flowchart as Bitmap", 0},
    {"ac_svg", "Export", "Export flowchart as SVG", "", "Export flowchart as SVG", 0},
    {"ac_visio", "Export", "Export flowchart to Visio", "", "Export flowchart to Visio", 0},
    {"ac_htm", "Export", "Export Code as HTML", "", "Export Code as HTML", 0},
    {"ac_rtf", "Export", "Export Code as RTF", "", "Export Code as RTF", 0},
    {"FilePageSetup", "print", "Page Setup", "", "Page Setup", 0},
    {"FilePrinterSetupCmd", "print", "Printer &Setup", "", "Printer Setup", 0},
    {"FilePrintPreviewCmd", "print", "Print Preview", "", "Print Preview", 0},
    {"FilePrintCmd", "print", "&Print Code", "", "Print", 0},
    {"ac_help", "Help", "&Contents", "", "", 0},
    {"ac_sample", "Help", "Display &Sample", "", "Display Sample", 0},
    {"ac_feedback", "Help", "&Feedback and Support", "", "Bug report or  Suggestions", 0},
    {"ac_homepage", "Help", "Corvanta &HomePage", "", "", 0},
    {"HelpAbout", "Help", "&About Corvanta", "", "", 0},
    {"actBrowserGotoDecl", "Classbrowser", "Goto declaration", "", "", 0},
    {"actBrowserGotoImpl", "Classbrowser", "Goto implementation", "", "", 0},
    {"actBrowserShowInherited", "Classbrowser", "Show inherited members", "", "", 0},
};

// A menu's entries as captions ("-" for a separator), without the shortcut
// text some entries show after a tab.
QStringList captions(const QMenu* menu) {
    QStringList out;
    // section up to the first tab drops a shown shortcut; text without a tab comes back whole.
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text().section(QLatin1Char('\t'), 0, 0));
    return out;
}

// Rows are compared index by index, so both tables must list the actions in the same order. The
// size is asserted first so the loop cannot index past kExpected.
TEST(CommandTable, IsTheWindowsCommandTable) {
    ASSERT_EQ(std::size(kExpected), kActionTable.size());
    for (std::size_t i = 0; i < kActionTable.size(); ++i) {
        const ActionInfo& a = kActionTable[i];
        const Expected& e = kExpected[i];
        // Each failure below is labelled with the action's name.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(a.name, e.name);
        EXPECT_EQ(a.category, e.category);
        EXPECT_EQ(a.caption, e.caption);
        EXPECT_EQ(a.shortcut, e.shortcut);
        EXPECT_EQ(a.hint, e.hint);
        EXPECT_EQ(a.tag, e.tag);
    }
}

// Each row must exist in the window as an action of that name with its caption (mnemonic '&'
// included), a "category" property and the tag in data(). The tooltip is the hint's part before
// the first '|' and "longHint" its part after the last one: "Exit|Bye!" gives "Exit" and "Bye!",
// and a hint without '|' gives the same text to both. Rows with an empty hint skip these checks.
TEST_F(WindowTest, ActionsCarryCaptionCategoryHintAndTag) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        QAction* a = form->action(e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QString::fromUtf8(e.name));
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(a->property("category").toString(), QString::fromUtf8(e.category));
        EXPECT_EQ(a->data().toInt(), e.tag);
        const QString hint = QString::fromUtf8(e.hint);
        if (!hint.isEmpty()) {
            EXPECT_EQ(a->toolTip(), hint.section(QLatin1Char('|'), 0, 0));
            EXPECT_EQ(a->property("longHint").toString(), hint.section(QLatin1Char('|'), -1));
        }
    }
}

// Every shortcut of the command actions is collected by its text and must belong to one action
// only. Each listed key must then run the named command with the given tag. For example, Alt+A
// belongs to Mark_start in the table, but here it runs gotobookmark with tag 8.
TEST_F(WindowTest, EveryKeyRunsOneCommand) {
    struct Key {
        const char* key;
        const char* command;
        int tag;
    };
    // Menu entries with keys of their own win over their action's key; Select
    // All holds Ctrl+A.
    const Key keys[] = {
        {"Alt+Q", "Mark_start", 8},
        {"Alt+W", "Mark_end", 9},
        {"Alt+A", "gotobookmark", 8},
        {"Alt+S", "gotobookmark", 9},
        {"F2", "ac_layer", 1},
        {"Ctrl+A", "EditselectAll", 0},
        {"Ctrl+1", "tgbookmark", 0},
        {"Ctrl+8", "tgbookmark", 7},
        {"Alt+1", "gotobookmark", 0},
        {"Alt+8", "gotobookmark", 7},
        {"Ctrl+N", "FileNew", 0},
        {"Ctrl+Shift+S", "filesaveall", 0},
        {"Ctrl+W", "ac_copyhighlight", 0},
        {"Ctrl+Q", "ac_parsesel", 0},
        {"Ctrl+D", "ac_prhighlight", 1},
        {"F4", "ac_hlrelate", 0},
        {"F5", "EditPasteNew", 0},
        {"F6", "EditDateTime", 0},
        {"Ctrl+L", "ShowLineNo", 0},
    };
    std::map<QString, QList<QAction*>> holders;
    for (QAction* a : form->command_actions())
        if (!a->shortcut().isEmpty()) holders[a->shortcut().toString()] << a;
    for (const auto& [key, actions] : holders) EXPECT_EQ(actions.size(), 1) << key.toStdString();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        // Going through QKeySequence makes the text match the form that shortcut().toString()
        // produces.
        const QString key = QKeySequence(QString::fromLatin1(k.key)).toString();
        // operator[] adds an empty list for a key nobody holds, so a missing key fails here as
        // size 0.
        ASSERT_EQ(holders[key].size(), 1);
        const QAction* a = holders[key].front();
        EXPECT_EQ(a->property("command").toString(), QString::fromLatin1(k.command));
        EXPECT_EQ(a->data().toInt(), k.tag);
    }
    // The action keys that an entry took over are nobody's now.
    EXPECT_TRUE(form->action("Mark_start")->shortcut().isEmpty());
    EXPECT_TRUE(form->action("EditCopyAll")->shortcut().isEmpty());
}

// The menu bar must hold exactly six menus, each with a title from this map and these entries in
// order. Menu captions can differ from the command table, for example "Print &SourceCode" against
// "&Print Code", and the trailing space in "Create or Refresh &flowchart " is part of the expected
// text.
TEST_F(WindowTest, MainMenuEntries) {
    const std::map<QString, QStringList> expected = {
        {QStringLiteral("&File"),
         {"&New", "&Open", "&Recent Files", "&Save", "S&ave As...", "Save A&ll", "-", "Close", "-",
          "E&xit"}},
        {QStringLiteral("&Edit"),
         {"&Undo", "Red&o", "-", "Cu&t", "&Copy", "Copy &highlighted code", "&Paste",
          "Paste in new &editor", "-", "&Find...", "Find &Next", "&Replace...", "-", "Select &All",
          "Show &Line Number", "&Date/Time"}},
        {QStringLiteral("Flow&chart"),
         {"&Mark begin line of code", "Mar&k end line of code", "G&oto begin line of code",
          "Goto e&nd line of code", "-", "Parse &selected code", "Parse highlighted co&de", "-",
          "Highlight related flowchart", "-", "Create or Refresh &flowchart ", "-",
          "Chart the routine under the caret on click"}},
        {QStringLiteral("Exp&ort"),
         {"Export flowchart to Visio", "Export flowchart as Bitmap", "Export flowchart as SVG", "-",
          "Export SourceCode as RTF", "Export SourceCode as HTML"}},
        {QStringLiteral("&Print"),
         {"Page Setup", "Printer &Setup", "-", "Print Preview", "Print &SourceCode"}},
        {QStringLiteral("&Help"),
         {"&Contents", "Display &Sample", "-", "&Feedback and Support", "Corvanta &HomePage", "-",
          "&About Corvanta"}},
    };
    const QList<QAction*> menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    for (const QAction* m : menus) {
        SCOPED_TRACE(m->text().toStdString());
        ASSERT_TRUE(expected.contains(m->text()));
        // at() because the map is const; the contains check above makes the lookup succeed.
        EXPECT_EQ(captions(m->menu()), expected.at(m->text()));
    }
}

// The flowchart popup has 31 entries. The three mode entries sit at the positions given by their
// mode constants and carry that mode as data.
TEST_F(WindowTest, FlowchartPopupLevelEntriesByPosition) {
    const QList<QAction*> entries = form->flowchart_menu()->actions();
    ASSERT_EQ(entries.size(), 31);
    EXPECT_EQ(captions(form->flowchart_menu()).mid(0, 12),
              QStringList({"&Big Flowchart Mode", "&Small Flowchart Mode", "&Text Flowchart Mode",
                           "-", "&Copy highlighted code", "Parse highlighted co&de", "-",
                           "Export flowchart to Visio", "Export flowchart as Bitmap",
                           "Export flowchart as SVG", "-", "Expand &All levels"}));
    for (int mode : {kModeBig, kModeSmall, kModeText})
        EXPECT_EQ(entries[mode]->data().toInt(), mode);
    // The first level entry carries kLevelAll, and a separator follows it.
    EXPECT_EQ(entries[kFirstLevelEntry]->data().toInt(), kLevelAll);
    EXPECT_TRUE(entries[kFirstLevelEntry + 1]->isSeparator());
    for (int p = kFirstLevelEntry + 2; p <= kLastLevelEntry; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(entries[p]->property("command").toString(), QStringLiteral("ac_layer"));
        // For p = kFirstLevelEntry + 2, n is 1, the data is 2 and the caption is "Expand level
        // &1". Levels up to 9 get a mnemonic, and from 10 on the caption has no '&'.
        const int n = p - kFirstLevelEntry - 1; // expansion level n, level index n + 1
        EXPECT_EQ(entries[p]->data().toInt(), n + 1);
        EXPECT_EQ(entries[p]->text(), n <= 9 ? QStringLiteral("Expand level &%1").arg(n)
                                             : QStringLiteral("Expand level %1").arg(n));
    }
    // The driver shows the entries of the levels the code has.
    form->set_level_entry(kFirstLevelEntry + 3, false, false);
    // With false, false the entry at +3 is hidden; with true, true the entry at +2 is checked.
    form->set_level_entry(kFirstLevelEntry + 2, true, true);
    EXPECT_FALSE(entries[kFirstLevelEntry + 3]->isVisible());
    EXPECT_TRUE(entries[kFirstLevelEntry + 2]->isChecked());
}

// The editor popup has exactly two submenus, toggle and goto. Each holds 10 bookmark entries
// carrying 0 to 9 as data, of which only the first 8 are visible.
TEST_F(WindowTest, EditorPopupBookmarkMenusAndBrowserPopup) {
    QStringList subs;
    for (const QAction* a : form->editor_menu()->actions())
        if (a->menu()) subs << a->text();
    EXPECT_EQ(subs, QStringList({"Toggle &Bookmarks", "&Goto Bookmarks"}));
    for (const QAction* a : form->editor_menu()->actions()) {
        if (!a->menu()) continue;
        const QList<QAction*> marks = a->menu()->actions();
        ASSERT_EQ(marks.size(), 10);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(marks[k]->data().toInt(), k);
            EXPECT_EQ(marks[k]->isVisible(), k < 8);
        }
    }
    EXPECT_EQ(
        captions(form->browser_menu()),
        QStringList({"Goto declaration", "Goto implementation", "-", "Show inherited members"}));
    // The browser popup's default action is goto implementation.
    EXPECT_EQ(form->browser_menu()->defaultAction(), form->action("actBrowserGotoImpl"));
}

// Separators show as "|", and only visible actions with a "command" property add their tooltip;
// the rest are left out of the joined list. Several tooltips here differ from the command table's
// hints, for example "paste".
TEST_F(WindowTest, ToolBarButtonsAndBoxes) {
    QStringList hints;
    for (QAction* a : form->tool_bar()->actions()) {
        if (a->isSeparator())
            hints << QStringLiteral("|");
        else if (a->isVisible() && a->property("command").isValid())
            hints << a->toolTip();
    }
    EXPECT_EQ(
        hints.join(QLatin1Char(',')),
        QStringLiteral("open,save,Save All,New,Close,|,Paste in New editor,Copy All,|,Cut,Copy,"
                       "paste,|,Redo,Undo,|,Find,Search again,Replace...,|,Export Code as HTML,"
                       "Export Code as RTF,|,Export flowchart as Bitmap,Export Flowchart to "
                       "Visio,|,Create or Refresh flowchart ,|"));
    EXPECT_EQ(form->zoom_box()->count(), 3);
    // The zoom box has three items: the item at kModeText reads "TEXT", item 1 reads "SMALL", and
    // item 0 is selected.
    EXPECT_EQ(form->zoom_box()->itemText(kModeText), QStringLiteral("TEXT"));
    EXPECT_EQ(form->zoom_box()->itemText(1), QStringLiteral("SMALL"));
    EXPECT_EQ(form->zoom_box()->currentIndex(), 0);
    // 14 languages, the last at index 13; the box must be hidden or at least not visible within
    // the form.
    ASSERT_EQ(form->language_box()->count(), 14);
    EXPECT_EQ(form->language_box()->itemText(13), QStringLiteral("PowerScript"));
    EXPECT_TRUE(form->language_box()->isHidden() || !form->language_box()->isVisibleTo(form.get()));
}

TEST_F(WindowTest, CommandsOfLaterWorkStayDisabled) {
    // The enabled states below are read after a new document and one idle update.
    form->new_document();
    form->idle_update();
    for (const char* name :
         {"actBrowserGotoDecl", "actBrowserGotoImpl", "actBrowserShowInherited"}) {
        // The class browser commands have no registered work and must be disabled.
        EXPECT_FALSE(form->has_command(name)) << name;
        EXPECT_FALSE(form->action(name)->isEnabled()) << name;
    }
    // Everything else has its work and is enabled unless a rule says otherwise.
    for (const char* name :
         {"FileNew", "fileopen", "filesaveas", "FileClose", "Quit", "EditPasteNew", "EditCopyAll",
          "EditselectAll", "ShowLineNo", "EditDateTime", "Mark_start", "Mark_end", "ac_layer",
          "ac_ZoomOut", "ac_help", "ac_sample", "ac_feedback", "ac_homepage", "HelpAbout"})
        EXPECT_TRUE(form->action(name)->isEnabled()) << name;
    // Search, export and print commands must also be enabled with a new, empty document open.
    for (const char* name : {"EditFind", "EditReplace", "ac_htm", "ac_rtf", "FilePageSetup",
                             "FilePrinterSetupCmd", "FilePrintPreviewCmd", "FilePrintCmd"})
        EXPECT_TRUE(form->action(name)->isEnabled()) << name;
}

} // namespace
} // namespace corvanta::app
