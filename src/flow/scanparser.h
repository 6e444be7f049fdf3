// The tokenizer frame of the languages built on the C-family statement parser
// (PHP, Perl). A language supplies two functions:
//   Token scan(std::int32_t p)  the token at p, read without classifying words
//                               and with a '(' of length 1; records nothing
//   void read_group()           measures the parenthesised group at tok_pos
// and this class makes next_token of them: it classifies words (keywords;
// labels, told apart by the one character after the word and the blanks and
// comments after it, so the look-ahead reads no token of its own) and records
// the error each kind of faulty token stands for.
#pragma once

#include <cstdint>

#include "flow/cpp2xmls.h"

namespace corvanta::flow {

// The dialect of such a language: its keyword table and statement rules (the
// C tokenizer's fields stay empty).
constexpr CDialect scanned_dialect(std::span<const keyword_entry> keywords, CStatementRules rules) {
    return {keywords, {}, {}, true, true, false, rules};
}

template <class Lang> class Tscanparser : public Tcppsparser {
  protected:
    using Tcppsparser::Tcppsparser;

    struct Token {
        std::uint8_t kind;
        std::int32_t len;
    };

    void next_token() override {
        if (guard_end_of_text()) return;
        const Token t = lang().scan(tok_pos);
        tok_kind = t.kind;
        tok_len = t.len;
        if (t.kind == tk_ident) {
            read_word();
        } else if (t.kind == tk_paren) {
            lang().read_group();
        }
        record_error();
    }

    // The first position from p that is not a blank or a comment.
    std::int32_t skip_trivia(std::int32_t p) {
        for (;;) {
            const Token t = lang().scan(p);
            if (t.kind != tk_blank && t.kind != tk_comment) return p;
            p += t.len;
        }
    }

  private:
    Lang& lang() { return static_cast<Lang&>(*this); }

    // A keyword, a label (a single ':' follows) or an identifier. Reading the
    // next token fully instead would read a group after the word, and every
    // word inside it, again: exponential in the nesting of calls.
    void read_word() {
        if (lookup_keyword()) return;
        const std::int32_t next = skip_trivia(tok_pos + tok_len);
        if (at(next) == ':' && at(next + 1) != ':') {
            tok_kind = tk_label;
            tok_len = next - tok_pos + 1;
        } else {
            tok_kind = tk_ident;
        }
    }

    void record_error() {
        switch (tok_kind) {
        case tk_eof:
            set_error(err_unexpected_eof);
            break;
        case tk_badchar:
            set_error(err_syntax);
            break;
        case tk_unclosed_string:
            set_error(err_expect_quote);
            break;
        case tk_open_comment:
            set_error(err_expect_comment_end);
            break;
        case tk_unclosed_group:
            set_error(err_expect_rparen);
            break;
        default:
            break;
        }
    }
};

} // namespace corvanta::flow
