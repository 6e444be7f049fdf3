// The idle update: after the events of a user action have been handled, every
// command is enabled, disabled or checked for the active document, and the
// status bar shows its line count and caret.
#include <QAction>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

#include "app/datamod.h"
#include "app/linking.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/sidepanel.h"
#include "chartview/mirtgrid.h"

namespace corvanta::app {

void TMainform::schedule_idle_update() {
    // Many events come in a burst; one update after the burst is enough.
    if (idle_pending_) return;
    idle_pending_ = true;
    QTimer::singleShot(0, this, &TMainform::idle_update);
}

void TMainform::enable(std::string_view name, bool on) {
    if (QAction* a = action(name)) a->setEnabled(on && has_command(name));
}

void TMainform::idle_update() {
    idle_pending_ = false;
    // Commands without work of their own yet stay disabled; the rest start
    // enabled and the rules below narrow them down.
    for (const ActionInfo& info : kActionTable) enable(info.name, true);

    TMySynEdit* doc = current_document();
    const bool has = doc != nullptr;
    const bool selection = has && doc->hasSelectedText();
    enable("EditCopy", selection);
    enable("EditCut", selection);
    enable("EditPaste", has && doc->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    enable("EditUndo", has && doc->isUndoAvailable());
    enable("EditRedo", has && doc->isRedoAvailable());
    enable("EditFindNext", !last_search_text_.isEmpty());

    const bool modified = has && doc->isModified();
    enable("filesave", modified);
    // Save All while any document has unsaved changes, whichever tab is active.
    enable("filesaveall", any_document_modified());

    if ((!has || !doc->isCppFile) && mirtpanel3_->expanded()) mirtpanel3_->set_expanded(false);

    if (has) {
        enable("ac_parsesel", linker_->can_parse_code(0));
        enable("ac_prhighlight", linker_->can_parse_code(1));
        enable("ac_copyhighlight", linker_->can_copy_highlighted_code());
        enable("ac_hlrelate", linker_->can_highlight_related());
        action("Mark_start")->setChecked(linker_->is_marked(kBeginMark));
        action("Mark_end")->setChecked(linker_->is_marked(kEndMark));
        const bool marked = linker_->is_marked(kBeginMark) && linker_->is_marked(kEndMark);
        // The picture exports write the chart on the grid: none without one.
        const bool charted = marked && mirtgrid1_->has_chart();
        enable("ac_bmp", charted);
        enable("ac_svg", charted);
        enable("ac_visio", marked);
    } else {
        for (std::string_view name :
             {"ac_parsesel", "ac_prhighlight", "ac_hlrelate", "ac_bmp", "ac_svg", "ac_visio"})
            enable(name, false);
        enable("ac_copyhighlight", linker_->can_copy_highlighted_code());
    }

    // Menu entries follow their command; the begin and end line entries follow
    // their own mark.
    for (const Link& link : links_) {
        QAction* source = actions_.value(link.source);
        if (link.source == QStringLiteral("gotobookmark") &&
            (link.tag == kBeginMark || link.tag == kEndMark)) {
            link.action->setEnabled(has && linker_->can_goto_mark(link.tag));
        } else if (source) {
            link.action->setEnabled(source->isEnabled());
            if (source->isCheckable()) link.action->setChecked(source->isChecked());
        } else {
            link.action->setEnabled(has_command(link.source.toStdString()));
        }
        if (link.source == QStringLiteral("ac_ZoomOut"))
            link.action->setChecked(link.tag == display_mode_);
    }
    update_status_panels(doc);
}

void TMainform::update_status_panels(TMySynEdit* doc) {
    if (!doc) return;
    set_status_text(kStatusLines, QString::number(doc->line_count()));
    set_status_text(kStatusCaret, QString::number(doc->caret_x()) + QLatin1Char(':') +
                                      QString::number(doc->caret_y()));
}

} // namespace corvanta::app
