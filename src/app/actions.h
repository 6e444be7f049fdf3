// The main window's commands as data: the action list (name, category,
// caption, shortcut, hint, tag), the menus and the tool bar that show them.
// The window builds its QActions, menus and buttons from these tables, and the
// tests compare the built window against them.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace corvanta::app {

// One row per action, looked up by `name` from the menu entries below. Only the FlowChart rows set
// `tag`; every other row keeps 0.
struct ActionInfo {
    std::string_view name;
    std::string_view category;
    std::string_view caption;
    std::string_view shortcut; // QKeySequence text; empty for none
    std::string_view hint;     // "short|long" where the two differ
    // A command entry with tag -1 runs its action with this tag. For example, run("ac_parsesel")
    // uses 0 and run("ac_prhighlight") uses 1.
    int tag = 0;
};

// clang-format off
inline constexpr std::array kActionTable = std::to_array<ActionInfo>({
    {"FileNew",             "File",  "&New",               "Ctrl+N",       "New"},
    {"fileopen",            "File",  "&Open",              "Ctrl+O",       "open"},
    {"filesave",            "File",  "&Save",              "Ctrl+S",       "save"},
    {"filesaveas",          "File",  "S&ave As...",        "",             "Save as"},
    {"filesaveall",         "File",  "Save A&ll",          "Ctrl+Shift+S", "Save All"},
    {"FileClose",           "File",  "Close",              "",             "Close|Close File"},
    {"Quit",                "File",  "E&xit",              "",             "Exit|Bye!"},
    {"EditUndo",            "Edit",  "&Undo",              "Ctrl+Z",       "Undo"},
    {"EditRedo",            "Edit",  "Red&o",              "Ctrl+Y",       "Redo"},
    {"EditCut",             "Edit",  "Cu&t",               "Ctrl+X",       "Cut"},
    {"EditCopy",            "Edit",  "&Copy",              "Ctrl+C",       "Copy"},
    {"EditPaste",           "Edit",  "&Paste",             "Ctrl+V",       "粘贴"},
    {"EditPasteNew",        "Edit",  "Paste in new &editor", "F5",         "Paste in New editor"},
    {"EditCopyAll",         "Edit",  "Copy &All",          "Ctrl+A",       "Copy All"},
    {"EditselectAll",       "Edit",  "Select &All",        "Ctrl+A",       "Select All"},
    {"ac_copyhighlight",    "Edit",  "Copy highlight code", "Ctrl+W",      ""},
    {"EditFind",            "Edit",  "&Find...",           "Ctrl+F",       "Find"},
    {"EditFindNext",        "Edit",  "Find &Next",         "F3",           "Search again"},
    {"EditReplace",         "Edit",  "&Replace...",        "Ctrl+R",       "Replace..."},
    {"ShowLineNo",          "Edit",  "Show &Line Number",  "Ctrl+L",       "Show Line Number"},
    {"EditDateTime",        "Edit",  "&Date/Time",         "F6",           "Insert Date/Time"},
    {"tgbookmark",          "Edit",  "toggle bookmark",    "",             "Toggle Bookmark"},
    {"gotobookmark",        "Edit",  "Goto Bookmark",      "",             "Goto Bookmark"},
    {"bookmarkclick",       "Edit",  "bookmarkclick",      "",             ""},
    {"Mark_start",          "FlowChart", "&Mark begin line of code", "Alt+A", "", 8},
    {"Mark_end",            "FlowChart", "Mar&k end line of code",   "Alt+S", "", 9},
    {"ac_parsesel",         "FlowChart", "Parse &selected code",     "Ctrl+Q", "parse selected txt", 0},
    {"ac_prhighlight",      "FlowChart", "Parse highlighted co&de",  "Ctrl+D", "", 1},
    {"ac_hlrelate",         "FlowChart", "Highlight related flowchart", "F4", "Highlight related flowchart"},
    {"ac_layer",            "FlowChart", "Flowchart Expand Level",   "",  ""},
    {"ac_ZoomOut",          "FlowChart", "ac_ZoomOut",               "",  "Zoom out"},
    {"ac_chartonclick",     "FlowChart", "Chart the routine under the caret on click", "", "Chart the routine under the caret on click"},
    {"ac_bmp",              "Export", "Export flowchart as Bitmap", "", "Export flowchart as Bitmap"},
    {"ac_svg",              "Export", "Export flowchart as SVG",    "", "Export flowchart as SVG"},
    {"ac_visio",            "Export", "Export flowchart to Visio",  "", "Export flowchart to Visio"},
    {"ac_htm",              "Export", "Export Code as HTML",        "", "Export Code as HTML"},
    {"ac_rtf",              "Export", "Export Code as RTF",         "", "Export Code as RTF"},
    {"FilePageSetup",       "print", "Page Setup",         "", "Page Setup"},
    {"FilePrinterSetupCmd", "print", "Printer &Setup",     "", "Printer Setup"},
    {"FilePrintPreviewCmd", "print", "Print Preview",      "", "Print Preview"},
    {"FilePrintCmd",        "print", "&Print Code",        "", "Print"},
    {"ac_help",             "Help",  "&Contents",          "", ""},
    {"ac_sample",           "Help",  "Display &Sample",    "", "Display Sample"},
    {"ac_feedback",         "Help",  "&Feedback and Support", "", "Bug report or  Suggestions"},
    {"ac_homepage",         "Help",  "Corvanta &HomePage", "", ""},
    {"HelpAbout",           "Help",  "&About Corvanta",    "", ""},
    {"actBrowserGotoDecl",  "Classbrowser", "Goto declaration",       "", ""},
    {"actBrowserGotoImpl",  "Classbrowser", "Goto implementation",    "", ""},
    {"actBrowserShowInherited", "Classbrowser", "Show inherited members", "", ""},
});
// clang-format on

// Commands that only exist as menu entries (no action of the list).
inline constexpr std::string_view kFlowchartWindowCommand = "OpenCloseFlowchart";

// One entry of a menu or the tool bar.
enum class EntryKind : unsigned char {
    // Only command entries name an action. The other kinds carry no action, and only submenu and
    // recent_files use `caption`.
    command,      // runs `action` with the entry's tag
    separator,    // "-"
    submenu,      // starts a sub-menu captioned `caption`
    end_submenu,  // ends it
    // Placed in the File menu between Open and Save.
    recent_files, // the recent-files sub-menu of the File menu
};

// Each field after `action` can override the action's row. The defaults (command, tag -1, visible)
// are exactly what run() produces.
struct MenuEntry {
    EntryKind kind = EntryKind::command;
    // Also names a command outside the action table, such as kFlowchartWindowCommand in the editor
    // pop-up.
    std::string_view action;
    // Empty or -1: the action's own. An entry's own shortcut replaces the
    // action's: it is the key in effect for that command.
    std::string_view caption;
    std::string_view shortcut;
    std::string_view hint;
    // -1 means the action's own tag. Any other value replaces it: the three ac_ZoomOut entries
    // give 0, 1 and 2, although the ac_ZoomOut row keeps 0.
    int tag = -1;
    // Only hidden() sets this to false.
    bool visible = true;
};

// `entries` is a span over one of the constexpr arrays in menu_entries, so a MenuInfo copies no
// entries.
struct MenuInfo {
    std::string_view caption;
    std::span<const MenuEntry> entries;
};

namespace menu_entries {

using K = EntryKind;
// Arguments come in field order. Omitted strings stay empty and the tag stays -1, so the entry
// takes the action's values.
constexpr MenuEntry entry(K kind, std::string_view action = {}, std::string_view caption = {},
                          std::string_view shortcut = {}, std::string_view hint = {}, int tag = -1,
                          bool visible = true) {
    return {kind, action, caption, shortcut, hint, tag, visible};
}
// Shown as the "-" line in the menus and as a gap on the tool bar.
inline constexpr MenuEntry kSeparator = entry(K::separator);
// Caption, shortcut, hint and tag all come from the action's row.
constexpr MenuEntry run(std::string_view action) {
    return entry(K::command, action);
}
// An empty `caption` keeps the action's caption while the other arguments still override. For
// example, kMarkBegin shows "&Mark begin line of code" but is bound to Alt+Q.
constexpr MenuEntry link(std::string_view action, std::string_view caption,
                         std::string_view shortcut = {}, std::string_view hint = {}, int tag = -1) {
    return entry(K::command, action, caption, shortcut, hint, tag);
}
// An entry kept in its menu but never shown.
constexpr MenuEntry hidden(std::string_view action, std::string_view caption, int tag) {
    // The caption and tag are the entry's own; the shortcut and hint stay the action's. The
    // popup's Bookmark 9 and Bookmark 0 use this, keeping tags 8 and 9 in the list without being
    // shown.
    return entry(K::command, action, caption, {}, {}, tag, false);
}
// Every entry after this one, up to the matching kEndSubmenu, goes into a sub-menu with this
// caption.
constexpr MenuEntry submenu(std::string_view caption) {
    return entry(K::submenu, {}, caption);
}
inline constexpr MenuEntry kEndSubmenu = entry(K::end_submenu);

// Entries that appear in more than one menu.
inline constexpr MenuEntry kMarkBegin = link("Mark_start", "", "Alt+Q");
// The entry keys replace the rows' keys: Mark_start's Alt+A becomes Alt+Q and Mark_end's Alt+S
// becomes Alt+W. Alt+A and Alt+S are then taken by kGotoBegin and kGotoEnd.
inline constexpr MenuEntry kMarkEnd = link("Mark_end", "", "Alt+W");
// Both goto entries run gotobookmark, with tags 8 and 9, the same tags that Mark_start and
// Mark_end carry in the action table.
inline constexpr MenuEntry kGotoBegin =
    link("gotobookmark", "G&oto begin line of code", "Alt+A", "Goto begin line of code", 8);
inline constexpr MenuEntry kGotoEnd =
    link("gotobookmark", "Goto e&nd line of code", "Alt+S", "Goto Bookmark", 9);
// The ac_layer row has no shortcut, so F2 exists only through this entry. Tag 1 sits between the
// flowchart pop-up's level tags 0 and 2.
inline constexpr MenuEntry kRefresh =
    link("ac_layer", "Create or Refresh &flowchart ", "F2", "", 1);

// clang-format off
inline constexpr std::array kFileMenu = {
    run("FileNew"), run("fileopen"), entry(K::recent_files, {}, "&Recent Files"),
    run("filesave"), run("filesaveas"), run("filesaveall"), kSeparator,
    run("FileClose"), kSeparator, run("Quit"),
};
// EditCopyAll is left out and EditselectAll is included, so the main menu's Ctrl+A is Select All
// (see kCopyAllAction).
inline constexpr std::array kEditMenu = {
    run("EditUndo"), run("EditRedo"), kSeparator,
    run("EditCut"), run("EditCopy"), link("ac_copyhighlight", "Copy &highlighted code"),
    run("EditPaste"), run("EditPasteNew"), kSeparator,
    run("EditFind"), run("EditFindNext"), run("EditReplace"), kSeparator,
    run("EditselectAll"), run("ShowLineNo"), run("EditDateTime"),
};
// This menu opens with the same five shared entries as the editor pop-up, so both show Alt+Q,
// Alt+W, Alt+A and Alt+S.
inline constexpr std::array kFlowchartMenu = {
    kMarkBegin, kMarkEnd, kGotoBegin, kGotoEnd, kSeparator,
    run("ac_parsesel"), run("ac_prhighlight"), kSeparator,
    run("ac_hlrelate"), kSeparator, kRefresh, kSeparator, run("ac_chartonclick"),
};
// The RTF and HTML entries replace their actions' captions ("Export Code as ...").
inline constexpr std::array kExportMenu = {
    run("ac_visio"), run("ac_bmp"), run("ac_svg"), kSeparator,
    link("ac_rtf", "Export SourceCode as RTF"), link("ac_htm", "Export SourceCode as HTML"),
};
// Only Print changes its caption; the others show their rows as they are.
inline constexpr std::array kPrintMenu = {
    run("FilePageSetup"), run("FilePrinterSetupCmd"), kSeparator,
    run("FilePrintPreviewCmd"), link("FilePrintCmd", "Print &SourceCode"),
};
// Each entry takes caption and hint from its action's row.
inline constexpr std::array kHelpMenu = {
    run("ac_help"), run("ac_sample"), kSeparator,
    run("ac_feedback"), run("ac_homepage"), kSeparator, run("HelpAbout"),
};

// Bookmarks 1 to 8 map to tags 0 to 7, toggled with Ctrl+1..8 and jumped to with Alt+1..8.
// Bookmarks 9 and 0 have tags 8 and 9 but are hidden and get no keys.
inline constexpr std::array kEditorPopup = {
    kMarkBegin, kMarkEnd, kGotoBegin, kGotoEnd, kSeparator,
    kRefresh, run("ac_hlrelate"), kSeparator,
    run("ac_prhighlight"), run("ac_parsesel"), kSeparator,
    run("EditCut"), run("EditCopy"), run("EditCopyAll"),
    link("ac_copyhighlight", "Copy highlighted code"), kSeparator,
    run("EditPaste"), run("EditPasteNew"), kSeparator,
    submenu("Toggle &Bookmarks"),
    link("tgbookmark", "Bookmark &1", "Ctrl+1", "", 0), link("tgbookmark", "Bookmark &2", "Ctrl+2", "", 1),
    link("tgbookmark", "Bookmark &3", "Ctrl+3", "", 2), link("tgbookmark", "Bookmark &4", "Ctrl+4", "", 3),
    link("tgbookmark", "Bookmark &5", "Ctrl+5", "", 4), link("tgbookmark", "Bookmark &6", "Ctrl+6", "", 5),
    link("tgbookmark", "Bookmark &7", "Ctrl+7", "", 6), link("tgbookmark", "Bookmark &8", "Ctrl+8", "", 7),
    hidden("tgbookmark", "Bookmark &9", 8),
    hidden("tgbookmark", "Bookmark &0", 9),
    kEndSubmenu,
    submenu("&Goto Bookmarks"),
    link("gotobookmark", "Bookmark &1", "Alt+1", "", 0), link("gotobookmark", "Bookmark &2", "Alt+2", "", 1),
    link("gotobookmark", "Bookmark &3", "Alt+3", "", 2), link("gotobookmark", "Bookmark &4", "Alt+4", "", 3),
    link("gotobookmark", "Bookmark &5", "Alt+5", "", 4), link("gotobookmark", "Bookmark &6", "Alt+6", "", 5),
    link("gotobookmark", "Bookmark &7", "Alt+7", "", 6), link("gotobookmark", "Bookmark &8", "Alt+8", "", 7),
    hidden("gotobookmark", "Bookmark &9", 8),
    hidden("gotobookmark", "Bookmark &0", 9),
    kEndSubmenu, kSeparator,
    run("ac_visio"), run("ac_bmp"), run("ac_svg"), kSeparator,
    link(kFlowchartWindowCommand, "Open/Close Flowchart Window"), kSeparator,
    run("FileClose"),
};

// By position: the chart driver shows, hides and checks the level entries from
// "Expand &All levels" on (kFirstLevelEntry..kLastLevelEntry of deal.h).
inline constexpr std::array kFlowchartPopup = {
    link("ac_ZoomOut", "&Big Flowchart Mode", "", "", 0),
    link("ac_ZoomOut", "&Small Flowchart Mode", "", "", 1),
    link("ac_ZoomOut", "&Text Flowchart Mode", "", "", 2), kSeparator,
    link("ac_copyhighlight", "&Copy highlighted code"), run("ac_prhighlight"), kSeparator,
    run("ac_visio"), run("ac_bmp"), run("ac_svg"), kSeparator,
    link("ac_layer", "Expand &All levels", "", "", 0), kSeparator,
    link("ac_layer", "Expand level &1", "", "", 2),  link("ac_layer", "Expand level &2", "", "", 3),
    link("ac_layer", "Expand level &3", "", "", 4),  link("ac_layer", "Expand level &4", "", "", 5),
    link("ac_layer", "Expand level &5", "", "", 6),  link("ac_layer", "Expand level &6", "", "", 7),
    link("ac_layer", "Expand level &7", "", "", 8),  link("ac_layer", "Expand level &8", "", "", 9),
    link("ac_layer", "Expand level &9", "", "", 10), link("ac_layer", "Expand level 10", "", "", 11),
    link("ac_layer", "Expand level 11", "", "", 12), link("ac_layer", "Expand level 12", "", "", 13),
    link("ac_layer", "Expand level 13", "", "", 14), link("ac_layer", "Expand level 14", "", "", 15),
    link("ac_layer", "Expand level 15", "", "", 16), link("ac_layer", "Expand level 16", "", "", 17),
    link("ac_layer", "Expand level 17", "", "", 18), link("ac_layer", "Expand level 18", "", "", 19),
};

// Of these, actBrowserGotoImpl is the default entry (kBrowserDefaultAction).
inline constexpr std::array kBrowserPopup = {
    run("actBrowserGotoDecl"), run("actBrowserGotoImpl"), kSeparator,
    run("actBrowserShowInherited"),
};

// Only the Paste, Visio and refresh buttons override anything: Paste's hint becomes "paste", and
// refresh uses ac_layer tag 1 without kRefresh's F2.
inline constexpr std::array kToolBar = {
    run("fileopen"), run("filesave"), run("filesaveall"), run("FileNew"), run("FileClose"), kSeparator,
    run("EditPasteNew"), run("EditCopyAll"), kSeparator,
    run("EditCut"), run("EditCopy"), link("EditPaste", "", "", "paste"), kSeparator,
    run("EditRedo"), run("EditUndo"), kSeparator,
    run("EditFind"), run("EditFindNext"), run("EditReplace"), kSeparator,
    run("ac_htm"), run("ac_rtf"), kSeparator,
    run("ac_bmp"), link("ac_visio", "", "", "Export Flowchart to Visio"), kSeparator,
    link("ac_layer", "Create or Refresh flowchart ", "", "Create or Refresh flowchart ", 1),
};
// clang-format on

} // namespace menu_entries

// The menu bar in left-to-right order, each menu taking its caption from here and its entries from
// menu_entries.
inline constexpr std::array<MenuInfo, 6> kMainMenu = {{
    {"&File", menu_entries::kFileMenu},
    {"&Edit", menu_entries::kEditMenu},
    {"Flow&chart", menu_entries::kFlowchartMenu},
    {"Exp&ort", menu_entries::kExportMenu},
    {"&Print", menu_entries::kPrintMenu},
    {"&Help", menu_entries::kHelpMenu},
}};

// The default entry of the class browser's pop-up menu.
inline constexpr std::string_view kBrowserDefaultAction = "actBrowserGotoImpl";

// Of the two commands on Ctrl+A, Select All takes the key: it is the one the
// main menu shows, and what the key does everywhere else.
inline constexpr std::string_view kCopyAllAction = "EditCopyAll";

// The short hint (before the bar) and the long one (after it, or the whole).
constexpr std::string_view short_hint(std::string_view hint) {
    // With no bar, find returns npos and substr returns the whole hint: "Close|Close File" gives
    // "Close", while "Save as" stays "Save as". An empty hint gives an empty string.
    return hint.substr(0, hint.find('|'));
}
constexpr std::string_view long_hint(std::string_view hint) {
    const std::size_t bar = hint.find('|');
    // Everything after the first bar, or the whole hint without one. For example, "Exit|Bye!"
    // gives "Bye!", and "Exit|" gives an empty string.
    return bar == std::string_view::npos ? hint : hint.substr(bar + 1);
}

} // namespace corvanta::app
