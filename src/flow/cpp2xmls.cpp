/*
 * Parses C-like source text into a flat list of tags and end positions. A tokenizer reads one
 * token at the cursor: strings, comments, directives, words and whole parenthesized groups each
 * become a single token. A recursive block parser walks those tokens and emits <statement> bodies,
 * <code/> runs, jumps, <if>, loops, <switch> and <except>, appending the last character offset of
 * each head or statement after its tag. CDialect flags choose the variants, such as the
 * alternative ':' syntax closed by keywords, declaration heads and closures inside statements. The
 * current token (tok_kind, tok_pos, tok_len), each body's pending_end, colon_body_ends_ and
 * nesting_ are shared across calls. Each construct leaves its closing token current, re-kinded as
 * tk_semicolon, for the enclosing block loop.
 */
#include "flow/cpp2xmls.h"

#include "flow/ascii.h"

namespace corvanta::flow {

namespace {

// CR and LF count as blanks here, so scan_flat folds line ends into the same tk_blank run as
// spaces.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Every body that parse_block reads is wrapped in this pair of tags.
constexpr std::string_view kStatementOpen = "<statement>";
constexpr std::string_view kStatementClose = "</statement>";

// Keeps the count of open bodies while one parse_block call runs.
class NestingScope {
  public:
    // Counting in the constructor and destructor restores nesting_ on every return from
    // parse_block, error returns included.
    explicit NestingScope(int& n) : n_(n) { ++n_; }
    ~NestingScope() { --n_; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

  private:
    int& n_;
};

} // namespace

Tcppsparser::Tcppsparser(const CDialect& dialect) : tsparser(dialect.keywords), dialect_(dialect) {}

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

std::int32_t Tcppsparser::line_end(std::int32_t p) const {
    // The loop has no bound of its own and stops only on the end mark, a CR, or an LF when the
    // dialect lets LF end a line. The returned position is that character, so a directive or line
    // comment excludes the line end.
    for (;; ++p) {
        const char c = at(p);
        if (c == kEndMark || c == '\r' || (c == '\n' && dialect_.lf_ends_line)) return p;
    }
}

// Returns the length including both quotes, or 0 when the text ends first. A backslash skips the
// next character only when that character is a backslash or this quote. For example, "a\"b" closes
// at index 5 and has length 6.
std::int32_t Tcppsparser::string_length(std::int32_t p) const {
    const char quote = at(p);
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == kEndMark) return 0;
        if (c == '\\' && (at(i + 1) == '\\' || at(i + 1) == quote)) {
            ++i;
        } else if (c == quote) {
            return i - p + 1;
        }
    }
}

// The first character is taken without a check because callers have already matched it against
// word_start, so the result is at least 1.
std::int32_t Tcppsparser::word_length(std::int32_t p) const {
    std::int32_t i = p + 1;
    while (dialect_.word_continue[static_cast<unsigned char>(at(i))]) ++i;
    return i - p;
}

// Reads one token without joining groups or looking up keywords. next_token falls back on it, and
// read_group and skip_trivia step with it. An unclosed string or block comment becomes tk_bad
// running to code_len, so stepping with it jumps over the rest of the text.
Tcppsparser::Flat Tcppsparser::scan_flat(std::int32_t p) const {
    const char c = at(p);
    const auto uc = static_cast<unsigned char>(c);
    if (c == kEndMark) return {tk_eof, 1};
    if (is_blank(c)) {
        std::int32_t i = p + 1;
        while (is_blank(at(i))) ++i;
        return {tk_blank, i - p};
    }
    if (c == '"' || c == '\'') {
        const std::int32_t n = string_length(p);
        if (n == 0) return {tk_bad, code_len - p};
        return {tk_string, n};
    }
    if (c == '#') return {tk_directive, line_end(p) - p};
    if (dialect_.word_start[uc]) return {tk_ident, word_length(p)};
    if (c == '/') {
        if (at(p + 1) == '*') {
            const std::size_t close = code.find("*/", static_cast<std::size_t>(p + 1));
            if (close == std::string::npos) return {tk_bad, code_len - p};
            return {tk_comment, static_cast<std::int32_t>(close) + 3 - p};
        }
        if (at(p + 1) == '/') {
            std::int32_t i = p + 2;
            for (;;) {
                i = line_end(i);
                // A backslash before the CR carries the comment over the line
                // break, but never past the end of the text.
                if (at(i) == '\r' && at(i - 1) == '\\') {
                    i += at(i + 1) == kEndMark ? 1 : 2;
                    continue;
                }
                break;
            }
            return {tk_comment, i - p};
        }
        return {tk_char, 1};
    }
    if (c == ':') {
        // With scope_token, "::" is one token, so it can neither be read as a label colon nor end
        // a word on its own.
        if (dialect_.scope_token && at(p + 1) == ':') return {tk_scope, 2};
        return {tk_colon, 1};
    }
    if (c == ';') return {tk_semicolon, 1};
    if (c == '{') return {tk_lbrace, 1};
    if (c == '}') return {tk_rbrace, 1};
    if (c == '(') return {tk_paren, 1}; // the caller measures the group
    return {tk_char, 1};
}

// Calls only scan_flat, so no token state changes. It returns the first position whose token is
// not a blank, comment or directive; tk_bad is not skipped.
std::int32_t Tcppsparser::skip_trivia(std::int32_t p) const {
    for (;;) {
        const Flat t = scan_flat(p);
        if (t.kind != tk_blank && t.kind != tk_comment && t.kind != tk_directive) return p;
        p += t.len;
    }
}

// A word is a keyword, a label (when a single ':' follows it, blanks, comments
// and directives between them included) or an identifier. Only that one
// character decides, so the look-ahead needs no tokens of its own: reading the
// following token fully would cost time exponential in the nesting of calls.
void Tcppsparser::read_word() {
    // The keyword lookup comes first, so a keyword followed by ':' (such as case or default) never
    // becomes a label.
    tok_len = word_length(tok_pos);
    if (lookup_keyword()) return;
    const std::int32_t next = skip_trivia(tok_pos + tok_len);
    if (at(next) == ':' && !(dialect_.scope_token && at(next + 1) == ':')) {
        tok_kind = tk_label;
        tok_len = next - tok_pos + 1;
    } else {
        tok_kind = tk_ident;
    }
}

// A group runs from '(' to its matching ')', reading strings, comments and
// nested groups as whole tokens. Counting depth instead of recursing keeps
// deeply nested parentheses off the stack.
void Tcppsparser::read_group() {
    // '(' and ')' are tested before scan_flat, so only parentheses outside strings and comments
    // change the depth. For example, "(a(b)c)" goes to depth 2 and back, reaching 0 at index 6
    // with length 7. An unclosed group becomes tk_bad reaching the end mark and records
    // err_expect_rparen.
    const std::int32_t open = tok_pos;
    std::int32_t p = open + 1;
    std::int32_t depth = 1;
    for (;;) {
        const char c = at(p);
        if (c == ')') {
            if (--depth == 0) {
                tok_kind = tk_paren;
                tok_len = p - open + 1;
                return;
            }
            ++p;
        } else if (c == '(') {
            ++depth;
            ++p;
        } else if (c == kEndMark) {
            tok_kind = tk_bad;
            tok_len = p - open;
            set_error(err_expect_rparen);
            return;
        } else {
            p += scan_flat(p).len;
        }
    }
}

// Groups and words have their own readers because they look past one flat token; everything else
// is a single scan_flat result.
void Tcppsparser::next_token() {
    if (guard_end_of_text()) return;
    const char c = at(tok_pos);
    if (c == '(') {
        read_group();
        return;
    }
    if (dialect_.word_start[static_cast<unsigned char>(c)]) {
        read_word();
        return;
    }
    const Flat t = scan_flat(tok_pos);
    tok_kind = t.kind;
    tok_len = t.len;
    if (t.kind == tk_eof) {
        set_error(err_unexpected_eof);
    } else if (t.kind == tk_bad) {
        // scan_flat gives tk_bad only for an unclosed block comment or string, so the first
        // character tells which error applies.
        set_error(c == '/' ? err_expect_comment_end : err_expect_quote);
    }
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

namespace {

// What ends a switch alternative, and the bodies of the alternative syntax.
constexpr EndKinds kCaseEnds{{tk_case, tk_default}, 2};
// These list the keyword kinds that close each ':' body of the alternative syntax; count is the
// number of entries in use.
constexpr EndKinds kColonIfEnds{{tk_else, tk_elseif, tk_endif}, 3};
constexpr EndKinds kColonElseEnds{{tk_endif}, 1};
constexpr EndKinds kColonWhileEnds{{tk_wend}, 1};
constexpr EndKinds kColonForEnds{{tk_next}, 1};
constexpr EndKinds kColonCaseEnds{{tk_case, tk_default, tk_endcase}, 3};

bool contains_word(std::span<const std::string_view> words, std::string_view w) {
    for (std::string_view x : words)
        if (x == w) return true;
    return false;
}

} // namespace

// A pending_end of 0 means no run is open. The end is appended once and then cleared, so it lands
// before the next tag and is never written twice.
void Tcppsparser::flush(std::int32_t& pending_end) {
    if (pending_end > 0) {
        append_number(pending_end);
        pending_end = 0;
    }
}

// Returns the position of the ending ';', or 0 after recording an error. For example, in "x = sub
// { a; b; };" the inner ';' sit at depth 1 and only the last ends the statement. A '}' at depth 0
// is passed over instead of ending the statement.
std::int32_t Tcppsparser::statement_end() {
    if (!dialect_.rules.blocks_in_statements) return skip_to(skip_semicolon);
    // A closure's body is part of the statement: only a ';' outside its braces ends it.
    int depth = 0;
    for (;;) {
        switch (tok_kind) {
        case tk_semicolon:
            if (depth == 0) return tok_pos + tok_len - 1;
            break;
        case tk_lbrace:
            ++depth;
            break;
        case tk_rbrace:
            if (depth > 0) --depth;
            break;
        case tk_eof:
            set_error(err_expect_semicolon);
            return 0;
        default:
            break;
        }
        advance();
    }
}

// Reads upper-cased words from the cursor, separated only by blanks, and gives up on a word longer
// than 20 characters. Words from declaration_modifiers may come first. If a dialect listed a
// modifier STATIC and a word FUNCTION, "static function foo" would pass, because a name character
// follows FUNCTION.
bool Tcppsparser::at_declaration() const {
    const CStatementRules& r = dialect_.rules;
    if (r.declaration_words.empty()) return false;
    std::int32_t p = tok_pos;
    for (;;) {
        char word[21];
        std::int32_t n = 0;
        while (ascii::is_name_char(at(p + n))) {
            if (n == 20) return false;
            word[n] = ascii::upper(at(p + n));
            ++n;
        }
        const std::string_view w(word, static_cast<std::size_t>(n));
        p += n;
        while (is_blank(at(p))) ++p;
        if (contains_word(r.declaration_words, w)) {
            // A name or the block follows: "sub foo", "function &f", "BEGIN {".
            const char c = at(p);
            return ascii::is_name_char(c) || c == '&' || c == '{';
        }
        // n == 0 means the character there is no name character; stopping keeps the loop from
        // rereading the same position.
        if (n == 0 || !contains_word(r.declaration_modifiers, w)) return false;
    }
}

// When a '{' follows the head, the head ends on the last character before it and the brace stays
// current, so the body can be parsed next. A ';' instead ends a declaration without a body.
std::int32_t Tcppsparser::declaration_end() {
    std::int32_t last = tok_pos + tok_len - 1;
    for (;;) {
        switch (advance()) {
        case tk_lbrace:
            return last;
        case tk_semicolon:
            return tok_pos + tok_len - 1;
        case tk_eof:
            set_error(err_expect_semicolon);
            return 0;
        default:
            last = tok_pos + tok_len - 1;
        }
    }
}

// A <code/> tag opens only when no run is pending, so consecutive plain statements share one tag
// whose end moves forward with each statement.
bool Tcppsparser::open_run_to_semicolon(std::int32_t& pending_end) {
    if (pending_end == 0) emit_open("<code/>");
    pending_end = tok_kind == tk_ident && at_declaration() ? declaration_end() : statement_end();
    return pending_end != 0;
}

// In this mode only one token after the word is examined. Before a structural keyword the run ends
// at tok_pos - 1 and that keyword stays current for the block loop; any other token leads to
// skip_to.
bool Tcppsparser::parse_word(std::int32_t& pending_end) {
    if (!dialect_.word_ends_at_structure) return open_run_to_semicolon(pending_end);
    if (pending_end == 0) emit_open("<code/>");
    switch (advance()) {
    case tk_eof:
        pending_end = tok_pos + tok_len - 1;
        return false;
    case tk_semicolon:
        pending_end = tok_pos;
        return true;
    case tk_except:
    case tk_default:
    case tk_switch:
    case tk_lbrace:
    case tk_rbrace:
    case tk_case:
    case tk_do:
    case tk_for:
    case tk_if:
    case tk_exit:
    case tk_break:
    case tk_return:
    case tk_continue:
    case tk_label:
    case tk_goto:
        pending_end = tok_pos - 1;
        return true;
    default:
        pending_end = skip_to(skip_semicolon);
        return pending_end != 0;
    }
}

// The preceding run is flushed first so its end precedes the jump's tag; the jump itself reaches
// through its ';'.
bool Tcppsparser::parse_jump(std::int32_t& pending_end, std::string_view tag) {
    flush(pending_end);
    emit_open(tag);
    const std::int32_t end = statement_end();
    if (end == 0) return false;
    append_number(end);
    return true;
}

// A parenthesized group must follow the keyword, and its last character ends the head. The ':'
// form applies only when the construct has closing kinds, the dialect allows the alternative
// syntax and ':' directly follows the group. Passing empty ends therefore rules it out.
bool Tcppsparser::head_and_body(EndKinds colon_ends, bool& colon_form) {
    if (advance() != tk_paren) {
        set_error(err_expect_parameter);
        return false;
    }
    append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
    advance();
    colon_form = colon_ends.count > 0 && dialect_.rules.alternative_syntax && tok_kind == tk_colon;
    if (colon_form) expect_colon_body(colon_ends);
    if (!parse_block(false)) return false;
    // A ':' body ends on its closing keyword, which the construct checks.
    if (colon_form || body_ends_properly()) return true;
    set_error(err_expect_semicolon);
    return false;
}

// The closing keyword of a ':' body carries the construct's closing tag; the
// construct ends at the ';' after it, or on the keyword when none follows.
void Tcppsparser::end_colon_construct(std::string_view close) {
    // With no ';' after the closing keyword, the keyword itself is re-kinded as tk_semicolon and
    // stays current. The block loop then treats it as the statement's end, and the next token is
    // read after it.
    emit_span(close);
    const std::int32_t keyword_pos = tok_pos;
    const std::int32_t keyword_len = tok_len;
    if (advance() == tk_semicolon) return;
    tok_kind = tk_semicolon;
    tok_pos = keyword_pos;
    tok_len = keyword_len;
}

// "elseif" and "elsif" end with the "if" that the else part starts with.
void Tcppsparser::become_inner_if() {
    // Relies on the keyword ending in "if". For example, "elseif" at 10 with length 6 becomes "if"
    // at 14 with length 2. The following parse_block then reads a nested if as the else body.
    tok_pos += tok_len - 2;
    tok_len = 2;
    tok_kind = tk_if;
}

bool Tcppsparser::parse_else_if() {
    become_inner_if();
    if (!parse_block(false)) return false;
    if (!body_ends_properly()) {
        set_error(err_expect_semicolon);
        return false;
    }
    emit_span("</if>");
    // Marking the construct finished as a ';' lets a single-statement parent body end here and
    // lets other bodies advance past it.
    tok_kind = tk_semicolon;
    return true;
}

// The then part of a ':' branch ended on else, elseif or endif.
bool Tcppsparser::parse_colon_else() {
    if (tok_kind == tk_elseif) return parse_else_if();
    if (tok_kind == tk_else) {
        advance();
        expect_colon_body(kColonElseEnds);
        if (!parse_block(false)) return false;
    }
    if (tok_kind != tk_endif) {
        set_error(err_expect_endif);
        return false;
    }
    end_colon_construct("</if>");
    return true;
}

bool Tcppsparser::parse_branch(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<if>");
    bool colon_form = false;
    if (!head_and_body(kColonIfEnds, colon_form)) return false;
    if (colon_form) return parse_colon_else();
    // The token that ended the then body is saved because advance looks one token further for
    // else. With no else it is restored, and the re-kinding below leaves it as this construct's
    // end.
    const std::uint8_t saved_kind = tok_kind;
    const std::int32_t saved_pos = tok_pos;
    const std::int32_t saved_len = tok_len;
    switch (advance()) {
    case tk_else:
        advance();
        if (!parse_block(false)) return false;
        if (!body_ends_properly()) {
            set_error(err_expect_semicolon);
            return false;
        }
        emit_span("</if>");
        break;
    case tk_elseif:
        return parse_else_if();
    default:
        tok_kind = saved_kind;
        tok_pos = saved_pos;
        tok_len = saved_len;
        emit_span("</if>");
    }
    tok_kind = tk_semicolon;
    return true;
}

bool Tcppsparser::parse_loop(std::int32_t& pending_end, std::string_view open,
                             std::string_view close, EndKinds colon_ends) {
    flush(pending_end);
    emit_open(open);
    bool colon_form = false;
    if (!head_and_body(colon_ends, colon_form)) return false;
    // A ':' body must have stopped on one of this construct's own closing kinds, such as tk_next
    // for a for loop.
    if (colon_form) {
        if (!colon_ends.has(tok_kind)) {
            set_error(err_expect_semicolon);
            return false;
        }
        end_colon_construct(close);
        return true;
    }
    emit_span(close);
    tok_kind = tk_semicolon;
    return true;
}

// The <dowhile> span sits on the do keyword, while </dowhile> opens at the while and receives the
// end of the condition through its ';'.
bool Tcppsparser::parse_do(std::int32_t& pending_end) {
    flush(pending_end);
    emit_span("<dowhile>");
    advance();
    if (!parse_block(false)) return false;
    if (!body_ends_properly()) {
        set_error(err_expect_rbrace_do);
        return false;
    }
    if (advance() != tk_while) {
        set_error(err_expect_while);
        return false;
    }
    emit_open("</dowhile>");
    advance();
    const std::int32_t end = statement_end();
    if (end == 0) return false;
    append_number(end);
    return true;
}

// The head of a switch runs to its '{', or to the ':' of the alternative syntax.
bool Tcppsparser::switch_head(bool& colon_form) {
    // Because a group is one token, a ':' inside "(a ? b : c)" is never seen. Only a ':' after the
    // group selects the colon form.
    colon_form = false;
    if (!dialect_.rules.alternative_syntax) return emit_end(skip_lbrace);
    while (tok_kind != tk_lbrace) {
        if (tok_kind == tk_colon) {
            colon_form = true;
            break;
        }
        if (tok_kind == tk_semicolon || tok_kind == tk_eof) {
            set_error(err_expect_lbrace);
            return false;
        }
        advance();
    }
    append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
    return true;
}

bool Tcppsparser::parse_switch(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<switch>");
    bool colon_form = false;
    if (!switch_head(colon_form)) return false;
    // Each alternative must begin with case or default, and its body runs until the next case,
    // default or closer.
    const std::uint8_t closer = colon_form ? tk_endcase : tk_rbrace;
    advance();
    while (tok_kind != closer) {
        if (tok_kind != tk_default && tok_kind != tk_case) {
            set_error(err_expect_case);
            return false;
        }
        emit_open(tok_kind == tk_default ? "<else/>" : "<case/>");
        if (!emit_end(skip_colon)) return false;
        if (colon_form) expect_colon_body(kColonCaseEnds);
        if (!parse_block(false)) return false;
        if (tok_kind != tk_default && tok_kind != closer && tok_kind != tk_case) {
            set_error(err_expect_rbrace);
            return false;
        }
    }
    if (colon_form) {
        end_colon_construct("</switch>");
        return true;
    }
    emit_span("</switch>");
    tok_kind = tk_semicolon;
    return true;
}

bool Tcppsparser::parse_handler(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<except>");
    // Without catch_needs_group the group is optional. For "catch {" the head ends on the
    // character before the brace.
    if (dialect_.rules.catch_needs_group) {
        bool colon_form = false;
        if (!head_and_body({}, colon_form)) return false;
    } else {
        advance();
        if (tok_kind == tk_paren) {
            append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
            advance();
        } else if (tok_kind == tk_lbrace) {
            append_number(tok_pos - 1);
        } else {
            set_error(err_expect_parameter);
            return false;
        }
        if (!parse_block(false)) return false;
        if (!body_ends_properly()) {
            set_error(err_expect_semicolon);
            return false;
        }
    }
    emit_span("</except>");
    tok_kind = tk_semicolon;
    return true;
}

// Unknown tokens record err_statement but are consumed, and true is returned.
bool Tcppsparser::parse_statement(Block& block) {
    std::int32_t& pending_end = block.pending_end;
    switch (tok_kind) {
    case tk_ident:
        return parse_word(pending_end);
    case tk_paren:
        return open_run_to_semicolon(pending_end);
    case tk_label:
        flush(pending_end);
        emit_span("<label/>");
        advance();
        return true;
    case tk_return:
        return parse_jump(pending_end, "<return/>");
    case tk_exit:
        return parse_jump(pending_end, "<exit/>");
    case tk_break:
        return parse_jump(pending_end, "<break/>");
    case tk_continue:
        return parse_jump(pending_end, "<continue/>");
    case tk_goto:
        return parse_jump(pending_end, "<goto/>");
    case tk_if:
        return parse_branch(pending_end);
    case tk_for:
        return parse_loop(pending_end, "<for>", "</for>", kColonForEnds);
    case tk_while:
        return parse_loop(pending_end, "<whiledo>", "</whiledo>", kColonWhileEnds);
    case tk_do:
        return parse_do(pending_end);
    case tk_switch:
        return parse_switch(pending_end);
    case tk_except:
        return parse_handler(pending_end);
    default:
        set_error(err_statement);
        advance();
        return true;
    }
}

// After the '}' that ended the outermost block only ';' and comments may follow.
bool Tcppsparser::nothing_after_block() {
    // Any ';' tokens are skipped first; any other token left before the end is err_syntax.
    advance();
    while (tok_kind == tk_semicolon) advance();
    if (tok_kind == tk_eof) return true;
    set_error(err_syntax);
    return false;
}

// An outer call resets nesting_ and colon_body_ends_ for a new parse. colon_body_ends_ is read
// once and cleared, so ends set before a call reach only that call's body. Entry decides the body
// form: '{' or a blank is consumed; ':' or a label takes the colon ends, the case ends or neither.
// Anything else makes a single-statement body.
bool Tcppsparser::parse_block(bool outer) {
    if (outer) {
        nesting_ = 0;
        colon_body_ends_ = {};
    } else if (nesting_ >= kMaxNesting) {
        set_error(err_too_deep);
        return false;
    }
    NestingScope scope(nesting_);

    Block b;
    const EndKinds colon_ends = colon_body_ends_;
    colon_body_ends_ = {};
    if (!outer) {
        switch (tok_kind) {
        case tk_lbrace:
        case tk_blank:
            advance();
            break;
        case tk_colon:
        case tk_label:
            if (colon_ends.count > 0) {
                b.ends = colon_ends;
                advance();
            } else if (dialect_.rules.colon_opens_case_body) {
                b.ends = kCaseEnds;
                advance();
            } else if (tok_kind == tk_colon) {
                advance();
            } else {
                b.single = true;
            }
            break;
        default:
            b.single = true;
        }
    }
    emit_span(kStatementOpen);

    // Every exit except a failed parse_statement goes through here, so the open run's end is
    // written before </statement>.
    auto close_block = [&](bool result) {
        flush(b.pending_end);
        emit_span(kStatementClose);
        return result;
    };

    for (;;) {
        switch (tok_kind) {
        case tk_lbrace:
            advance();
            ++b.depth;
            break;
        case tk_rbrace:
            // Braces inside a body are only counted, not tagged. The closing '}' stays current so
            // the caller can check how the body ended.
            if (b.single || b.depth == 0) {
                close_block(true);
                if (outer && dialect_.rules.code_after_block_is_error) return nothing_after_block();
                return true;
            }
            advance();
            --b.depth;
            break;
        case tk_semicolon:
            // The ';' stays current; parse_branch then advances past it to look for else.
            if (b.single) return close_block(true);
            advance();
            break;
        case tk_eof:
            // A braced or ':' body returns true and leaves the eof current for its caller's check.
            // A single-statement body had no statement, so it records err_statement and returns
            // false.
            if (b.single) set_error(err_statement);
            return close_block(!b.single);
        case tk_case:
        case tk_default:
            // case and default end only bodies whose ends list them; elsewhere they are skipped.
            if (b.ends.has(tok_kind)) return close_block(true);
            advance();
            break;
        case tk_else:
        case tk_elseif:
        case tk_endif:
        case tk_wend:
        case tk_next:
        case tk_endcase:
            // Closing keywords that this body does not list go to parse_statement like any other
            // token.
            if (b.ends.has(tok_kind)) return close_block(true);
            if (!parse_statement(b)) return false;
            break;
        case tk_blank:
        case tk_comment:
        case tk_directive:
        case tk_bad:
        case tk_char:
        case tk_try:
        case tk_finally:
        case tk_badchar:
        case tk_open_comment:
        case tk_unclosed_string:
        case tk_unclosed_group:
            // These kinds produce no tag and are stepped over.
            advance();
            break;
        default:
            if (!parse_statement(b)) return false;
        }
    }
}

} // namespace corvanta::flow
