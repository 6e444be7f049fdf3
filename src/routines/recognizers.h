// What the routine finder's recognizers share: the sink they report routines
// to, and one entry point per family of languages. The rules of each language
// (its tokenizer table and, for the brace languages, CFamilyRules) live in
// languages.cpp of this folder.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "routines/lexer.h"
#include "routines/routines.h"

namespace corvanta::routines {

// Collects routines as the recognizers open and close them. A routine opened
// while others are open lies in the innermost of them.
class RoutineSink {
  public:
    // Returns the routine's id.
    int open(std::string name, int name_line, int first_line, int body_first, std::size_t order);
    void close(int id, int last_line, int body_last);
    void set_body_first(int id, int line);
    // The bytes of a brace body, kept when the body turns out to stand on one line.
    void set_braces(int id, std::size_t open, std::size_t close);
    // Forgets a routine that turned out not to have a body.
    void drop(int id);
    bool is_open(int id) const;
    // Closes what is still open at `last_line` and returns the routines in
    // the order of their names.
    std::vector<Routine> finish(int last_line);

  private:
    struct Entry {
        Routine routine;
        std::size_t order = 0;
        std::size_t open_brace = 0;
        std::size_t close_brace = 0;
        bool open = true;
        bool dropped = false;
    };
    std::vector<Entry> entries_;
    std::vector<int> open_;
};

// Names are cut at this length: junk input must not make huge names.
inline constexpr std::size_t kMaxNameLength = 200;

// How a brace language's headers read.
enum class Colon : unsigned char {
    none,
    init_list,   // C++ member initializers, C# ": base(...)"
    return_type, // PHP ": Type"
};

struct CFamilyRules {
    std::span<const std::string_view> control = {};    // words that start a control statement
    std::span<const std::string_view> containers = {}; // class, struct, namespace, ...
    std::span<const std::string_view> cuts = {}; // clauses after the parameters: throws, where
    std::string_view function_keyword = {};      // "function", "sub"; empty: none
    std::string_view arrow = {};                 // lambda arrow before a body: "=>", "->"
    Colon colon = Colon::none;
    bool case_insensitive = false;
    bool lambda_captures = false;      // [captures](params) { ... }
    bool trailing_return = false;      // f() -> type { ... }
    bool bracket_attributes = false;   // [Attribute] before a declaration
    bool computed_names = false;       // [expr]() { ... } in classes and objects
    bool accessors = false;            // get/set/init/add/remove blocks of properties and events
    bool line_ends_statements = false; // a line break can end a statement (no ';' needed)
    bool object_literals = false;      // "{" where a value is expected is an object
    bool enum_bodies = false;          // enum constants may have class bodies
    bool anonymous_classes = false;    // new X(...) { ... } is a class body
    bool sigil_subscripts = false;     // "{" after a variable is a subscript
    bool macro_headers = false;        // NAME(args) { at file level is named with its arguments
};

void find_brace_routines(Lexer& lexer, std::string_view text, const CFamilyRules& rules,
                         RoutineSink& sink);

// The Basic family: VB/VBA, VBScript, VB.NET, QBasic.
void find_basic_routines(Lexer& lexer, RoutineSink& sink);
void find_pascal_routines(Lexer& lexer, RoutineSink& sink);
void find_foxpro_routines(Lexer& lexer, RoutineSink& sink);
void find_powerscript_routines(Lexer& lexer, RoutineSink& sink);

// Tokens of one statement of a line-oriented language: up to a line end (or,
// where the language has it, a ':' separator) outside parentheses.
class StatementReader {
  public:
    StatementReader(Lexer& lexer, bool colon_separates, bool parens_join_lines)
        : lexer_(lexer), colon_(colon_separates), parens_(parens_join_lines) {}
    // False at the end of the text. The statement may be empty.
    bool next(std::vector<Token>& statement);
    // The line of the last token read (the last line that holds code).
    int last_code_line() const { return last_line_; }
    // Forgets the open parentheses (a block starts inside them).
    void reset_parens() { depth_ = 0; }

  private:
    Lexer& lexer_;
    bool colon_;
    bool parens_;
    int depth_ = 0;
    int joined_ = 0; // line ends joined inside the current parentheses
    int last_line_ = 0;
    bool done_ = false;
};

// Lower-case copy of a word.
std::string lowered(std::string_view word);

} // namespace corvanta::routines
