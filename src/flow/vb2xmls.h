// Flow parser for Visual Basic/VBA and VBScript.
#pragma once

#include "flow/basicfamily.h"

namespace corvanta::flow {

inline constexpr keyword_entry kVbKeywords[] = {
    {"EXIT", tk_exit},
    {"SUB", tk_sub},
    {"FUNCTION", tk_function},
    {"PROPERTY", tk_property},
    {"STOP", tk_exit},
    {"GOTO", tk_goto},
    {"RESUME", tk_goto},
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

// The lead keywords of the Basic family and what each is without a second word.
inline constexpr LeadRule kBasicLeads[] = {
    {"EXIT", tk_exit, tk_exit, LeadSpan::both}, // Exit Sub, Exit Function
    {"END", tk_exit, tk_ident, LeadSpan::both}, // End With, End Type
    {"DO", tk_do, tk_do, LeadSpan::word},
    {"LOOP", tk_loop, tk_loop, LeadSpan::word},
    {"CASE", tk_case, tk_case, LeadSpan::word},
    // Only "Select Case" selects; a Select of its own (a query clause) is a word.
    {"SELECT", tk_ident, tk_ident, LeadSpan::word},
};

inline constexpr Combination kBasicCombinations[] = {
    {"EXIT", tk_do, tk_break},
    {"EXIT", tk_for, tk_break},
    {"END", tk_sub, tk_exit},
    {"END", tk_function, tk_exit},
    {"END", tk_property, tk_exit},
    {"END", tk_if, tk_endif},
    {"END", tk_select, tk_endcase},
    {"CASE", tk_else, tk_otherwise},
    {"DO", tk_while, tk_do_while},
    {"DO", tk_until, tk_do_until},
    {"LOOP", tk_while, tk_loop_while},
    {"LOOP", tk_until, tk_loop_until},
    {"SELECT", tk_case, tk_select, LeadSpan::word},
};

inline constexpr CharSet kVbWordStart = with_non_ascii(make_charset("[", true, false));
inline constexpr CharSet kVbWordContinue = with_non_ascii(make_charset("#$%-.:]_", true, true));

inline constexpr LineDialect kVbDialect{
    kVbKeywords,
    kBasicLeads,
    kBasicCombinations,
    kVbWordStart,
    kVbWordContinue,
    kBasicClosers,
    false,
    true,
    true,
    skip_then_on_line,
};

class Tvbsparser : public Tbasicfamilyparser {
  public:
    Tvbsparser();
};

} // namespace corvanta::flow
