#include "app/search.h"

#include <Qsci/qsciscintilla.h>

#include "app/mysynedit.h"

namespace corvanta::app {

namespace {

using B = QsciScintillaBase;

struct Search {
    QsciScintilla& editor;
    const QString& text;
    bool cs;
    bool wo;
    bool forward;
    bool in_selection;
    long scope_start = 0; // the selection searched, while searching in one
    long scope_end = 0;

    long selection_start() const { return editor.SendScintilla(B::SCI_GETSELECTIONSTART); }
    long selection_end() const { return editor.SendScintilla(B::SCI_GETSELECTIONEND); }

    bool find_from(long pos) {
        int line = 0, index = 0;
        editor.lineIndexFromPosition(static_cast<int>(pos), &line, &index);
        return editor.findFirst(text, false, cs, wo, false, forward, line, index, true);
    }

    bool first(bool entire) {
        if (in_selection) {
            scope_start = selection_start();
            scope_end = selection_end();
            return editor.findFirstInSelection(text, false, cs, wo, forward, true);
        }
        if (entire) return find_from(forward ? 0 : editor.SendScintilla(B::SCI_GETLENGTH));
        // Forwards after the selection, backwards before it: a selected hit is
        // never found again.
        return find_from(forward ? selection_end() : selection_start());
    }

    // The hit after (or before) the selected one, which may have just been
    // replaced. Backwards the search restarts at the hit's start, so a hit
    // that ends right where this one starts is found too.
    bool next() {
        if (forward) return editor.findNext();
        const long hit = selection_start();
        if (!in_selection) return find_from(hit);
        editor.SendScintilla(B::SCI_SETSEL, static_cast<unsigned long>(scope_start), hit);
        if (editor.findFirstInSelection(text, false, cs, wo, false, true)) return true;
        editor.SendScintilla(B::SCI_SETSEL, static_cast<unsigned long>(scope_start), scope_end);
        return false;
    }

    void replace(const QString& replacement) {
        const long before = selection_end() - selection_start();
        editor.replace(replacement);
        scope_end += selection_end() - selection_start() - before;
    }
};

} // namespace

bool search_replace(QsciScintilla& editor, const QString& text, const QString& replacement,
                    unsigned options, const ReplaceConfirm& confirm) {
    // An empty text would match everywhere without moving on.
    if (text.isEmpty()) return false;
    Search search{editor,
                  text,
                  (options & kMatchCase) != 0,
                  (options & kWholeWord) != 0,
                  (options & kBackwards) == 0,
                  (options & kSelectedOnly) != 0 && editor.hasSelectedText()};
    bool found = search.first((options & kEntireScope) != 0);
    if (!found || !(options & kReplace)) return found;

    bool all = (options & kReplaceAll) != 0;
    bool ask = (options & kPrompt) != 0;
    // Every replacement of one command is undone together, and each is made in
    // place: the text is never fetched and set as a whole.
    editor.beginUndoAction();
    for (bool hit = true; hit;) {
        if (ask) {
            const ReplaceAnswer answer = confirm ? confirm() : ReplaceAnswer::replace;
            if (answer == ReplaceAnswer::cancel) break;
            if (answer == ReplaceAnswer::skip) {
                hit = search.next();
                continue;
            }
            if (answer == ReplaceAnswer::replace_all) {
                ask = false;
                all = true;
            }
        }
        search.replace(replacement);
        if (!all) break;
        hit = search.next();
    }
    editor.endUndoAction();
    return true;
}

QString initial_search_text(TMySynEdit& editor) {
    if (editor.selectedText().size() >= 2) return editor.selectedText();
    // The word at the caret, the selection left as it was.
    const long anchor = editor.SendScintilla(B::SCI_GETANCHOR);
    const long caret = editor.SendScintilla(B::SCI_GETCURRENTPOS);
    const long start =
        editor.SendScintilla(B::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
    const long end =
        editor.SendScintilla(B::SCI_WORDENDPOSITION, static_cast<unsigned long>(caret), 1L);
    QString word;
    if (end > start) word = editor.text(static_cast<int>(start), static_cast<int>(end));
    editor.SendScintilla(B::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
    return word;
}

} // namespace corvanta::app
