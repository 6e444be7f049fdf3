// Checks shared by the tests of the language parsers: tokenizer tables read
// through a probe, error tables, line-end styles and hostile input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "flow/tsparser.h"

namespace corvanta::flow::testing {

// Reads one token at a position through the parser's own tokenizer.
template <class Parser> class TokenProbe : public Parser {
  public:
    struct Read {
        int kind;
        std::int32_t pos;
        std::int32_t len;
        int error; // recorded while reading it; err_no_error when none
    };

    // The probe keeps what its tokenizer remembers (here-documents) from one
    // read to the next of the same text.
    Read read(std::string_view text, std::int32_t pos) {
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

struct TokenCase {
    std::string_view text;
    std::int32_t at; // where reading starts
    int kind;
    std::int32_t pos;
    std::int32_t len;
    int error = err_no_error;
};

template <class Parser> void expect_tokens(std::span<const TokenCase> cases) {
    for (const TokenCase& c : cases) {
        TokenProbe<Parser> probe;
        const auto t = probe.read(c.text, c.at);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.pos, c.pos) << c.text;
        EXPECT_EQ(t.len, c.len) << c.text;
        EXPECT_EQ(t.error, c.error) << c.text;
    }
}

struct ErrorCase {
    std::string_view code;
    int error;
    std::int32_t err_pos;
    std::int32_t err_len;
};

template <class Parser> void expect_errors(std::span<const ErrorCase> cases) {
    Parser parser;
    for (const ErrorCase& c : cases) {
        parser_result r;
        EXPECT_FALSE(parser.parse(r, c.code)) << c.code;
        EXPECT_EQ(r.message, error_message(c.error)) << c.code;
        EXPECT_EQ(r.err_pos, c.err_pos) << c.code;
        EXPECT_EQ(r.err_len, c.err_len) << c.code;
        EXPECT_EQ(r.xmls.back(), kEndMark) << c.code;
    }
}

template <class Parser> void expect_success(std::initializer_list<std::string_view> codes) {
    Parser parser;
    for (std::string_view code : codes) {
        parser_result r;
        EXPECT_TRUE(parser.parse(r, code)) << code;
        EXPECT_EQ(r.message, "yeah!! NO error") << code;
    }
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

// Parses code written with LF, CR and CR LF line ends; expects one structure
// and returns it.
template <class Parser> std::string same_structure_for_any_line_end(std::string_view lf_code) {
    Parser parser;
    parser_result lf, cr, crlf;
    EXPECT_TRUE(parser.parse(lf, lf_code)) << lf.message;
    EXPECT_TRUE(parser.parse(cr, with_line_ends(lf_code, "\r"))) << cr.message;
    EXPECT_TRUE(parser.parse(crlf, with_line_ends(lf_code, "\r\n"))) << crlf.message;
    EXPECT_EQ(tags_of(lf.xmls), tags_of(cr.xmls));
    EXPECT_EQ(tags_of(lf.xmls), tags_of(crlf.xmls));
    return tags_of(lf.xmls);
}

inline std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Each tail, unclosed on the last line after a statement, ends the parse within
// the text, with the xmls ended.
template <class Parser> void expect_tails_end_within_text(std::span<const std::string_view> tails) {
    Parser parser;
    for (std::string_view tail : tails) {
        parser_result r;
        const std::string code = "a();\n" + std::string(tail);
        parser.parse(r, code);
        EXPECT_EQ(r.xmls.back(), kEndMark) << tail;
        EXPECT_GE(r.err_pos, 1) << tail;
        EXPECT_LE(r.err_pos, static_cast<std::int32_t>(code.size()) + 2) << tail;
    }
}

template <class Parser> void expect_random_bytes_parse(unsigned seed) {
    std::mt19937 rng(seed);
    Parser parser;
    for (int i = 0; i < 300; ++i) {
        std::string junk(static_cast<std::size_t>(rng() % 4000), '\0');
        for (char& c : junk) c = static_cast<char>(rng() & 0xff);
        parser_result r;
        parser.parse(r, junk);
        EXPECT_EQ(r.xmls.back(), kEndMark);
    }
}

} // namespace corvanta::flow::testing
