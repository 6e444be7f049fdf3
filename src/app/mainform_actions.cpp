// The action list: one QAction per command of the table, the menu entries and
// buttons that show a command with their own caption, key, hint or tag, and
// the handlers the commands run.
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QSet>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include "app/linking.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/toolicons.h"

namespace corvanta::app {

namespace {

// Builds the QString from the view's explicit size, so the view needs no terminating null.
QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Removes every '&' and trims the ends: "&Save " becomes "Save".
QString without_accelerator(QString caption) {
    return caption.remove(QLatin1Char('&')).trimmed();
}

// Commands whose actions show a check mark.
constexpr std::string_view kCheckable[] = {"Mark_start", "Mark_end", "ShowLineNo",
                                           "actBrowserShowInherited", "ac_chartonclick"};

// A plain linear search over kCheckable; only exact name matches count.
bool checkable(std::string_view name) {
    for (std::string_view c : kCheckable)
        if (c == name) return true;
    return false;
}

// Every entry of every menu and of the tool bar: the keys they claim.
template <typename Fn> void for_each_entry(Fn fn) {
    // Visits the main menus first, then the editor, flowchart and browser pop-ups, then the tool
    // bar.
    for (const MenuInfo& menu : kMainMenu)
        for (const MenuEntry& e : menu.entries) fn(e);
    for (const MenuEntry& e : menu_entries::kEditorPopup) fn(e);
    for (const MenuEntry& e : menu_entries::kFlowchartPopup) fn(e);
    for (const MenuEntry& e : menu_entries::kBrowserPopup) fn(e);
    for (const MenuEntry& e : menu_entries::kToolBar) fn(e);
}

// Only the first key of a sequence is kept; empty or unreadable text gives 0, which callers treat
// as no key.
int key_of(std::string_view shortcut) {
    const QKeySequence seq(text_of(shortcut));
    return seq.isEmpty() ? 0 : seq[0].toCombined();
}

} // namespace

// Must run before entry_action, which looks its source action up in actions_. The first pass
// collects every key an entry claims, so the second pass can leave those keys off the list's
// actions.
void TMainform::create_actions() {
    // A menu entry's own key replaces the action's: where an entry claims a key,
    // no action of the list may hold it too, or neither would run.
    QSet<int> claimed;
    for_each_entry([&](const MenuEntry& e) {
        if (!e.shortcut.empty()) claimed.insert(key_of(e.shortcut));
    });
    for (const ActionInfo& info : kActionTable) {
        const QString name = text_of(info.name);
        auto* a = new QAction(text_of(info.caption), this);
        a->setObjectName(name);
        a->setProperty("category", text_of(info.category));
        a->setProperty("command", name);
        a->setData(info.tag);
        if (!info.hint.empty()) {
            a->setToolTip(text_of(short_hint(info.hint)));
            a->setProperty("longHint", text_of(long_hint(info.hint)));
        }
        a->setIcon(command_icon(info.name));
        a->setIconVisibleInMenu(false);
        a->setCheckable(checkable(info.name));
        const int key = key_of(info.shortcut);
        // A key is bound only if it parses, no entry claims it, and the action is not copy-all;
        // live_keys_ records it so unbind_editor_keys can strip it from the editors.
        if (key != 0 && !claimed.contains(key) && info.name != kCopyAllAction) {
            a->setShortcut(QKeySequence(text_of(info.shortcut)));
            live_keys_ << key;
        }
        // The command and tag are read from the action at each trigger, so a later setData changes
        // the tag that runs.
        connect(a, &QAction::triggered, this, [this, a] {
            run_command(a->property("command").toString().toStdString(), a->data().toInt());
        });
        // Adding the action to the window is what makes its shortcut work while the window is
        // active.
        addAction(a);
        actions_.insert(name, a);
    }
}

// An entry that brings nothing of its own (no caption, key, hint or tag, and visible) gets the
// list's action itself; otherwise it gets a link action, shared with every entry that has the same
// fields.
QAction* TMainform::entry_action(const MenuEntry& entry, bool in_tool_bar) {
    const QString name = text_of(entry.action);
    QAction* source = actions_.value(name);
    const bool own = !entry.caption.empty() || !entry.shortcut.empty() || !entry.hint.empty() ||
                     entry.tag >= 0 || !entry.visible;
    if (source && !own) return source;

    // The key joins every field that shapes the link, so the same entry in a menu and a pop-up
    // shares one QAction. A tool bar copy is kept apart because its caption never carries the
    // shortcut text.
    const QString key = QStringList{name,
                                    text_of(entry.caption),
                                    text_of(entry.shortcut),
                                    text_of(entry.hint),
                                    QString::number(entry.tag),
                                    QString::number(entry.visible),
                                    QString::number(in_tool_bar)}
                            .join(QLatin1Char('|'));
    if (QAction* shared = links_by_key_.value(key)) return shared;

    // An empty entry caption falls back to the source's text; with no source it stays empty.
    const QString caption =
        entry.caption.empty() && source ? source->text() : text_of(entry.caption);
    // A negative entry tag means none of its own: the source's tag is used, or 0 without a source.
    const int tag = entry.tag >= 0 ? entry.tag : (source ? source->data().toInt() : 0);
    auto* a = new QAction(caption, this);
    // The suffix is the link's index, so the fourth link for ac_layer is named "ac_layer#3", apart
    // from the list action's plain name.
    a->setObjectName(name + QLatin1Char('#') + QString::number(links_.size()));
    a->setProperty("command", name);
    a->setData(tag);
    a->setVisible(entry.visible);
    // The entry's own key is bound here and recorded. Otherwise the source's key only appears as
    // text after a tab, leaving the binding with the source alone so the key is never held twice.
    if (!entry.shortcut.empty()) {
        a->setShortcut(QKeySequence(text_of(entry.shortcut)));
        live_keys_ << key_of(entry.shortcut);
    } else if (source && !source->shortcut().isEmpty() && !in_tool_bar) {
        // Shown beside the caption, held by the action alone.
        a->setText(caption + QLatin1Char('\t') +
                   source->shortcut().toString(QKeySequence::NativeText));
    }
    // Tool tip precedence: the entry's hint, then the source's tool tip, then the caption without
    // accelerators.
    if (!entry.hint.empty())
        a->setToolTip(text_of(short_hint(entry.hint)));
    else if (source)
        a->setToolTip(source->toolTip());
    else
        a->setToolTip(without_accelerator(caption));
    // Icon, check mode and enabled state are copied from the source once, when the link is made.
    if (source) {
        a->setIcon(source->icon());
        a->setIconVisibleInMenu(false);
        a->setCheckable(source->isCheckable());
        a->setEnabled(source->isEnabled());
    }
    // The level entries and the display modes show which one is in effect.
    if (entry.action == "ac_layer" && tag != kLevelRefresh) a->setCheckable(true);
    if (entry.action == "ac_ZoomOut") a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a] {
        run_command(a->property("command").toString().toStdString(), a->data().toInt());
    });
    addAction(a);
    // links_ feeds command_actions; links_by_key_ lets later identical entries reuse this action.
    links_.push_back({a, name, tag});
    links_by_key_.insert(key, a);
    return a;
}

// QHash::value returns nullptr for a name not in the list.
QAction* TMainform::action(std::string_view name) const {
    return actions_.value(text_of(name));
}

// Table actions come first, in table order, then the links in the order entry_action made them.
QList<QAction*> TMainform::command_actions() const {
    QList<QAction*> out;
    for (const ActionInfo& info : kActionTable) out << actions_.value(text_of(info.name));
    for (const Link& link : links_) out << link.action;
    return out;
}

// Compares the QScintilla standard commands' primary and alternate keys with live_keys_ and clears
// a match by setting it to 0. Keys added to live_keys_ after this call are not stripped from this
// editor.
void TMainform::unbind_editor_keys(TMySynEdit& doc) const {
    // The editor would take the keys it knows before any action sees them; the
    // keys of the commands belong to the commands.
    for (QsciCommand* command : doc.standardCommands()->commands()) {
        if (live_keys_.contains(command->key())) command->setKey(0);
        if (live_keys_.contains(command->alternateKey())) command->setAlternateKey(0);
    }
}

// Only names with an installed handler count, whether or not an action exists.
bool TMainform::has_command(std::string_view name) const {
    return handlers_.contains(text_of(name));
}

// An unknown name does nothing and schedules no update. After a handler runs, the idle update is
// scheduled so enabled and checked states follow the result.
void TMainform::run_command(std::string_view name, int tag) {
    const auto handler = handlers_.constFind(text_of(name));
    if (handler == handlers_.constEnd()) return;
    (*handler)(tag);
    schedule_idle_update();
}

// Replaces the whole handler map, so a second call drops nothing but re-creates every entry.
void TMainform::install_handlers() {
    // A command on the active document's editor.
    const auto on_editor = [this](void (*fn)(TMySynEdit&)) {
        // Editor commands ignore the tag and run only when active_document returns an editor.
        return [this, fn](int) {
            if (TMySynEdit* doc = active_document()) fn(*doc);
        };
    };
    handlers_ = {
        {QStringLiteral("FileNew"), [this](int) { new_document(); }},
        {QStringLiteral("fileopen"), [this](int) { open_command(); }},
        {QStringLiteral("filesave"), [this](int) { save(active_document()); }},
        {QStringLiteral("filesaveas"), [this](int) { save_as(active_document()); }},
        {QStringLiteral("filesaveall"), [this](int) { save_all(); }},
        {QStringLiteral("FileClose"), [this](int) { close_document(); }},
        {QStringLiteral("Quit"), [this](int) { close(); }},
        {QStringLiteral("EditUndo"), on_editor([](TMySynEdit& d) { d.undo(); })},
        {QStringLiteral("EditRedo"), on_editor([](TMySynEdit& d) { d.redo(); })},
        {QStringLiteral("EditCut"), on_editor([](TMySynEdit& d) { d.cut(); })},
        {QStringLiteral("EditCopy"), on_editor([](TMySynEdit& d) { d.copy(); })},
        {QStringLiteral("EditPaste"), on_editor([](TMySynEdit& d) { d.paste(); })},
        {QStringLiteral("EditPasteNew"), [this](int) { paste_in_new_editor(); }},
        {QStringLiteral("EditCopyAll"), on_editor([](TMySynEdit& d) { d.copy_all(); })},
        {QStringLiteral("EditselectAll"), on_editor([](TMySynEdit& d) { d.selectAll(); })},
        {QStringLiteral("ac_copyhighlight"), [this](int) { linker_->copy_highlighted_code(); }},
        {QStringLiteral("ShowLineNo"),
         [this](int) { show_line_numbers(action("ShowLineNo")->isChecked()); }},
        {QStringLiteral("EditDateTime"), [this](int) { insert_date(); }},
        {QStringLiteral("tgbookmark"), [this](int tag) { toggle_bookmark(tag); }},
        {QStringLiteral("gotobookmark"), [this](int tag) { goto_bookmark(tag); }},
        {QStringLiteral("bookmarkclick"),
         [this](int) {
             // findChildren searches recursively, so every submenu of the editor menu gets its
             // bookmark checks refreshed.
             for (QMenu* menu : editor_menu_->findChildren<QMenu*>()) update_bookmark_checks(menu);
         }},
        {QStringLiteral("Mark_start"), [this](int tag) { linker_->mark_line(tag); }},
        {QStringLiteral("Mark_end"), [this](int tag) { linker_->mark_line(tag); }},
        {QStringLiteral("ac_parsesel"), [this](int tag) { linker_->parse_code(tag); }},
        {QStringLiteral("ac_prhighlight"), [this](int tag) { linker_->parse_code(tag); }},
        {QStringLiteral("ac_hlrelate"), [this](int) { linker_->highlight_related(); }},
        {QStringLiteral("ac_layer"), [this](int tag) { deal_->chart_request_at_caret(tag); }},
        {QStringLiteral("ac_chartonclick"),
         [this](int) { linker_->set_chart_on_click(action("ac_chartonclick")->isChecked()); }},
        {QStringLiteral("ac_ZoomOut"),
         [this](int tag) {
             // The tag is the display-mode index: tag 2 selects the zoom box's third item and text
             // mode.
             cbxzoom_->setCurrentIndex(tag);
             set_display_mode(tag);
         }},
        {QStringLiteral("ac_bmp"), [this](int) { export_bitmap(); }},
        {QStringLiteral("ac_svg"), [this](int) { export_svg(); }},
        {QStringLiteral("ac_help"), [this](int) { open_help_page(QStringLiteral("index.htm")); }},
        {QStringLiteral("ac_sample"), [this](int) { display_sample(); }},
        {QStringLiteral("ac_feedback"),
         [this](int) { open_help_page(QStringLiteral("support.htm")); }},
        {QStringLiteral("ac_homepage"),
         [this](int) {
             // If no handler opens the home page, its address is shown in a message instead.
             const QUrl home(QString::fromLatin1(kHomePage));
             if (!dialogs_.open_url(home))
                 show_message(QStringLiteral("No web browser could open ") + home.toString());
         }},
        {QStringLiteral("HelpAbout"), [this](int) { about(); }},
        {text_of(kFlowchartWindowCommand), [this](int) { toggle_flowchart_panel(); }},
    };
}

} // namespace corvanta::app
