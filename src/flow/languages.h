// What the program knows about each language: one row per language (its name,
// file masks, open-dialog entry, highlighter and parser slot) and one row per
// parser slot (the flow parser that serves it and how its multi-way branches
// read). Everything else asks these tables; adding a language is writing its
// parser files and filling its rows in languages.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvanta::flow {

class tsparser;

// Language indexes: the positions in the language box, stored with documents.
namespace lang {
enum LanguageIndex : int {
    general = 0,
    cpp = 1,
    visual_basic = 2,
    java = 3,
    qbasic = 4,
    perl = 5,
    pascal = 6,
    foxpro = 7,
    php = 8,
    javascript = 9,
    vbscript = 10,
    csharp = 11,
    vbnet = 12,
    powerscript = 13,
};
} // namespace lang
inline constexpr int kLanguageCount = 14;

// Parser slots: where the registry keeps each flow parser.
namespace slot {
enum ParserSlot : int {
    none = 0, // General documents are charted with the C-family slot
    basic = 1,
    php = 2,
    cfamily = 3,
    unused = 4, // never filled, never selected
    foxpro = 5,
    perl = 6,
    vbs = 7,
    csharp = 8,
    vbnet = 9,
    powerscript = 10,
    pascal = 11,
};
} // namespace slot
inline constexpr int kParserSlotCount = 12;
// Documents of the General language are charted with the C-family parser.
inline constexpr int kFallbackParserSlot = slot::cfamily;

// Which highlighter colours a language's editor.
enum class HighlighterKind : std::uint8_t {
    general,
    cpp,
    visual_basic,
    java,
    perl,
    pascal,
    foxpro,
    php,
    javascript,
    vbscript,
    csharp,
    vbnet,
    powerscript,
};

// How the alternatives of a multi-way branch end, which decides where the
// layout puts the merge marker: C-like alternatives run on into the next one
// unless they break; Basic-like ones end by themselves.
enum class CaseArms : std::uint8_t { unmarked, fall_through, separate };

using ParserFactory = std::unique_ptr<tsparser> (*)();

struct LanguageDef {
    int index;                     // the language index
    std::string_view name;         // text of the language box
    std::string_view key;          // short name of its golden-test folder ("cpp", "vbnet", ...)
    std::string_view masks;        // file masks ("*.c;*.cpp;*.h;*.hpp"); empty: none
    std::string_view filter_label; // open-dialog entry "label (masks)|masks"; empty: none
    bool support_file;             // its masks are among "All support files"
    int guess_order;               // place in the file-name rule (1 first); 0: never guessed
    HighlighterKind highlighter;
    int parser_slot;
};

struct ParserSlotDef {
    std::string_view parser_class; // empty for a slot without parser
    ParserFactory make_parser;     // nullptr while the parser is not built
    CaseArms case_arms;
};

// The row of a language index; nullptr outside the table.
const LanguageDef* language_def(int language);
// The row of a parser slot; nullptr outside 0..11.
const ParserSlotDef* parser_slot_def(int slot);

// The name of a language; empty outside the table.
std::string_view language_name(int language);

// Parser slot of a language index; 0 outside the table.
int parser_slot_of(int language);

// The slot a language is charted with: its own, or the C-family slot for
// General and anything outside the table.
int chart_slot_of(int language);

// How the multi-way branches of a slot's parser end; unmarked outside 0..11.
CaseArms case_arms_of_slot(int slot);

// The highlighter of a language index; the general one outside the table.
HighlighterKind highlighter_of(int language);

// Language index guessed from a file name (by its extension).
int language_of_file(std::string_view file_name);

// Language index for a name of the table (case-insensitive), a golden-folder
// key, or a decimal index 0..13; -1 when it is none of these.
int language_from_name(std::string_view name);

// The dialog filter text of the open and save dialogs.
std::string_view dialog_filter();

// Number of entries of the dialog filter.
int filter_entry_count();

// The language of a file opened through filter entry `entry` (numbered from 1):
// the first entry, "All support files", guesses from the file name; entry k gives
// language k - 1. An entry outside the filter also guesses.
int language_of_filter_entry(int entry, std::string_view file_name);

} // namespace corvanta::flow
