// Reads one token of a parser's tokenizer at a position, for tokenizer tables,
// and shared helpers of the language parser tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flow/tsparser.h"

namespace corvanta::flow::testing {

struct ReadToken {
    int kind;
    std::int32_t pos;
    std::int32_t len;
    int error; // the error recorded while reading it (err_no_error when none)
};

template <class Parser> class TokenProbe : public Parser {
  public:
    // A fresh probe per text: a tokenizer may remember what it read (here-documents).
    ReadToken read(std::string_view text, std::int32_t pos) {
        this->code.assign(text);
        this->code.push_back(kEndMark);
        this->code_len = static_cast<std::int32_t>(this->code.size());
        this->tok_pos = pos;
        this->tok_len = 0;
        this->set_error(err_no_error);
        this->next_token();
        return {this->tok_kind, this->tok_pos, this->tok_len, this->err_code};
    }
};

template <class Parser> ReadToken read_token(std::string_view text, std::int32_t pos) {
    TokenProbe<Parser> probe;
    return probe.read(text, pos);
}

// The tags of an xmls text without their ranges: the structure alone.
inline std::string tags_of(std::string_view xmls) {
    std::string tags;
    bool in_tag = false;
    for (char c : xmls) {
        if (c == '<') in_tag = true;
        if (in_tag) tags.push_back(c);
        if (c == '>') in_tag = false;
    }
    return tags;
}

inline std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The same text with LF, CR or CR LF line ends.
inline std::string with_line_ends(std::string_view lf_text, std::string_view eol) {
    std::string out;
    for (char c : lf_text) {
        if (c == '\n')
            out += eol;
        else
            out.push_back(c);
    }
    return out;
}

} // namespace corvanta::flow::testing
