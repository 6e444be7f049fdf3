// The routine finder's own tokenizer: one pass over a text that drops comments,
// reads strings (with their escapes, here-documents, template and
// interpolated strings) as single tokens and handles conditional compilation,
// so that what the recognizers see are the words, numbers and punctuation of
// the code. Each language is a table of rules (LexRules); nothing here is
// specific to one language beyond the switches those tables set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::routines {

enum class TokKind : std::uint8_t {
    word,
    number,
    string,
    punct,
    newline,   // line-oriented languages only
    cond_if,   // conditional compilation, reported to brace recognizers
    cond_else, //   (#else, #elif)
    cond_end,  //   (#endif)
    end,
};

struct Token {
    TokKind kind = TokKind::end;
    std::string_view text;
    std::size_t pos = 0; // byte offset of the first character
    int line = 1;
    bool first_on_line = false; // no code stands before it on its line
};

// How an opener is read.
enum class Scan : std::uint8_t {
    line_comment,     // to the end of the line
    block_comment,    // to `close`
    directive,        // a preprocessor line
    quoted,           // a string to `close`
    raw_quotes,       // """...""" (as many quotes close as opened)
    template_literal, // `...${code}...`
    interpolated,     // "...{code}..."
    regex,            // /.../flags
    pod,              // a documentation block from "=word" to "=cut"
    heredoc,          // <<<ID ... ID (the body starts on the next line)
    markup_close,     // leaves code for markup until the next open tag
    punct,            // taken as punctuation although a longer opener starts with it
};

// Where an opener counts.
enum class Where : std::uint8_t {
    anywhere,
    line_start,       // first on its line
    statement_start,  // first on its line or after a ':' separator
    expression_start, // where an operand is expected (not after a value)
    not_after_value,  // not after a word, number, string, ')' or ']'
    file_start,
};

struct Opener {
    std::string_view text;
    Scan scan;
    Where where = Where::anywhere;
    std::string_view close = {};
    char escape = 0;          // escapes the next character (a line comment: continues it)
    bool doubled = false;     // a doubled closing quote stands for itself
    bool multiline = false;   // a string may run over line ends
    bool word = false;        // `text` is a word: whole, compared ignoring case
    bool conditional = false; // a comment of the form {$IF...} may be a directive
};

// Directive words of conditional compilation, in lower case ("#End If" reads
// as "endif").
struct Conditionals {
    std::span<const std::string_view> opens = {};
    std::span<const std::string_view> elses = {};
    std::span<const std::string_view> ends = {};
};

enum class CondMode : std::uint8_t {
    none,
    report,       // tell the recognizer (cond_* tokens); dead "#if 0" code is skipped here
    first_branch, // keep the first branch of every conditional and skip the others
};

struct LexRules {
    std::span<const Opener> openers = {};
    std::string_view word_start = {}; // starts a word besides letters, '_' and bytes >= 0x80
    std::string_view word_part = {};  // goes on in a word besides letters, digits and '_'
    bool newlines = false;            // line ends are tokens
    char continuation = 0;            // a line whose last character is this goes on
    bool digit_separators = false;    // 1'000'000
    bool case_insensitive = false;
    CondMode conditionals = CondMode::none;
    const Conditionals* cond_words = nullptr;
    bool perl = false;    // sigils, quote-like operators, here-documents, __END__
    bool markup = false;  // the text starts outside code, until "<?php" or "<?="
    bool cpp_raw = false; // R"delim(...)delim"
    std::span<const std::string_view> regex_after = {}; // words after which '/' is a pattern
};

class Lexer {
  public:
    Lexer(std::string_view text, const LexRules& rules);

    Token next();
    // Lines of the text (the last line counts even without a line end).
    int line() const { return line_; }

  private:
    struct StringMode {
        Scan scan;    // template_literal or interpolated
        bool doubled; // interpolated: "" escapes
        char escape;  // interpolated: escape character
        bool multiline;
        bool in_code = false; // inside a ${...} or {...} hole
        int depth = 0;        // braces opened inside the hole
    };
    struct Cond {
        bool reported = false;
        bool skipping = false;
        bool taken = false; // a branch of this group was kept
        bool outer = false; // the whole group lies in skipped code
    };

    Token make(TokKind kind, std::size_t begin, std::size_t end, int line);
    bool emit_allowed() const;
    void note_token(TokKind kind, std::string_view text);

    bool at_word_start(std::size_t p) const;
    bool is_word_part(unsigned char c) const;
    const Opener* match_opener(std::size_t p) const;
    bool where_holds(Where where) const;
    bool after_value() const;

    void newline_at(std::size_t p);
    void skip_line_comment(const Opener& o);
    void skip_block_comment(const Opener& o);
    void read_directive(const Opener& o);
    void conditional(std::string_view word, std::string_view rest);
    bool read_quoted(const Opener& o);
    void read_raw_quotes(const Opener& o);
    void read_regex();
    void skip_pod();
    void read_php_heredoc();
    void queue_perl_heredoc();
    void skip_heredoc_bodies();
    bool perl_quote_like(std::string_view word);
    std::size_t perl_variable(std::size_t p);
    bool read_delimited(std::size_t& p);
    bool cpp_raw_string(std::size_t word_begin);
    void step_string_mode();
    void enter_markup();

    std::string_view text_;
    const LexRules& rules_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool line_has_code_ = false;
    bool in_markup_ = false;
    TokKind last_kind_ = TokKind::end;
    std::string_view last_text_;
    std::vector<StringMode> strings_;
    std::size_t string_begin_ = 0;
    int string_line_ = 1;
    bool string_first_ = false;
    std::vector<Cond> conds_;
    struct Heredoc {
        std::string_view id;
        bool indented;
    };
    std::vector<Heredoc> heredocs_;
    TokKind cond_token_ = TokKind::end; // a conditional directive to report
};

// ASCII lower case.
char lower(char c);
bool equal_ignoring_case(std::string_view a, std::string_view b);

} // namespace corvanta::routines
