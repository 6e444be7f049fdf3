// The editor's search and replace: a text searched with the option flags the
// find and replace dialogs set (case, whole word, direction, from the caret or
// over the whole text, in the selection only), the hit selected, and for a
// replace each hit replaced, skipped or confirmed through a question.
#pragma once

#include <QString>
#include <functional>

class QsciScintilla;

namespace corvanta::app {

class TMySynEdit;

// The option flags kept on the main window between searches.
enum SearchOption : unsigned {
    kMatchCase = 1,
    kWholeWord = 2,
    kBackwards = 4,
    kEntireScope = 8, // from the start (or end) of the text instead of the caret
    kSelectedOnly = 16,
    kReplace = 32,
    kReplaceAll = 64,
    kPrompt = 128,
};

// What a Find Next keeps of the last search: it continues from the caret and
// never replaces.
constexpr unsigned find_next_options(unsigned options) {
    return options & ~unsigned(kEntireScope | kReplace | kReplaceAll | kPrompt);
}

enum class ReplaceAnswer { replace, skip, replace_all, cancel };
// Asked with the hit selected, before it is replaced, when the prompt flag is set.
using ReplaceConfirm = std::function<ReplaceAnswer()>;

// Searches `editor` for `text` with `options`; with kReplace also replaces the
// first hit (every hit with kReplaceAll) by `replacement`, as one undo step.
// Never wraps round the end of the text. An empty text searches nothing.
// True when anything was found.
bool search_replace(QsciScintilla& editor, const QString& text, const QString& replacement,
                    unsigned options, const ReplaceConfirm& confirm = {});

// The text the find and replace dialogs start with: the selection, or the word
// at the caret when less than two characters are selected (the selection is
// left as it was).
QString initial_search_text(TMySynEdit& editor);

} // namespace corvanta::app
