// A word-for-word C-family tokenizer: words look ahead by reading the next
// token in full, and groups read their inner tokens one by one, recursively.
// It takes time exponential in the nesting of calls, so it only serves to
// check on small inputs that the production tokenizer gives the same results.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"

namespace corvanta::flow::reference {

// Thrown when a parse has read more tokens than its budget allows.
struct BudgetExceeded {};

// Gives each Tcppsparser token read a cost of one unit from a per-parse budget. Groups re-enter
// next_token for their inner tokens. Words read the token after them in full and then drop it. So
// the reads grow with nesting, and the budget stops a run that grows too far.
class LiteralCParser : public Tcppsparser {
  public:
    explicit LiteralCParser(const CDialect& d) : Tcppsparser(d), d_(d) {}

    // Token reads allowed per parse before it gives up with BudgetExceeded:
    // words and groups nested in turn make the reading exponential.
    void set_budget(std::uint64_t reads) { budget_ = reads; }
    // left_ is refilled from budget_ before every parse, so the budget applies to each parse on
    // its own. A BudgetExceeded thrown at any depth of the nested reads ends up here as false.
    bool parse_within_budget(parser_result& result, std::string_view text) {
        left_ = budget_;
        try {
            parse(result, text);
            return true;
        } catch (const BudgetExceeded&) {
            return false;
        }
    }

  protected:
    void next_token() override {
        // Post-decrement, so a budget of 3 lets three reads through (left_ goes 3→2, 2→1, 1→0) and
        // the fourth sees 0 and throws.
        if (left_-- == 0) throw BudgetExceeded{};
        if (guard_end_of_text()) return;
        const char c = at(tok_pos);
        const auto uc = static_cast<unsigned char>(c);
        // Reaching the end mark through next_token always records err_unexpected_eof, with a
        // one-character tk_eof token on the mark.
        if (c == kEndMark) {
            tok_kind = tk_eof;
            tok_len = 1;
            set_error(err_unexpected_eof);
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A whole run of blanks, tabs and line ends becomes one token: " \t\nx" gives tk_blank
            // with length 3.
            std::int32_t i = tok_pos + 1;
            while (at(i) == ' ' || at(i) == '\t' || at(i) == '\r' || at(i) == '\n') ++i;
            tok_kind = tk_blank;
            tok_len = i - tok_pos;
        } else if (c == '"' || c == '\'') {
            read_string(c);
        } else if (c == '#') {
            tok_kind = tk_directive;
            // The directive stops at line_end, so its line terminator is not part of it.
            tok_len = line_end(tok_pos) - tok_pos;
        } else if (d_.word_start[uc]) {
            read_word();
        } else if (c == '(') {
            read_group();
        } else if (c == '/') {
            read_slash();
        } else if (c == ':') {
            // Without the dialect's scope_token, "::" is two colon tokens, so "a::b" reads "a" as
            // a label "a:" in read_word.
            const bool scope = d_.scope_token && at(tok_pos + 1) == ':';
            tok_kind = scope ? tk_scope : tk_colon;
            tok_len = scope ? 2 : 1;
        } else {
            tok_kind = c == ';'   ? tk_semicolon
                       : c == '{' ? tk_lbrace
                       : c == '}' ? tk_rbrace
                                  : tk_char;
            tok_len = 1;
        }
    }

  private:
    // Returns the position of the terminator itself, not the one after it. CR always ends a line,
    // LF only when the dialect says so, and the end mark always does.
    std::int32_t line_end(std::int32_t p) const {
        while (at(p) != kEndMark && at(p) != '\r' && !(d_.lf_ends_line && at(p) == '\n')) ++p;
        return p;
    }

    // A backslash skips only a following backslash or the same quote; any other backslash is an
    // ordinary character. Line ends don't close a string. With no closing quote, the token becomes
    // tk_bad up to the end mark.
    void read_string(char quote) {
        std::int32_t i = tok_pos + 1;
        for (;;) {
            const char c = at(i);
            if (c == kEndMark) {
                tok_kind = tk_bad;
                tok_len = i - tok_pos;
                set_error(err_expect_quote);
                return;
            }
            if (c == '\\' && (at(i + 1) == '\\' || at(i + 1) == quote)) {
                i += 2;
            } else if (c == quote) {
                tok_kind = tk_string;
                tok_len = i - tok_pos + 1;
                return;
            } else {
                ++i;
            }
        }
    }

    // If lookup_keyword accepts the word, the token is left as it set it. Otherwise advance reads
    // the token that follows. If that token is a colon, the word becomes a label through that
    // colon. Then the position is put back on the word. Example: "done:" gives word_len 4, colon 4
    // and a tk_label of length 5.
    void read_word() {
        const std::int32_t start = tok_pos;
        std::int32_t i = start + 1;
        while (d_.word_continue[static_cast<unsigned char>(at(i))]) ++i;
        tok_len = i - start;
        if (lookup_keyword()) return;
        const std::int32_t word_len = tok_len;
        advance();
        const bool label = tok_kind == tk_colon;
        const std::int32_t colon = tok_pos;
        tok_pos = start;
        tok_kind = label ? tk_label : tk_ident;
        tok_len = label ? colon - start + 1 : word_len;
    }

    // Each inner token is read by next_token from p. A nested '(' is read whole as its own group,
    // so its ')' never stops this loop. Example: "(f(x))" reads f, then the group "(x)" of length
    // 3, reaches ')' at 5, and gives tk_paren of length 6. Reaching the end mark gives tk_bad from
    // '(' to the mark.
    void read_group() {
        const std::int32_t start = tok_pos;
        std::int32_t p = start + 1;
        while (at(p) != ')') {
            tok_pos = p;
            next_token();
            if (tok_kind == tk_eof) {
                tok_kind = tk_bad;
                tok_pos = start;
                tok_len = p - start;
                set_error(err_expect_rparen);
                return;
            }
            p = tok_pos + tok_len;
        }
        tok_kind = tk_paren;
        tok_pos = start;
        tok_len = p - start + 1;
    }

    void read_slash() {
        if (at(tok_pos + 1) == '*') {
            std::int32_t i = tok_pos + 2;
            while (!(at(i) == '*' && at(i + 1) == '/')) {
                if (at(i) == kEndMark) {
                    tok_kind = tk_bad;
                    tok_len = i - tok_pos;
                    set_error(err_expect_comment_end);
                    return;
                }
                ++i;
            }
            tok_kind = tk_comment;
            tok_len = i + 2 - tok_pos;
        } else if (at(tok_pos + 1) == '/') {
            // A line comment goes on past a line end only when that end is a CR right after a
            // backslash. Then the CR and the character after it are skipped. With LF line ends,
            // "// a\\\r\nb\n" steps over the CR and the LF and stops at the LF after b.
            std::int32_t i = tok_pos + 2;
            for (;;) {
                i = line_end(i);
                if (at(i) == '\r' && at(i - 1) == '\\') {
                    ++i;                        // over the CR
                    if (at(i) != kEndMark) ++i; // and the character after it
                    continue;
                }
                break;
            }
            tok_kind = tk_comment;
            tok_len = i - tok_pos;
        } else {
            tok_kind = tk_char;
            tok_len = 1;
        }
    }

    // Held by reference, so the dialect given to the constructor has to outlive the parser.
    const CDialect& d_;
    // The maximum stands for "no limit" until set_budget is called.
    std::uint64_t budget_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t left_ = std::numeric_limits<std::uint64_t>::max();
};

} // namespace corvanta::flow::reference
