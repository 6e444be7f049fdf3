// The line-oriented flow parser that the Basic family shares (Visual Basic/VBA
// and VBScript, VB.NET, QBasic) and that other line-oriented languages build
// on. In these languages a statement ends at its line end or at a ':'
// separator, blocks are closed by keywords, and two-word keywords (End If,
// Exit For, Do While, Loop Until, Case Else ...) are single tokens.
//
// Extension points for a new line-oriented language:
// - a LineDialect: keyword table, two-word keywords (LeadRule, Combination),
//   word characters, which kinds close a block, how ':' and '#' read;
// - scan(): one token at a position, two-word keywords not yet joined (the
//   helpers below read line ends, blanks, continuations, strings, comments);
// - statement(): the statements a language adds to, or reads differently
//   from, the shared ones; the shared constructs (one-line and block If,
//   For/Next, Select Case, the loops, Do ... Loop) are protected members.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "flow/cpp2xmls.h" // CharSet, make_charset
#include "flow/tsparser.h"

namespace corvanta::flow {

using KindSet = std::array<bool, 256>;

constexpr KindSet make_kindset(std::initializer_list<std::uint8_t> kinds) {
    KindSet set{};
    for (std::uint8_t k : kinds) set[k] = true;
    return set;
}

// Bytes above 127 (letters beyond ASCII in UTF-8) belong to names, as the
// editors of these languages allow.
constexpr CharSet with_non_ascii(CharSet set) {
    for (int c = 0x80; c < 0x100; ++c) set[static_cast<std::size_t>(c)] = true;
    return set;
}

// What a keyword that can lead a two-word keyword becomes when no listed
// second word follows it on its line.
enum class LeadSpan : std::uint8_t {
    word,    // the token is the first word alone
    both,    // the token runs through the following token
    to_next, // the token runs up to the following token (the word and what is skipped after it)
};

struct LeadRule {
    std::string_view word;   // upper case, as in the keyword table
    std::uint8_t at_end;     // kind when the statement ends after the word
    std::uint8_t otherwise;  // kind before any other token
    LeadSpan otherwise_span; // how far that token reaches
};

// `lead` followed on its line by a keyword of kind `second` is one token of
// `kind`, running through the second word unless `span` says otherwise.
struct Combination {
    std::string_view lead;
    std::uint8_t second;
    std::uint8_t kind;
    LeadSpan span = LeadSpan::both;
};

// Kinds that end a block without being consumed; the construct that opened
// the block checks which one it was.
inline constexpr KindSet kBasicClosers =
    make_kindset({tk_wend, tk_eof, tk_case, tk_else, tk_endcase, tk_otherwise, tk_next, tk_endif,
                  tk_elseif, tk_loop, tk_loop_until, tk_loop_while});

struct LineDialect {
    std::span<const keyword_entry> keywords;
    std::span<const LeadRule> leads;
    std::span<const Combination> combinations;
    CharSet word_start;
    CharSet word_continue; // ':' in it: "a::b" stays one word, a single ':' ends it
    KindSet closers;
    bool colon_is_line_end; // ':' reads as a line end instead of a separator
    bool labels;            // a word glued to ':' first on its line is a label
    bool directives;        // '#' first on a line is a directive, elsewhere a date
    SkipMode condition;     // how the condition of If and ElseIf is measured
};

class Tbasicfamilyparser : public tsparser {
  protected:
    explicit Tbasicfamilyparser(const LineDialect& dialect);

    struct Token {
        std::uint8_t kind;
        std::int32_t len;
        std::int16_t entry = -1; // keyword table index of a keyword
    };

    // How a body runs: the outermost block and blocks begun on a line end or
    // separator run to a closing keyword; a line-mode block (the parts of a
    // one-line If) ends at its line end too.
    enum class Body : std::uint8_t { outer, block, line };

    // The state of one body while it is parsed.
    struct Block {
        std::int32_t pending_end = 0; // end of the open code run; 0: none
        bool line_mode = false;
        int try_depth = 0; // open Try statements of this body (VB.NET)
    };

    enum class Step : std::uint8_t {
        done,    // the statement was read; go on with the current token
        close,   // the current token ends the body
        failed,  // an error is recorded; the parse stops
        unknown, // not a statement of this language
    };

    void next_token() override;
    bool parse_block(bool outer) override;

    // One token at p, two-word keywords not joined, nothing recorded.
    virtual Token scan(std::int32_t p) const;
    // A statement the shared loop does not know, or reads otherwise. The
    // Basic family's adds While ... Wend and Do ... Loop to the shared ones.
    virtual Step statement(Block& b);
    // The statements every line-oriented language reads alike: plain
    // statements, labels, Exit/Break/Continue/GoTo jumps, If, For, Select
    // Case, Do While|Until ... Loop; Step::unknown for any other token.
    Step shared_statement(Block& b);

    bool parse_body(Body mode);

    // Tokenizer helpers.
    // The end of the text, a run of blanks or a line end at p, if one is there.
    std::optional<Token> scan_layout(std::int32_t p) const;
    std::int32_t line_end_length(std::int32_t p) const; // CR LF and LF CR are one line end
    bool at_line_end(std::int32_t p) const;             // CR, LF or the end mark
    std::int32_t to_line_end(std::int32_t p) const;     // first CR, LF or end mark from p
    bool first_on_line(std::int32_t p) const;           // only blanks before p on its line
    std::int32_t blank_run(std::int32_t p) const;       // tabs and blanks from p
    Token scan_string(std::int32_t p) const;
    Token scan_word(std::int32_t p) const;
    bool plain_name(std::int32_t p, std::int32_t len) const; // letters, digits and '_' only
    Token scan_continuation(std::int32_t p) const;           // '_' at p: a continuation, or a word
    Token scan_hash(std::int32_t p) const;                   // '#' at p
    int find_keyword(std::int32_t p, std::int32_t len) const;
    std::uint8_t separator_kind() const {
        return dialect_.colon_is_line_end ? tk_eol : tk_semicolon;
    }
    bool ends_line(std::uint8_t kind) const {
        return kind == tk_eol || kind == tk_semicolon || kind == tk_eof;
    }

    // Parser helpers.
    void flush(Block& b);
    void close_body(Block& b);
    // Measures the statement that starts at the current token: through the
    // ':' or line end that ends it (current afterwards), or up to the end of
    // the text. Counts the commas outside parentheses when asked.
    std::int32_t statement_end(int* commas = nullptr);
    void append_statement_end();

    Step plain_statement(Block& b);
    Step jump_span(Block& b, std::string_view tag);   // the keyword token alone
    Step jump_to_end(Block& b, std::string_view tag); // through its line end
    Step parse_if(Block& b);
    bool block_if();
    bool one_line_if();
    std::int32_t find_line_else();
    Step parse_for(Block& b);
    // Writes the </for> of the loop whose Next is current.
    virtual bool close_for();
    Step parse_select(Block& b);
    Step parse_test_first(Block& b, std::string_view open, std::string_view close,
                          std::uint8_t closer, int error);
    // A bare Loop closes the Do as a <dowhile> unless `bare_loop_closes` is
    // false; then only Loop While and Loop Until do.
    Step parse_do(Block& b, bool bare_loop_closes = true);
    // Try, Catch, Finally and End Try; Step::unknown for any other token.
    Step try_statement(Block& b);

    const LineDialect& dialect_;

  private:
    Token read(std::int32_t p) const; // scan() with the one-line Else as a separator
    std::int32_t skip_trivia(std::int32_t p) const;
    void join_two_words(Token& t) const;
    std::int32_t skipped_directives(std::int32_t p) const;

    std::vector<std::int8_t> lead_of_entry_; // LeadRule index by keyword index; -1: none
    // Keyword indexes by the upper-case first letter of their word, in table
    // order: a word is compared only with the keywords that can match it.
    std::array<std::vector<std::int16_t>, 26> keywords_by_letter_;
    int nesting_ = 0; // open bodies; bounds the recursion

    // The Else of the one-line If whose then part is being parsed reads as a
    // one-character separator; 0 when there is none.
    std::int32_t line_else_ = 0;
    // The last look along a line for a one-line Else: from where, the
    // position of the token it stopped at and the Else it found (0: none).
    // A later look that starts inside that stretch has the same answer.
    std::int32_t look_from_ = 0;
    std::int32_t look_stop_ = 0;
    std::int32_t look_else_ = 0;
    // A Next that closes several For loops ("Next j, i"): where it stands and
    // how many loops it still closes.
    std::int32_t next_at_ = 0;
    int next_left_ = 0;
};

} // namespace corvanta::flow
