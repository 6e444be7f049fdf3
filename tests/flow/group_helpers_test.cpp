// The framework's group helpers, which the PowerScript and Perl tokenizers
// build on: paren_span measures a parenthesised group character by character
// (strings read by the tokenizer, "&" continuations and "/* */" comments
// stepped over whole, the code left as it is) and heredoc_end is the pending
// here-document word.
// paren_span walks nested groups with a stack; a word-for-word recursive
// version of the same rule is the reference it must agree with.
#include <gtest/gtest.h>

#include <random>

#include "flow/tsparser.h"

namespace corvanta::flow {
namespace {

// A small tokenizer with just what the helpers ask of one: strings closed on
// their line, "&" + blanks + line end as a continuation, block comments.
class GroupProbe : public tsparser {
  public:
    GroupProbe() : tsparser({}) {}

    void load(std::string_view text) {
        code = std::string(text) + kEndMark;
        code_len = static_cast<std::int32_t>(code.size());
        tok_pos = 1;
        tok_len = 0;
        tok_kind = tk_ident;
        err_code = err_no_error;
        err_pos = 0;
    }

    // The same rule with one call per parenthesis: each level that fails
    // leaves a token reaching from its own "(" and its caller widens it to
    // start at the caller's; the outermost call records error 18 for a group
    // that a line end, ";" or the end of the text stopped.
    std::int32_t recursive_span(std::int32_t open_pos) {
        const std::int32_t r = recursive_level(open_pos);
        if (r == 0 && tok_kind == tk_unclosed_group) set_error(err_expect_rparen);
        return r;
    }

    std::int32_t recursive_level(std::int32_t open_pos) {
        const std::uint8_t saved_kind = tok_kind;
        const std::int32_t saved_pos = tok_pos;
        auto fail = [&](std::int32_t end) {
            tok_pos = saved_pos;
            tok_len = end - open_pos;
            return 0;
        };
        std::int32_t i = open_pos + 1;
        std::int32_t n = 1;
        while (at(i) != ')') {
            const char c = at(i);
            if (c == '(') {
                const std::int32_t r = recursive_level(i);
                if (r == 0) {
                    tok_len += n;
                    return 0;
                }
                i += r;
                n += r;
            } else if (c == kEndMark || c == '\n' || c == '\r' || c == ';') {
                tok_kind = tk_unclosed_group;
                return fail(i);
            } else if (c == '"' || c == '\'') {
                tok_pos = i;
                next_token();
                if (tok_kind != tk_string) return fail(i + tok_len);
                tok_pos = saved_pos;
                i += tok_len;
                n += tok_len;
            } else if (c == '&' || (c == '/' && at(i + 1) == '*')) {
                if (!strip_inline(i)) return fail(i + tok_len);
                i += tok_len;
                n += tok_len;
            } else {
                i += 1;
                n += 1;
            }
        }
        tok_kind = saved_kind;
        tok_pos = saved_pos;
        return n + 1;
    }

    struct State {
        std::int32_t result;
        std::uint8_t kind;
        std::int32_t pos;
        std::int32_t len;
        std::uint8_t err;
        std::int32_t err_at;
        std::string code;
        bool operator==(const State&) const = default;
    };
    State state(std::int32_t result) const {
        return {result, tok_kind, tok_pos, tok_len, err_code, err_pos, code};
    }

    using tsparser::err_code;
    using tsparser::heredoc_end;
    using tsparser::paren_span;
    using tsparser::tok_kind;
    using tsparser::tok_len;

  protected:
    void next_token() override {
        if (guard_end_of_text()) return;
        const char c = at(tok_pos);
        if (c == kEndMark) {
            tok_kind = tk_eof;
            tok_len = 1;
            set_error(err_unexpected_eof);
        } else if (c == '"' || c == '\'') {
            std::int32_t i = tok_pos + 1;
            while (at(i) != c && at(i) != '\n' && at(i) != '\r' && at(i) != kEndMark) ++i;
            if (at(i) == c) {
                tok_kind = tk_string;
                tok_len = i - tok_pos + 1;
            } else {
                tok_kind = tk_bad;
                tok_len = i - tok_pos;
                set_error(err_expect_quote);
            }
        } else if (c == '&') {
            std::int32_t i = tok_pos + 1;
            while (at(i) == ' ') ++i;
            const bool continues = at(i) == '\r' || at(i) == '\n';
            if (at(i) == '\r' && at(i + 1) == '\n') ++i;
            tok_kind = continues ? tk_blank : tk_char;
            tok_len = continues ? i - tok_pos + 1 : 1;
        } else if (c == '/' && at(tok_pos + 1) == '*') {
            std::int32_t i = tok_pos + 2;
            while (!(at(i) == '*' && at(i + 1) == '/') && at(i) != kEndMark) ++i;
            tok_kind = at(i) == kEndMark ? tk_bad : tk_comment;
            tok_len = at(i) == kEndMark ? i - tok_pos : i - tok_pos + 2;
        } else {
            tok_kind = tk_char;
            tok_len = 1;
        }
    }

    bool parse_block(bool) override {
        // Leaves a pending here-document word behind, as a Perl tokenizer
        // would on an unfinished here-document.
        seen_heredoc_end = heredoc_end;
        heredoc_end = "EOT";
        out = "<statement>1-1</statement>1-1";
        return true;
    }

  public:
    std::string seen_heredoc_end = "unset";
};

GroupProbe::State iterative(std::string_view text, std::int32_t open) {
    GroupProbe p;
    p.load(text);
    return p.state(p.paren_span(open));
}

GroupProbe::State recursive(std::string_view text, std::int32_t open) {
    GroupProbe p;
    p.load(text);
    return p.state(p.recursive_span(open));
}

TEST(ParenSpan, MeasuresGroups) {
    struct Case {
        std::string_view text;
        std::int32_t length; // 0: not closed
        std::uint8_t error;
    };
    const Case cases[] = {
        {"()", 2, err_no_error},
        {"(a(b)c)", 7, err_no_error},
        {"(a \")\" b)", 9, err_no_error},    // a ")" inside a string
        {"(a & \n b)", 9, err_no_error},     // a continuation carries the group on
        {"(a /* ) */ b)", 13, err_no_error}, // the comment is stepped over whole
        {"(a (b", 0, err_expect_rparen},     // end of text
        {"(a ; b)", 0, err_expect_rparen},   // a statement end
        {"(a\nb)", 0, err_expect_rparen},    // a line end
        {"(a \"b\n)", 0, err_expect_quote},  // the tokenizer's error stands
        {"(a & b)", 0, err_no_error},        // "&" that continues nothing
        {"(a /* b", 0, err_no_error},        // an unclosed comment
    };
    for (const Case& c : cases) {
        const GroupProbe::State s = iterative(c.text, 1);
        EXPECT_EQ(s.result, c.length) << c.text;
        EXPECT_EQ(s.err, c.error) << c.text;
        EXPECT_EQ(s, recursive(c.text, 1)) << c.text;
    }
}

TEST(ParenSpan, AnUnclosedGroupReportsFromTheOutermostParenthesis) {
    GroupProbe p;
    p.load("x (a (b (c ; d");
    EXPECT_EQ(p.paren_span(3), 0);
    EXPECT_EQ(p.tok_kind, tk_unclosed_group);
    EXPECT_EQ(p.tok_len, 9); // from the outer "(" up to the ";"
    EXPECT_EQ(p.err_code, err_expect_rparen);
    EXPECT_EQ(p.state(0).err_at, p.state(0).pos + 9); // just after that token

    // A string that does not close inside an inner group: one token from the
    // outer "(" through what the string took, with the string's own kind.
    p.load("(a (\"b\nc)");
    EXPECT_EQ(p.paren_span(1), 0);
    EXPECT_EQ(p.state(0).pos, 1);
    EXPECT_EQ(p.tok_len, 6);
    EXPECT_EQ(p.tok_kind, tk_bad);
    EXPECT_EQ(p.err_code, err_expect_quote);
}

TEST(ParenSpan, AgreesWithTheRecursiveRuleOnRandomText) {
    std::mt19937 rng(7);
    constexpr std::string_view kAlphabet = "((()))\"'& /*;\nab";
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string text = "(";
        const int n = length(rng);
        for (int i = 0; i < n; ++i) text += kAlphabet[pick(rng)];
        ASSERT_EQ(iterative(text, 1), recursive(text, 1)) << text;
    }
}

TEST(ParenSpan, DeepNestingCostsNoStack) {
    constexpr int kDepth = 200000;
    const std::string text = std::string(kDepth, '(') + std::string(kDepth, ')');
    GroupProbe p;
    p.load(text);
    EXPECT_EQ(p.paren_span(1), 2 * kDepth);
    p.load(std::string(kDepth, '('));
    EXPECT_EQ(p.paren_span(1), 0);
    EXPECT_EQ(p.err_code, err_expect_rparen);
}

TEST(HeredocEnd, IsClearedAtTheStartOfEachParse) {
    GroupProbe p;
    parser_result r;
    p.parse(r, "a");
    EXPECT_EQ(p.seen_heredoc_end, "");
    EXPECT_EQ(p.heredoc_end, "EOT");
    p.parse(r, "b");
    EXPECT_EQ(p.seen_heredoc_end, ""); // the word of the previous parse is gone
}

} // namespace
} // namespace corvanta::flow
