#include "flow/basicfamily.h"

namespace corvanta::flow {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A date literal (#1/31/2000#, #12:30 PM#) holds only these besides digits.
bool is_date_char(char c) {
    switch (upper_ascii(c)) {
    case ' ':
    case '\t':
    case '/':
    case '-':
    case ':':
    case '.':
    case 'A':
    case 'M':
    case 'P':
        return true;
    default:
        return is_digit(c);
    }
}

constexpr std::string_view kDoWhileOpen = "<dowhile>";
constexpr std::string_view kDoUntilOpen = "<dountil>";
// The Do ... Loop tag is written before its body and corrected in place once
// the closing Loop is known, so both must be equally long.
static_assert(kDoWhileOpen.size() == kDoUntilOpen.size());

constexpr std::int32_t kElseLength = 4;     // "Else"
constexpr std::int32_t kIfInsideElseIf = 4; // "If" of "ElseIf" starts 4 characters in

// Keeps the count of open bodies while one body is parsed.
class NestingScope {
  public:
    explicit NestingScope(int& n) : n_(n) { ++n_; }
    ~NestingScope() { --n_; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

  private:
    int& n_;
};

} // namespace

Tbasicfamilyparser::Tbasicfamilyparser(const LineDialect& dialect)
    : tsparser(dialect.keywords), dialect_(dialect),
      lead_of_entry_(dialect.keywords.size(), static_cast<std::int8_t>(-1)) {
    for (std::size_t k = 0; k < dialect.keywords.size(); ++k)
        for (std::size_t r = 0; r < dialect.leads.size(); ++r)
            if (dialect.keywords[k].word == dialect.leads[r].word)
                lead_of_entry_[k] = static_cast<std::int8_t>(r);
    for (std::size_t k = 0; k < dialect.keywords.size(); ++k) {
        const char first = dialect.keywords[k].word.front();
        if (first >= 'A' && first <= 'Z')
            keywords_by_letter_[static_cast<std::size_t>(first - 'A')].push_back(
                static_cast<std::int16_t>(k));
    }
}

// ---------------------------------------------------------------------------
// Tokenizer helpers
// ---------------------------------------------------------------------------

std::int32_t Tbasicfamilyparser::line_end_length(std::int32_t p) const {
    const char c = at(p);
    const char n = at(p + 1);
    return (c == '\r' && n == '\n') || (c == '\n' && n == '\r') ? 2 : 1;
}

bool Tbasicfamilyparser::at_line_end(std::int32_t p) const {
    const char c = at(p);
    return is_line_break(c) || c == kEndMark;
}

std::int32_t Tbasicfamilyparser::to_line_end(std::int32_t p) const {
    while (!at_line_end(p)) ++p;
    return p;
}

bool Tbasicfamilyparser::first_on_line(std::int32_t p) const {
    std::int32_t i = p - 1;
    while (i >= 1 && is_blank(at(i))) --i;
    return i < 1 || is_line_break(at(i));
}

std::int32_t Tbasicfamilyparser::blank_run(std::int32_t p) const {
    std::int32_t i = p;
    while (is_blank(at(i))) ++i;
    return i - p;
}

int Tbasicfamilyparser::find_keyword(std::int32_t p, std::int32_t len) const {
    const char first = upper_ascii(at(p));
    if (len <= 0 || len > 20 || first < 'A' || first > 'Z') return -1;
    for (const std::int16_t k : keywords_by_letter_[static_cast<std::size_t>(first - 'A')]) {
        const std::string_view w = keywords[static_cast<std::size_t>(k)].word;
        if (static_cast<std::int32_t>(w.size()) != len) continue;
        std::int32_t i = 1;
        while (i < len && upper_ascii(at(p + i)) == w[static_cast<std::size_t>(i)]) ++i;
        if (i == len) return k;
    }
    return -1;
}

Tbasicfamilyparser::Token Tbasicfamilyparser::scan_string(std::int32_t p) const {
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == '"') {
            // A doubled quote stands for one quote inside the string.
            if (at(i + 1) != '"') return {tk_string, i - p + 1};
            ++i;
        } else if (is_line_break(c) || c == kEndMark) {
            return {tk_unclosed_string, i - p};
        }
    }
}

Tbasicfamilyparser::Token Tbasicfamilyparser::scan_word(std::int32_t p) const {
    const bool colon_joins = dialect_.word_continue[static_cast<unsigned char>(':')];
    std::int32_t i = p + 1;
    for (;;) {
        const char c = at(i);
        if (c == ':') {
            if (colon_joins && at(i + 1) == ':') {
                i += 2;
                continue;
            }
            break;
        }
        if (!dialect_.word_continue[static_cast<unsigned char>(c)]) break;
        ++i;
    }
    const std::int32_t len = i - p;
    const int k = find_keyword(p, len);
    if (k >= 0) {
        const std::uint8_t kind = keywords[static_cast<std::size_t>(k)].kind;
        // REM comments out the rest of its line.
        if (kind == tk_comment) return {tk_comment, to_line_end(p + len) - p};
        return {kind, len, static_cast<std::int16_t>(k)};
    }
    // "name:=value" is a named argument, not a label; a label stands first
    // on its line, so "Dim a: b = 1" is two statements; and it is a plain
    // name, so "rs.MoveNext: n = n + 1" is two statements too.
    if (dialect_.labels && at(i) == ':' && at(i + 1) != '=' && first_on_line(p) &&
        plain_name(p, len))
        return {tk_label, len + 1};
    return {tk_ident, len};
}

bool Tbasicfamilyparser::plain_name(std::int32_t p, std::int32_t len) const {
    for (std::int32_t i = p; i < p + len; ++i) {
        const auto c = static_cast<unsigned char>(at(i));
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
        if (!letter && !is_digit(static_cast<char>(c)) && c != '_') return false;
    }
    return true;
}

// '_' continues the line only as the last character of a line after a blank;
// anywhere else it begins a name (_count, _FILEEXISTS).
Tbasicfamilyparser::Token Tbasicfamilyparser::scan_continuation(std::int32_t p) const {
    const char before = at(p - 1);
    if (p == 1 || is_blank(before) || is_line_break(before)) {
        const std::int32_t q = p + 1 + blank_run(p + 1);
        if (at_line_end(q)) {
            std::int32_t len = q - p;
            if (at(q) != kEndMark) len += line_end_length(q);
            return {tk_blank, len};
        }
    }
    return scan_word(p);
}

// The first word of a directive line, upper case, letters only (at most 8).
namespace {
std::string_view directive_word(const std::string& code, std::int32_t p, char (&buf)[8]) {
    std::size_t n = 0;
    std::size_t i = static_cast<std::size_t>(p - 1);
    while (i < code.size() && (code[i] == ' ' || code[i] == '\t')) ++i;
    while (i < code.size() && n < sizeof buf) {
        const char c = upper_ascii(code[i]);
        if (c < 'A' || c > 'Z') break;
        buf[n++] = c;
        ++i;
    }
    return {buf, n};
}
} // namespace

// From a #Else or #ElseIf line through the #End If that closes its #If:
// the branches after the first one are skipped whole, so that branches which
// open different blocks do not break the structure.
std::int32_t Tbasicfamilyparser::skipped_directives(std::int32_t p) const {
    int depth = 0;
    std::int32_t q = to_line_end(p);
    while (at(q) != kEndMark) {
        q += line_end_length(q);
        const std::int32_t s = q + blank_run(q);
        if (at(s) == '#') {
            char buf[8];
            const std::string_view w = directive_word(code, s + 1, buf);
            bool end_if = w == "ENDIF";
            if (w == "END") {
                // "#End If": the second word follows after blanks.
                std::int32_t r = s + 1 + blank_run(s + 1) + 3;
                char buf2[8];
                end_if = directive_word(code, r, buf2) == "IF";
            }
            if (w == "IF") {
                ++depth;
            } else if (end_if) {
                if (depth == 0) return to_line_end(s);
                --depth;
            }
        }
        q = to_line_end(s);
    }
    return q;
}

// '#' first on a line starts a directive line; elsewhere it starts a date
// literal or stands alone (a file number: Close #1).
Tbasicfamilyparser::Token Tbasicfamilyparser::scan_hash(std::int32_t p) const {
    if (first_on_line(p)) {
        char buf[8];
        const std::string_view w = directive_word(code, p + 1, buf);
        if (w == "ELSE" || w == "ELSEIF") return {tk_directive, skipped_directives(p) - p};
        return {tk_directive, to_line_end(p) - p};
    }
    bool digit = false;
    for (std::int32_t i = p + 1;; ++i) {
        const char c = at(i);
        if (c == '#') {
            if (digit) return {tk_string, i - p + 1};
            break;
        }
        if (!is_date_char(c)) break;
        digit = digit || is_digit(c);
    }
    return {tk_badchar, 1};
}

std::optional<Tbasicfamilyparser::Token> Tbasicfamilyparser::scan_layout(std::int32_t p) const {
    switch (at(p)) {
    case kEndMark:
        return Token{tk_eof, 1};
    case ' ':
    case '\t':
        return Token{tk_blank, blank_run(p)};
    case '\r':
    case '\n':
        return Token{tk_eol, line_end_length(p)};
    default:
        return std::nullopt;
    }
}

Tbasicfamilyparser::Token Tbasicfamilyparser::scan(std::int32_t p) const {
    if (const auto t = scan_layout(p)) return *t;
    const char c = at(p);
    switch (c) {
    case '"':
        return scan_string(p);
    case '\'':
        return {tk_comment, to_line_end(p) - p};
    case ':':
        if (dialect_.colon_is_line_end) return {tk_eol, 1};
        if (at(p + 1) == '=') return {tk_badchar, 2};
        return {tk_semicolon, 1};
    case '_':
        return scan_continuation(p);
    case '#':
        if (dialect_.directives) return scan_hash(p);
        break;
    default:
        break;
    }
    if (dialect_.word_start[static_cast<unsigned char>(c)]) return scan_word(p);
    return {tk_badchar, 1};
}

Tbasicfamilyparser::Token Tbasicfamilyparser::read(std::int32_t p) const {
    if (line_else_ > 0 && p == line_else_) return {separator_kind(), 1};
    return scan(p);
}

std::int32_t Tbasicfamilyparser::skip_trivia(std::int32_t p) const {
    for (;;) {
        const Token t = read(p);
        if (t.kind != tk_blank && t.kind != tk_comment && t.kind != tk_directive) return p;
        p += t.len;
    }
}

// A lead keyword looks at the next token on its line (blanks, comments and
// continuations between them) without joining that token's own successor, so
// a run of keywords is read in one pass.
void Tbasicfamilyparser::join_two_words(Token& t) const {
    const int lead = lead_of_entry_[static_cast<std::size_t>(t.entry)];
    if (lead < 0) return;
    const LeadRule& rule = dialect_.leads[static_cast<std::size_t>(lead)];
    const std::int32_t p = skip_trivia(tok_pos + t.len);
    const Token n = read(p);
    if (n.entry >= 0) {
        for (const Combination& c : dialect_.combinations) {
            if (c.second == n.kind && c.lead == rule.word) {
                t.kind = c.kind;
                if (c.span == LeadSpan::both) t.len = p + n.len - tok_pos;
                return;
            }
        }
    }
    if (rule.otherwise_span == LeadSpan::to_next) t.len = p - tok_pos;
    // The Else of a one-line If ends the statement like a line end does.
    if (ends_line(n.kind) || n.kind == tk_else) {
        t.kind = rule.at_end;
        return;
    }
    t.kind = rule.otherwise;
    if (rule.otherwise_span == LeadSpan::both) t.len = p + n.len - tok_pos;
}

void Tbasicfamilyparser::next_token() {
    if (guard_end_of_text()) return;
    Token t = read(tok_pos);
    if (t.entry >= 0) join_two_words(t);
    tok_kind = t.kind;
    tok_len = t.len;
    switch (t.kind) {
    case tk_eof:
        set_error(err_unexpected_eof);
        break;
    case tk_badchar:
        set_error(err_syntax);
        break;
    case tk_unclosed_string:
        set_error(err_expect_quote);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

bool Tbasicfamilyparser::parse_block(bool outer) {
    auto reset = [this] {
        nesting_ = 0;
        line_else_ = look_from_ = look_stop_ = look_else_ = 0;
        next_at_ = 0;
        next_left_ = 0;
    };
    if (outer) {
        reset();
        const bool ok = parse_body(Body::outer);
        reset(); // the first token of the next parse is read before this runs again
        return ok;
    }
    return parse_body(ends_line(tok_kind) ? Body::block : Body::line);
}

void Tbasicfamilyparser::flush(Block& b) {
    if (b.pending_end > 0) {
        append_number(b.pending_end);
        b.pending_end = 0;
    }
}

void Tbasicfamilyparser::close_body(Block& b) {
    flush(b);
    emit_span("</statement>");
}

bool Tbasicfamilyparser::parse_body(Body mode) {
    if (mode != Body::outer && nesting_ >= kMaxNesting) {
        set_error(err_too_deep);
        return false;
    }
    NestingScope scope(nesting_);
    emit_span("<statement>");
    Block b;
    b.line_mode = mode == Body::line;
    for (;;) {
        const std::uint8_t kind = tok_kind;
        Step step;
        if (dialect_.closers[kind]) {
            step = Step::close;
        } else {
            switch (kind) {
            case tk_badchar:
            case tk_unclosed_string:
            case tk_blank:
            case tk_comment:
            case tk_directive:
                advance();
                continue;
            case tk_semicolon:
            case tk_eol:
                // A line-mode body ends at its line end or at the Else of its
                // one-line If; other separators are stepped over.
                if (b.line_mode && (kind == tk_eol || tok_pos == line_else_)) {
                    step = Step::close;
                    break;
                }
                advance();
                continue;
            default:
                step = statement(b);
            }
        }
        switch (step) {
        case Step::done:
            break;
        case Step::close:
            close_body(b);
            return true;
        case Step::failed:
            return false;
        case Step::unknown:
            set_error(err_statement);
            advance();
            break;
        }
    }
}

Tbasicfamilyparser::Step Tbasicfamilyparser::statement(Block& b) {
    switch (tok_kind) {
    case tk_while:
        return parse_test_first(b, "<whiledo>", "</whiledo>", tk_wend, err_none);
    case tk_do:
        return parse_do(b);
    default:
        return shared_statement(b);
    }
}

Tbasicfamilyparser::Step Tbasicfamilyparser::shared_statement(Block& b) {
    switch (tok_kind) {
    case tk_ident:
        return plain_statement(b);
    case tk_label:
        return jump_span(b, "<label/>");
    case tk_exit:
        return jump_span(b, "<exit/>");
    case tk_break:
        return jump_span(b, "<break/>");
    case tk_continue:
        return jump_span(b, "<continue/>");
    case tk_goto:
        return jump_to_end(b, "<goto/>");
    case tk_if:
        return parse_if(b);
    case tk_for:
        return parse_for(b);
    case tk_select:
        return parse_select(b);
    case tk_do_until:
        return parse_test_first(b, "<untildo>", "</untildo>", tk_loop, err_expect_loop);
    case tk_do_while:
        return parse_test_first(b, "<whiledo>", "</whiledo>", tk_loop, err_expect_loop);
    default:
        return Step::unknown;
    }
}

std::int32_t Tbasicfamilyparser::statement_end(int* commas) {
    int depth = 0;
    for (;;) {
        if (tok_kind == tk_semicolon || tok_kind == tk_eol) return tok_pos + tok_len - 1;
        if (tok_kind == tk_eof) return tok_pos - 1;
        if (commas != nullptr && tok_kind == tk_badchar) {
            const char c = at(tok_pos);
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth > 0) --depth;
            } else if (c == ',' && depth == 0) {
                ++*commas;
            }
        }
        advance();
    }
}

void Tbasicfamilyparser::append_statement_end() {
    append_number(statement_end());
}

Tbasicfamilyparser::Step Tbasicfamilyparser::plain_statement(Block& b) {
    if (b.pending_end == 0) emit_open("<code/>");
    b.pending_end = statement_end();
    return Step::done;
}

Tbasicfamilyparser::Step Tbasicfamilyparser::jump_span(Block& b, std::string_view tag) {
    flush(b);
    emit_span(tag);
    advance();
    return Step::done;
}

Tbasicfamilyparser::Step Tbasicfamilyparser::jump_to_end(Block& b, std::string_view tag) {
    flush(b);
    emit_open(tag);
    append_statement_end();
    return Step::done;
}

// ---------------------------------------------------------------------------
// If
// ---------------------------------------------------------------------------

Tbasicfamilyparser::Step Tbasicfamilyparser::parse_if(Block& b) {
    flush(b);
    emit_open("<if>");
    if (!emit_end(dialect_.condition)) return Step::failed;
    // QBasic's "IF x GOTO 10" keeps the GOTO as its then part.
    if (tok_kind == tk_then) advance();
    const bool ok = tok_kind == tk_eol || tok_kind == tk_eof ? block_if() : one_line_if();
    return ok ? Step::done : Step::failed;
}

bool Tbasicfamilyparser::block_if() {
    auto part_ends = [this] {
        if (tok_kind == tk_else || tok_kind == tk_endif || tok_kind == tk_elseif) return true;
        set_error(err_expect_endif);
        return false;
    };
    if (!parse_body(Body::block) || !part_ends()) return false;
    // Each ElseIf is a branch nested in the else part of the one before; all
    // of them close at the End If. The loop keeps the stack flat, the
    // nesting count keeps the written depth within bounds.
    int chained = 0;
    while (tok_kind == tk_elseif) {
        if (nesting_ >= kMaxNesting) {
            set_error(err_too_deep);
            return false;
        }
        ++nesting_;
        ++chained;
        const std::int32_t p = tok_pos;
        out += "<statement>";
        append_number(p + kIfInsideElseIf);
        out += '-';
        append_number(p + kIfInsideElseIf + 2);
        out += "<if>";
        append_number(p + kIfInsideElseIf);
        out += '-';
        if (!emit_end(dialect_.condition)) return false;
        if (tok_kind == tk_then) advance();
        if (!ends_line(tok_kind)) {
            set_error(err_expect_enter);
            return false;
        }
        if (!parse_body(Body::block) || !part_ends()) return false;
    }
    if (tok_kind == tk_else) {
        advance();
        if (!parse_body(Body::block)) return false;
        if (tok_kind != tk_endif) {
            set_error(err_expect_endif);
            return false;
        }
    }
    nesting_ -= chained;
    const std::int32_t s = tok_pos;
    const std::int32_t e = tok_pos + tok_len - 1;
    auto range = [&] {
        append_number(s);
        out += '-';
        append_number(e);
    };
    for (int i = 0; i < chained; ++i) {
        out += "</if>";
        range();
        out += "</statement>";
        range();
    }
    out += "</if>";
    range();
    advance();
    return true;
}

// Looks along the line from the current token for the Else of a one-line If:
// over ':' separators, up to the line end, the end of the text, the first
// Else, or the Else of an enclosing one-line If (which stays that one's).
// Returns its position, or 0.
std::int32_t Tbasicfamilyparser::find_line_else() {
    const std::int32_t from = tok_pos;
    std::int32_t found = 0;
    if (look_from_ > 0 && look_from_ <= from && from < look_stop_) {
        // A one-line If nested in the then part of another sees what that
        // one saw; looking again would cost the line once per level.
        found = look_else_;
    } else {
        for (;;) {
            if (tok_kind == tk_else) {
                found = tok_pos;
                break;
            }
            if (tok_kind == tk_eol || tok_kind == tk_eof) break;
            if (line_else_ > 0 && tok_pos == line_else_) break;
            advance();
        }
        look_from_ = from;
        look_stop_ = tok_pos;
        look_else_ = found;
    }
    return found == line_else_ ? 0 : found;
}

bool Tbasicfamilyparser::one_line_if() {
    const std::int32_t first = tok_pos;
    const std::int32_t else_at = find_line_else();
    const std::int32_t enclosing_else = line_else_;
    // The then part runs to the Else, which reads as a separator meanwhile.
    if (else_at > 0) line_else_ = else_at;
    tok_pos = first;
    next_token();
    if (!parse_body(Body::line)) return false;
    if (else_at > 0) {
        if (tok_pos != else_at) {
            set_error(err_statement);
            return false;
        }
        line_else_ = enclosing_else;
        tok_len = kElseLength;
        advance();
        if (!parse_body(tok_kind == tk_eol ? Body::block : Body::line)) return false;
    }
    if (!ends_line(tok_kind)) {
        set_error(err_expect_enter);
        return false;
    }
    emit_span("</if>");
    return true;
}

// ---------------------------------------------------------------------------
// Loops and Select Case
// ---------------------------------------------------------------------------

Tbasicfamilyparser::Step Tbasicfamilyparser::parse_for(Block& b) {
    flush(b);
    emit_open("<for>");
    append_statement_end();
    if (!parse_body(Body::block)) return Step::failed;
    if (tok_kind != tk_next) {
        set_error(err_expect_next);
        return Step::failed;
    }
    return close_for() ? Step::done : Step::failed;
}

// "Next j, i" closes as many loops as it names: after the inner loop's
// </for> the same Next stays current and ends the enclosing body too.
bool Tbasicfamilyparser::close_for() {
    const std::int32_t at_next = tok_pos;
    emit_open("</for>");
    int commas = 0;
    append_number(statement_end(&commas));
    int left = (at_next == next_at_ && next_left_ > 0) ? next_left_ : commas + 1;
    --left;
    if (left > 0) {
        next_at_ = at_next;
        next_left_ = left;
        tok_pos = at_next;
        next_token();
    } else {
        next_at_ = 0;
        next_left_ = 0;
    }
    return true;
}

Tbasicfamilyparser::Step Tbasicfamilyparser::parse_select(Block& b) {
    flush(b);
    emit_open("<switch>");
    append_statement_end();
    while (tok_kind == tk_eol || tok_kind == tk_semicolon) advance();
    if (tok_kind != tk_case && tok_kind != tk_otherwise && tok_kind != tk_endcase) {
        set_error(err_expect_case);
        return Step::failed;
    }
    while (tok_kind == tk_case) {
        emit_open("<case/>");
        append_statement_end();
        if (!parse_body(Body::block)) return Step::failed;
    }
    if (tok_kind == tk_otherwise) {
        emit_span("<else/>");
        advance();
        if (!ends_line(tok_kind)) {
            set_error(err_expect_enter);
            return Step::failed;
        }
        if (!parse_body(Body::block)) return Step::failed;
    }
    if (tok_kind != tk_endcase) {
        set_error(err_expect_endchoose);
        return Step::failed;
    }
    emit_span("</switch>");
    advance();
    return Step::done;
}

Tbasicfamilyparser::Step Tbasicfamilyparser::parse_test_first(Block& b, std::string_view open,
                                                              std::string_view close,
                                                              std::uint8_t closer, int error) {
    flush(b);
    emit_open(open);
    append_statement_end();
    if (!parse_body(Body::block)) return Step::failed;
    if (tok_kind != closer) {
        set_error(error);
        return Step::failed;
    }
    emit_span(close);
    advance();
    return Step::done;
}

// Do ... Loop [While|Until]: which loop it is shows only at its end. The tag
// is written before the body, so a failing body keeps what came before.
Tbasicfamilyparser::Step Tbasicfamilyparser::parse_do(Block& b, bool bare_loop_closes) {
    flush(b);
    const std::int32_t s = tok_pos;
    const std::int32_t e = tok_pos + tok_len; // one character past the word
    advance();
    if (!ends_line(tok_kind)) {
        set_error(err_expect_enter);
        return Step::failed;
    }
    const std::size_t mark = out.size();
    out += kDoWhileOpen;
    append_number(s);
    out += '-';
    append_number(e);
    if (!parse_body(Body::block)) return Step::failed;
    if (tok_kind == tk_loop_until) {
        out.replace(mark, kDoUntilOpen.size(), kDoUntilOpen);
        emit_open("</dountil>");
    } else if ((tok_kind == tk_loop && bare_loop_closes) || tok_kind == tk_loop_while) {
        emit_open("</dowhile>");
    } else {
        set_error(err_expect_loop);
        return Step::failed;
    }
    append_statement_end();
    return Step::done;
}

// ---------------------------------------------------------------------------
// Try ... Catch ... Finally ... End Try
// ---------------------------------------------------------------------------

Tbasicfamilyparser::Step Tbasicfamilyparser::try_statement(Block& b) {
    switch (tok_kind) {
    case tk_try:
        advance();
        ++b.try_depth;
        return Step::done;
    case tk_end_try:
        if (b.try_depth == 0) return Step::close;
        advance();
        --b.try_depth;
        return Step::done;
    case tk_finally:
        // The finally part joins the surrounding block.
        if (b.try_depth == 0) return Step::close;
        advance();
        return Step::done;
    case tk_except:
        if (b.try_depth == 0) return Step::close;
        break;
    default:
        return Step::unknown;
    }
    // A handler runs from its Catch line to the next Catch, Finally or End
    // Try; its range ends just before that keyword.
    flush(b);
    emit_open("<except>");
    append_statement_end();
    if (!parse_body(Body::block)) return Step::failed;
    emit_open("</except>");
    append_number(tok_pos - 1);
    return Step::done;
}

} // namespace corvanta::flow
