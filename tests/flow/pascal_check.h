// Checks of the Pascal parser shared by its tests and the fuzzer: a
// token-by-token reading of words to compare the tokenizer with, and what a
// successful parse must write.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "flow/op2xmls.h"
#include "flow/xmls.h"

namespace corvanta::flow {

namespace reference {

// Words read token by token: a word is a label when the next token that
// advance() reaches is a ':', and a WITH header advances token by token to its
// DO. The production tokenizer decides both with a character scan; both must
// agree to the last number.
class LiteralPascalWords : public Topsparser {
  protected:
    void next_token() override {
        const std::int32_t start = tok_pos;
        Topsparser::next_token();
        const char first =
            start >= 1 && start < code_len ? code[static_cast<std::size_t>(start - 1)] : '\0';
        if (!(std::isalpha(static_cast<unsigned char>(first)) || first == '_' || first == '@'))
            return;
        const std::int32_t word = word_length(start);
        const std::uint8_t kind = tok_kind;
        const std::int32_t len = tok_len;
        tok_len = word;
        tok_kind = tk_ident;
        const bool keyword = lookup_keyword();
        const std::uint8_t keyword_kind = tok_kind;
        tok_kind = kind;
        tok_len = len;
        const std::uint8_t prev = prev_kind_;
        if (!keyword && (kind == tk_label || (kind == tk_ident && len == word))) {
            tok_len = word;
            advance();
            const bool label = tok_kind == tk_colon;
            const std::int32_t colon = tok_pos;
            tok_pos = start;
            tok_kind = label ? tk_label : tk_ident;
            tok_len = label ? colon - start + 1 : word;
            prev_kind_ = tok_kind;
        } else if (keyword && keyword_kind == tk_with) {
            // The header is read as plain tokens, also inside a statement.
            const bool in_statement = in_statement_;
            in_statement_ = false;
            tok_len = word;
            while (advance() != tk_do && tok_kind != tk_eof) {
            }
            in_statement_ = in_statement;
            const std::int32_t end = tok_kind == tk_do ? tok_pos + tok_len : code_len;
            if (tok_kind == tk_eof) set_error(err_expect_do);
            tok_pos = start;
            tok_len = end - start;
            tok_kind = tk_blank;
            prev_kind_ = prev;
        }
    }
};

} // namespace reference

// What a successful parse must write: every payload S-E complete with E >= S,
// blocks and constructs closed in order, alternatives only inside a
// multi-way branch, one outermost block. Empty when it holds.
inline std::string xmls_fault(const std::string& xmls) {
    XmlsReader r;
    r.start(xmls);
    std::vector<int> open;
    bool first = true;
    for (; r.kind != kTagEndOfText; r.next()) {
        const std::size_t dash = r.text.find('-');
        if (dash == std::string::npos || dash == 0 || dash + 1 == r.text.size())
            return "incomplete payload " + r.text;
        if (std::stol(r.text.substr(dash + 1)) < std::stol(r.text.substr(0, dash)))
            return "backward payload " + r.text;
        if (r.kind == kTagMalformed || r.kind == kTagUnknown) return "unknown tag";
        if (first && r.kind != tag_statement) return "no outermost block";
        first = false;
        if (opener_of(r.kind) >= 0) {
            if (open.empty() || open.back() != opener_of(r.kind)) return "unbalanced close";
            open.pop_back();
            if (open.empty() && r.pos + r.len < static_cast<std::int32_t>(xmls.size()))
                return "text after the outermost block";
        } else if (r.kind == tag_case || r.kind == tag_else) {
            if (open.empty() || open.back() != tag_switch) return "alternative outside a switch";
        } else if (r.kind != tag_code && r.kind != tag_break && r.kind != tag_exit &&
                   r.kind != tag_goto && r.kind != tag_continue && r.kind != tag_return &&
                   r.kind != tag_label) {
            open.push_back(r.kind);
        }
    }
    return open.empty() ? "" : "unclosed construct";
}

} // namespace corvanta::flow
