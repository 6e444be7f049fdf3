/*
 * Reduces C++ names and parameter lists to forms the parser compares. qualifier_end counts "::"
 * only outside angle brackets and before a standalone operator keyword, and unqualified and
 * class_key build on it. args_signature trims and unwraps a parameter group, splits it at
 * top-level commas and hands each part to parameter_signature. That function drops the default
 * value and a trailing name, then rejoins the tokens. looks_like_macro stands apart from the rest.
 */
#include "browser/CppNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace corvanta::browser {

namespace {

bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Words that qualify a type rather than name one; they do not count when
// deciding whether a parameter carries a name.
constexpr std::array<std::string_view, 9> kQualifiers = {
    "const", "volatile", "struct", "class", "enum", "typename", "union", "register", "restrict"};

// Type words that are never a parameter's name.
constexpr std::array<std::string_view, 17> kTypeWords = {
    "int",  "char",    "short",   "long",     "unsigned", "signed", "float", "double",  "bool",
    "void", "wchar_t", "char8_t", "char16_t", "char32_t", "auto",   "_Bool", "__int64",
};

bool in(std::string_view w, const auto& list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Finds the first "operator" that is a whole word. In "my_operator" or "operators" an identifier
// character touches it, so the search resumes one further on. "X::operator<<" gives 3, and npos
// means none fits.
std::size_t operator_position(std::string_view name) {
    for (std::size_t at = name.find("operator"); at != std::string_view::npos;
         at = name.find("operator", at + 1)) {
        const bool starts = at == 0 || !ident_char(name[at - 1]);
        const std::size_t end = at + 8;
        const bool ends = end >= name.size() || !ident_char(name[end]);
        if (starts && ends) return at;
    }
    return std::string_view::npos;
}

// Splits at commas outside brackets of any kind.
std::vector<std::string_view> split_top_level(std::string_view s) {
    std::vector<std::string_view> parts;
    // Closers never take depth below zero. "a, std::map<int,int> b" gives "a" and "
    // std::map<int,int> b". The last part is always pushed, so empty input yields one empty part.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(' || c == '<' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == '>' || c == ']' || c == '}') {
            depth = std::max(0, depth - 1);
        } else if (c == ',' && depth == 0) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(s.substr(start));
    return parts;
}

// Example: "const std::string& name = \"x\"" is cut at the '=', split into const, std::string, &
// and name, and leaves "const std::string&". An '=' inside brackets does not cut.
std::string parameter_signature(std::string_view p) {
    // The default value goes.
    int depth = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '(' || c == '<' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == '>' || c == ']' || c == '}') depth = std::max(0, depth - 1);
        if (c == '=' && depth == 0) {
            p = p.substr(0, i);
            break;
        }
    }
    std::vector<std::string_view> tokens;
    // A run of identifier characters and colons is one token, so "std::string" stays whole. Each
    // other non-blank character is a token of its own.
    for (std::size_t i = 0; i < p.size();) {
        if (std::isspace(static_cast<unsigned char>(p[i]))) {
            ++i;
        } else if (ident_char(p[i]) || p[i] == ':') {
            std::size_t e = i;
            while (e < p.size() && (ident_char(p[e]) || p[e] == ':')) ++e;
            tokens.push_back(p.substr(i, e - i));
            i = e;
        } else {
            tokens.push_back(p.substr(i, 1));
            ++i;
        }
    }
    auto is_word = [](std::string_view t) { return !t.empty() && ident_char(t[0]); };
    const bool has_paren = p.find('(') != std::string_view::npos;
    if (!has_paren) {
        // The name is the last word, when a type word comes before it.
        std::size_t last_word = tokens.size();
        // Every word but a qualifier counts, the name included, so two are needed. "int x" drops
        // x, "const Foo" keeps Foo, and "unsigned int" keeps int because it is a type word.
        int type_words = 0;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (!is_word(tokens[i])) continue;
            if (!in(tokens[i], kQualifiers)) ++type_words;
            last_word = i;
        }
        // The name must be followed only by brackets: "int a[]" gives "int[]". With no word at
        // all, last_word equals tokens.size() and nothing is dropped.
        bool only_brackets_after = last_word < tokens.size();
        for (std::size_t i = last_word + 1; i < tokens.size() && only_brackets_after; ++i)
            if (tokens[i] != "[" && tokens[i] != "]" && !is_word(tokens[i]) &&
                !std::isdigit(static_cast<unsigned char>(tokens[i][0])))
                only_brackets_after = false;
        if (type_words >= 2 && only_brackets_after && !in(tokens[last_word], kTypeWords) &&
            !in(tokens[last_word], kQualifiers))
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(last_word));
    }
    // A blank comes back only between two words, so "char *p" and "char* p" both end as "char*".
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0 && is_word(tokens[i]) && is_word(tokens[i - 1])) out += ' ';
        out += tokens[i];
    }
    return out;
}

} // namespace

std::size_t qualifier_end(std::string_view name) {
    const std::size_t limit = std::min(operator_position(name), name.size());
    int depth = 0;
    std::size_t last = std::string_view::npos;
    // The limit stops the scan before the operator keyword, and the i + 1 bound keeps name[i + 1]
    // in range. "ns::X<a::b>::g" skips the bracketed "::" and returns 11.
    for (std::size_t i = 0; i + 1 < limit; ++i) {
        const char c = name[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            depth = std::max(0, depth - 1);
        } else if (c == ':' && name[i + 1] == ':' && depth == 0) {
            last = i;
            ++i;
        }
    }
    return last;
}

std::string_view strip_template_args(std::string_view name) {
    return name.substr(0, std::min(name.find('<'), name.size()));
}

std::string_view unqualified(std::string_view name) {
    name = strip_template_args(name);
    const std::size_t q = qualifier_end(name);
    return q == std::string_view::npos ? name : name.substr(q + 2);
}

// Names that differ only in case share a key: "ns::MyClass" gives "myclass".
std::string class_key(std::string_view name) {
    std::string key(unqualified(name));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// "(int a, char b = 'x')" gives "int,char". "()" gives an empty string, and "(void)" reduces to
// "void", which is mapped to empty as well.
std::string args_signature(std::string_view args) {
    while (!args.empty() && std::isspace(static_cast<unsigned char>(args.front())))
        args.remove_prefix(1);
    while (!args.empty() && std::isspace(static_cast<unsigned char>(args.back())))
        args.remove_suffix(1);
    if (!args.empty() && args.front() == '(') args.remove_prefix(1);
    if (!args.empty() && args.back() == ')') args.remove_suffix(1);
    std::string out;
    const auto params = split_top_level(args);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) out += ',';
        out += parameter_signature(params[i]);
    }
    return out == "void" ? std::string() : out;
}

// "MAX_2" is true. "_1" has no letter and "Max" has a lower-case one, so both are false; empty
// input is false too.
bool looks_like_macro(std::string_view word) {
    bool letter = false;
    for (char c : word) {
        if (c >= 'A' && c <= 'Z')
            letter = true;
        else if (!(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return letter;
}

} // namespace corvanta::browser
