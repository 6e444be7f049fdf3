// The language table, the file-name rule that guesses a language, and the
// parser registry that holds one flow parser per parser slot.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "flow/xmls.h"

namespace corvanta::flow {

struct Language {
    std::string_view name;
    int parser_slot;
};

inline constexpr std::array<Language, 14> kLanguages = {{
    {"General", 0},
    {"C/C++", 3},
    {"Visual Basic/VBA", 7},
    {"Java", 3},
    {"Qbasic/Basic", 1},
    {"Perl", 6},
    {"Delphi/Pascal", 11},
    {"Visual FoxPro", 5},
    {"PHP", 2},
    {"JavaScript", 3},
    {"VBScript", 7},
    {"Visual C#", 8},
    {"VB.NET", 9},
    {"PowerScript", 10},
}};

inline constexpr int kLanguageCpp = 1;
inline constexpr int kParserSlotCount = 12;
// Documents of the General language are charted with the C-family parser.
inline constexpr int kFallbackParserSlot = 3;

// Parser slot of a language index; 0 outside the table.
int parser_slot_of(int language);

// Language index guessed from a file name (by its extension).
int language_of_file(std::string_view file_name);

// Language index for a name of the table (case-insensitive) or a decimal index
// 0..13; -1 when it is neither.
int language_from_name(std::string_view name);

// The dialog filter text of the open and save dialogs.
std::string_view dialog_filter();

// Owns one parser per filled slot; slots whose parser is not built are empty.
class ParserRegistry {
  public:
    ParserRegistry();
    ~ParserRegistry();
    ParserRegistry(const ParserRegistry&) = delete;
    ParserRegistry& operator=(const ParserRegistry&) = delete;

    // nullptr for an empty or out-of-range slot.
    tsparser* parser(int slot) const;

  private:
    std::array<std::unique_ptr<tsparser>, kParserSlotCount> slots_;
};

} // namespace corvanta::flow
