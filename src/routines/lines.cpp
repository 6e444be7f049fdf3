// Routines of the line-oriented languages: the Basic family (Sub, Function,
// Property, Operator ... End), Visual FoxPro (PROCEDURE/FUNCTION ... ENDPROC,
// ENDFUNC or the next routine) and PowerScript (events, functions,
// subroutines and "on" scripts of exported objects ... end). Each reads one
// statement at a time and looks at its first words.
#include <algorithm>
#include <array>
#include <optional>

#include "routines/recognizers.h"

namespace corvanta::routines {

namespace {

// A statement longer than this keeps its first tokens only: headers are short.
constexpr std::size_t kMaxStatementTokens = 1024;

// Gives false for an index past the end, so callers can probe i + 1 or i + 2 without checking the
// size first. Only word tokens match, and case is ignored.
bool word_is(const std::vector<Token>& s, std::size_t i, std::string_view w) {
    return i < s.size() && s[i].kind == TokKind::word && equal_ignoring_case(s[i].text, w);
}
bool punct_is(const std::vector<Token>& s, std::size_t i, std::string_view p) {
    return i < s.size() && s[i].kind == TokKind::punct && s[i].text == p;
}
bool is_word(const std::vector<Token>& s, std::size_t i) {
    return i < s.size() && s[i].kind == TokKind::word;
}
// Case-insensitive membership test used for the keyword tables below, since the lexer keeps words
// in their source case.
template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view w) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view x) { return equal_ignoring_case(x, w); });
}
// An empty statement gives 0; callers add 1 to this to get the first line after a header.
int last_line_of(const std::vector<Token>& s) {
    return s.empty() ? 0 : s.back().line;
}

} // namespace

// Collects tokens into one statement and returns true at a statement end. A statement ends at a
// line end, at a ':' outside parentheses when colon_ is set, or at the end of input. A blank line
// returns true with an empty statement, so recognizers must accept empty input. Returns false only
// once the lexer is exhausted and nothing was gathered; done_ then stops any further lexing.
bool StatementReader::next(std::vector<Token>& statement) {
    statement.clear();
    if (done_) return false;
    for (;;) {
        const Token t = lexer_.next();
        if (t.kind == TokKind::end) {
            done_ = true;
            return !statement.empty();
        }
        if (t.kind == TokKind::newline) {
            // Inside parentheses a line end only continues the statement (for a
            // while: an unclosed parenthesis must not swallow the file).
            if (parens_ && depth_ > 0 && joined_ < 100) {
                ++joined_;
                continue;
            }
            depth_ = 0;
            joined_ = 0;
            return true;
        }
        if (t.kind == TokKind::punct) {
            // The separating ':' is not kept in the statement, and last_line_ does not move to it.
            // A ':' inside parentheses stays part of the statement.
            if (t.text == ":" && colon_ && depth_ == 0) return true;
            if (t.text == "(") ++depth_;
            // A stray ')' never drives depth_ below zero, so later parentheses still join lines
            // correctly.
            if (t.text == ")" && depth_ > 0) --depth_;
        }
        // Every code token advances last_line_, even those dropped by the size cap below.
        last_line_ = t.line;
        // Tokens past the cap are still read and consumed, so the next statement still starts at
        // the right place.
        if (statement.size() < kMaxStatementTokens) statement.push_back(t);
    }
}

// ---------------------------------------------------------------------------
// Basic family

namespace {

// Leading modifiers are skipped before the header keyword. MustOverride, Declare and Delegate
// among them mark a header with no body.
constexpr std::array<std::string_view, 26> kBasicModifiers = {
    "public",      "private",     "friend",         "protected",    "static",    "shared",
    "overrides",   "overridable", "notoverridable", "mustoverride", "overloads", "shadows",
    "partial",     "async",       "iterator",       "default",      "readonly",  "writeonly",
    "widening",    "narrowing",   "global",         "declare",      "delegate",  "notinheritable",
    "mustinherit", "extension"};
// Words a declaration of an assigned lambda may start with.
constexpr std::array<std::string_view, 11> kBasicDeclarators = {
    "dim",      "private", "public",    "static", "const", "shared",
    "readonly", "friend",  "protected", "let",    "set"};
// Routine names for these accessors drop the last 7 letters: "addhandler" gives "add",
// "removehandler" gives "remove", "raiseevent" gives "raise".
constexpr std::array<std::string_view, 3> kEventAccessors = {"addhandler", "removehandler",
                                                             "raiseevent"};

// Keeps a stack of open blocks (routines, lambdas, property and event blocks, interfaces). Each
// statement may open one or close several. Only entries with a name are reported to the sink.
class BasicRecognizer {
  public:
    BasicRecognizer(StatementReader& reader, RoutineSink& sink) : reader_(reader), sink_(sink) {}
    void statement(const std::vector<Token>& s, int line_before);

  private:
    enum class Kind { routine, lambda, property, event, interface_ };
    // id stays -1 when nothing was reported to the sink: unnamed lambdas, property and event
    // blocks, and interfaces. close() skips the sink for these.
    struct Open {
        Kind kind;
        std::string end_word; // the word after "End" that closes it
        int id = -1;
        std::string name;
    };
    // A Property header whose form is decided by the next statement: a block if an accessor
    // follows, otherwise a one-line property that is never reported.
    struct PendingProperty {
        std::string name;
        int name_line;
        int first_line;
        std::size_t order;
        int header_line;
    };

    void open_routine(Kind kind, std::string end_word, std::string name, const Token& at,
                      const std::vector<Token>& s);
    void close(std::string_view end_word, int line);
    void close_routines_before(int line);
    bool lambda(const std::vector<Token>& s, std::size_t from);
    bool in_interface() const {
        return std::any_of(open_.begin(), open_.end(),
                           [](const Open& o) { return o.kind == Kind::interface_; });
    }

    StatementReader& reader_;
    RoutineSink& sink_;
    std::vector<Open> open_;
    std::optional<PendingProperty> pending_;
};

// Reports the routine only when it has a name. It passes the name token's line, the statement's
// first line, the line after the header's last token and the name's byte offset.
void BasicRecognizer::open_routine(Kind kind, std::string end_word, std::string name,
                                   const Token& at, const std::vector<Token>& s) {
    Open o{kind, std::move(end_word), -1, name};
    if (!name.empty())
        o.id = sink_.open(std::move(name), at.line, s.front().line, last_line_of(s) + 1, at.pos);
    open_.push_back(std::move(o));
}

// Searches from the top for the nearest block closed by this word, then pops it and everything
// above it. Each reported entry is closed at the End line. An End with no matching block, such as
// "End If", changes nothing.
void BasicRecognizer::close(std::string_view end_word, int line) {
    for (std::size_t i = open_.size(); i-- > 0;) {
        if (open_[i].end_word != end_word) continue;
        // Whatever opened inside it and was never closed ends with it.
        while (open_.size() > i) {
            if (open_.back().id >= 0) sink_.close(open_.back().id, line, line);
            open_.pop_back();
        }
        return;
    }
}

// Pops every block down to the nearest interface, closing the reported ones at the last code line
// before the new header. Open property and event blocks are dropped too.
void BasicRecognizer::close_routines_before(int line) {
    // Procedures do not nest: a header while one is open ends it (its End is missing).
    while (!open_.empty() && open_.back().kind != Kind::interface_) {
        if (open_.back().id >= 0) sink_.close(open_.back().id, line, line);
        open_.pop_back();
    }
}

// Scans backward for the last "Sub(" or "Function(" and finds its matching ')'. It accepts only
// when the statement ends there or "As" follows. If that last candidate fails, earlier ones are
// not tried. For "Dim handler = Sub(s As Object)", the '=' and the skipped "Dim" make "handler" a
// named routine ended by "End Sub". For "AddHandler b.Click, Sub(s, e)" the lambda is tracked
// unnamed.
bool BasicRecognizer::lambda(const std::vector<Token>& s, std::size_t from) {
    // A multi-line lambda: "Sub(...)" or "Function(...) [As T]" ending the statement.
    for (std::size_t j = s.size(); j-- > from;) {
        if (!(word_is(s, j, "sub") || word_is(s, j, "function")) || !punct_is(s, j + 1, "("))
            continue;
        std::size_t m = j + 1;
        int depth = 0;
        for (; m < s.size(); ++m) {
            if (punct_is(s, m, "(")) ++depth;
            if (punct_is(s, m, ")") && --depth == 0) break;
        }
        // An unclosed '(' leaves m at the end of the statement and rejects it. So does a one-line
        // lambda whose body follows the ')'.
        if (m >= s.size() || !(m + 1 == s.size() || word_is(s, m + 1, "as"))) return false;
        std::string name;
        const Token* at = &s[j];
        const bool assigned =
            std::any_of(s.begin() + static_cast<std::ptrdiff_t>(from),
                        s.begin() + static_cast<std::ptrdiff_t>(j),
                        [](const Token& t) { return t.kind == TokKind::punct && t.text == "="; });
        if (assigned) {
            std::size_t i = from;
            while (i < j && s[i].kind == TokKind::word && one_of(kBasicDeclarators, s[i].text)) ++i;
            if (is_word(s, i)) {
                name = std::string(s[i].text);
                at = &s[i];
            }
        }
        open_routine(name.empty() ? Kind::lambda : Kind::routine, lowered(s[j].text), name, *at, s);
        reader_.reset_parens();
        return true;
    }
    return false;
}

// Skips a leading line number, attribute lists and modifiers, then dispatches on the first
// keyword. line_before is where routines implicitly ended by a new header are closed.
void BasicRecognizer::statement(const std::vector<Token>& s, int line_before) {
    if (s.empty()) return;
    std::size_t i = 0;
    if (s[0].kind == TokKind::number) ++i; // a line number
    // Depth counting lets an attribute hold '<' and '>' inside it. ++i then steps past the closing
    // '>'. If the attribute never closes, i runs past the end and the statement falls through to
    // lambda().
    while (punct_is(s, i, "<")) {
        // <Attribute(...)>
        int depth = 0;
        for (; i < s.size(); ++i) {
            if (punct_is(s, i, "<")) ++depth;
            if (punct_is(s, i, ">") && --depth == 0) break;
        }
        ++i;
    }
    bool no_body = false;
    while (is_word(s, i) && one_of(kBasicModifiers, s[i].text)) {
        const std::string m = lowered(s[i].text);
        no_body = no_body || m == "mustoverride" || m == "declare" || m == "delegate";
        ++i;
    }
    if (!is_word(s, i)) {
        lambda(s, 0);
        return;
    }
    const std::string kw = lowered(s[i].text);

    // Any statement settles a pending property, End included, because this runs before the End
    // check.
    if (pending_) {
        // A property is a block when accessors follow its header.
        if (kw == "get" || kw == "set" || kw == "init") {
            Open o{Kind::property, "property", -1, pending_->name};
            open_.push_back(std::move(o));
        }
        pending_.reset();
    }

    // A bare "End" statement has no following word and is ignored.
    if (kw == "end") {
        if (is_word(s, i + 1)) close(lowered(s[i + 1].text), s[i].line);
        return;
    }
    const bool header_word =
        kw == "sub" || kw == "function" || kw == "property" || kw == "operator";
    // Headers without bodies (MustOverride, Declare, Delegate, or anything inside an Interface)
    // open nothing.
    if (header_word && (no_body || in_interface())) return;
    if ((kw == "sub" || kw == "function") && is_word(s, i + 1)) {
        close_routines_before(line_before);
        open_routine(Kind::routine, kw, std::string(s[i + 1].text), s[i + 1], s);
        return;
    }
    if (kw == "property" && is_word(s, i + 1)) {
        close_routines_before(line_before);
        const std::string next = lowered(s[i + 1].text);
        // "Property Get Name" is a routine by itself, closed by "End Property". Any other Property
        // header waits to see whether accessors follow.
        if ((next == "get" || next == "let" || next == "set") && is_word(s, i + 2)) {
            open_routine(Kind::routine, "property", std::string(s[i + 2].text), s[i + 2], s);
        } else {
            pending_ = PendingProperty{std::string(s[i + 1].text), s[i + 1].line, s.front().line,
                                       s[i + 1].pos, last_line_of(s)};
        }
        return;
    }
    if (kw == "operator" && i + 1 < s.size()) {
        close_routines_before(line_before);
        open_routine(Kind::routine, "operator", "operator" + std::string(s[i + 1].text), s[i + 1],
                     s);
        return;
    }
    // The name must start with "fn", ignoring case. An '=' after the name marks the one-line form,
    // which opens nothing.
    if (kw == "def" && is_word(s, i + 1) && lowered(s[i + 1].text).starts_with("fn")) {
        // DEF FNname(x) = expression is one line; without "=" it runs to END DEF.
        const bool single =
            std::any_of(s.begin() + static_cast<std::ptrdiff_t>(i + 2), s.end(),
                        [](const Token& t) { return t.kind == TokKind::punct && t.text == "="; });
        if (!single) {
            close_routines_before(line_before);
            open_routine(Kind::routine, "def", std::string(s[i + 1].text), s[i + 1], s);
        }
        return;
    }
    // The event block itself is not reported; it only supplies the name for its accessors.
    if (kw == "custom" && word_is(s, i + 1, "event") && is_word(s, i + 2)) {
        close_routines_before(line_before);
        open_.push_back(Open{Kind::event, "event", -1, std::string(s[i + 2].text)});
        return;
    }
    // Inside property "Count", a "Get" statement is reported as "get_Count", because kw is
    // lowered.
    if ((kw == "get" || kw == "set" || kw == "init") && !open_.empty() &&
        open_.back().kind == Kind::property) {
        const std::string name = kw + "_" + open_.back().name;
        open_routine(Kind::routine, kw, name, s[i], s);
        return;
    }
    if (one_of(kEventAccessors, kw) && punct_is(s, i + 1, "(") && !open_.empty() &&
        open_.back().kind == Kind::event) {
        // Inside custom event "Changed", "AddHandler(" is reported as "add_Changed". The accessor
        // must be followed by '(' so that an ordinary AddHandler statement is not taken for one.
        const std::string name = kw.substr(0, kw.size() - 7) + "_" + open_.back().name;
        open_routine(Kind::routine, kw, name, s[i], s);
        return;
    }
    // While an interface is open, in_interface() suppresses the headers of its members.
    if (kw == "interface" && is_word(s, i + 1)) {
        open_.push_back(Open{Kind::interface_, "interface", -1, {}});
        return;
    }
    // Any other statement may still end in a multi-line lambda, such as a call argument.
    lambda(s, 0);
}

// ---------------------------------------------------------------------------
// Visual FoxPro

bool abbreviates(std::string_view word, std::string_view full) {
    // Fox keywords may be shortened to four or more letters: "PROC" and "FUNC" match, "PRO" does
    // not. A word longer than the full keyword does not match.
    return word.size() >= 4 && word.size() <= full.size() &&
           equal_ignoring_case(word, full.substr(0, word.size()));
}

// Holds at most one open routine. A new header, DEFINE CLASS or ENDDEFINE closes it at the
// previous code line, and ENDPROC or ENDFUNC closes it at its own line. Names inside a class get
// the class name as a prefix.
class FoxRecognizer {
  public:
    explicit FoxRecognizer(RoutineSink& sink) : sink_(sink) {}
    void statement(const std::vector<Token>& s, int line_before);

  private:
    void close(int line) {
        if (open_ >= 0) sink_.close(open_, line, line);
        open_ = -1;
    }
    RoutineSink& sink_;
    int open_ = -1;
    std::string class_;
    // True between TEXT and ENDTEXT, where every statement is ignored.
    bool in_text_ = false;
};

void FoxRecognizer::statement(const std::vector<Token>& s, int line_before) {
    if (s.empty()) return;
    std::size_t i = 0;
    while (word_is(s, i, "protected") || word_is(s, i, "hidden")) ++i;
    if (!is_word(s, i)) return;
    const std::string w = lowered(s[i].text);
    if (in_text_) {
        // TEXT ... ENDTEXT holds text, not code.
        if (w == "endtext") in_text_ = false;
        return;
    }
    if (w == "text") {
        in_text_ = true;
        return;
    }
    if ((abbreviates(w, "procedure") || abbreviates(w, "function")) && is_word(s, i + 1)) {
        close(line_before);
        std::string name(s[i + 1].text);
        // "PROCEDURE cmdOk.Click" inside DEFINE CLASS Form1 is reported as "Form1.cmdOk.Click".
        for (std::size_t j = i + 2; punct_is(s, j, ".") && is_word(s, j + 1); j += 2)
            name += "." + std::string(s[j + 1].text);
        if (!class_.empty()) name = class_ + "." + name;
        open_ = sink_.open(std::move(name), s[i + 1].line, s.front().line, last_line_of(s) + 1,
                           s[i + 1].pos);
    } else if (w == "endproc" || w == "endfunc") {
        close(s[i].line);
    } else if (w == "define" && word_is(s, i + 1, "class") && is_word(s, i + 2)) {
        close(line_before);
        class_ = std::string(s[i + 2].text);
    } else if (w == "enddefine") {
        close(line_before);
        class_.clear();
    }
}

// ---------------------------------------------------------------------------
// PowerScript

constexpr std::array<std::string_view, 6> kPbAccess = {"global",    "public", "private",
                                                       "protected", "system", "shared"};

// Holds at most one open script. While it is open, only End statements are examined. The forward,
// type and section flags mark declaration blocks where headers are only prototypes.
class PbRecognizer {
  public:
    explicit PbRecognizer(RoutineSink& sink) : sink_(sink) {}
    void statement(const std::vector<Token>& s);

  private:
    void open(std::string name, const Token& at, const std::vector<Token>& s,
              std::size_t semicolon);
    RoutineSink& sink_;
    int open_ = -1;
    bool forward_ = false;
    bool type_ = false;
    bool section_ = false;
    std::string object_;
    std::string main_object_;
};

// Names are prefixed with the current object unless that object is the main one. With main object
// w_main, "clicked" under cb_ok becomes "cb_ok.clicked".
void PbRecognizer::open(std::string name, const Token& at, const std::vector<Token>& s,
                        std::size_t semicolon) {
    if (!object_.empty() && !equal_ignoring_case(object_, main_object_))
        name = object_ + "." + name;
    // "event open;call super::open;" — code after the header's ';' is charted with its line.
    int body_first = s.back().line + 1;
    // If a token follows the header's ';' on the same line, the body starts on the header line;
    // otherwise it starts on the next line. Without a ';', the body starts after the statement's
    // last line.
    if (semicolon < s.size()) {
        const int header = s[semicolon].line;
        body_first =
            semicolon + 1 < s.size() && s[semicolon + 1].line == header ? header : header + 1;
    }
    open_ = sink_.open(std::move(name), at.line, s.front().line, body_first, at.pos);
}

void PbRecognizer::statement(const std::vector<Token>& s) {
    if (s.empty() || !is_word(s, 0)) return;
    const std::string w0 = lowered(s[0].text);
    // End closes the open script for event, function, subroutine and on. For forward, type,
    // prototypes and variables it only leaves that block.
    if (w0 == "end" && is_word(s, 1)) {
        const std::string w1 = lowered(s[1].text);
        if (w1 == "event" || w1 == "function" || w1 == "subroutine" || w1 == "on") {
            if (open_ >= 0) sink_.close(open_, s[0].line, s[0].line);
            open_ = -1;
        } else if (w1 == "forward") {
            forward_ = false;
        } else if (w1 == "type") {
            type_ = false;
        } else if (w1 == "prototypes" || w1 == "variables") {
            section_ = false;
        }
        return;
    }
    // Scripts do not nest, so nothing opens until the current script's End.
    if (open_ >= 0) return;
    std::size_t i = 0;
    bool global = false;
    while (is_word(s, i) && one_of(kPbAccess, s[i].text)) {
        global = global || equal_ignoring_case(s[i].text, "global");
        ++i;
    }
    if (!is_word(s, i)) return;
    const std::string w = lowered(s[i].text);
    if (w == "forward") {
        if (word_is(s, i + 1, "prototypes"))
            section_ = true;
        else
            forward_ = true;
        return;
    }
    // "type cb_ok from commandbutton" makes cb_ok the current object. The first global type
    // becomes the main object, whose scripts keep bare names. object_ keeps its value after "end
    // type".
    if (w == "type") {
        if (word_is(s, i + 1, "prototypes") || word_is(s, i + 1, "variables")) {
            section_ = true;
        } else if (is_word(s, i + 1) && word_is(s, i + 2, "from")) {
            type_ = true;
            object_ = std::string(s[i + 1].text);
            if (global && main_object_.empty()) main_object_ = object_;
        }
        return;
    }
    // Inside forward, type, prototypes and variables blocks, headers are declarations, not
    // scripts.
    if (forward_ || type_ || section_) return;
    const auto semicolon = static_cast<std::size_t>(
        std::find_if(s.begin(), s.end(),
                     [](const Token& t) { return t.kind == TokKind::punct && t.text == ";"; }) -
        s.begin());
    // "event type integer ue_name(...)" skips "type" and the return type to reach the name. Event
    // and function headers count only when they contain ';'.
    if (w == "event" && semicolon < s.size()) {
        std::size_t j = i + 1;
        if (word_is(s, j, "type")) j += 2; // event type integer ue_name(...)
        if (is_word(s, j)) open(std::string(s[j].text), s[j], s, semicolon);
    } else if ((w == "function" || w == "subroutine") && semicolon < s.size()) {
        const auto paren = static_cast<std::size_t>(
            std::find_if(s.begin(), s.end(),
                         [](const Token& t) { return t.kind == TokKind::punct && t.text == "("; }) -
            s.begin());
        // The name is the word just before the first '('. "function integer of_calc(long a);"
        // gives "of_calc". paren > i + 1 keeps the keyword itself from being taken as the name.
        if (paren < s.size() && paren > i + 1 && is_word(s, paren - 1))
            open(std::string(s[paren - 1].text), s[paren - 1], s, semicolon);
    } else if (w == "on" && is_word(s, i + 1)) {
        // on w_main.create
        std::string name(s[i + 1].text);
        std::size_t j = i + 2;
        for (; punct_is(s, j, ".") && is_word(s, j + 1); j += 2)
            name += "." + std::string(s[j + 1].text);
        // The dotted name must end the statement. This keeps "on" used in other statements from
        // opening a script.
        if (j == s.size()) {
            open_ = sink_.open(std::move(name), s[i + 1].line, s.front().line, s.back().line + 1,
                               s[i + 1].pos);
        }
    }
}

} // namespace

void find_basic_routines(Lexer& lexer, RoutineSink& sink) {
    StatementReader reader(lexer, true, true);
    BasicRecognizer recognizer(reader, sink);
    std::vector<Token> s;
    for (;;) {
        // Read before next() so it refers to code before this statement. It is the line where
        // routines implicitly ended by a new header are closed.
        const int before = reader.last_code_line();
        if (!reader.next(s)) break;
        recognizer.statement(s, before);
    }
}

void find_foxpro_routines(Lexer& lexer, RoutineSink& sink) {
    StatementReader reader(lexer, false, false);
    FoxRecognizer recognizer(sink);
    std::vector<Token> s;
    for (;;) {
        const int before = reader.last_code_line();
        if (!reader.next(s)) break;
        recognizer.statement(s, before);
    }
}

// PowerScript closes only at explicit End statements, so it needs no previous code line.
void find_powerscript_routines(Lexer& lexer, RoutineSink& sink) {
    StatementReader reader(lexer, false, false);
    PbRecognizer recognizer(sink);
    std::vector<Token> s;
    while (reader.next(s)) recognizer.statement(s);
}

} // namespace corvanta::routines
