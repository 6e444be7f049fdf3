// Flow parser for VB.NET: the Basic family with Try ... Catch handlers,
// Return, Continue, End While, implicit line continuation, attributes, and
// '#' only first on a line as a directive.
#pragma once

#include "flow/vb2xmls.h"

namespace corvanta::flow {

inline constexpr keyword_entry kVsKeywords[] = {
    {"EXIT", tk_exit},
    {"SUB", tk_sub},
    {"FUNCTION", tk_function},
    {"PROPERTY", tk_property},
    {"STOP", tk_exit},
    {"GOTO", tk_goto},
    {"END", tk_end},
    {"REM", tk_comment},
    {"RETURN", tk_return},
    {"TRY", tk_try},
    {"CATCH", tk_except},
    {"FINALLY", tk_finally},
    {"DO", tk_do},
    {"UNTIL", tk_until},
    {"LOOP", tk_loop},
    {"WHILE", tk_while},
    {"IF", tk_if},
    {"THEN", tk_then},
    {"ELSE", tk_else},
    {"ELSEIF", tk_elseif},
    {"ENDIF", tk_endif},
    {"FOR", tk_for},
    {"NEXT", tk_next},
    {"SELECT", tk_select},
    {"CASE", tk_case},
    // Only as "Continue Do|For|While"; alone it is an ordinary word.
    {"CONTINUE", tk_continue},
};

// VB.NET's two-word keywords beyond those of Visual Basic.
inline constexpr LeadRule kVsExtraLeads[] = {
    {"CONTINUE", tk_ident, tk_ident, LeadSpan::word},
};

inline constexpr Combination kVsExtraCombinations[] = {
    {"EXIT", tk_while, tk_break},      {"EXIT", tk_select, tk_break},
    {"EXIT", tk_try, tk_goto},         {"END", tk_while, tk_wend},
    {"END", tk_try, tk_end_try},       {"CONTINUE", tk_do, tk_continue},
    {"CONTINUE", tk_for, tk_continue}, {"CONTINUE", tk_while, tk_continue},
};

template <class T, std::size_t A, std::size_t B>
constexpr std::array<T, A + B> joined(const T (&a)[A], const T (&b)[B]) {
    std::array<T, A + B> out{};
    for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

inline constexpr auto kVsLeads = joined(kBasicLeads, kVsExtraLeads);
inline constexpr auto kVsCombinations = joined(kBasicCombinations, kVsExtraCombinations);

inline constexpr CharSet kVsWordContinue = [] {
    CharSet set = kVbWordContinue;
    set['<'] = true;
    set['>'] = true;
    return set;
}();

inline constexpr LineDialect kVsDialect{
    kVsKeywords, kVsLeads, kVsCombinations,   kVbWordStart, kVsWordContinue, kBasicClosers, false,
    true,        true,     skip_then_on_line,
};

class Tvsparser : public Tbasicfamilyparser {
  public:
    Tvsparser();

  protected:
    Token scan(std::int32_t p) const override;
    Step statement(Block& b) override;

  private:
    std::int32_t attribute_length(std::int32_t p) const;
    bool continues_after(std::int32_t p, const Token& t) const;
};

} // namespace corvanta::flow
