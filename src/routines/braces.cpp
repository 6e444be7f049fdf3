// Routines of the brace languages (C, C++, Java, JavaScript, C#, PHP, Perl).
//
// One pass over the tokens with a stack of open groups. Each group keeps the
// units of the statement being read (a unit is a token, or a whole group in
// parentheses, brackets or braces), so when a "{" opens, the header in front
// of it decides what the block is: a routine body, a class or namespace, an
// object or initializer, or a plain statement block. No recursion: deep
// nesting only grows the stack.
#include <algorithm>

#include "routines/recognizers.h"

namespace corvanta::routines {

namespace {

// The kind a frame gets when its opener is read. It decides what a closing brace does to the
// parent statement: an object becomes one unit of it, and every other kind clears it. It also
// decides which headers inside the frame may declare routines.
enum class Kind : unsigned char {
    file,
    container, // class, struct, namespace, anonymous class ...
    object,    // object literal, initializer, subscript: its "}" does not end a statement
    property,  // C# property or event: accessors inside
    routine,
    lambda, // an unnamed function body
    block,  // any other statement block
    group,  // ( ) or [ ]
};

// One element of a statement being read. For a bare token, `text` is the token and `end` equals
// `pos`. For a collapsed group, `text` is only its one-character opener, `pos` and `end` bracket
// the whole group, and `source()` recovers the full span.
struct Unit {
    TokKind kind = TokKind::punct;
    std::string_view text;
    char group = 0; // '(', '[' or '{' for a whole group
    int line = 0;
    std::size_t pos = 0;
    std::size_t end = 0; // a group: position of its closing character
};

struct Frame {
    Kind kind = Kind::file;
    char opener = 0;
    // Handle from `sink_.open` while this frame is a routine body, -1 otherwise. A frame that is
    // discarded before its own brace closes hands this handle to `sink_.drop`.
    int routine = -1;
    std::string name; // a property's name
    // Set only for an enum body under `enum_bodies` rules, and cleared at the first ';'. Until
    // then, `classify` treats every brace in the body as a constant's body and opens a container.
    bool enum_constants = false;
    bool is_enum = false;
    int line = 0;
    std::size_t pos = 0;
    std::vector<Unit> units;
};

// Result of classifying a header. `name_line`, `first_line` and `order` (the source position of
// the name unit) go straight to `sink_.open` when `kind` is routine.
struct Decision {
    Kind kind = Kind::block;
    std::string name;
    int name_line = 0;
    int first_line = 0;
    std::size_t order = 0;
    bool is_enum = false;
};

// A decision with no name and no lines, so `open_brace` never opens a sink entry for it unless its
// kind is routine.
Decision just(Kind kind) {
    Decision d;
    d.kind = kind;
    return d;
}

// Headers longer than this keep only their last units; the name and the
// parameters are at the end.
constexpr std::size_t kMaxUnits = 128;

// Words that mark a statement, not a declaration. They are tested on the word just before a
// parameter group and on the first unit of a type. For example, "return f() {" becomes a block.
constexpr std::array<std::string_view, 14> kNotAType = {
    "return",    "throw",    "case",     "goto", "await", "yield", "delete",
    "co_return", "co_await", "co_yield", "else", "do",    "new",   "typeof"};
// A word followed by a parenthesized group after the parameters, for example "noexcept(false)".
// `declaration` steps back over such a pair to find the real parameter group.
constexpr std::array<std::string_view, 8> kGroupSuffixes = {
    "noexcept", "throw", "__attribute__", "__declspec", "alignas", "use", "requires", "decltype"};
// With `accessors` on, these words inside a property frame name an accessor. The modifiers and
// bracket attributes below may precede them.
constexpr std::array<std::string_view, 5> kAccessorWords = {"get", "set", "init", "add", "remove"};
constexpr std::array<std::string_view, 6> kAccessorModifiers = {"private", "protected", "internal",
                                                                "public",  "readonly",  "static"};
// With `object_literals` on, a header ending in one of these words means the brace starts a value.
// For example, "return {" opens an object, not a block.
constexpr std::array<std::string_view, 10> kObjectAfter = {
    "return", "yield", "await", "default", "case", "typeof", "in", "of", "throw", "void"};
// A line break after one of these does not end a statement.
constexpr std::array<std::string_view, 24> kGoesOn = {
    "function", "async",  "static",  "get",  "set", "new",   "return",     "class",
    "extends",  "export", "default", "var",  "let", "const", "typeof",     "await",
    "yield",    "else",   "do",      "case", "in",  "of",    "instanceof", "delete"};
// Nor a line break before one of these.
constexpr std::array<std::string_view, 6> kContinuesBefore = {"in",      "of",         "instanceof",
                                                              "extends", "implements", "as"};

using Units = std::span<const Unit>;

// Feed `token()` each token in order, then call `finish()` once. `frames_` always keeps the file
// frame at the bottom: `close_brace` refuses to pop it, group popping stops at it, and `finish`
// stops at one frame.
class BraceRecognizer {
  public:
    BraceRecognizer(std::string_view text, const CFamilyRules& rules, RoutineSink& sink)
        : text_(text), rules_(rules), sink_(sink) {
        frames_.push_back(Frame{});
    }

    void token(const Token& t);
    void finish(int last_line);

  private:
    bool same(std::string_view a, std::string_view b) const {
        return rules_.case_insensitive ? equal_ignoring_case(a, b) : a == b;
    }
    bool is_word(const Unit& u, std::string_view w) const {
        return u.kind == TokKind::word && u.group == 0 && same(u.text, w);
    }
    static bool is_word(const Unit& u) { return u.kind == TokKind::word && u.group == 0; }
    static bool is_punct(const Unit& u, std::string_view p) {
        return u.kind == TokKind::punct && u.group == 0 && u.text == p;
    }
    static bool is_group(const Unit& u, char g) { return u.group == g; }
    bool in(std::span<const std::string_view> list, const Unit& u) const {
        if (!is_word(u)) return false;
        return std::any_of(list.begin(), list.end(),
                           [&](std::string_view w) { return same(u.text, w); });
    }
    // For a group, the text runs from the opener through the closer, clamped to the end of the
    // text. For example, a group at pos 10 with end 14 yields the five characters "(a,b)".
    std::string_view source(const Unit& u) const {
        if (u.group == 0) return u.text;
        return text_.substr(u.pos, std::min(u.end, text_.size() - 1) - u.pos + 1);
    }

    void add_unit(Frame& f, const Unit& u);
    void open_group(const Token& t);
    void close_group(const Token& t);
    void open_brace(const Token& t);
    void close_brace(const Token& t);
    void pop_frame();
    bool line_break_ends(const Frame& f, const Token& t) const;

    Decision classify(const Frame& parent, Units h) const;
    bool is_control(Units h) const;
    Units strip_labels(Units h) const;
    Decision arrow_lambda(Units h) const;
    Decision keyword_function(Units h, std::size_t k) const;
    Decision assignment(Units h, std::size_t a) const;
    Decision declaration(const Frame& parent, Units h) const;
    Decision without_parameters(const Frame& parent, Units h) const;
    // The name chain that ends at unit `i` (A::B::f, obj.prop, ~A), or empty.
    std::string chain_ending_at(Units h, std::size_t i, std::size_t& start) const;
    Decision named(Kind kind, std::string name, const Unit& at, Units h) const;
    std::size_t skip_angles_back(Units h, std::size_t close) const;

    // Only a view is held: the text must outlive the recognizer, because units and `source()`
    // point into it.
    std::string_view text_;
    const CFamilyRules& rules_;
    RoutineSink& sink_;
    std::vector<Frame> frames_;
    struct Cond {
        std::size_t saved;
        bool ignore_rest = false;
    };
    // One entry per open conditional. `saved` is the frame depth when it opened, and every later
    // branch is cut back to that depth.
    std::vector<Cond> conds_;
    // While this is above zero, every token except conditional markers is dropped.
    int ignoring_ = 0; // conds that skip the rest of their branches
};

// ---------------------------------------------------------------------------
// The stack of groups

void BraceRecognizer::add_unit(Frame& f, const Unit& u) {
    // A full header drops its oldest 64 units, keeping the tail that holds the name and
    // parameters. For example, the 129th unit leaves 64 old units plus the new one.
    if (f.units.size() >= kMaxUnits)
        f.units.erase(f.units.begin(), f.units.begin() + kMaxUnits / 2);
    f.units.push_back(u);
}

// Only for `line_ends_statements` languages. A word on a later line starts a fresh statement after
// a whole group, a number, a string, or a word not in `kGoesOn`. For example, "x = 1" followed by
// "foo() {" leaves only "foo ()" as the header. A word from `kContinuesBefore` on the new line
// always continues the statement, and after other punctuation a statement always goes on.
bool BraceRecognizer::line_break_ends(const Frame& f, const Token& t) const {
    if (!rules_.line_ends_statements || f.units.empty() || t.kind != TokKind::word) return false;
    const Unit& prev = f.units.back();
    if (t.line <= prev.line) return false;
    if (std::any_of(kContinuesBefore.begin(), kContinuesBefore.end(),
                    [&](std::string_view w) { return t.text == w; }))
        return false;
    if (prev.group != 0) return true;
    switch (prev.kind) {
    case TokKind::number:
    case TokKind::string:
        return true;
    case TokKind::word:
        return !in(kGoesOn, prev);
    default:
        return false;
    }
}

// Conditional markers are handled before the ignore check, so nested conditionals inside an
// ignored branch still push and pop and keep `conds_` balanced.
void BraceRecognizer::token(const Token& t) {
    switch (t.kind) {
    case TokKind::cond_if:
        conds_.push_back({frames_.size()});
        return;
    case TokKind::cond_else:
        if (!conds_.empty() && !conds_.back().ignore_rest) {
            Cond& c = conds_.back();
            // Each branch starts where the first one started: a block opened in
            // one branch and its twin in the other close once after them.
            if (frames_.size() > c.saved) {
                while (frames_.size() > c.saved) {
                    // Frames the previous branch left open are removed, and any routine they
                    // started is dropped from the sink, so each branch restarts at the recorded
                    // depth.
                    if (frames_.back().routine >= 0) sink_.drop(frames_.back().routine);
                    frames_.pop_back();
                }
            } else if (frames_.size() < c.saved) {
                // The first branch closed blocks; the others would close them again.
                c.ignore_rest = true;
                // Example: in "#if X } #else } #endif", the first "}" pops a frame. The depth
                // falls below `saved`, so the second branch is skipped up to the end marker.
                ++ignoring_;
            }
        }
        return;
    case TokKind::cond_end:
        if (!conds_.empty()) {
            // Only a conditional that started ignoring releases the count, so a nested marker
            // inside an ignored branch cannot end the ignoring early.
            if (conds_.back().ignore_rest) --ignoring_;
            conds_.pop_back();
        }
        return;
    default:
        break;
    }
    if (ignoring_ > 0) return;
    // Only single-character punctuation is structural. Longer punctuation, such as "::" or "->",
    // becomes an ordinary unit.
    if (t.kind == TokKind::punct && t.text.size() == 1) {
        switch (t.text[0]) {
        case '(':
        case '[':
            open_group(t);
            return;
        case ')':
        case ']':
            close_group(t);
            return;
        case '{':
            open_brace(t);
            return;
        case '}':
            close_brace(t);
            return;
        // A ';' ends the statement in every frame kind. It also ends the stretch of enum
        // constants, so braces after it are classified normally.
        case ';': {
            Frame& f = frames_.back();
            f.enum_constants = false;
            f.units.clear();
            return;
        }
        // Commas separate entries in objects, groups and enum bodies, so each entry gets a fresh
        // header. In other frames the comma stays as a unit, and `classify` later strips leading
        // commas.
        case ',': {
            Frame& f = frames_.back();
            if (f.kind == Kind::object || f.kind == Kind::group || f.is_enum) {
                f.units.clear();
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    Frame& f = frames_.back();
    // The break test runs before the token is added, so the token becomes the first unit of the
    // new statement.
    if (line_break_ends(f, t)) f.units.clear();
    add_unit(f, Unit{t.kind, t.text, 0, t.line, t.pos, t.pos});
}

// The new frame collects the group's contents only so that nested braces inside it can be
// classified. When the group closes, only its opener position and line survive, as one collapsed
// unit.
void BraceRecognizer::open_group(const Token& t) {
    Frame f;
    f.kind = Kind::group;
    f.opener = t.text[0];
    f.line = t.line;
    f.pos = t.pos;
    frames_.push_back(std::move(f));
}

// Used whenever a frame is abandoned, not closed: its routine, if any, is withdrawn from the sink.
void BraceRecognizer::pop_frame() {
    Frame& f = frames_.back();
    if (f.routine >= 0) sink_.drop(f.routine);
    frames_.pop_back();
}

void BraceRecognizer::close_group(const Token& t) {
    const char want = t.text[0] == ')' ? '(' : '[';
    // A stray closer inside braces is ignored; an unclosed group of the other
    // kind is given up.
    while (frames_.back().kind == Kind::group && frames_.back().opener != want) pop_frame();
    // A closer with no group of its kind below the nearest brace frame changes nothing.
    if (frames_.back().kind != Kind::group) return;
    // The group collapses into a single unit of the parent: its group character is the opener, and
    // `end` is the closer's position.
    const Frame f = std::move(frames_.back());
    frames_.pop_back();
    add_unit(frames_.back(),
             Unit{TokKind::punct, text_.substr(f.pos, 1), want, f.line, f.pos, t.pos});
}

// The units gathered so far in the parent are the header. They are not cleared here: the closing
// brace decides whether the statement ends.
void BraceRecognizer::open_brace(const Token& t) {
    Frame& parent = frames_.back();
    const Decision d = classify(parent, parent.units);
    Frame f;
    f.kind = d.kind;
    f.opener = '{';
    f.line = t.line;
    f.pos = t.pos;
    f.is_enum = d.is_enum;
    // Constant bodies are only expected when the language declares them. Elsewhere an enum body is
    // an ordinary container.
    f.enum_constants = d.is_enum && rules_.enum_bodies;
    if (d.kind == Kind::property) f.name = d.name;
    if (d.kind == Kind::routine) {
        // A brace that opens the line is charted with its line; one that ends
        // the header line is not.
        const int body_first = t.first_on_line ? t.line : t.line + 1;
        f.routine = sink_.open(d.name, d.name_line, d.first_line, body_first, d.order);
    }
    frames_.push_back(std::move(f));
}

void BraceRecognizer::close_brace(const Token& t) {
    while (frames_.back().kind == Kind::group) pop_frame();
    if (frames_.size() == 1) return; // a stray closing brace
    const Frame f = std::move(frames_.back());
    frames_.pop_back();
    // A routine's brace positions are recorded before it is closed, and its last line is the line
    // of the closing brace.
    if (f.routine >= 0) {
        sink_.set_braces(f.routine, f.pos, t.pos);
        sink_.close(f.routine, t.line, t.line);
    }
    Frame& parent = frames_.back();
    // An object or initializer stays part of the statement around it. For example, in "x = {a:
    // 1}.a", the object becomes a single brace unit of the parent. Any other block ends the
    // parent's statement.
    if (f.kind == Kind::object)
        add_unit(parent, Unit{TokKind::punct, text_.substr(f.pos, 1), '{', f.line, f.pos, t.pos});
    else
        parent.units.clear();
}

// Routines still open at end of input are closed at the last token's line. Unclosed groups and
// blocks are simply discarded.
void BraceRecognizer::finish(int last_line) {
    while (frames_.size() > 1) {
        Frame& f = frames_.back();
        if (f.routine >= 0) sink_.close(f.routine, last_line, last_line);
        frames_.pop_back();
    }
}

// ---------------------------------------------------------------------------
// What a "{" opens

bool BraceRecognizer::is_control(Units h) const {
    // The first word must be in the language's control list. "else if" and "do" reach here as
    // their first word.
    if (h.empty() || !in(rules_.control, h[0])) return false;
    // "synchronized" is also a modifier of methods.
    if (same(h[0].text, "synchronized")) return h.size() == 2 && is_group(h[1], '(');
    return true;
}

// Up to two words followed by ":" are removed, trying one word before two. "public slots: void
// f()" loses three units, and "a: b: c" loses only "a:".
Units BraceRecognizer::strip_labels(Units h) const {
    // "label:", "public:", "public slots:" before the statement.
    for (std::size_t n = 1; n <= 2 && n < h.size(); ++n) {
        bool words = true;
        for (std::size_t i = 0; i < n; ++i) words = words && is_word(h[i]);
        if (words && is_punct(h[n], ":")) return h.subspan(n + 1);
    }
    return h;
}

Decision BraceRecognizer::named(Kind kind, std::string name, const Unit& at, Units h) const {
    Decision d;
    if (name.empty()) {
        // An unnamed routine becomes a lambda. Since only routine frames open sink entries,
        // anonymous bodies are never charted.
        d.kind = kind == Kind::routine ? Kind::lambda : kind;
        return d;
    }
    d.kind = kind;
    d.name = std::move(name);
    d.name_line = at.line;
    d.order = at.pos;
    // `first_line` comes from the first header unit passed in. Callers pass the header from the
    // start of the name chain or type, so a name split over lines is charted from its first line.
    d.first_line = h.empty() ? at.line : h[0].line;
    return d;
}

std::string BraceRecognizer::chain_ending_at(Units h, std::size_t i, std::size_t& start) const {
    start = i;
    if (i >= h.size()) return {};
    const Unit& last = h[i];
    // Only a bare word or a bare string can end a name. Otherwise the result is empty, `start`
    // stays at `i`, and `named()` turns a routine into a lambda.
    if (!is_word(last) && !(last.kind == TokKind::string && last.group == 0)) return {};
    std::vector<std::string_view> parts{source(last)};
    std::size_t s = i;
    for (;;) {
        // A "~" or "#" directly before the current start is taken as part of the name, so "~A" and
        // "#priv" keep their prefix.
        if (s >= 1 && (is_punct(h[s - 1], "~") || is_punct(h[s - 1], "#"))) {
            parts.push_back(h[s - 1].text);
            --s;
            continue;
        }
        if (s >= 2 &&
            (is_punct(h[s - 1], "::") || is_punct(h[s - 1], ".") || is_punct(h[s - 1], "->"))) {
            std::size_t w = s - 2;
            // A template argument list before the separator is skipped, so "A<T>::f" continues
            // from "A".
            if (is_punct(h[w], ">") || is_punct(h[w], ">>")) {
                const std::size_t open = skip_angles_back(h, w);
                // Stop if the angle scan failed (it returns `h.size()+1`) or if no word can sit
                // before "<".
                if (open == 0 || open > h.size()) break;
                w = open - 1;
            }
            if (!is_word(h[w])) break;
            parts.push_back(h[s - 1].text);
            parts.push_back(h[w].text);
            s = w;
            continue;
        }
        break;
    }
    start = s;
    std::string name;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) name += *it;
    // A string name loses its first and last characters, the quotes. For example, "'run'" gives
    // run, and a name shorter than two characters is kept as is.
    if (last.kind == TokKind::string && name.size() >= 2) name = name.substr(1, name.size() - 2);
    return name;
}

// Walks back from a closing ">" or ">>", counting ">" as +1, ">>" as +2, "<" as -1 and "<<" as -2.
// It returns the index where the depth first falls to zero or below. Example: in "map < K , V >",
// starting at index 5, the depth reaches 0 at index 1, which is returned.
std::size_t BraceRecognizer::skip_angles_back(Units h, std::size_t close) const {
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        const Unit& u = h[i];
        if (u.kind != TokKind::punct || u.group != 0) continue;
        if (u.text == ">")
            ++depth;
        else if (u.text == ">>")
            depth += 2;
        else if (u.text == "<")
            --depth;
        else if (u.text == "<<")
            depth -= 2;
        else if (u.text == ";" || u.text == "=")
            return h.size() + 1;
        // Every bare punctuation unit and word is checked, but only angle brackets move the depth.
        // The first unit, at `close`, always starts it positive.
        if (depth <= 0) return i;
        // More than 64 units back, the scan gives up and reports failure as `h.size()+1`, like ";"
        // or "=".
        if (close - i > 64) break;
    }
    return h.size() + 1;
}

// The checks run in a fixed order, and the first match decides. The order is: enum constants,
// control statements, arrow, function keyword, assignment, the sigil rules, then declarations. So
// "x = function() {" is named by the keyword rule before the assignment rule could call it an
// object.
Decision BraceRecognizer::classify(const Frame& parent, Units h) const {
    // The commas between enum constants are kept, not cleared, so this flag is what makes each
    // constant's body a container.
    if (parent.enum_constants) return just(Kind::container);
    while (!h.empty() && is_punct(h[0], ",")) h = h.subspan(1);
    if (h.empty()) {
        // A bare "{" inside parentheses, brackets or an object is a value. Anywhere else it is a
        // plain block.
        const bool value = parent.kind == Kind::group || parent.kind == Kind::object;
        return just(value ? Kind::object : Kind::block);
    }
    if (is_control(h) || is_control(strip_labels(h))) return just(Kind::block);
    // The arrow must be the last unit, as in "(a) => {". An arrow earlier in the header is handled
    // by the later rules.
    if (!rules_.arrow.empty() && is_punct(h.back(), rules_.arrow)) return arrow_lambda(h);
    if (!rules_.function_keyword.empty()) {
        // The search runs from the end, so the keyword nearest the brace wins.
        for (std::size_t k = h.size(); k-- > 0;)
            if (is_word(h[k], rules_.function_keyword)) return keyword_function(h, k);
    }
    // The last "=" is taken, but one right after "operator" names a method, so "bool operator=("
    // is left for `declaration`.
    for (std::size_t a = h.size(); a-- > 1;)
        if (is_punct(h[a], "=") && !is_word(h[a - 1], "operator")) return assignment(h, a);
    // With sigil subscripts, a brace after a variable, "->", a group or a string indexes or builds
    // a hash, so it becomes an object. Declarations are never parsed on this path.
    if (rules_.sigil_subscripts) {
        const Unit& last = h.back();
        const bool variable =
            is_word(last) &&
            (last.text.front() == '$' || last.text.front() == '@' || last.text.front() == '%');
        if (variable || is_punct(last, "->") || last.group != 0 || last.kind == TokKind::string)
            return just(Kind::object);
        if (in(rules_.containers, h[0])) return just(Kind::container);
        return just(parent.kind == Kind::group ? Kind::object : Kind::block);
    }
    Decision d = declaration(parent, strip_labels(h));
    // The labels and attributes stripped before `declaration` still count. For example, an
    // attribute line above "int f() {" moves `first_line` up to that line.
    if (d.kind == Kind::routine) d.first_line = std::min(d.first_line, h[0].line);
    return d;
}

// The unit before the arrow must be a parameter group or a lone parameter word, optionally
// preceded by "async". A name is taken from an "=" or object-key ":" two units further back.
// Example: "const f = async (a) =>" steps j from 4 to 3, finds "=" at 2, and names the routine
// "f".
Decision BraceRecognizer::arrow_lambda(Units h) const {
    if (h.size() < 2) return just(Kind::lambda);
    std::size_t j = h.size() - 2;
    if (!(is_group(h[j], '(') || is_word(h[j]))) return just(Kind::lambda);
    if (j >= 1 && is_word(h[j - 1], "async")) --j;
    // At least a name and a separator must precede the parameters. Otherwise the body is an
    // anonymous lambda.
    if (j < 2) return just(Kind::lambda);
    std::size_t start = 0;
    if (is_punct(h[j - 1], "=")) {
        std::string name = chain_ending_at(h, j - 2, start);
        return named(Kind::routine, std::move(name), h[j - 2], h.subspan(start));
    }
    // "key: (x) => {" names a routine "key" only in languages with object literals. Elsewhere ":"
    // could be a label or a ternary.
    if (rules_.object_literals && is_punct(h[j - 1], ":")) {
        std::string name = chain_ending_at(h, j - 2, start);
        return named(Kind::routine, std::move(name), h[j - 2], h.subspan(start));
    }
    return just(Kind::lambda);
}

Decision BraceRecognizer::keyword_function(Units h, std::size_t k) const {
    std::size_t n = k + 1;
    // One "*" or "&" between the keyword and the name is skipped, as in "function* gen".
    if (n < h.size() && (is_punct(h[n], "*") || is_punct(h[n], "&"))) ++n;
    if (n < h.size() && is_word(h[n])) {
        std::string name(h[n].text);
        std::size_t e = n;
        // Qualified names are joined with "::", so "sub A::B::c" is charted as "A::B::c".
        while (e + 2 < h.size() && is_punct(h[e + 1], "::") && is_word(h[e + 2])) {
            name += "::";
            name += h[e + 2].text;
            e += 2;
        }
        return named(Kind::routine, std::move(name), h[n], h);
    }
    // An unnamed function takes the name it is assigned to.
    std::size_t j = k;
    while (j >= 1 && (is_word(h[j - 1], "async") || is_word(h[j - 1], "static"))) --j;
    // "export default function () {" is charted under the name "default".
    if (j >= 1 && is_word(h[j - 1], "default"))
        return named(Kind::routine, "default", h[j - 1], h.subspan(j - 1));
    // "x.y = function () {" takes the name "x.y". With object literals, "m: function () {" takes
    // "m".
    if (j >= 2 &&
        (is_punct(h[j - 1], "=") || (rules_.object_literals && is_punct(h[j - 1], ":")))) {
        std::size_t start = 0;
        std::string name = chain_ending_at(h, j - 2, start);
        return named(Kind::routine, std::move(name), h[j - 2], h.subspan(start));
    }
    return just(Kind::lambda);
}

// The brace follows an assignment. It opens a routine only for a capture lambda or a delegate; it
// opens a container for an anonymous class; anything else is an initializer or literal.
Decision BraceRecognizer::assignment(Units h, std::size_t a) const {
    Units rhs = h.subspan(a + 1);
    const auto lhs_named = [&](Kind kind) {
        std::size_t start = 0;
        std::string name = chain_ending_at(h, a - 1, start);
        return named(kind, std::move(name), h[a - 1], h.subspan(start));
    };
    if (rules_.lambda_captures && !rhs.empty() && is_group(rhs[0], '[')) {
        // [captures] (params) mutable -> type
        std::size_t i = 1;
        if (i < rhs.size() && is_group(rhs[i], '(')) ++i;
        bool lambda = true;
        // After the captures and optional parameters, only words, "->", "::", angle brackets, "*",
        // "&" and parameter groups may follow. So "auto f = [&](int x) mutable -> int {" names
        // "f", while "[1, 2] + {" does not.
        for (; i < rhs.size(); ++i)
            if (!(is_word(rhs[i]) || is_punct(rhs[i], "->") || is_punct(rhs[i], "::") ||
                  is_punct(rhs[i], "<") || is_punct(rhs[i], ">") || is_punct(rhs[i], "*") ||
                  is_punct(rhs[i], "&") || is_group(rhs[i], '(')))
                lambda = false;
        if (lambda) return lhs_named(Kind::routine);
    }
    // "x = delegate (...) {" names a routine after the left-hand side.
    if (!rhs.empty() && is_word(rhs[0], "delegate")) return lhs_named(Kind::routine);
    // "new T(...) {" after "=" is an anonymous class body only where the language has them.
    // Otherwise it falls through to an object.
    if (rules_.anonymous_classes && !rhs.empty() && is_word(rhs[0], "new") &&
        is_group(rhs.back(), '('))
        return just(Kind::container);
    // For example, "int a[] = {" and "var o = {".
    return just(Kind::object);
}

Decision BraceRecognizer::declaration(const Frame& parent, Units h) const {
    // Attributes and annotations before the declaration.
    for (;;) {
        // A leading bracket group is only dropped when something follows it. A header that is just
        // "[...]" stays intact.
        if (h.size() > 1 && rules_.bracket_attributes && is_group(h[0], '[')) {
            h = h.subspan(1);
        } else if (h.size() > 2 && is_punct(h[0], "@") && is_word(h[1])) {
            // "@Name", "@a.b.C" and "@C(args)" are skipped as one annotation. The loop then looks
            // for another.
            std::size_t i = 2;
            while (i + 1 < h.size() && is_punct(h[i], ".") && is_word(h[i + 1])) i += 2;
            if (i < h.size() && is_group(h[i], '(')) ++i;
            h = h.subspan(std::min(i, h.size()));
        } else if (h.size() > 2 && is_punct(h[0], "#") && is_group(h[1], '[')) {
            // The two units "#" and "[...]" are skipped together.
            h = h.subspan(2);
        } else {
            break;
        }
    }
    if (h.empty()) return just(Kind::block);
    // "class C<T> : Base where T : new()" is a class, while "struct S f()" returns one.
    for (std::size_t c = 0; c < h.size() && !is_group(h[c], '('); ++c) {
        // Only container words before the first parameter group count, so a container word in a
        // return type after the parameters is judged later.
        if (!in(rules_.containers, h[c])) continue;
        // A container word followed by two words and a group is a return type. For example,
        // "struct S f()" goes on to be a routine, while "class C<T> : Base" does not match and
        // becomes a container.
        const bool returns_it =
            c + 3 < h.size() && is_word(h[c + 1]) && is_word(h[c + 2]) && is_group(h[c + 3], '(');
        if (!returns_it) return without_parameters(parent, h);
        break;
    }
    // Clauses after the parameters: member initializers, return types, throws.
    std::size_t end = h.size();
    bool seen_params = false;
    for (std::size_t i = 0; i < h.size(); ++i) {
        if (is_group(h[i], '(')) {
            seen_params = true;
            continue;
        }
        // Clauses are only looked for after the first parameter group, so a ":" or "->" before it
        // does not cut the header.
        if (!seen_params) continue;
        if (is_punct(h[i], ":") && rules_.colon != Colon::none) {
            if (rules_.colon == Colon::init_list) {
                // "A() : member{" — the brace initializes a member.
                const Unit& last = h.back();
                // After "A() : x(1), y{2}", the header ends in a group, so the brace is the
                // constructor body. After "A() : member", the brace initializes the member and
                // opens an object.
                if (i + 1 < h.size() && !(is_group(last, '(') || is_group(last, '{')))
                    return just(Kind::object);
            }
            // The header is cut at the colon, so base initializers or a return type after it
            // cannot hide the parameter group.
            end = i;
            break;
        }
        // A trailing "->" return type or a language cut word such as "throws" also ends the part
        // that holds the name.
        if ((rules_.trailing_return && is_punct(h[i], "->")) || in(rules_.cuts, h[i])) {
            end = i;
            break;
        }
    }
    Units head = h.first(end);
    std::size_t e = head.size();
    // Steps back from the cut over trailing words, "&", "&&", bracket groups and suffix pairs such
    // as "noexcept(...)". For example, "int f() const & override" lands just after "()". A
    // container word met here sends the header to `without_parameters`.
    while (e > 0) {
        const Unit& u = head[e - 1];
        if (is_word(u)) {
            if (in(rules_.containers, u)) return without_parameters(parent, h);
            --e;
        } else if (is_punct(u, "&") || is_punct(u, "&&") || is_group(u, '[')) {
            --e;
        } else if (is_group(u, '(') && e >= 2 && in(kGroupSuffixes, head[e - 2])) {
            e -= 2;
        } else {
            break;
        }
    }
    // With no parameter group at the end, or nothing before it, the header has no parameters.
    if (e < 2 || !is_group(head[e - 1], '(')) return without_parameters(parent, h);
    const std::size_t params = e - 1;
    std::size_t q = params - 1;
    std::string name;
    std::size_t start = q;
    // operator==, operator(), operator new[], operator bool
    for (std::size_t o = q + 1; o-- > 0 && q - o <= 5;) {
        // Looks back up to five units before the parameters for "operator", stopping at a brace
        // group, a comma or a semicolon.
        const Unit& u = head[o];
        if (is_word(u, "operator")) {
            name = "operator";
            for (std::size_t i = o + 1; i <= q; ++i) {
                // A space is added only when a word directly follows "operator". For example,
                // "operator bool" keeps its space, while "operator==" and "operator()" do not.
                if (is_word(head[i]) && i == o + 1) name += ' ';
                name += source(head[i]);
            }
            std::size_t chain_start = o;
            // A qualifier is read only when "::" sits directly before "operator". So "bool
            // A::operator==(" is named "A::operator==", and the type begins before "A".
            std::string qualifier = o >= 2 && is_punct(head[o - 1], "::")
                                        ? chain_ending_at(head, o - 2, chain_start)
                                        : std::string();
            if (!qualifier.empty()) name = qualifier + "::" + name;
            start = chain_start;
            break;
        }
        if (is_group(u, '{') || is_punct(u, ",") || is_punct(u, ";")) break;
    }
    if (name.empty()) {
        // A template call or specialization such as "f<T>(" is named by the word before "<".
        if (is_punct(head[q], ">") || is_punct(head[q], ">>")) {
            // f<T>(...)
            const std::size_t open = skip_angles_back(head, q);
            if (open == 0 || open > head.size()) return just(Kind::block);
            q = open - 1;
        }
        // A computed name keeps its brackets, for example "[Symbol.iterator]". Without
        // `computed_names`, the body is a lambda.
        if (is_group(head[q], '[')) {
            if (!rules_.computed_names) return just(Kind::lambda);
            name = std::string(source(head[q]));
            start = q;
        } else if (is_word(head[q])) {
            // A statement word or control word directly before "(" means a statement, so the brace
            // opens a block.
            if (in(rules_.control, head[q]) || in(kNotAType, head[q])) return just(Kind::block);
            name = chain_ending_at(head, q, start);
        } else {
            return just(Kind::block);
        }
    }
    // Everything before the name chain is the type and modifiers. It may be empty, for example for
    // a constructor or a call.
    const Units type = head.first(start);
    if (!type.empty()) {
        const Unit& last = type.back();
        // "new T() {" is an anonymous class body where the language has them, and an object
        // elsewhere.
        if (is_word(last, "new"))
            return just(rules_.anonymous_classes ? Kind::container : Kind::object);
        if (in(rules_.containers, last)) return just(Kind::container);
        // A type that starts with a statement word, as in "return new X() {", is a statement.
        if (in(kNotAType, type[0])) return just(Kind::block);
    }
    // This list includes objects, so methods inside object literals and initializers can be
    // routines. `without_parameters` uses its own list, which leaves objects out.
    const bool declarations = parent.kind == Kind::file || parent.kind == Kind::container ||
                              parent.kind == Kind::object || parent.kind == Kind::property;
    // At statement level "NAME(args) {" is a macro loop or a call, not a routine.
    if (!declarations && type.empty()) return just(Kind::block);
    // The name may use only capitals, digits and underscores, and must have no type, outside an
    // object. For example, "TEST(Suite, Name) {" becomes the routine "TEST(Suite, Name)".
    if (rules_.macro_headers && type.empty() && parent.kind != Kind::object &&
        std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        })) {
        // TEST(Suite, Name) { — the arguments tell such routines apart.
        std::string args;
        // Whitespace runs inside the arguments collapse to one space, and leading blanks are
        // dropped, so "(Suite,\n  Name)" gives "(Suite, Name)".
        for (char c : source(head[params])) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (blank) {
                if (!args.empty() && args.back() != ' ') args += ' ';
            } else {
                args += c;
            }
        }
        // Long argument texts keep their first 77 characters plus "...)", 81 in all.
        if (args.size() > 80) args = args.substr(0, 77) + "...)";
        name += args;
    }
    // The name unit is the one before the parameter group, or the word before "<" for template
    // arguments. Its line and position become `name_line` and `order`.
    return named(Kind::routine, std::move(name), head[std::min(q, params - 1)], h);
}

// A header with no parameter list. The first container word anywhere decides a container. After
// that come accessors, properties, object literals, and finally blocks or containers by context.
Decision BraceRecognizer::without_parameters(const Frame& parent, Units h) const {
    for (const Unit& u : h)
        if (in(rules_.containers, u)) {
            Decision d = just(Kind::container);
            // Only "enum" marks the new frame as an enum, which makes commas split its entries
            // and, with `enum_bodies`, starts the constant stretch.
            d.is_enum = same(u.text, "enum");
            return d;
        }
    if (rules_.accessors && parent.kind == Kind::property) {
        std::size_t i = 0;
        while (i < h.size() && (in(kAccessorModifiers, h[i]) || is_group(h[i], '['))) ++i;
        // Only the accessor word may remain after modifiers and attributes. The routine is named
        // from the lowered word and the property, so "get" inside "Name" becomes "get_Name".
        if (i + 1 == h.size() && in(kAccessorWords, h[i]))
            return named(Kind::routine, lowered(h[i].text) + "_" + parent.name, h[i], h);
    }
    const bool declarations = parent.kind == Kind::file || parent.kind == Kind::container ||
                              parent.kind == Kind::property;
    // At declaration level, a header ending in a word names a property, such as "int Count {". An
    // indexer "this[int i]" is named "Item".
    if (rules_.accessors && declarations) {
        Decision d = just(Kind::property);
        const Unit& last = h.back();
        if (is_word(last))
            d.name = std::string(last.text);
        else if (is_group(last, '[') && h.size() >= 2 && is_word(h[h.size() - 2], "this"))
            d.name = "Item";
        if (!d.name.empty()) return d;
    }
    // In object-literal languages, a header ending in punctuation other than ")" or "]", or in a
    // word from `kObjectAfter`, means the brace starts a value. Examples are "f(a, {" and "x ? {".
    if (rules_.object_literals) {
        const Unit& last = h.back();
        if ((last.kind == TokKind::punct && last.group == 0 && last.text != ")" &&
             last.text != "]") ||
            in(kObjectAfter, last))
            return just(Kind::object);
    }
    if (declarations || parent.kind == Kind::object) {
        const bool modifiers_only =
            std::all_of(h.begin(), h.end(), [&](const Unit& u) { return is_word(u, "static"); });
        // A header of only "static" words, such as a static initializer, is a block. Any other
        // header at declaration level is taken as a container.
        return just(modifiers_only ? Kind::block : Kind::container);
    }
    return just(Kind::block);
}

} // namespace

// Drives one recognizer over the lexer's tokens until the end token, then closes whatever routines
// are left.
void find_brace_routines(Lexer& lexer, std::string_view text, const CFamilyRules& rules,
                         RoutineSink& sink) {
    BraceRecognizer recognizer(text, rules, sink);
    // This stays 1 when the lexer yields no tokens, so `finish` never receives a line below 1.
    int last_line = 1;
    for (Token t = lexer.next(); t.kind != TokKind::end; t = lexer.next()) {
        recognizer.token(t);
        last_line = t.line;
    }
    recognizer.finish(last_line);
}

} // namespace corvanta::routines
