// Flow parser for Visual FoxPro. The language is line-oriented like the Basic
// family, whose parser it shares: line ends are tokens and blocks are closed
// by keywords. It reads its own comments ('*' first in a statement, '&&' and
// '#' anywhere), ';' as the line continuation, TEXT ... ENDTEXT blocks and
// [ ] strings, and has its own constructs: IF ... ELSE ... ENDIF (no one-line
// form), DO CASE ... CASE ... OTHERWISE ... ENDCASE, DO WHILE ... ENDDO,
// FOR ... ENDFOR|NEXT, SCAN ... ENDSCAN, EXIT, LOOP and RETURN.
#pragma once

#include "flow/basicfamily.h"

namespace corvanta::flow {

inline constexpr keyword_entry kFoxproKeywords[] = {
    {"RETURN", tk_return},
    {"RETU", tk_return},
    {"ENDFUNC", tk_function},
    {"ENDPROC", tk_endproc},
    {"EXIT", tk_break},
    {"LOOP", tk_continue},
    {"IF", tk_if},
    {"ELSE", tk_else},
    {"ENDIF", tk_endif},
    {"FOR", tk_for},
    {"ENDFOR", tk_next},
    {"SCAN", tk_for},
    {"ENDSCAN", tk_next},
    {"ENDCASE", tk_endcase},
    {"ENDDO", tk_wend},
    {"OTHERWISE", tk_otherwise},
    {"DO", tk_do},
    {"WHILE", tk_while},
    {"CASE", tk_case},
    // FOR ... NEXT is as common as FOR ... ENDFOR.
    {"NEXT", tk_next},
};

// FoxPro takes any abbreviation of a keyword down to four letters (ENDI, ENDD,
// OTHE, ENDSCA, RETUR). Where two keywords share one, the first of this list
// wins: ENDF is the older ENDFOR.
inline constexpr int kFoxproShortestAbbreviation = 4;
inline constexpr std::string_view kFoxproAbbreviable[] = {
    "RETURN",  "ENDFOR",  "ENDFUNC", "ENDPROC",   "ENDIF",
    "ENDSCAN", "ENDCASE", "ENDDO",   "OTHERWISE", "WHILE",
};

// DO runs a program, form or procedure (DO proc WITH x) unless WHILE or CASE
// follows it on its line.
inline constexpr LeadRule kFoxproLeads[] = {
    {"DO", tk_ident, tk_ident, LeadSpan::to_next},
};

inline constexpr Combination kFoxproCombinations[] = {
    {"DO", tk_while, tk_do_while},
    {"DO", tk_case, tk_select},
};

inline constexpr CharSet kFoxproWordStart = with_non_ascii(make_charset("_", true, false));
// Any ':' belongs to a name here (Class::Method); there are no labels.
inline constexpr CharSet kFoxproWordContinue = with_non_ascii(make_charset("#$%-.:]_", true, true));

inline constexpr KindSet kFoxproClosers =
    make_kindset({tk_wend, tk_eof, tk_case, tk_else, tk_function, tk_endproc, tk_endcase,
                  tk_otherwise, tk_next, tk_endif});

inline constexpr LineDialect kFoxproDialect{
    kFoxproKeywords,
    kFoxproLeads,
    kFoxproCombinations,
    kFoxproWordStart,
    kFoxproWordContinue,
    kFoxproClosers,
    false,
    false,
    false,
    skip_eol,
};

class Tfoxproparser : public Tbasicfamilyparser {
  public:
    Tfoxproparser();

  protected:
    void next_token() override;
    Token scan(std::int32_t p) const override;
    Step statement(Block& b) override;

  private:
    Token comment(std::int32_t p) const;
    Token continuation(std::int32_t p) const;
    Token quoted(std::int32_t p, char close) const;
    Token bracket(std::int32_t p) const;
    Token word(std::int32_t p) const;
    int abbreviated_keyword(std::int32_t p, std::int32_t len) const;
    bool spells(std::int32_t p, std::int32_t len, std::string_view upper) const;
    bool starts_statement(std::int32_t p) const;
    std::int32_t text_block_end(std::int32_t p) const;
    Step branch(Block& b);
};

} // namespace corvanta::flow
