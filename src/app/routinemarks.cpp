/*
 * Finds a document's routines with the routine finder for its language and sets the begin and end
 * bookmarks around the body of the routine under the caret. Each call parses the whole document
 * text anew.
 */
#include "app/routinemarks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/positions.h"
#include "routines/routines.h"

namespace corvanta::app {

namespace {

// A null routine, meaning none was found at the line, becomes no body.
std::optional<BodyLines> body_of(const routines::Routine* r) {
    if (!r) return std::nullopt;
    return BodyLines{r->body_first, r->body_last};
}

} // namespace

std::optional<BodyLines> routine_body_at(const TMySynEdit& doc, int line) {
    const std::vector<routines::Routine> found =
        routines::find_routines(doc.document_text(), doc.languageIndex);
    return body_of(routines::markable_routine_at(found, line));
}

bool mark_routine_at_caret(TMySynEdit& doc) {
    const int line = doc.caret_y();
    const std::vector<routines::Routine> found =
        routines::find_routines(doc.document_text(), doc.languageIndex);
    const std::optional<BodyLines> body = body_of(routines::markable_routine_at(found, line));
    if (!body) return false;
    const int begin = doc.bookmark_line(kBeginMark);
    const int end = doc.bookmark_line(kEndMark);
    // The marks already sit on this body, so nothing moves and false is returned.
    if (begin == body->first && end == body->last) return false;
    if (marks_enclose(begin, end, line)) {
        // Marks that enclose the caret stay, unless they are the marks of a
        // routine around the one under the caret.
        const bool routine_marks =
            std::any_of(found.begin(), found.end(), [&](const routines::Routine& r) {
                return r.body_first == begin && r.body_last == end;
            });
        // Marks that enclose the caret but match no routine's body are kept.
        if (!routine_marks) return false;
    }
    doc.set_bookmark(kBeginMark, 1, body->first);
    doc.set_bookmark(kEndMark, 1, body->last);
    return true;
}

} // namespace corvanta::app
