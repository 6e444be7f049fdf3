// Flow parser for C#: the C-family parser with C#'s keywords and word rules.
#pragma once

#include "flow/cpp2xmls.h"

namespace corvanta::flow {

// FOREACH reads as tk_for, so a foreach loop is charted like a for loop.
inline constexpr keyword_entry kCsKeywords[] = {
    {"RETURN", tk_return},
    {"TRY", tk_try},
    {"CATCH", tk_except},
    {"FINALLY", tk_finally},
    {"GOTO", tk_goto},
    {"BREAK", tk_break},
    {"CONTINUE", tk_continue},
    {"IF", tk_if},
    {"ELSE", tk_else},
    {"FOR", tk_for},
    {"FOREACH", tk_for},
    {"WHILE", tk_while},
    {"DO", tk_do},
    {"SWITCH", tk_switch},
    {"CASE", tk_case},
    {"DEFAULT", tk_default},
};

// Unlike C/C++, a word may start with '@', "::" is never one token, LF does not end line comments
// or directives, and a word's run does not stop at keywords or braces.
inline constexpr CDialect kCsDialect{
    kCsKeywords, make_charset("+-@", true, false), make_charset("._", true, true), false, false,
    false,
};

class Tcsparser : public Tcppsparser {
  public:
    Tcsparser() : Tcppsparser(kCsDialect) {}
};

} // namespace corvanta::flow
