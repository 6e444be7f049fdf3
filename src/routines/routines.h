// The routine finder: the routines of a text in any language of the language
// table (functions, methods, constructors, named lambdas, Basic procedures,
// Pascal procedures, FoxPro procedures, PowerScript events and functions), each
// with the lines its begin and end marks would enclose to chart it. It reads
// the text with each language's own rules for comments and strings and needs
// no flow parser; one pass, linear in the size of the text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::routines {

struct Routine {
    std::string name;   // as the code spells it ("Foo::bar", "TForm1.Click", "get_Count")
    int name_line = 0;  // the line of its name
    int first_line = 0; // the first line of its declaration (attributes, return type)
    int last_line = 0;  // the line of its end (closing brace or keyword)
    // The lines the begin and end marks enclose to chart it: from the line of the
    // opening brace (or the line after the header when the brace stands on it,
    // or the line of "begin" in Pascal) through the line of its end. A routine
    // on one line has that line.
    int body_first = 0;
    int body_last = 0;
    int depth = 0; // how many routines it lies in
    // A body that stands on one line ("int f() { return 1; }"): the byte range
    // of the text from its opening through its closing brace, which charts
    // without the header. Both 0 otherwise.
    std::size_t inline_begin = 0;
    std::size_t inline_end = 0;
};

// The routines of a document text (lines joined with CR LF or LF), in the order
// their names appear. Languages outside the table are read as C/C++.
std::vector<Routine> find_routines(std::string_view text, int language);

// The innermost routine whose declaration holds `line` (first_line..last_line);
// nullptr when none does.
const Routine* routine_at(std::span<const Routine> routines, int line);

// The innermost routine holding `line` whose body spans two lines or more (the
// begin and end marks cannot enclose one line); nullptr when none does.
const Routine* markable_routine_at(std::span<const Routine> routines, int line);

// Whether `query` names the routine: its whole name, or its last part after
// "::" or "." ("bar" names "Foo::bar"). Ignoring case in the languages that do.
bool names_routine(const Routine& routine, std::string_view query, int language);

} // namespace corvanta::routines
