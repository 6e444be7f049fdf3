// Flow parser for Perl: the C-family statement parser (cpp2xmls.h) with Perl's
// tokens (patterns, quote-like forms, here-documents, POD) and its own simple
// statements, which may carry a modifier (stmt if/unless/while/until cond;),
// plus elsif, unless, until, do { } while/until and continue blocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/scanparser.h"

namespace corvanta::flow {

inline constexpr keyword_entry kPerlKeywords[] = {
    {"RETURN", tk_return}, {"DIE", tk_exit},     {"EXIT", tk_exit},         {"IF", tk_if},
    {"ELSE", tk_else},     {"ELSIF", tk_elseif}, {"UNLESS", tk_if},         {"FOR", tk_for},
    {"FOREACH", tk_for},   {"DO", tk_do},        {"UNTIL", tk_until},       {"WHILE", tk_while},
    {"GOTO", tk_goto},     {"LAST", tk_break},   {"CONTINUE", tk_continue}, {"REDO", tk_continue},
    {"NEXT", tk_continue},
};

// "sub name {", "BEGIN {", "package Name {": a header whose block is charted.
inline constexpr std::string_view kPerlDeclarationWords[] = {
    "SUB", "PACKAGE", "BEGIN", "END", "INIT", "CHECK", "UNITCHECK",
};

inline constexpr CDialect kPerlDialect =
    scanned_dialect(kPerlKeywords, {
                                       .colon_opens_case_body = false,
                                       .blocks_in_statements = true,
                                       .code_after_block_is_error = true,
                                       .declaration_words = kPerlDeclarationWords,
                                   });

class Tperlparser : public Tscanparser<Tperlparser> {
  public:
    Tperlparser() : Tscanparser(kPerlDialect) {}

  protected:
    bool parse_block(bool outer) override;
    bool parse_statement(Block& block) override;

  private:
    friend class Tscanparser<Tperlparser>;

    struct Range {
        std::int32_t first;
        std::int32_t last;
    };

    // The token at p, read without classifying words and without measuring a
    // parenthesised group (a '(' comes back with length 1); records nothing
    // but the here-documents it meets.
    Token scan(std::int32_t p);
    std::int32_t line_end(std::int32_t p) const;
    std::int32_t next_line(std::int32_t line_end_pos) const;
    std::int32_t heredoc_resume(std::int32_t line_end_pos) const;
    Token line_ends(std::int32_t p) const;
    Token string(std::int32_t p) const;
    Token word(std::int32_t p) const;
    Token quote_like(std::int32_t p, std::int32_t op_len) const;
    bool quote_like_may_follow(std::int32_t p) const;
    std::int32_t delimited_end(std::int32_t open) const;
    std::int32_t modifiers_end(std::int32_t p) const;
    bool pattern_may_start(std::int32_t p) const;
    Token pattern(std::int32_t p, std::int32_t slash) const;
    Token tilde(std::int32_t p) const;
    Token angle(std::int32_t p);
    std::int32_t pod_length(std::int32_t p) const;
    void register_heredoc(std::int32_t op, std::int32_t token_end, std::int32_t word,
                          std::int32_t word_len, bool indented);
    void read_group();

    Range current() const { return {tok_pos, tok_pos + tok_len - 1}; }
    void emit_range(std::string_view tag, Range r);
    bool simple_statement(Block& block, std::string_view tag);
    bool modifier(Block& block, std::string_view tag, Range first, Range last);
    bool clause_stop();
    bool parse_for(std::int32_t& pending_end);
    bool parse_do_loop(std::int32_t& pending_end);

    // Here-documents met so far: the '<<' positions, and for the line end that
    // follows each, where the code goes on after the bodies read from it. A
    // line end read again (a look-ahead went back) skips the same bodies.
    std::vector<std::int32_t> heredoc_ops_;
    std::vector<std::pair<std::int32_t, std::int32_t>> heredoc_resume_; // by line end

    std::vector<std::int32_t> open_; // read_group's open '('
};

} // namespace corvanta::flow
