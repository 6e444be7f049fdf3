// The main menu, the three pop-up menus and the recent-files list, built from
// the menu tables.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <vector>

#include "app/mainform.h"
#include "app/mysynedit.h"

namespace corvanta::app {

namespace {

// The chart driver finds the level entries of the flowchart pop-up by position.
constexpr bool level_entries_in_place() {
    // The chart driver relies on this layout. The pop-up must end at kLastLevelEntry. Its first
    // level entry must be "ac_layer" with kLevelAll. From two places past it, each entry must be
    // "ac_layer" with a tag equal to its distance from the first, so the entry two past carries
    // tag 2. The entry right after the first is not checked.
    const auto& popup = menu_entries::kFlowchartPopup;
    if (popup.size() != std::size_t(kLastLevelEntry) + 1) return false;
    if (popup[kFirstLevelEntry].action != "ac_layer" || popup[kFirstLevelEntry].tag != kLevelAll)
        return false;
    for (int p = kFirstLevelEntry + 2; p <= kLastLevelEntry; ++p)
        if (popup[std::size_t(p)].action != "ac_layer" ||
            popup[std::size_t(p)].tag != p - kFirstLevelEntry)
            return false;
    return true;
}
// Being constexpr, a reordered pop-up table fails the build instead of sending the level entries
// to the wrong positions at run time.
static_assert(level_entries_in_place(), "the level entries of the flowchart pop-up moved");

QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// A stack of open menus follows the nesting of the flat table. A submenu entry pushes and
// end_submenu pops, but the root is never popped, so an extra end is ignored. A submenu left open
// simply takes the rest of the entries.
QMenu* TMainform::build_menu(QMenu* menu, std::span<const MenuEntry> entries) {
    std::vector<QMenu*> open{menu};
    for (const MenuEntry& entry : entries) {
        QMenu* into = open.back();
        switch (entry.kind) {
        case EntryKind::separator:
            into->addSeparator();
            break;
        case EntryKind::submenu:
            open.push_back(into->addMenu(text_of(entry.caption)));
            break;
        case EntryKind::end_submenu:
            if (open.size() > 1) open.pop_back();
            break;
        case EntryKind::recent_files:
            // Each recent_files entry replaces recent_menu_, so with more than one the last
            // becomes the menu that fill_recent_menu fills.
            recent_menu_ = into->addMenu(text_of(entry.caption));
            recent_menu_->setObjectName(QStringLiteral("RecentFiles"));
            break;
        case EntryKind::command:
            into->addAction(entry_action(entry, false));
            break;
        }
    }
    return menu;
}

void TMainform::build_menus() {
    for (const MenuInfo& info : kMainMenu) {
        QMenu* menu = menuBar()->addMenu(text_of(info.caption));
        build_menu(menu, info.entries);
    }

    // The pop-ups are parented to the window, so the findChildren loop near the end also reaches
    // them and their sub-menus.
    editor_menu_ = build_menu(new QMenu(this), menu_entries::kEditorPopup);
    editor_menu_->setObjectName(QStringLiteral("EditorMenu"));
    // Opening a bookmark sub-menu shows which bookmarks exist.
    for (QMenu* sub : editor_menu_->findChildren<QMenu*>()) {
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { update_bookmark_checks(sub); });
        for (QAction* entry : sub->actions()) entry->setCheckable(true);
    }

    flowchart_menu_ = build_menu(new QMenu(this), menu_entries::kFlowchartPopup);
    flowchart_menu_->setObjectName(QStringLiteral("FlowchartMenu"));

    browser_menu_ = build_menu(new QMenu(this), menu_entries::kBrowserPopup);
    browser_menu_->setObjectName(QStringLiteral("BrowserMenu"));
    browser_menu_->setDefaultAction(action(kBrowserDefaultAction));
    class_browser_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport to place the pop-up under the mouse.
    connect(class_browser_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        browser_menu_->popup(
            static_cast<QTreeWidget*>(class_browser_)->viewport()->mapToGlobal(at));
    });

    // Every menu brings its entries' enabling up to date before it opens.
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &TMainform::idle_update);
    // This runs after the tables are built because fill_recent_menu does nothing while
    // recent_menu_ is still null.
    fill_recent_menu();
}

// The list is rebuilt from scratch on each call, with entries captioned "&1 name", "&2 name" and
// so on for keyboard access. Each entry opens its file with filter choice 1 through the overload
// that remembers it, and the menu is disabled when the list is empty.
void TMainform::fill_recent_menu() {
    if (!recent_menu_) return;
    recent_menu_->clear();
    int number = 1;
    for (const QString& name : recent_.files()) {
        QAction* entry = recent_menu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(name));
        connect(entry, &QAction::triggered, this, [this, name] { open_file(name, 1); });
    }
    recent_menu_->setEnabled(!recent_.files().isEmpty());
}

// Each entry's data holds a bookmark number, and the entry is checked when the current document
// has a line above 0 for it. Without a document every entry stays unchecked.
void TMainform::update_bookmark_checks(QMenu* menu) {
    TMySynEdit* doc = current_document();
    for (QAction* entry : menu->actions()) {
        entry->setChecked(false);
        if (doc && doc->bookmark_line(entry->data().toInt()) > 0) entry->setChecked(true);
    }
}

} // namespace corvanta::app
