// Routines of Delphi/Pascal: procedure, function, constructor, destructor and
// class operator headers that have a body (declarations, nested routines,
// then begin ... end or asm ... end). Headers in the interface section, in
// class and record declarations, forward and external ones have none.
//
// The words that "end" closes (begin, case, try, asm, record, class, object,
// interface) are counted on one stack, so a routine ends at the "end" that
// closes its own "begin".
#include <algorithm>
#include <array>

#include "routines/recognizers.h"

namespace corvanta::routines {

namespace {

enum class Closer : unsigned char { begin, case_, try_, asm_, record, class_, object, interface_ };

constexpr std::array<std::string_view, 30> kDirectives = {
    "overload", "override",   "virtual",  "dynamic", "abstract",     "reintroduce",
    "static",   "inline",     "cdecl",    "stdcall", "safecall",     "register",
    "pascal",   "assembler",  "export",   "far",     "near",         "forward",
    "external", "deprecated", "platform", "library", "experimental", "varargs",
    "final",    "message",    "dispid",   "unsafe",  "winapi",       "local"};
// After a routine keyword, these mean it has no name: a procedural type or an
// anonymous method.
constexpr std::array<std::string_view, 7> kNotNames = {"begin", "var", "const", "type",
                                                       "label", "asm", "of"};
constexpr std::array<std::string_view, 6> kTypeContext = {"=", ":", "to", "of", "(", ","};

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view w) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view x) { return equal_ignoring_case(x, w); });
}

class PascalRecognizer {
  public:
    explicit PascalRecognizer(RoutineSink& sink) : sink_(sink) {}
    void token(const Token& t);
    void finish();

  private:
    enum class State {
        normal,
        name,       // after the routine keyword
        after_name, // the name, its generic arguments, its qualifiers
        tail,       // parameters and result type up to ';'
        directives, // "overload;", "external 'x';" ...
        directive_args,
        type_opens, // after "= class": does it have a body?
    };
    struct Routine {
        int id;
        std::size_t decl_level;     // closers open at its header
        std::size_t body_level = 0; // closers open with its "begin"; 0 before
    };

    void normal(const Token& t, const std::string& w);
    void header_done();
    void push_closer(Closer c) { closers_.push_back(c); }
    bool in_declaration() const {
        return !closers_.empty() &&
               (closers_.back() == Closer::record || closers_.back() == Closer::class_ ||
                closers_.back() == Closer::object || closers_.back() == Closer::interface_);
    }

    RoutineSink& sink_;
    std::vector<Closer> closers_;
    std::vector<Routine> routines_;
    State state_ = State::normal;
    bool interface_section_ = false;
    std::string prev_; // the previous token, lower case
    // The header being read.
    std::string name_;
    int name_line_ = 0;
    int first_line_ = 0;
    std::size_t order_ = 0;
    int depth_ = 0; // parentheses or angle brackets in the header
    bool no_body_ = false;
    Closer pending_type_ = Closer::class_;
};

void PascalRecognizer::token(const Token& t) {
    const std::string w = t.kind == TokKind::word ? lowered(t.text) : std::string(t.text);
    switch (state_) {
    case State::normal:
        normal(t, w);
        break;
    case State::name:
        if (t.kind == TokKind::word && !one_of(kNotNames, w)) {
            name_ = std::string(t.text);
            name_line_ = t.line;
            order_ = t.pos;
            depth_ = 0;
            state_ = State::after_name;
        } else {
            state_ = State::normal;
            normal(t, w);
        }
        break;
    case State::after_name:
        if (depth_ > 0) {
            // Generic arguments: TList<T>.Add
            if (w == "<") ++depth_;
            if (w == ">") --depth_;
        } else if (w == "<") {
            depth_ = 1;
        } else if (w == ".") {
            name_ += '.';
        } else if (t.kind == TokKind::word && !name_.empty() && name_.back() == '.') {
            name_ += t.text;
        } else if (w == ";") {
            state_ = State::directives;
        } else if (w == "=") {
            state_ = State::normal; // a method resolution clause
        } else {
            depth_ = w == "(" ? 1 : 0;
            state_ = State::tail;
        }
        break;
    case State::tail:
        if (w == "(") ++depth_;
        if (w == ")" && depth_ > 0) --depth_;
        if (depth_ == 0 && w == ";") state_ = State::directives;
        if (depth_ == 0 && w == "=") state_ = State::normal;
        break;
    case State::directives:
        if (t.kind == TokKind::word && one_of(kDirectives, w)) {
            no_body_ = no_body_ || w == "forward" || w == "external" || w == "abstract";
            state_ = State::directive_args;
            break;
        }
        header_done();
        state_ = State::normal;
        normal(t, w);
        break;
    case State::directive_args:
        if (w == ";") state_ = State::directives;
        break;
    case State::type_opens:
        // "TFoo = class;" and "TFoo = class of TBar;" declare, "class(TBase);" too.
        if (w == "(") {
            ++depth_;
        } else if (w == ")") {
            if (depth_ > 0) --depth_;
        } else if (depth_ == 0) {
            state_ = State::normal;
            if (w != ";" && w != "of") push_closer(pending_type_);
            normal(t, w);
            return;
        }
        break;
    }
    prev_ = w;
}

void PascalRecognizer::header_done() {
    if (no_body_ || name_.empty()) return;
    const int id = sink_.open(name_, name_line_, first_line_, name_line_ + 1, order_);
    routines_.push_back({id, closers_.size()});
}

void PascalRecognizer::normal(const Token& t, const std::string& w) {
    if (t.kind != TokKind::word) return;
    if (w == "begin" || w == "asm") {
        push_closer(w == "begin" ? Closer::begin : Closer::asm_);
        if (!routines_.empty()) {
            Routine& r = routines_.back();
            if (r.body_level == 0 && closers_.size() == r.decl_level + 1) {
                // The body is charted from the line of its "begin".
                r.body_level = closers_.size();
                sink_.set_body_first(r.id, t.line);
            }
        }
        return;
    }
    if (w == "case") {
        if (closers_.empty() || closers_.back() != Closer::record) push_closer(Closer::case_);
        return;
    }
    if (w == "try") {
        push_closer(Closer::try_);
        return;
    }
    if (w == "record") {
        push_closer(Closer::record);
        return;
    }
    if ((w == "class" || w == "object" || w == "interface" || w == "dispinterface") &&
        (prev_ == "=" || prev_ == "packed")) {
        pending_type_ = w == "class"    ? Closer::class_
                        : w == "object" ? Closer::object
                                        : Closer::interface_;
        depth_ = 0;
        state_ = State::type_opens;
        return;
    }
    if (w == "interface" && closers_.empty()) {
        interface_section_ = true;
        return;
    }
    if (w == "implementation") {
        interface_section_ = false;
        return;
    }
    if (w == "end") {
        if (closers_.empty()) return;
        closers_.pop_back();
        while (!routines_.empty()) {
            Routine& r = routines_.back();
            if (r.body_level != 0 && r.body_level == closers_.size() + 1) {
                sink_.close(r.id, t.line, t.line);
            } else if (r.decl_level > closers_.size()) {
                sink_.drop(r.id); // its declarations ended without a body
            } else {
                break;
            }
            routines_.pop_back();
        }
        return;
    }
    const bool routine_word = w == "procedure" || w == "function" || w == "constructor" ||
                              w == "destructor" || (w == "operator" && prev_ == "class");
    if (!routine_word || interface_section_ || in_declaration()) return;
    if (std::find(kTypeContext.begin(), kTypeContext.end(), prev_) != kTypeContext.end()) return;
    // Inside a body only anonymous methods stand.
    if (!routines_.empty() && routines_.back().body_level != 0) return;
    name_.clear();
    no_body_ = false;
    first_line_ = t.line;
    state_ = State::name;
}

void PascalRecognizer::finish() {
    for (const Routine& r : routines_)
        if (r.body_level == 0) sink_.drop(r.id);
}

} // namespace

void find_pascal_routines(Lexer& lexer, RoutineSink& sink) {
    PascalRecognizer recognizer(sink);
    for (Token t = lexer.next(); t.kind != TokKind::end; t = lexer.next()) recognizer.token(t);
    recognizer.finish();
}

} // namespace corvanta::routines
