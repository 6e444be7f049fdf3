#include "flow/op2xmls.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "flow/cpp2xmls.h" // make_charset

namespace corvanta::flow {

namespace {

constexpr CharSet kWordStart = make_charset("@_", true, false);
constexpr CharSet kWordContinue = make_charset("._", true, true);

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Tokens of a single character that need no look at what follows.
struct SingleChar {
    char c;
    std::uint8_t kind;
};
constexpr SingleChar kSingleChars[] = {
    {';', tk_semicolon},   {',', tk_op_comma},    {'.', tk_op_dot}, {')', tk_op_rparen},
    {'[', tk_op_lbracket}, {']', tk_op_rbracket}, {'=', tk_op_eq},  {'+', tk_op_plus},
    {'-', tk_op_minus},    {'*', tk_op_star},
};

// Two-character operators, tried before their first character alone.
struct Operator {
    std::string_view text;
    std::uint8_t kind;
};
constexpr Operator kOperators[] = {
    {":=", tk_op_assign}, {":", tk_colon},  {"<=", tk_op_le}, {"<>", tk_op_ne},
    {"<", tk_op_lt},      {">=", tk_op_ge}, {">", tk_op_gt},
};

// Words that are no keywords of the statement parser but shape code: a
// routine (anonymous method or nested routine) waits for its begin, a record
// type and an asm block are opaque up to their own end.
enum Shape : int { shape_none, shape_routine, shape_record, shape_asm };
struct ShapeWord {
    std::string_view word;
    int shape;
};
constexpr ShapeWord kShapeWords[] = {
    {"PROCEDURE", shape_routine},
    {"FUNCTION", shape_routine},
    {"RECORD", shape_record},
    {"ASM", shape_asm},
};

// Keywords and shape words by their first letter, so that a word is compared
// with the few entries that can match it.
struct WordEntry {
    std::string_view word; // empty: the end of a bucket
    std::uint8_t kind;     // the keyword's kind; tk_ident for a shape word
    int shape;
};
constexpr std::size_t kBucketSize = 6;
struct WordBucket {
    std::array<WordEntry, kBucketSize> entries;
    std::uint32_t lengths; // bit n set: an entry has n characters
};
using WordBuckets = std::array<WordBucket, 26>;

constexpr WordBuckets make_word_buckets() {
    WordBuckets buckets{};
    std::array<std::size_t, 26> used{};
    auto add = [&](std::string_view word, std::uint8_t kind, int shape) {
        const auto letter = static_cast<std::size_t>(word[0] - 'A');
        if (used[letter] == kBucketSize - 1) throw "a word bucket is full"; // not a constant
        buckets[letter].entries[used[letter]++] = {word, kind, shape};
        buckets[letter].lengths |= 1u << word.size();
    };
    for (const keyword_entry& k : kPascalKeywords) add(k.word, k.kind, shape_none);
    for (const ShapeWord& s : kShapeWords) add(s.word, tk_ident, s.shape);
    return buckets;
}
constexpr WordBuckets kWordBuckets = make_word_buckets();
constexpr std::int32_t kLongestWord = [] {
    std::size_t longest = 0;
    for (const keyword_entry& k : kPascalKeywords) longest = std::max(longest, k.word.size());
    for (const ShapeWord& s : kShapeWords) longest = std::max(longest, s.word.size());
    return static_cast<std::int32_t>(longest);
}();
static_assert(kLongestWord < 32, "word lengths are kept as bits of a 32-bit mask");

// Conditional-compilation directives, by their name after "{$" or "(*$".
enum DirectiveRole : int { directive_none, directive_if, directive_else, directive_endif };
struct Directive {
    std::string_view name;
    int role;
};
constexpr Directive kDirectives[] = {
    {"IF", directive_if},       {"IFDEF", directive_if},    {"IFNDEF", directive_if},
    {"IFOPT", directive_if},    {"ELSE", directive_else},   {"ELSEIF", directive_else},
    {"ENDIF", directive_endif}, {"IFEND", directive_endif},
};

// The tokens that end a statement, a nested body or a case alternative.
bool is_end(std::uint8_t kind) {
    return kind == tk_end || kind == tk_end_dot;
}

// What a nested construct inside a statement is still waiting for.
enum Frame : std::uint8_t {
    frame_routine, // a routine's declarations: waits for its begin
    frame_block,   // begin, case, try: waits for end
};

// A string not closed on its line; the error has no message text.
constexpr int kErrOpenString = 8;

constexpr Topsparser::LoopTags kForTags{"<for>", "</for>", false};
constexpr Topsparser::LoopTags kWhileTags{"<whiledo>", "</whiledo>", true};

constexpr std::string_view kStatementOpen = "<statement>";
constexpr std::string_view kStatementClose = "</statement>";

} // namespace

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

std::int32_t Topsparser::word_length(std::int32_t p) const {
    std::int32_t i = p + 1;
    while (kWordContinue[static_cast<unsigned char>(at(i))]) ++i;
    return i - p;
}

std::int32_t Topsparser::number_length(std::int32_t p, bool& real) const {
    real = false;
    std::int32_t i = p;
    for (;;) {
        while (is_digit(at(i))) ++i;
        if (at(i) != '.' || real) return i - p;
        real = true; // the first point after a digit belongs to the number
        ++i;
    }
}

std::int32_t Topsparser::comment_end(std::int32_t p, std::string_view close) const {
    const std::size_t found = code.find(close, static_cast<std::size_t>(p - 1));
    if (found == std::string::npos) return 0;
    return static_cast<std::int32_t>(found + close.size());
}

// The same answer as lookup_keyword(), and whether the word shapes code.
Topsparser::WordClass Topsparser::classify(std::int32_t p, std::int32_t len) const {
    const char first = upper_ascii(at(p));
    if (len < 2 || len > kLongestWord || first < 'A' || first > 'Z') return {tk_ident, shape_none};
    const WordBucket& bucket = kWordBuckets[static_cast<std::size_t>(first - 'A')];
    if ((bucket.lengths & (1u << len)) == 0) return {tk_ident, shape_none};
    for (const WordEntry& e : bucket.entries) {
        if (e.word.empty()) break;
        if (static_cast<std::int32_t>(e.word.size()) != len) continue;
        std::int32_t i = 1;
        while (i < len && upper_ascii(at(p + i)) == e.word[static_cast<std::size_t>(i)]) ++i;
        if (i == len) return {e.kind, e.shape};
    }
    return {tk_ident, shape_none};
}

// An asm block and a record type are each one opaque operand: an asm block
// up to its first END, a record up to the END that matches it (records
// nest in variant parts; their CASE has no END). Their words are not looked
// at otherwise. Returns the position after that END; a scan that meets the
// end of the text stops at the end mark, even after a string that swallowed it.
std::int32_t Topsparser::opaque_end(std::int32_t p, int shape, bool merge_else) {
    int open = 1;
    for (std::int32_t q = p;;) {
        const char c = at(q);
        if (c == kEndMark) return std::min(q, code_len);
        if (kWordStart[static_cast<unsigned char>(c)]) {
            const std::int32_t len = word_length(q);
            const WordClass w = classify(q, len);
            q += len;
            if (shape == shape_record && w.shape == shape_record) ++open;
            if (is_end(w.kind) && --open == 0) return q;
        } else {
            q += scan_flat(q, merge_else).len;
        }
    }
}

int Topsparser::directive_at(std::int32_t p, std::int32_t len) const {
    std::int32_t i = 0;
    if (at(p) == '{' && at(p + 1) == '$') {
        i = p + 2;
    } else if (at(p) == '(' && at(p + 1) == '*' && at(p + 2) == '$') {
        i = p + 3;
    } else {
        return directive_none;
    }
    const std::int32_t start = i;
    while (i < p + len && is_letter(at(i))) ++i;
    for (const Directive& d : kDirectives) {
        if (static_cast<std::int32_t>(d.name.size()) != i - start) continue;
        bool same = true;
        for (std::int32_t k = start; k < i && same; ++k)
            same = upper_ascii(at(k)) == d.name[static_cast<std::size_t>(k - start)];
        if (same) return d.role;
    }
    return directive_none;
}

// Pairs every {$ELSE}/{$ELSEIF} of the text with the {$ENDIF}/{$IFEND} that
// closes its {$IF…}, in one pass: a pending else waits at the nesting level
// it was met at, and the end directive that leaves that level closes it.
// Only strings and comments matter to find the directives, so the pass reads
// characters, not tokens; directives inside asm blocks and record types
// count, as they do for the compiler.
void Topsparser::pair_directives() {
    directives_paired_ = true;
    else_ends_.clear();
    std::vector<std::pair<int, std::int32_t>> pending; // level, position of the else
    int level = 0;
    for (std::int32_t p = 1; p < code_len;) {
        const char c = at(p);
        if (c != '\'' && c != '{' && c != '(' && c != '/') {
            ++p;
            continue;
        }
        const Flat f = scan_flat(p, false);
        if (f.kind == tk_comment) {
            switch (directive_at(p, f.len)) {
            case directive_if:
                ++level;
                break;
            case directive_else:
                pending.emplace_back(level, p);
                break;
            case directive_endif:
                while (!pending.empty() && pending.back().first == level) {
                    else_ends_.emplace_back(pending.back().second, p + f.len - 1);
                    pending.pop_back();
                }
                --level;
                break;
            default:
                break;
            }
        }
        p += f.len;
    }
    std::sort(else_ends_.begin(), else_ends_.end());
}

std::int32_t Topsparser::else_region_end(std::int32_t p) {
    if (!directives_paired_) pair_directives();
    const auto it = std::lower_bound(else_ends_.begin(), else_ends_.end(),
                                     std::pair<std::int32_t, std::int32_t>{p, 0});
    if (it == else_ends_.end() || it->first != p || it->second >= code_len) return 0;
    return it->second;
}

Topsparser::Flat Topsparser::scan_flat(std::int32_t p, bool merge_else) {
    const char c = at(p);
    const auto uc = static_cast<unsigned char>(c);
    if (c == kEndMark) return {tk_eof, 1};
    if (is_blank(c)) {
        std::int32_t i = p + 1;
        while (is_blank(at(i))) ++i;
        return {tk_blank, i - p};
    }
    if (kWordStart[uc]) {
        const std::int32_t len = word_length(p);
        const int shape = classify(p, len).shape;
        if (shape == shape_asm || shape == shape_record)
            return {tk_ident, opaque_end(p + len, shape, merge_else) - p};
        return {tk_ident, len};
    }
    if (is_digit(c)) {
        bool real = false;
        const std::int32_t len = number_length(p, real);
        return {real ? tk_real : tk_integer, len};
    }
    if (c == '$') {
        std::int32_t i = p + 1;
        while (is_hex_digit(at(i))) ++i;
        return {tk_hex, i - p};
    }
    if (c == '#') {
        std::int32_t i = p + 1;
        bool bad = false;
        if (at(i) == '$') {
            ++i;
            while (is_digit(at(i)) || is_letter(at(i))) ++i;
            bad = at(i) == '_';
        } else {
            while (is_digit(at(i))) ++i;
            bad = at(i) == '_' || is_letter(at(i));
        }
        return {bad ? tk_bad_charcode : tk_charcode, i - p};
    }
    if (c == '\'') {
        for (std::int32_t i = p + 1;; ++i) {
            const char d = at(i);
            if (d == '\'') return {tk_string, i - p + 1};
            if (d == '\n' || d == '\r' || d == kEndMark) return {tk_open_string, i - p + 1};
        }
    }
    if (c == '{' || (c == '(' && at(p + 1) == '*')) {
        const std::int32_t end = c == '{' ? comment_end(p + 1, "}") : comment_end(p + 2, "*)");
        if (end == 0) return {tk_open_comment, code_len - p};
        std::int32_t len = end - p + 1;
        // The other branch of a conditional is code the compiler does not
        // see; charting both would put two versions of one statement in line.
        if (merge_else && directive_at(p, len) == directive_else) {
            const std::int32_t region_end = else_region_end(p);
            if (region_end > 0) len = region_end - p + 1;
        }
        return {tk_comment, len};
    }
    if (c == '/' && at(p + 1) == '/') {
        std::int32_t i = p + 2;
        while (at(i) != kEndMark && at(i) != '\n' && at(i) != '\r') ++i;
        return {tk_comment, i - p};
    }
    if (c == '(') return {tk_op_lparen, 1};
    if (c == '/') return {tk_op_slash, 1};
    for (const Operator& op : kOperators) {
        if (c == op.text[0] && (op.text.size() == 1 || at(p + 1) == op.text[1]))
            return {op.kind, static_cast<std::int32_t>(op.text.size())};
    }
    for (const SingleChar& s : kSingleChars)
        if (c == s.c) return {s.kind, 1};
    return {tk_badchar, 1};
}

// From just after WITH: the position after the DO that ends the header. A
// WITH inside the header needs a DO of its own. Without one the header runs
// to the end mark and `found` is false.
std::int32_t Topsparser::with_header_end(std::int32_t p, bool& found) {
    int open = 1;
    for (;;) {
        const Flat f = scan_flat(p, true);
        if (f.kind == tk_eof) {
            found = false;
            return std::min(p, code_len);
        }
        if (f.kind == tk_ident) {
            const std::uint8_t kind = classify(p, f.len).kind;
            if (kind == tk_with) ++open;
            if (kind == tk_do && --open == 0) {
                found = true;
                return p + f.len;
            }
        }
        p += f.len;
    }
}

// Blanks, comments and WITH … DO headers: what advance() would step over.
std::int32_t Topsparser::skip_trivia(std::int32_t p) {
    for (;;) {
        const char c = at(p);
        if (is_blank(c)) {
            while (is_blank(at(p))) ++p;
        } else if (c == '{' || (c == '(' && at(p + 1) == '*') || (c == '/' && at(p + 1) == '/')) {
            const Flat f = scan_flat(p, true);
            if (f.kind != tk_comment) return p;
            p += f.len;
        } else if (kWordStart[static_cast<unsigned char>(c)]) {
            // Only the word itself is needed to tell a WITH.
            const std::int32_t len = word_length(p);
            if (classify(p, len).kind != tk_with) return p;
            bool found = false;
            p = with_header_end(p + len, found);
        } else {
            return p;
        }
    }
}

// A begin … end block or an anonymous method met inside a statement is one
// operand of it: its ';' and its end belong to it, not to the statement or
// the enclosing block. Counted with a stack of what each open piece waits
// for, so nesting costs memory, not stack.
void Topsparser::read_inner_block(std::uint8_t first) {
    std::vector<std::uint8_t> frames{first};
    std::uint8_t prev = tk_ident;
    std::int32_t p = tok_pos + tok_len;
    tok_kind = tk_ident;
    for (;;) {
        const Flat f = scan_flat(p, true);
        if (f.kind == tk_eof) {
            tok_len = std::min(p, code_len) - tok_pos;
            return;
        }
        if (f.kind == tk_blank || f.kind == tk_comment) {
            p += f.len;
            continue;
        }
        if (f.kind == tk_ident) {
            const auto [kind, shape] = classify(p, f.len);
            const std::uint8_t top = frames.back();
            if (is_end(kind)) {
                if (top != frame_routine) frames.pop_back();
                if (frames.empty()) {
                    tok_len = p + f.len - tok_pos;
                    return;
                }
            } else if (kind == tk_begin) {
                if (top == frame_routine)
                    frames.back() = frame_block;
                else if (top == frame_block)
                    frames.push_back(frame_block);
            } else if ((kind == tk_case || kind == tk_try) && top == frame_block) {
                frames.push_back(frame_block);
            } else if (shape == shape_routine) {
                // A nested routine in the declarations starts after a ';';
                // an anonymous method where an operand may stand.
                const bool declared = top == frame_routine && prev == tk_semicolon;
                const bool anonymous =
                    top == frame_block &&
                    (prev == tk_op_assign || prev == tk_op_lparen || prev == tk_op_comma);
                if (declared || anonymous) frames.push_back(frame_routine);
            }
        }
        prev = f.kind;
        p += f.len;
    }
}

void Topsparser::read_word() {
    tok_len = word_length(tok_pos);
    const auto [kind, shape] = classify(tok_pos, tok_len);
    tok_kind = kind;
    if (shape == shape_asm || shape == shape_record) {
        tok_len = opaque_end(tok_pos + tok_len, shape, true) - tok_pos;
        return;
    }
    if (kind != tk_ident) {
        if (tok_kind == tk_with) {
            // The header vanishes; only the statement after DO is charted.
            bool found = false;
            tok_len = with_header_end(tok_pos + tok_len, found) - tok_pos;
            tok_kind = tk_blank;
            if (!found) set_error(err_expect_do);
        } else if (in_statement_ && tok_kind == tk_begin) {
            read_inner_block(frame_block);
        } else if (in_statement_ && tok_kind == tk_end_dot) {
            tok_kind = tk_end; // ends the statement before it as END does
        }
        return;
    }
    if (in_statement_ && shape == shape_routine &&
        (prev_kind_ == tk_op_assign || prev_kind_ == tk_op_lparen || prev_kind_ == tk_op_comma)) {
        read_inner_block(frame_routine);
        return;
    }
    // Only the character after the blanks and comments decides between a
    // label and an identifier, so no token is read twice.
    const std::int32_t next = skip_trivia(tok_pos + tok_len);
    if (at(next) == ':' && at(next + 1) != '=') {
        tok_kind = tk_label;
        tok_len = next - tok_pos + 1;
    } else {
        tok_kind = tk_ident;
    }
}

void Topsparser::next_token() {
    if (guard_end_of_text()) return;
    if (kWordStart[static_cast<unsigned char>(at(tok_pos))]) {
        read_word();
    } else {
        const Flat f = scan_flat(tok_pos, true);
        tok_kind = f.kind;
        tok_len = f.len;
        switch (f.kind) {
        case tk_integer:
        case tk_real:
            if (at(tok_pos + tok_len) == ':' && at(tok_pos + tok_len + 1) != '=') {
                tok_kind = tk_label;
                ++tok_len;
            }
            break;
        case tk_eof:
            set_error(err_unexpected_eof);
            break;
        case tk_badchar:
        case tk_open_comment:
        case tk_bad_charcode:
            set_error(err_syntax);
            break;
        case tk_open_string:
            set_error(kErrOpenString);
            break;
        default:
            break;
        }
    }
    if (tok_kind != tk_blank && tok_kind != tk_comment) prev_kind_ = tok_kind;
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

namespace {

// Marks the stretch in which the parser skips through a statement or a
// header, where begin … end and anonymous methods are read as one operand.
class StatementScope {
  public:
    explicit StatementScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~StatementScope() { flag_ = false; }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

  private:
    bool& flag_;
};

} // namespace

bool Topsparser::skip(int mode, std::int32_t& end) {
    StatementScope scope(in_statement_);
    end = skip_to(mode);
    return end != 0;
}

bool Topsparser::emit_end_of(int mode) {
    StatementScope scope(in_statement_);
    return emit_end(mode);
}

void Topsparser::flush(std::int32_t& pending_end) {
    if (pending_end > 0) {
        append_number(pending_end);
        pending_end = 0;
    }
}

void Topsparser::close_block() {
    emit_span(kStatementClose);
    closed_pos_ = tok_pos;
    closed_len_ = tok_len;
}

// A statement needs no ';' before the keyword that closes the construct
// around it, and TRY's clauses are such keywords too.
bool Topsparser::body_ended() const {
    return tok_kind == tk_semicolon || tok_kind == tk_else || is_end(tok_kind) ||
           tok_kind == tk_until || tok_kind == tk_except || tok_kind == tk_finally;
}

// The outermost block was closed on the current token. What follows it may
// only be ';', blanks and comments: anything else would be dropped from the
// chart unseen. After the END. of a program nothing counts.
bool Topsparser::finish_outer() {
    if (is_end(tok_kind)) {
        const bool program_end = at_program_end();
        advance();
        if (program_end) return true;
    }
    while (tok_kind == tk_semicolon) advance();
    if (tok_kind == tk_eof) return true;
    set_error(err_syntax);
    return false;
}

bool Topsparser::at_program_end() const {
    return is_end(tok_kind) && at(tok_pos + tok_len - 1) == '.';
}

void Topsparser::skip_to_end_of_text() {
    tok_pos = code_len;
    next_token();
}

bool Topsparser::parse_statement_run(std::int32_t& pending_end) {
    if (pending_end == 0) emit_open("<code/>");
    return skip(skip_before_clause, pending_end);
}

// EXIT alone is the word; Exit(Result) runs through its ')'.
bool Topsparser::parse_exit(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<exit/>");
    if (at(skip_trivia(tok_pos + tok_len)) != '(') {
        append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
        advance();
        return true;
    }
    {
        StatementScope scope(in_statement_);
        int open = 0;
        for (advance();; advance()) {
            if (tok_kind == tk_op_lparen) {
                ++open;
            } else if (tok_kind == tk_op_rparen) {
                if (--open == 0) break;
            } else if (tok_kind == tk_eof) {
                set_error(err_expect_semicolon);
                return false;
            } else if (body_ended()) {
                // Unbalanced: the statement ends here, as any other does.
                append_number(tok_pos - 1);
                return true;
            }
        }
        append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
    }
    advance();
    return true;
}

bool Topsparser::parse_branch(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<if>");
    if (!emit_end_of(skip_then)) return false;
    advance();
    if (!parse_block(false)) return false;
    if (!body_ended()) {
        set_error(err_expect_semicolon);
        return false;
    }
    if (tok_kind == tk_else) {
        advance();
        if (!parse_block(false)) return false;
        if (!body_ended()) {
            set_error(err_expect_semicolon);
            return false;
        }
    }
    emit_span("</if>");
    return true;
}

// FOR and WHILE: header through DO, then the body. A WHILE writes its
// closing tag before it checks how the body ended, a FOR after.
bool Topsparser::parse_loop(std::int32_t& pending_end, const LoopTags& tags) {
    flush(pending_end);
    emit_open(tags.open);
    if (!emit_end_of(skip_do)) return false;
    advance();
    if (!parse_block(false)) return false;
    if (tags.close_first) emit_span(tags.close);
    if (!body_ended()) {
        set_error(err_expect_semicolon);
        return false;
    }
    if (!tags.close_first) emit_span(tags.close);
    return true;
}

bool Topsparser::parse_repeat(std::int32_t& pending_end) {
    flush(pending_end);
    emit_span("<dountil>");
    tok_kind = tk_begin; // the body is a block that steps over REPEAT
    if (!parse_block(false)) return false;
    if (tok_kind != tk_until) {
        set_error(err_expect_until);
        return false;
    }
    emit_open("</dountil>");
    advance();
    return emit_end_of(skip_before_clause);
}

bool Topsparser::parse_alternative() {
    emit_open("<case/>");
    if (!emit_end_of(skip_colon)) return false;
    advance();
    if (!parse_block(false)) return false;
    if (tok_kind != tk_semicolon && tok_kind != tk_else && !is_end(tok_kind)) {
        set_error(err_expect_semicolon);
        return false;
    }
    if (tok_kind == tk_semicolon) advance();
    return true;
}

bool Topsparser::parse_case(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<switch>");
    if (!emit_end_of(skip_of)) return false;
    advance();
    bool has_else = false;
    while (!is_end(tok_kind)) {
        if (tok_kind == tk_else) {
            emit_span("<else/>");
            tok_kind = tk_begin; // a block over all statements up to the case's END
            if (!parse_block(false)) return false;
            has_else = true;
            break;
        }
        if (!parse_alternative()) return false;
    }
    if (!has_else) advance();
    emit_span("</switch>");
    if (!body_ended()) {
        set_error(err_expect_semicolon);
        return false;
    }
    return true;
}

bool Topsparser::parse_handler(std::int32_t& pending_end) {
    flush(pending_end);
    emit_span("<except>");
    if (!parse_block(false)) return false; // entered on EXCEPT: a block up to the try's END
    if (!body_ended()) {
        set_error(err_expect_semicolon);
        return false;
    }
    emit_span("</except>");
    return true;
}

bool Topsparser::parse_block(bool outer) {
    if (outer) {
        // A fresh parse: forget what the last one learnt about the text and
        // read the first token again with that state.
        nesting_ = 0;
        in_statement_ = false;
        directives_paired_ = false;
        else_ends_.clear();
        prev_kind_ = tk_eof;
        tok_pos = 1;
        next_token();
    } else if (nesting_ >= kMaxNesting) {
        set_error(err_too_deep);
        return false;
    }
    ++nesting_;
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{nesting_};

    bool single = false;
    // A TRY that is a body by itself: the body is the try statement, which
    // ends on its own END (or with its handler), not at its first ';'.
    bool try_body = false;
    if (!outer) {
        switch (tok_kind) {
        case tk_except:
        case tk_blank:
        case tk_begin:
            advance();
            break;
        case tk_try:
            advance();
            try_body = true;
            break;
        default:
            single = true;
        }
    }
    emit_span(kStatementOpen);
    int depth = 0;      // BEGIN and FINALLY opened here and not yet closed by END
    int open_tries = 0; // in a try body: nested TRYs still waiting for their handler
    std::int32_t pending_end = 0;

    auto close = [&](bool result) {
        flush(pending_end);
        close_block();
        return result;
    };
    // In a try body, the FINALLY or EXCEPT of the body's own TRY.
    auto own_clause = [&] { return try_body && open_tries == 0 && depth == 0; };

    for (;;) {
        switch (tok_kind) {
        case tk_badchar:
        case tk_open_comment:
        case tk_blank:
        case tk_comment:
            advance();
            break;
        case tk_semicolon:
        case tk_else:
            if (single) return close(true);
            advance();
            break;
        case tk_end:
        case tk_end_dot:
            if (single) return close(true);
            if (depth > 0) {
                // The END. of a program: the compiler reads nothing after it.
                const bool program_end = outer && depth == 1 && at_program_end();
                advance();
                --depth;
                if (program_end) skip_to_end_of_text();
                break;
            }
            close(true);
            if (outer) return finish_outer();
            advance();
            return true;
        case tk_until:
            close(true);
            return outer ? finish_outer() : true;
        case tk_eof:
            if (single) set_error(err_statement);
            return close(!single);
        case tk_begin:
            advance();
            ++depth;
            break;
        case tk_try:
            if (try_body) ++open_tries;
            advance();
            break;
        case tk_finally:
            if (single) return close(true);
            if (own_clause()) { // its END closes this body
                advance();
                break;
            }
            if (open_tries > 0) --open_tries;
            advance();
            ++depth;
            break;
        case tk_ident:
        case tk_op_lparen: // (Sender as TButton).Caption := …
            if (!parse_statement_run(pending_end)) return false;
            break;
        case tk_label:
            flush(pending_end);
            emit_span("<label/>");
            advance();
            break;
        case tk_exit:
            if (!parse_exit(pending_end)) return false;
            break;
        case tk_break:
        case tk_continue:
            flush(pending_end);
            emit_span(tok_kind == tk_break ? "<break/>" : "<continue/>");
            advance();
            break;
        case tk_goto:
            flush(pending_end);
            emit_open("<goto/>");
            if (!emit_end_of(skip_before_clause)) return false;
            break;
        case tk_on: {
            // "on E: Exception do" vanishes; its statement joins this block
            // and the code run around it, as a WITH header does.
            std::int32_t end = 0;
            if (!skip(skip_do, end)) return false;
            advance();
            break;
        }
        case tk_except: {
            if (single) return close(true);
            const bool own = own_clause();
            if (open_tries > 0) --open_tries;
            if (!parse_handler(pending_end)) return false;
            if (own) {
                // The body ends where its handler ended.
                out.append(kStatementClose);
                append_number(closed_pos_);
                out.push_back('-');
                append_number(static_cast<std::int64_t>(closed_pos_) + closed_len_ - 1);
                return true;
            }
            break;
        }
        case tk_if:
            if (!parse_branch(pending_end)) return false;
            break;
        case tk_for:
            if (!parse_loop(pending_end, kForTags)) return false;
            break;
        case tk_while:
            if (!parse_loop(pending_end, kWhileTags)) return false;
            break;
        case tk_repeat:
            if (!parse_repeat(pending_end)) return false;
            break;
        case tk_case:
            if (!parse_case(pending_end)) return false;
            break;
        default:
            set_error(err_statement);
            advance();
            break;
        }
    }
}

} // namespace corvanta::flow
