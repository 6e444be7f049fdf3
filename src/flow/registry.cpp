#include "flow/registry.h"

#include <cctype>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"

namespace corvanta::flow {

namespace {

struct ExtensionRule {
    std::string_view masks;
    int language;
};

// Searched in this order; the first mask text that contains the extension wins.
constexpr ExtensionRule kExtensionRules[] = {
    {"*.c;*.cpp;*.h;*.hpp", 1},
    {"*.bas;*.frm", 2},
    {"*.cs", 11},
    {"*.vb", 12},
    {"*.java", 3},
    {"*.pl;*.pm;*.cgi", 5},
    {"*.prg", 7},
    {"*.php;*.php3;*.phtml;*.inc", 8},
    {"*.pas;*.dpr;*.dpk;*.inc", 6},
    {"*.js", 9},
    {"*.vbs", 10},
    {"*.bas", 4},
};

constexpr std::string_view kDialogFilter =
    "All support files|*.c;*.cpp;*.h;*.hpp;*.bas;*.frm;*.java;*.pl;*.pm;*.cgi;*.pas;*.dpr;*.dpk;"
    "*.inc;*.prg;*.php;*.php3;*.phtml;*.inc;*.js;*.vbs;*.cs;*.vb|C/C++ files "
    "(*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp|Visual Basic/VBA files (*.bas;*.frm)|*.bas;*.frm|"
    "Java files (*.java)|*.java|Qbasic/Basic files (*.bas)|*.bas|Perl files "
    "(*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi|Delphi/Pascal Files "
    "(*.pas;*.dpr;*.dpk;*.inc)|*.pas;*.dpr;*.dpk;*.inc|Visual FoxPro Files (*.prg)|*.prg|PHP "
    "files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc|JavaScript files "
    "(*.js)|*.js|VBScript files (*.vbs)|*.vbs|Visual C# files (*.cs)|*.cs|VB.Net files "
    "(*.vb)|*.vb|All files(*.*)|*.*";

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

int parser_slot_of(int language) {
    if (language < 0 || language >= static_cast<int>(kLanguages.size())) return 0;
    return kLanguages[static_cast<std::size_t>(language)].parser_slot;
}

int language_of_file(std::string_view file_name) {
    const std::size_t sep = file_name.find_last_of("/\\");
    const std::string_view base =
        sep == std::string_view::npos ? file_name : file_name.substr(sep + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos) return kLanguageCpp;
    std::string ext(base.substr(dot));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ExtensionRule& rule : kExtensionRules)
        if (rule.masks.find(ext) != std::string_view::npos) return rule.language;
    return kLanguageCpp;
}

int language_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (equal_ignoring_case(kLanguages[i].name, name)) return static_cast<int>(i);
    if (!name.empty() && name.size() <= 2 &&
        name.find_first_not_of("0123456789") == std::string_view::npos) {
        const int n = std::stoi(std::string(name));
        if (n >= 0 && n < static_cast<int>(kLanguages.size())) return n;
    }
    return -1;
}

std::string_view dialog_filter() {
    return kDialogFilter;
}

namespace {

// Slots in the order their parsers are created, and later freed.
constexpr int kCreationOrder[] = {11, 2, 3, 1, 7, 5, 6, 8, 9, 10};

// The parser of a slot; nullptr while that language's parser is not built.
std::unique_ptr<tsparser> make_parser(int slot) {
    switch (slot) {
    case 3:
        return std::make_unique<Tcppsparser>();
    case 8:
        return std::make_unique<Tcsparser>();
    default:
        return nullptr;
    }
}

} // namespace

ParserRegistry::ParserRegistry() {
    for (int slot : kCreationOrder) slots_[static_cast<std::size_t>(slot)] = make_parser(slot);
}

ParserRegistry::~ParserRegistry() {
    for (int slot : kCreationOrder) slots_[static_cast<std::size_t>(slot)].reset();
}

tsparser* ParserRegistry::parser(int slot) const {
    if (slot < 0 || slot >= kParserSlotCount) return nullptr;
    return slots_[static_cast<std::size_t>(slot)].get();
}

} // namespace corvanta::flow
