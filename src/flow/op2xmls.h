// Flow parser for Delphi/Pascal: keyword-delimited blocks (begin/end,
// repeat/until, case/end, try/end), statements that end at ';' or at the
// keyword that follows them, and a terminator that is not part of a statement.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/tsparser.h"

namespace corvanta::flow {

inline constexpr keyword_entry kPascalKeywords[] = {
    {"CASE", tk_case},         {"OF", tk_of},         {"IF", tk_if},
    {"THEN", tk_then},         {"ELSE", tk_else},     {"FOR", tk_for},
    {"WHILE", tk_while},       {"DO", tk_do},         {"LABEL", tk_label},
    {"GOTO", tk_goto},         {"TRY", tk_try},       {"FINALLY", tk_finally},
    {"EXCEPT", tk_except},     {"REPEAT", tk_repeat}, {"UNTIL", tk_until},
    {"WITH", tk_with},         {"ON", tk_on},         {"BREAK", tk_break},
    {"CONTINUE", tk_continue}, {"BEGIN", tk_begin},   {"END", tk_end},
    {"EXIT", tk_exit},         {"END.", tk_end_dot},
};

class Topsparser : public tsparser {
  public:
    Topsparser() : tsparser(kPascalKeywords) {}

    struct LoopTags {
        std::string_view open;
        std::string_view close;
        bool close_first; // the closing tag is written before the body's end is checked
    };

  protected:
    void next_token() override;
    bool parse_block(bool outer) override;

    struct Flat {
        std::uint8_t kind;
        std::int32_t len;
    };
    // Reads the token at p without classifying words (every word is tk_ident,
    // an asm block or a record type one word) and without recording anything.
    // With `merge_else`, a {$ELSE} comment reaches through its {$ENDIF}.
    Flat scan_flat(std::int32_t p, bool merge_else);
    std::int32_t word_length(std::int32_t p) const;

    std::uint8_t prev_kind_ = tk_eof; // the last token read that was not blank or comment
    // Skipping through a statement or a header: begin … end and anonymous
    // methods are read as one operand. A WITH header is always read as plain
    // tokens.
    bool in_statement_ = false;

  private:
    std::int32_t number_length(std::int32_t p, bool& real) const;
    std::int32_t comment_end(std::int32_t p, std::string_view close) const; // 0: unclosed
    std::int32_t opaque_end(std::int32_t p, int shape, bool merge_else);
    struct WordClass {
        std::uint8_t kind; // the keyword's kind, else tk_ident
        int shape;
    };
    WordClass classify(std::int32_t p, std::int32_t len) const;
    int directive_at(std::int32_t p, std::int32_t len) const;
    std::int32_t else_region_end(std::int32_t p);
    void pair_directives();
    std::int32_t with_header_end(std::int32_t p, bool& found);
    std::int32_t skip_trivia(std::int32_t p);
    void read_word();
    void read_inner_block(std::uint8_t first_frame);

    // Statement parser pieces.
    bool skip(int mode, std::int32_t& end);
    bool emit_end_of(int mode);
    void flush(std::int32_t& pending_end);
    void close_block();
    bool finish_outer();
    bool at_program_end() const;
    void skip_to_end_of_text();
    bool body_ended() const;
    bool parse_statement_run(std::int32_t& pending_end);
    bool parse_exit(std::int32_t& pending_end);
    bool parse_branch(std::int32_t& pending_end);
    bool parse_loop(std::int32_t& pending_end, const LoopTags& tags);
    bool parse_repeat(std::int32_t& pending_end);
    bool parse_case(std::int32_t& pending_end);
    bool parse_alternative();
    bool parse_handler(std::int32_t& pending_end);

    int nesting_ = 0;             // open bodies; bounds the recursion of parse_block
    std::int32_t closed_pos_ = 0; // the token the last </statement> was written on
    std::int32_t closed_len_ = 0;
    bool directives_paired_ = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> else_ends_; // {$ELSE} start -> {$ENDIF} end
};

} // namespace corvanta::flow
