/*
 * Recognizers report routines to RoutineSink as they read, and find_routines picks the recognizer
 * by the language's family, runs it over one lexer and returns the sink's finished list in the
 * order of the names' positions. The sink keeps every entry in entries_, indexed by its id, plus a
 * stack open_ of ids still open; a routine's depth is fixed when it opens, from the innermost open
 * entry that is not dropped. The lookups scan that finished list for the deepest routine holding a
 * line, and names_routine matches a query against a whole name or its last qualified part.
 */
#include "routines/routines.h"

#include <algorithm>
#include <iterator>

#include "routines/language_rules.h"
#include "routines/recognizers.h"

namespace corvanta::routines {

// ---------------------------------------------------------------------------
// RoutineSink

int RoutineSink::open(std::string name, int name_line, int first_line, int body_first,
                      std::size_t order) {
    // Longer names are cut, so a 250-character name keeps its first 200 characters.
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    Entry e;
    e.routine.name = std::move(name);
    e.routine.name_line = name_line;
    // first_line is never after name_line: a first_line past the name is pulled back to the name's
    // line.
    e.routine.first_line = std::min(first_line, name_line);
    e.routine.body_first = body_first;
    e.order = order;
    // Walks the open routines from the innermost outward and skips dropped ones, so a routine
    // opened inside a header that turned out bodiless takes its depth from the next real enclosing
    // routine; with nothing open the depth stays 0.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        const Entry& outer = entries_[static_cast<std::size_t>(*it)];
        if (!outer.dropped) {
            e.routine.depth = outer.routine.depth + 1;
            break;
        }
    }
    entries_.push_back(std::move(e));
    // The id is the entry's index, which stays valid because entries are only ever appended.
    const int id = static_cast<int>(entries_.size()) - 1;
    open_.push_back(id);
    return id;
}

bool RoutineSink::is_open(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < entries_.size() &&
           entries_[static_cast<std::size_t>(id)].open;
}

void RoutineSink::close(int id, int last_line, int body_last) {
    if (!is_open(id)) return;
    Entry& e = entries_[static_cast<std::size_t>(id)];
    e.open = false;
    // Neither end falls before the name line; drop passes 0, so a dropped entry ends on its name
    // line.
    e.routine.last_line = std::max(last_line, e.routine.name_line);
    e.routine.body_last = std::max(body_last, e.routine.name_line);
    // Routines close innermost first, so the search starts at the back.
    const auto it = std::find(open_.rbegin(), open_.rend(), id);
    // std::next(it).base() is the forward iterator to the same element the reverse iterator points
    // at.
    if (it != open_.rend()) open_.erase(std::next(it).base());
}

void RoutineSink::set_body_first(int id, int line) {
    if (is_open(id)) entries_[static_cast<std::size_t>(id)].routine.body_first = line;
}

void RoutineSink::set_braces(int id, std::size_t open, std::size_t close) {
    // Only the id range is checked, so braces can be recorded after the routine has closed, unlike
    // set_body_first.
    if (id < 0 || static_cast<std::size_t>(id) >= entries_.size()) return;
    Entry& e = entries_[static_cast<std::size_t>(id)];
    e.open_brace = open;
    e.close_brace = close;
}

void RoutineSink::drop(int id) {
    if (!is_open(id)) return;
    // Marked first, while still open, so that close runs and removes the id from open_; finish
    // then leaves the entry out.
    entries_[static_cast<std::size_t>(id)].dropped = true;
    close(id, 0, 0);
}

std::vector<Routine> RoutineSink::finish(int last_line) {
    while (!open_.empty()) close(open_.back(), last_line, last_line);
    std::vector<const Entry*> kept;
    for (const Entry& e : entries_)
        if (!e.dropped) kept.push_back(&e);
    // The sort is stable, so routines with equal order keep the order they were opened in.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<Routine> out;
    out.reserve(kept.size());
    for (const Entry* e : kept) {
        Routine r = e->routine;
        // A body that opens on the line its end stands on is that line.
        if (r.body_first > r.body_last) {
            r.body_first = r.body_last;
            if (e->close_brace > e->open_brace) {
                r.inline_begin = e->open_brace;
                r.inline_end = e->close_brace;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::string lowered(std::string_view word) {
    std::string s(word);
    for (char& c : s) c = lower(c);
    return s;
}

// ---------------------------------------------------------------------------

std::vector<Routine> find_routines(std::string_view text, int language) {
    const LanguageRules& rules = language_rules(language);
    Lexer lexer(text, *rules.lex);
    RoutineSink sink;
    switch (rules.family) {
    case Family::braces:
        find_brace_routines(lexer, text, *rules.braces, sink);
        break;
    case Family::basic:
        find_basic_routines(lexer, sink);
        break;
    case Family::pascal:
        find_pascal_routines(lexer, sink);
        break;
    case Family::foxpro:
        find_foxpro_routines(lexer, sink);
        break;
    case Family::powerscript:
        find_powerscript_routines(lexer, sink);
        break;
    }
    // After the recognizer has read to the end, the lexer's line is the last line of the text.
    return sink.finish(lexer.line());
}

namespace {

template <class Accept>
const Routine* innermost(std::span<const Routine> routines, int line, Accept accept) {
    const Routine* best = nullptr;
    for (const Routine& r : routines) {
        // Routines that do not hold the line or that accept rejects are skipped; because of >=, a
        // later routine of equal depth replaces an earlier one.
        if (line < r.first_line || line > r.last_line || !accept(r)) continue;
        // Deeper wins; at equal depth the later one (routines are in name order).
        if (!best || r.depth >= best->depth) best = &r;
    }
    return best;
}

} // namespace

const Routine* routine_at(std::span<const Routine> routines, int line) {
    return innermost(routines, line, [](const Routine&) { return true; });
}

const Routine* markable_routine_at(std::span<const Routine> routines, int line) {
    // A body needs at least two lines for begin and end marks, so body_first must be before
    // body_last.
    return innermost(routines, line, [](const Routine& r) { return r.body_first < r.body_last; });
}

bool names_routine(const Routine& routine, std::string_view query, int language) {
    if (query.empty()) return false;
    const bool fold = language_rules(language).case_insensitive_names;
    const auto same = [fold](std::string_view a, std::string_view b) {
        return fold ? equal_ignoring_case(a, b) : a == b;
    };
    const std::string_view name = routine.name;
    if (same(name, query)) return true;
    // Example: name "Foo::bar" with query "bar" leaves before "Foo::", which ends in "::", so it
    // matches; "Foobar" leaves "Foo" and does not. A query as long as the name can only match
    // whole.
    if (name.size() <= query.size()) return false;
    const std::string_view tail = name.substr(name.size() - query.size());
    const std::string_view before = name.substr(0, name.size() - query.size());
    return same(tail, query) && (before.ends_with("::") || before.ends_with("."));
}

} // namespace corvanta::routines
