// Flow parser for PHP: the C-family statement parser (cpp2xmls.h) with PHP's
// tokens (variables, '#' comments, heredocs, the <?php ... ?> tags), elseif,
// catch with its parameter, the alternative syntax (if: ... endif;) and
// statements measured up to their ';' with closures inside them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "flow/scanparser.h"

namespace corvanta::flow {

inline constexpr keyword_entry kPhpKeywords[] = {
    {"RETURN", tk_return},
    {"ABORT", tk_exit},
    {"EXIT", tk_exit},
    {"FOR", tk_for},
    {"IF", tk_if},
    {"ELSE", tk_else},
    {"LABEL", tk_label},
    {"GOTO", tk_goto},
    {"TRY", tk_try},
    {"ELSEIF", tk_elseif},
    {"FOREACH", tk_for},
    {"CATCH", tk_except},
    {"_EXCEPT", tk_except},
    {"__EXCEPT", tk_except},
    {"FINALLY", tk_finally},
    {"_FINALLY", tk_finally},
    {"__FINALLY", tk_finally},
    {"WHILE", tk_while},
    {"DO", tk_do},
    {"BREAK", tk_break},
    {"CONTINUE", tk_continue},
    {"SWITCH", tk_switch},
    {"CASE", tk_case},
    {"DEFAULT", tk_default},
    // The closing keywords of the alternative syntax.
    {"ENDIF", tk_endif},
    {"ENDWHILE", tk_wend},
    {"ENDFOR", tk_next},
    {"ENDFOREACH", tk_next},
    {"ENDSWITCH", tk_endcase},
};

// "public static function f() {", "final class C {", "namespace N {": a header
// whose body is charted.
inline constexpr std::string_view kPhpDeclarationModifiers[] = {
    "ABSTRACT", "FINAL", "PRIVATE", "PROTECTED", "PUBLIC", "READONLY", "STATIC",
};
inline constexpr std::string_view kPhpDeclarationWords[] = {
    "CLASS", "ENUM", "FUNCTION", "INTERFACE", "NAMESPACE", "TRAIT",
};

inline constexpr CDialect kPhpDialect =
    scanned_dialect(kPhpKeywords, {
                                      .catch_needs_group = true,
                                      .alternative_syntax = true,
                                      .blocks_in_statements = true,
                                      .code_after_block_is_error = true,
                                      .declaration_modifiers = kPhpDeclarationModifiers,
                                      .declaration_words = kPhpDeclarationWords,
                                  });

class Tphpparser : public Tscanparser<Tphpparser> {
  public:
    Tphpparser() : Tscanparser(kPhpDialect) {}

  private:
    friend class Tscanparser<Tphpparser>;

    Token scan(std::int32_t p) const;
    void read_group();
    std::int32_t line_end(std::int32_t p) const;
    std::int32_t open_tag_length(std::int32_t p) const;
    Token close_tag(std::int32_t p) const;
    Token heredoc(std::int32_t p) const;

    std::vector<std::int32_t> open_; // read_group's open '(' (> 0) and '{' (< 0)
};

} // namespace corvanta::flow
