// Flow parser for brace-structured code: C/C++, Java and JavaScript share
// Tcppsparser; Tcsparser (cs2xmls.h) is the C# variant of the same parser.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

// What distinguishes the C-family dialects; everything else is shared.
struct CDialect {
    std::span<const keyword_entry> keywords;
    CharSet word_start;
    CharSet word_continue;
    bool scope_token;            // "::" is one token (otherwise ':' is always a colon)
    bool lf_ends_line;           // LF as well as CR ends line comments and directives
    bool word_ends_at_structure; // a word's run stops before a keyword or brace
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

    bool body_ends_properly() const { return tok_kind == tk_rbrace || tok_kind == tk_semicolon; }
    bool head_and_body();
    bool parse_branch(std::int32_t& pending_end);
    bool parse_loop(std::int32_t& pending_end, std::string_view open, std::string_view close);
    bool parse_do(std::int32_t& pending_end);
    bool parse_switch(std::int32_t& pending_end);
    bool parse_handler(std::int32_t& pending_end);
    bool parse_word(std::int32_t& pending_end);
    bool parse_jump(std::int32_t& pending_end, std::string_view tag);
    bool open_run_to_semicolon(std::int32_t& pending_end);
    void flush(std::int32_t& pending_end);

    const CDialect& dialect_;
    int nesting_ = 0; // open bodies; bounds the recursion of parse_block
};

} // namespace corvanta::flow
