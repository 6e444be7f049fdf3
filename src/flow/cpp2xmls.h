// Flow parser for brace-structured code: C/C++, Java and JavaScript share
// Tcppsparser; Tcsparser (cs2xmls.h) is the C# variant of the same parser.
//
// Its statement parser also serves languages with braces and ';' but their own
// tokens (PHP, Perl). Such a language derives from Tcppsparser and supplies
//   - its tokenizer, by overriding next_token (the C tokenizer's fields of
//     CDialect then stay empty);
//   - its keyword table and the statement rules it needs, in its CDialect
//     (CStatementRules; the defaults are the C family's);
//   - its own statements, by overriding parse_statement for the token kinds it
//     treats differently and passing the others on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "flow/tsparser.h"

namespace corvanta::flow {

inline constexpr keyword_entry kCppKeywords[] = {
    {"RETURN", tk_return},   {"ABORT", tk_exit},        {"EXIT", tk_exit},
    {"TRY", tk_try},         {"__TRY", tk_try},         {"CATCH", tk_except},
    {"__EXCEPT", tk_except}, {"__FINALLY", tk_finally}, {"GOTO", tk_goto},
    {"BREAK", tk_break},     {"CONTINUE", tk_continue}, {"IF", tk_if},
    {"ELSE", tk_else},       {"FOR", tk_for},           {"WHILE", tk_while},
    {"DO", tk_do},           {"SWITCH", tk_switch},     {"CASE", tk_case},
    {"DEFAULT", tk_default},
};

using CharSet = std::array<bool, 256>;

constexpr CharSet make_charset(std::string_view chars, bool letters, bool digits) {
    CharSet set{};
    for (char c : chars) set[static_cast<unsigned char>(c)] = true;
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if ((letters && letter) || (digits && c >= '0' && c <= '9')) set[c] = true;
    }
    return set;
}

// A few token kinds that end a block wherever they stand, without being consumed.
struct EndKinds {
    std::array<std::uint8_t, 4> kinds{};
    std::uint8_t count = 0;

    constexpr bool has(std::uint8_t kind) const {
        for (std::uint8_t i = 0; i < count; ++i)
            if (kinds[i] == kind) return true;
        return false;
    }
};

// Statement rules in which the languages built on this parser differ from the C
// family; the defaults are the C family's.
struct CStatementRules {
    // A body that opens on ':' or on a label is a switch alternative (case mode);
    // otherwise ':' opens a plain body and a label starts a single statement.
    bool colon_opens_case_body = true;
    // catch needs a parenthesised parameter; otherwise its body may follow directly.
    bool catch_needs_group = false;
    // if, while, for and switch may open their body with ':' and close it with a
    // keyword (endif, endwhile, endfor/endforeach, endswitch).
    bool alternative_syntax = false;
    // Braces inside a statement belong to it (a closure): its ';' comes after them.
    bool blocks_in_statements = false;
    // Code after the '}' that ends the outermost block is a syntax error rather
    // than ignored (';' and comments may follow).
    bool code_after_block_is_error = false;
    // A statement that starts with one of declaration_words, after any number of
    // declaration_modifiers (upper case), is a declaration header up to its '{',
    // whose block is then charted as a plain block; a ';' first ends it as usual.
    std::span<const std::string_view> declaration_modifiers{};
    std::span<const std::string_view> declaration_words{};
};

// What distinguishes the C-family dialects; everything else is shared.
struct CDialect {
    std::span<const keyword_entry> keywords;
    CharSet word_start;
    CharSet word_continue;
    bool scope_token;            // "::" is one token (otherwise ':' is always a colon)
    bool lf_ends_line;           // LF as well as CR ends line comments and directives
    bool word_ends_at_structure; // a word's run stops before a keyword or brace
    CStatementRules rules{};
};

inline constexpr CDialect kCppDialect{
    kCppKeywords, make_charset("&*+-_", true, false), make_charset("*-.>_", true, true), true, true,
    true,
};

class Tcppsparser : public tsparser {
  public:
    Tcppsparser() : Tcppsparser(kCppDialect) {}

  protected:
    explicit Tcppsparser(const CDialect& dialect);

    void next_token() override;
    bool parse_block(bool outer) override;

    // One block while parse_block runs it.
    struct Block {
        std::int32_t pending_end = 0; // end of the open <code/> run; 0 when none is open
        int depth = 0;                // plain '{' opened in this block and not yet closed
        bool single = false;          // the block is exactly one statement
        EndKinds ends;                // kinds that end it at any depth (case mode, ':' bodies)
    };

    // Parses the statement that starts at the current token and leaves its last
    // token current (a construct marks it as tk_semicolon). parse_block calls it
    // for every kind it does not handle itself: it handles braces, ';', the end
    // of the text, the block's end kinds and the kinds it steps over (blanks,
    // comments, directives, stray characters, try and finally). False stops the
    // parse; an error has been recorded.
    virtual bool parse_statement(Block& block);

    // Pieces of the statement parser for languages that override parse_statement.
    void flush(std::int32_t& pending_end);
    bool body_ends_properly() const { return tok_kind == tk_rbrace || tok_kind == tk_semicolon; }
    bool parse_branch(std::int32_t& pending_end);
    // A loop with a parenthesised head: `open` from the keyword through the
    // group, the body, `close` on its last token. With the alternative syntax
    // the body may open on ':' and end on one of `colon_ends`.
    bool parse_loop(std::int32_t& pending_end, std::string_view open, std::string_view close,
                    EndKinds colon_ends = {});
    // The current word starts a declaration header (CStatementRules).
    bool at_declaration() const;
    // From the first token of a declaration: the end of the header's last token,
    // leaving its '{' current; or the end of a ';' that comes first. 0 after an
    // error.
    std::int32_t declaration_end();
    // The next parse_block entered on ':' (or on a label) ends at `ends`
    // instead of running in case mode.
    void expect_colon_body(EndKinds ends) { colon_body_ends_ = ends; }

  private:
    struct Flat {
        std::uint8_t kind;
        std::int32_t len;
    };
    // Reads the token at p without classifying words and without reading a
    // parenthesised group as a whole; records nothing.
    Flat scan_flat(std::int32_t p) const;
    std::int32_t string_length(std::int32_t p) const; // 0 when unclosed
    std::int32_t line_end(std::int32_t p) const;      // first position of #1/CR(/LF) from p
    std::int32_t word_length(std::int32_t p) const;
    std::int32_t skip_trivia(std::int32_t p) const;
    void read_word();
    void read_group();

    bool head_and_body(EndKinds colon_ends, bool& colon_form);
    void end_colon_construct(std::string_view close);
    void become_inner_if();
    bool parse_else_if();
    bool parse_colon_else();
    bool parse_do(std::int32_t& pending_end);
    bool switch_head(bool& colon_form);
    bool parse_switch(std::int32_t& pending_end);
    bool parse_handler(std::int32_t& pending_end);
    bool parse_word(std::int32_t& pending_end);
    bool parse_jump(std::int32_t& pending_end, std::string_view tag);
    bool open_run_to_semicolon(std::int32_t& pending_end);
    // The end of the statement at the current token: its ';'.
    std::int32_t statement_end();
    bool nothing_after_block();

    const CDialect& dialect_;
    int nesting_ = 0;            // open bodies; bounds the recursion of parse_block
    EndKinds colon_body_ends_{}; // see expect_colon_body
};

} // namespace corvanta::flow
