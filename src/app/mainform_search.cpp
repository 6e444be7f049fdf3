// Find, Find Next and Replace on the active editor. The search options and the
// last search text stay on the window, so that Find Next repeats a search.
#include <QPushButton>

#include "app/finddialog.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/search.h"

namespace corvanta::app {

// The text and options are kept on the window only when the dialog is accepted, so a cancelled
// Find leaves Find Next repeating the previous search.
void TMainform::find() {
    TMySynEdit* doc = active_document();
    TFindDialog dialog(settings_->input_path(), this);
    dialog.set_find_text(initial_search_text(*doc));
    if (dialogs_.exec(dialog) != QDialog::Accepted) return;
    last_search_text_ = dialog.find_text();
    search_options_ = dialog.options();
    if (!search_replace(*doc, last_search_text_, {}, search_options_))
        show_message(QLatin1String(kStringNotFound));
}

void TMainform::find_next() {
    search_options_ = find_next_options(search_options_);
    TMySynEdit* doc = active_document();
    // A selection of two or more characters becomes the new search text. With one character or
    // none, the last text is searched again.
    if (doc->selectedText().size() > 1) last_search_text_ = doc->selectedText();
    if (!search_replace(*doc, last_search_text_, {}, search_options_))
        show_message(QLatin1String(kStringNotFound));
}

void TMainform::replace() {
    TMySynEdit* doc = active_document();
    TReplaceDialog dialog(settings_->input_path(), this);
    dialog.set_find_text(initial_search_text(*doc));
    const int result = dialogs_.exec(dialog);
    // Both OK and Replace All go on. kReplace is always set, and kReplaceAll is added only for
    // Replace All.
    if (result != QDialog::Accepted && result != TReplaceDialog::kReplaceAllResult) return;
    search_options_ = kReplace | dialog.options();
    if (result == TReplaceDialog::kReplaceAllResult) search_options_ |= kReplaceAll;
    // search_replace receives this callback to ask through the shared prompt dialog, and turns the
    // dialog's result into an answer.
    const auto confirm = [this] {
        return TReplacePromptDialog::answer_of(dialogs_.exec(*replace_prompt_));
    };
    if (!search_replace(*doc, dialog.find_text(), dialog.replace_text(), search_options_, confirm))
        show_message(QLatin1String(kStringNotFound));
}

} // namespace corvanta::app
