// Flow parser for QBasic/Basic: the Basic family with ':' as a line end, no
// labels or directives, RETURN (from GOSUB) and IF ... GOTO.
#pragma once

#include "flow/vb2xmls.h"

namespace corvanta::flow {

inline constexpr keyword_entry kBasKeywords[] = {
    {"EXIT", tk_exit},
    {"RETURN", tk_return},
    {"SUB", tk_sub},
    {"DEF", tk_sub},
    {"FUNCTION", tk_function},
    {"PROPERTY", tk_property},
    {"STOP", tk_exit},
    {"GOTO", tk_goto},
    {"END", tk_end},
    {"REM", tk_comment},
    {"DO", tk_do},
    {"UNTIL", tk_until},
    {"LOOP", tk_loop},
    {"WHILE", tk_while},
    {"WEND", tk_wend},
    {"IF", tk_if},
    {"THEN", tk_then},
    {"ELSE", tk_else},
    {"ELSEIF", tk_elseif},
    {"ENDIF", tk_endif},
    {"FOR", tk_for},
    {"NEXT", tk_next},
    {"SELECT", tk_select},
    {"CASE", tk_case},
};

inline constexpr LineDialect kBasDialect{
    kBasKeywords,
    kBasicLeads,
    kBasicCombinations,
    make_charset("#[", true, false),
    make_charset("!#$%&._", true, true),
    kBasicClosers,
    true,
    false,
    false,
    skip_then_or_goto,
};

class Tbasparser : public Tbasicfamilyparser {
  public:
    Tbasparser();

  protected:
    Step statement(Block& b) override;
};

} // namespace corvanta::flow
