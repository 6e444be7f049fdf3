// Keyword lists of the highlighters that carry their own.
#pragma once

#include <span>
#include <string_view>

namespace corvanta::app {

// Keyword highlighter lists, upper case. The PowerScript list keeps two entries
// with trailing blanks ("DO   ", "UINT "): they never equal a word, so those two
// words stay unhighlighted, as users of that list are used to.
extern const std::span<const std::string_view> kGeneralKeywords;
extern const std::span<const std::string_view> kPowerScriptKeywords;
extern const std::span<const std::string_view> kFoxProKeywords;

// Lists for Scintilla's Basic lexers: lower case, separated by blanks.
extern const char* const kVisualBasicKeywords;
extern const char* const kVbScriptKeywords;
extern const char* const kVbNetKeywords;

} // namespace corvanta::app
