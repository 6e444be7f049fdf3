// The routine under the caret, for the window: where no marks set by hand
// enclose the caret, the begin and end marks follow it into the routine it
// stands in, found by the routine finder for the document's language.
#pragma once

#include <optional>

namespace corvanta::app {

class TMySynEdit;

struct BodyLines {
    int first = 0;
    int last = 0;
};

// The lines the marks enclose to chart the innermost routine around `line`
// whose body spans two lines or more; none when no such routine holds it.
std::optional<BodyLines> routine_body_at(const TMySynEdit& doc, int line);

// Places the marks around the routine under the caret when the marks do not
// enclose the caret, or when they enclose the body of another routine around
// it (marks placed for a routine follow the caret into the routines inside;
// marks set by hand stay while they enclose the caret). True when the marks
// moved.
bool mark_routine_at_caret(TMySynEdit& doc);

} // namespace corvanta::app
