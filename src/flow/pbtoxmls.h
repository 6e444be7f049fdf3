// Flow parser for PowerScript. The language is line-oriented like the Basic
// family, whose parser it shares (line ends and ';' end statements, one-line
// and block IF with ELSEIF, DO ... LOOP, TRY ... CATCH as in VB.NET); it adds
// CHOOSE CASE, embedded SQL statements that run to their ';', and a tokenizer
// with PowerScript's operators, '~' escapes in strings, '&' continuations and
// (), [] and {} groups.
#pragma once

#include "flow/basicfamily.h"

namespace corvanta::flow {

inline constexpr keyword_entry kPbKeywords[] = {
    {"CALL", tk_call},
    {"DESTROY", tk_destroy},
    {"POST", tk_post},
    {"RETURN", tk_return},
    {"HALT", tk_halt},
    {"CONSTANT", tk_constant},
    {"EXIT", tk_break},
    {"CONTINUE", tk_continue},
    {"AND", tk_and},
    {"NOT", tk_not},
    {"OR", tk_or},
    {"GOTO", tk_goto},
    {"NEXT", tk_next},
    {"STEP", tk_step},
    {"ELSEIF", tk_elseif},
    {"LOOP", tk_loop},
    {"DO", tk_do},
    {"ELSE", tk_else},
    {"CASE", tk_case},
    {"FOR", tk_for},
    {"IF", tk_if},
    {"THEN", tk_then},
    {"TO", tk_to},
    {"ENDIF", tk_endif},
    {"TRY", tk_try},
    {"CATCH", tk_except},
    {"WHILE", tk_while},
    {"UNTIL", tk_until},
    {"END", tk_end},
    {"CHOOSE", tk_select},
    {"EVENT", tk_sub},
    {"SELECT", tk_sql},
    {"INSERT", tk_sql},
    {"DELETE", tk_sql},
    {"UPDATE", tk_sql},
    {"DECLARE", tk_sql},
    {"FETCH", tk_sql},
    {"OPEN", tk_sql},
    {"CLOSE", tk_close},
    {"COMMIT", tk_sql},
    {"CONNECT", tk_sql},
    {"DISCONNECT", tk_sql},
    {"EXECUTE", tk_sql},
    {"ROLLBACK", tk_sql},
    {"SELECTBLOB", tk_sql},
    {"UPDATEBLOB", tk_sql},
    // For END FUNCTION, END SUBROUTINE and END ON; a statement that begins
    // with one of them is a plain statement (a function header, "on create").
    {"FUNCTION", tk_function},
    {"SUBROUTINE", tk_function},
    {"ON", tk_on},
};

inline constexpr LeadRule kPbLeads[] = {
    {"CASE", tk_case, tk_case, LeadSpan::word}, {"CHOOSE", tk_select, tk_select, LeadSpan::word},
    {"DO", tk_do, tk_do, LeadSpan::word},       {"LOOP", tk_loop, tk_loop, LeadSpan::word},
    {"END", tk_end, tk_end, LeadSpan::word},    {"HALT", tk_exit, tk_exit, LeadSpan::word},
};

inline constexpr Combination kPbCombinations[] = {
    {"CASE", tk_else, tk_otherwise},
    {"CHOOSE", tk_case, tk_choose_case},
    {"DO", tk_while, tk_do_while},
    {"DO", tk_until, tk_do_until},
    {"LOOP", tk_while, tk_loop_while},
    {"LOOP", tk_until, tk_loop_until},
    {"END", tk_if, tk_endif},
    {"END", tk_select, tk_endcase}, // END CHOOSE
    {"END", tk_try, tk_end_try},
    // The end of an event, function, subroutine or "on" script.
    {"END", tk_sub, tk_exit},
    {"END", tk_function, tk_exit},
    {"END", tk_on, tk_exit},
    {"HALT", tk_close, tk_exit},
};

inline constexpr CharSet kPbWordStart = with_non_ascii(make_charset("_", true, false));
// "a::b" and "super::ue_x" stay one word; a single ':' ends the word.
inline constexpr CharSet kPbWordContinue = with_non_ascii(make_charset("#$%-.:_", true, true));

inline constexpr LineDialect kPbDialect{
    kPbKeywords, kPbLeads, kPbCombinations, kPbWordStart,      kPbWordContinue, kBasicClosers,
    false,       true,     false,           skip_then_on_line,
};

class Tpbsparser : public Tbasicfamilyparser {
  public:
    Tpbsparser();

  protected:
    void next_token() override;
    Token scan(std::int32_t p) const override;
    Step statement(Block& b) override;
    bool close_for() override;

  private:
    Token string_at(std::int32_t p) const;
    Token slash(std::int32_t p) const;
    Token number(std::int32_t p) const;
    Token word(std::int32_t p) const;
    void read_group(std::uint8_t closed_kind, std::uint8_t open_kind, int error);
    void read_subscripted_word();
    Step sql_statement(Block& b);
};

} // namespace corvanta::flow
