// Character classes of the tokenizers: plain ASCII, whatever the locale says.
#pragma once

namespace corvanta::flow::ascii {

constexpr bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Letters, digits and '_': what names are made of.
constexpr bool is_name_char(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}

constexpr char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace corvanta::flow::ascii
