/*
 * Holds the two tables behind languages.h: one row per language index and one per parser slot.
 * Every lookup is answered from these tables. Compile-time checks keep each language row at its
 * own index and each nonzero guess place unique; the search order of the file-name rule is then
 * derived from guess_order at compile time. Lookups give nullptr, empty or default values outside
 * the tables rather than failing. The dialog filter text is built once on first use, and filter
 * entry numbers map back to language indexes by the order of the labelled rows.
 */
#include "flow/languages.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "flow/bas2xmls.h"
#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "flow/foxpro2xmls.h"
#include "flow/pbtoxmls.h"
#include "flow/vb2xmls.h"
#include "flow/vs2xmls.h"
#include "flow/op2xmls.h"
#include "flow/perl2xmls.h"
#include "flow/php2xmls.h"

namespace corvanta::flow {

namespace {

// Gives each slot row a plain function matching ParserFactory; each call builds a new
// default-constructed parser.
template <class Parser> std::unique_ptr<tsparser> make() {
    return std::make_unique<Parser>();
}

using HK = HighlighterKind;

// In language-index order. The open dialog lists the languages with a filter
// label in this order after "All support files"; the file-name rule searches
// the masks in guess order.
constexpr std::array<LanguageDef, kLanguageCount> kLanguageTable = {{
    {lang::general, "General", "general", "", "", false, 0, HK::general, slot::none},
    {lang::cpp, "C/C++", "cpp", "*.c;*.cpp;*.h;*.hpp", "C/C++ files", true, 1, HK::cpp,
     slot::cfamily},
    {lang::visual_basic, "Visual Basic/VBA", "vb", "*.bas;*.frm", "Visual Basic/VBA files", true, 2,
     HK::visual_basic, slot::vbs},
    {lang::java, "Java", "java", "*.java", "Java files", true, 5, HK::java, slot::cfamily},
    // Qbasic shares the .bas mask with Visual Basic, which is searched first:
    // only a dialog entry or the language box chooses it.
    {lang::qbasic, "Qbasic/Basic", "qbasic", "*.bas", "Qbasic/Basic files", false, 12,
     HK::visual_basic, slot::basic},
    {lang::perl, "Perl", "perl", "*.pl;*.pm;*.cgi", "Perl files", true, 6, HK::perl, slot::perl},
    {lang::pascal, "Delphi/Pascal", "pascal", "*.pas;*.dpr;*.dpk;*.inc", "Delphi/Pascal Files",
     true, 9, HK::pascal, slot::pascal},
    {lang::foxpro, "Visual FoxPro", "foxpro", "*.prg", "Visual FoxPro Files", true, 7, HK::foxpro,
     slot::foxpro},
    {lang::php, "PHP", "php", "*.php;*.php3;*.phtml;*.inc", "PHP files", true, 8, HK::php,
     slot::php},
    {lang::javascript, "JavaScript", "javascript", "*.js", "JavaScript files", true, 10,
     HK::javascript, slot::cfamily},
    {lang::vbscript, "VBScript", "vbscript", "*.vbs", "VBScript files", true, 11, HK::vbscript,
     slot::vbs},
    {lang::csharp, "Visual C#", "csharp", "*.cs", "Visual C# files", true, 3, HK::csharp,
     slot::csharp},
    {lang::vbnet, "VB.NET", "vbnet", "*.vb", "VB.Net files", true, 4, HK::vbnet, slot::vbnet},
    {lang::powerscript, "PowerScript", "powerscript", "", "", false, 0, HK::powerscript,
     slot::powerscript},
}};

using CA = CaseArms;

// By parser slot.
constexpr std::array<ParserSlotDef, kParserSlotCount> kParserSlotTable = {{
    {"", nullptr, CA::unmarked},                          // none
    {"Tbasparser", make<Tbasparser>, CA::separate},       // basic
    {"Tphpparser", make<Tphpparser>, CA::fall_through},   // php
    {"Tcppsparser", make<Tcppsparser>, CA::fall_through}, // cfamily
    {"", nullptr, CA::fall_through},                      // unused
    {"Tfoxproparser", make<Tfoxproparser>, CA::separate}, // foxpro
    {"Tperlparser", make<Tperlparser>, CA::fall_through}, // perl
    {"Tvbsparser", make<Tvbsparser>, CA::separate},       // vbs
    {"Tcsparser", make<Tcsparser>, CA::fall_through},     // csharp
    {"Tvsparser", make<Tvsparser>, CA::separate},         // vbnet
    {"Tpbsparser", make<Tpbsparser>, CA::separate},       // powerscript
    {"Topsparser", make<Topsparser>, CA::separate},       // pascal
}};

// language_def indexes the array directly by language, so a row standing out of place would hand
// back another language's row.
constexpr bool rows_are_in_index_order() {
    for (std::size_t i = 0; i < kLanguageTable.size(); ++i)
        if (kLanguageTable[i].index != static_cast<int>(i)) return false;
    return true;
}
static_assert(rows_are_in_index_order(), "language rows must stand at their index");

// Zero means never guessed and may repeat; any other place may belong to one row only, so the
// search order is fixed by guess_order alone.
constexpr bool guess_orders_are_distinct() {
    for (const LanguageDef& a : kLanguageTable)
        for (const LanguageDef& b : kLanguageTable)
            if (&a != &b && a.guess_order != 0 && a.guess_order == b.guess_order) return false;
    return true;
}
static_assert(guess_orders_are_distinct(), "two languages share a place in the file-name rule");

// The languages the file-name rule searches, in its order.
constexpr auto kGuessOrder = [] {
    // Rows are collected place by place, so the current table gives cpp, vb, csharp, vbnet, java,
    // perl, foxpro, php, pascal, javascript, vbscript, qbasic. The two remaining slots, for
    // General and PowerScript, become -1.
    std::array<int, kLanguageCount> order{};
    int n = 0;
    for (int place = 1; place <= kLanguageCount; ++place)
        for (const LanguageDef& row : kLanguageTable)
            if (row.guess_order == place) order[static_cast<std::size_t>(n++)] = row.index;
    for (; n < kLanguageCount; ++n) order[static_cast<std::size_t>(n)] = -1;
    return order;
}();

// Masks of rows with support_file are joined with ';' into the first entry, and each labelled row
// then adds "|label (masks)|masks". The text starts "All support
// files|*.c;*.cpp;*.h;*.hpp;*.bas;*.frm;..."; Qbasic's masks are not in it.
std::string build_dialog_filter() {
    std::string support;
    std::string entries;
    for (const LanguageDef& row : kLanguageTable) {
        if (row.support_file) {
            if (!support.empty()) support += ';';
            support += row.masks;
        }
        if (!row.filter_label.empty()) {
            entries += '|';
            entries += row.filter_label;
            entries += " (";
            entries += row.masks;
            entries += ")|";
            entries += row.masks;
        }
    }
    return "All support files|" + support + entries + "|All files(*.*)|*.*";
}

// A negative char passed to std::tolower is undefined behaviour, so the byte goes through unsigned
// char first.
char lower_ascii(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Sizes are compared first, so std::equal never reads past the end of b.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower_ascii(x) == lower_ascii(y);
           });
}

} // namespace

// The index is range-checked before the direct array access; that access is correct only because
// the static_assert keeps each row at its index.
const LanguageDef* language_def(int language) {
    if (language < 0 || language >= kLanguageCount) return nullptr;
    return &kLanguageTable[static_cast<std::size_t>(language)];
}

const ParserSlotDef* parser_slot_def(int slot) {
    if (slot < 0 || slot >= kParserSlotCount) return nullptr;
    return &kParserSlotTable[static_cast<std::size_t>(slot)];
}

std::string_view language_name(int language) {
    const LanguageDef* row = language_def(language);
    return row ? row->name : std::string_view{};
}

int parser_slot_of(int language) {
    const LanguageDef* row = language_def(language);
    return row ? row->parser_slot : slot::none;
}

// General maps to slot none, and so does any index outside the table through parser_slot_of; both
// are charted with the C-family parser.
int chart_slot_of(int language) {
    const int s = parser_slot_of(language);
    return s == slot::none ? kFallbackParserSlot : s;
}

CaseArms case_arms_of_slot(int slot) {
    const ParserSlotDef* row = parser_slot_def(slot);
    return row ? row->case_arms : CaseArms::unmarked;
}

HighlighterKind highlighter_of(int language) {
    const LanguageDef* row = language_def(language);
    return row ? row->highlighter : HighlighterKind::general;
}

// Only the part after the last '/' or '\\' counts, so a dot in a folder name is ignored; a name
// without a dot is taken as C/C++. The extension keeps its dot and is lowered, so "Unit.INC"
// searches ".inc". PHP (place 8) comes before Pascal (place 9), so it gets PHP.
int language_of_file(std::string_view file_name) {
    const std::size_t sep = file_name.find_last_of("/\\");
    const std::string_view base =
        sep == std::string_view::npos ? file_name : file_name.substr(sep + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return lang::cpp;
    std::string ext(base.substr(dot));
    for (char& c : ext) c = lower_ascii(c);
    // The extension is searched as a substring of each mask text, so fragments
    // such as ".d" match longer masks ("*.dpr").
    for (int language : kGuessOrder) {
        // -1 fills the order after the last guessed language; if no mask matched, the result is
        // C/C++.
        if (language < 0) break;
        if (kLanguageTable[static_cast<std::size_t>(language)].masks.find(ext) !=
            std::string_view::npos)
            return language;
    }
    return lang::cpp;
}

int language_from_name(std::string_view name) {
    for (const LanguageDef& row : kLanguageTable)
        if (equal_ignoring_case(row.name, name) || equal_ignoring_case(row.key, name))
            return row.index;
    // Names and keys are tried first. Only one or two digits are read as a number, which keeps
    // std::stoi in range: "07" gives 7 (Visual FoxPro), while "14" is outside the table and gives
    // -1.
    if (!name.empty() && name.size() <= 2 &&
        name.find_first_not_of("0123456789") == std::string_view::npos) {
        const int n = std::stoi(std::string(name));
        if (n >= 0 && n < kLanguageCount) return n;
    }
    return -1;
}

std::string_view dialog_filter() {
    // A function-local static, built on the first call; the returned view therefore stays valid
    // for the rest of the program.
    static const std::string filter = build_dialog_filter();
    return filter;
}

int filter_entry_count() {
    // "All support files", one entry per labelled language, "All files".
    const auto labelled =
        std::count_if(kLanguageTable.begin(), kLanguageTable.end(),
                      [](const LanguageDef& r) { return !r.filter_label.empty(); });
    // The current table labels every language but General and PowerScript, which with the two
    // fixed entries makes 14.
    return static_cast<int>(labelled) + 2;
}

int language_of_filter_entry(int entry, std::string_view file_name) {
    // Entries 2 to 13 give languages 1 to 12, which are exactly the labelled rows in table order.
    // Entry 1, anything below it and anything past the count guess from the file name.
    if (entry <= 1 || entry > filter_entry_count()) return language_of_file(file_name);
    return entry - 1;
}

} // namespace corvanta::flow
