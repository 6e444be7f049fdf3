// Test tools for the line-oriented flow parsers (the Basic family, FoxPro,
// PowerScript): a token-by-token reader, generated texts, and a check that an
// xmls text nests as its grammar says.
#pragma once

#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "flow/tsparser.h"

namespace corvanta::flow {

struct Tok {
    int kind;
    std::string text;
    bool operator==(const Tok&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Tok& t) {
    return os << "{" << t.kind << ", \"" << t.text << "\"}";
}

// Reads a text token by token, each starting where the last one ended.
template <class Parser> class TokenReader : public Parser {
  public:
    std::vector<Tok> tokens(std::string_view text) {
        this->code.assign(text);
        this->code.push_back(kEndMark);
        this->code_len = static_cast<std::int32_t>(this->code.size());
        this->tok_pos = 1;
        std::vector<Tok> out;
        for (;;) {
            this->next_token();
            if (this->tok_kind == tk_eof) return out;
            out.push_back(
                {this->tok_kind, this->code.substr(static_cast<std::size_t>(this->tok_pos - 1),
                                                   static_cast<std::size_t>(this->tok_len))});
            this->tok_pos += this->tok_len;
        }
    }

    // The error that reading the first token of a text records, or
    // err_no_error when it records none.
    int first_token_error(std::string_view text) {
        this->code.assign(text);
        this->code.push_back(kEndMark);
        this->code_len = static_cast<std::int32_t>(this->code.size());
        this->tok_pos = 1;
        this->err_code = err_no_error;
        this->next_token();
        return this->err_code;
    }
};

inline std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The tags of an xmls text without their payloads.
inline std::string tags_of(const std::string& xmls) {
    std::string tags;
    bool in_tag = false;
    for (char c : xmls) {
        if (c == '<') in_tag = true;
        if (in_tag) tags += c;
        if (c == '>') in_tag = false;
    }
    return tags;
}

inline std::string with_line_ends(std::string_view crlf_text, std::string_view eol) {
    std::string out;
    for (std::size_t i = 0; i < crlf_text.size(); ++i) {
        if (crlf_text.substr(i, 2) == "\r\n") {
            out += eol;
            ++i;
        } else {
            out += crlf_text[i];
        }
    }
    return out;
}

// Checks that an xmls text nests as the grammar says and that every range is
// complete with E >= S (a handler's closing range may end one before it starts).
inline bool well_formed(const std::string& xmls, std::string& why) {
    std::vector<std::string> stack;
    std::size_t i = 0;
    while (i < xmls.size() && xmls[i] != kEndMark) {
        const std::size_t close = xmls.find('>', i);
        if (xmls[i] != '<' || close == std::string::npos)
            return why = "no tag at " + std::to_string(i), false;
        const std::string tag = xmls.substr(i, close - i + 1);
        std::size_t j = close + 1;
        const std::size_t dash = xmls.find('-', j);
        const std::size_t end = xmls.find_first_of("<\x01", j);
        if (dash == std::string::npos || dash > end || dash == j || end == dash + 1)
            return why = "incomplete range after " + tag, false;
        const long s = std::stol(xmls.substr(j, dash - j));
        const long e = std::stol(xmls.substr(dash + 1, end - dash - 1));
        if (e < s && !(tag == "</except>" && e == s - 1))
            return why = "range ends before it starts: " + tag, false;
        if (tag[1] != '/' && tag.find("/>") == std::string::npos && tag != "<else/>") {
            stack.push_back(tag);
        } else if (tag[1] == '/') {
            if (stack.empty()) return why = "unopened " + tag, false;
            if (stack.back() != "<" + tag.substr(2))
                return why = tag + " closes " + stack.back(), false;
            stack.pop_back();
        }
        i = end;
    }
    if (!stack.empty()) return why = "unclosed " + stack.back(), false;
    return true;
}

// Parses random bytes with each parser: nothing may fail but the parse, and
// every xmls text ends with the end mark.
inline bool junk_parses_cleanly(std::initializer_list<tsparser*> parsers, unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 300; ++i) {
        std::string junk(static_cast<std::size_t>(rng() % 4000), '\0');
        for (char& c : junk) c = static_cast<char>(rng() & 0xff);
        for (tsparser* p : parsers) {
            parser_result r;
            p->parse(r, junk);
            if (r.xmls.empty() || r.xmls.back() != kEndMark) return false;
        }
    }
    return true;
}

} // namespace corvanta::flow
