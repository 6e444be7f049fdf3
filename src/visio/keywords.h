// The texts of the shape and connector types: the caption each type has in
// the options and the keyword its shapes show by default.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "visio/vlists.h"

namespace corvanta::visio {

struct TypeText {
    std::string_view caption;
    std::string_view keyword;
};

// By type; the text box (type 30) has no keyword of its own.
inline constexpr std::array<TypeText, kTypeCount> kTypeTexts = {{
    {"Start", "Start"},
    {"Statement", "Statement"},
    {"Code", "Code"},
    {"Return", "Return"},
    {"Exit", "Exit"},
    {"Break", "Break"},
    {"Continue", "Continue"},
    {"Label", "Label"},
    {"Goto", "Goto"},
    {"Catch", "Catch"},
    {"For2", "For"},
    {"For", "For"},
    {"End", "End"},
    {"Do Until", "Do Until"},
    {"Until", "Until"},
    {"Do While", "Do While"},
    {"While", "While"},
    {"Until Do", "Until Do"},
    {"While Do", "While Do"},
    {"Switch2", "Switch"},
    {"Switch", "Switch"},
    {"Case", "Case"},
    {"Default", "Default"},
    {"Switch End", ""},
    {"IF2", "IF"},
    {"IF", "IF"},
    {"Dot", ""},
    {"Connector", ""},
    {"True Line", "True"},
    {"False Line", "False"},
    {"Text", ""},
}};

// Types 0 .. kEditableTypes - 1 have a keyword the user can change.
inline constexpr int kEditableTypes = 30;

using Keywords = std::array<std::string, kTypeCount>;

inline Keywords default_keywords() {
    Keywords k;
    for (int t = 0; t < kTypeCount; ++t)
        k[static_cast<std::size_t>(t)] = kTypeTexts[static_cast<std::size_t>(t)].keyword;
    return k;
}

} // namespace corvanta::visio
