// The routine finder's row for each language: its tokenizer rules and which
// recognizer reads its routines.
#pragma once

#include "routines/lexer.h"
#include "routines/recognizers.h"

namespace corvanta::routines {

enum class Family : unsigned char { braces, basic, pascal, foxpro, powerscript };

struct LanguageRules {
    const LexRules* lex;
    Family family;
    const CFamilyRules* braces; // for Family::braces
    bool case_insensitive_names;
};

// The row of a language index; C/C++ outside the table.
const LanguageRules& language_rules(int language);

} // namespace corvanta::routines
