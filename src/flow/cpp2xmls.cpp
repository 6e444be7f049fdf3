#include "flow/cpp2xmls.h"

namespace corvanta::flow {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::string_view kStatementOpen = "<statement>";
constexpr std::string_view kStatementClose = "</statement>";

// Keeps the count of open bodies while one parse_block call runs.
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

Tcppsparser::Tcppsparser(const CDialect& dialect) : tsparser(dialect.keywords), dialect_(dialect) {}

// ---------------------------------------------------------------------------
// Tokenizer
// ---------------------------------------------------------------------------

std::int32_t Tcppsparser::line_end(std::int32_t p) const {
    for (;; ++p) {
        const char c = at(p);
        if (c == kEndMark || c == '\r' || (c == '\n' && dialect_.lf_ends_line)) return p;
    }
}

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

std::int32_t Tcppsparser::word_length(std::int32_t p) const {
    std::int32_t i = p + 1;
    while (dialect_.word_continue[static_cast<unsigned char>(at(i))]) ++i;
    return i - p;
}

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
        if (dialect_.scope_token && at(p + 1) == ':') return {tk_scope, 2};
        return {tk_colon, 1};
    }
    if (c == ';') return {tk_semicolon, 1};
    if (c == '{') return {tk_lbrace, 1};
    if (c == '}') return {tk_rbrace, 1};
    if (c == '(') return {tk_paren, 1}; // the caller measures the group
    return {tk_char, 1};
}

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
        set_error(c == '/' ? err_expect_comment_end : err_expect_quote);
    }
}

// ---------------------------------------------------------------------------
// Statement parser
// ---------------------------------------------------------------------------

void Tcppsparser::flush(std::int32_t& pending_end) {
    if (pending_end > 0) {
        append_number(pending_end);
        pending_end = 0;
    }
}

bool Tcppsparser::open_run_to_semicolon(std::int32_t& pending_end) {
    if (pending_end == 0) emit_open("<code/>");
    pending_end = skip_to(skip_semicolon);
    return pending_end != 0;
}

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

bool Tcppsparser::parse_jump(std::int32_t& pending_end, std::string_view tag) {
    flush(pending_end);
    emit_open(tag);
    return emit_end(skip_semicolon);
}

bool Tcppsparser::head_and_body() {
    if (advance() != tk_paren) {
        set_error(err_expect_parameter);
        return false;
    }
    append_number(static_cast<std::int64_t>(tok_pos) + tok_len - 1);
    advance();
    if (!parse_block(false)) return false;
    if (!body_ends_properly()) {
        set_error(err_expect_semicolon);
        return false;
    }
    return true;
}

bool Tcppsparser::parse_branch(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<if>");
    if (!head_and_body()) return false;
    const std::uint8_t saved_kind = tok_kind;
    const std::int32_t saved_pos = tok_pos;
    if (advance() != tk_else) {
        tok_kind = saved_kind;
        tok_pos = saved_pos;
        tok_len = 1;
        emit_span("</if>");
    } else {
        advance();
        if (!parse_block(false)) return false;
        if (!body_ends_properly()) {
            set_error(err_expect_semicolon);
            return false;
        }
        emit_span("</if>");
    }
    tok_kind = tk_semicolon;
    return true;
}

bool Tcppsparser::parse_loop(std::int32_t& pending_end, std::string_view open,
                             std::string_view close) {
    flush(pending_end);
    emit_open(open);
    if (!head_and_body()) return false;
    emit_span(close);
    tok_kind = tk_semicolon;
    return true;
}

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
    return emit_end(skip_semicolon);
}

bool Tcppsparser::parse_switch(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<switch>");
    if (!emit_end(skip_lbrace)) return false;
    advance();
    while (tok_kind != tk_rbrace) {
        if (tok_kind != tk_default && tok_kind != tk_case) {
            set_error(err_expect_case);
            return false;
        }
        emit_open(tok_kind == tk_default ? "<else/>" : "<case/>");
        if (!emit_end(skip_colon)) return false;
        if (!parse_block(false)) return false;
        if (tok_kind != tk_default && tok_kind != tk_rbrace && tok_kind != tk_case) {
            set_error(err_expect_rbrace);
            return false;
        }
    }
    emit_span("</switch>");
    tok_kind = tk_semicolon;
    return true;
}

bool Tcppsparser::parse_handler(std::int32_t& pending_end) {
    flush(pending_end);
    emit_open("<except>");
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
    emit_span("</except>");
    tok_kind = tk_semicolon;
    return true;
}

bool Tcppsparser::parse_block(bool outer) {
    if (outer) {
        nesting_ = 0;
    } else if (nesting_ >= kMaxNesting) {
        set_error(err_too_deep);
        return false;
    }
    NestingScope scope(nesting_);

    bool single = false;
    bool case_mode = false;
    if (!outer) {
        switch (tok_kind) {
        case tk_lbrace:
        case tk_blank:
            advance();
            break;
        case tk_colon:
        case tk_label:
            case_mode = true;
            advance();
            break;
        default:
            single = true;
        }
    }
    emit_span(kStatementOpen);
    int depth = 0;
    std::int32_t pending_end = 0;

    auto close_block = [&](bool result) {
        flush(pending_end);
        emit_span(kStatementClose);
        return result;
    };

    for (;;) {
        switch (tok_kind) {
        case tk_lbrace:
            advance();
            ++depth;
            break;
        case tk_rbrace:
            if (single || depth == 0) return close_block(true);
            advance();
            --depth;
            break;
        case tk_semicolon:
            if (single) return close_block(true);
            advance();
            break;
        case tk_eof:
            if (single) set_error(err_statement);
            return close_block(!single);
        case tk_case:
        case tk_default:
            if (case_mode) return close_block(true);
            advance();
            break;
        case tk_blank:
        case tk_comment:
        case tk_directive:
        case tk_bad:
        case tk_char:
        case tk_try:
        case tk_finally:
            advance();
            break;
        case tk_ident:
            if (!parse_word(pending_end)) return false;
            break;
        case tk_paren:
            if (!open_run_to_semicolon(pending_end)) return false;
            break;
        case tk_label:
            flush(pending_end);
            emit_span("<label/>");
            advance();
            break;
        case tk_return:
            if (!parse_jump(pending_end, "<return/>")) return false;
            break;
        case tk_exit:
            if (!parse_jump(pending_end, "<exit/>")) return false;
            break;
        case tk_break:
            if (!parse_jump(pending_end, "<break/>")) return false;
            break;
        case tk_continue:
            if (!parse_jump(pending_end, "<continue/>")) return false;
            break;
        case tk_goto:
            if (!parse_jump(pending_end, "<goto/>")) return false;
            break;
        case tk_if:
            if (!parse_branch(pending_end)) return false;
            break;
        case tk_for:
            if (!parse_loop(pending_end, "<for>", "</for>")) return false;
            break;
        case tk_while:
            if (!parse_loop(pending_end, "<whiledo>", "</whiledo>")) return false;
            break;
        case tk_do:
            if (!parse_do(pending_end)) return false;
            break;
        case tk_switch:
            if (!parse_switch(pending_end)) return false;
            break;
        case tk_except:
            if (!parse_handler(pending_end)) return false;
            break;
        default:
            set_error(err_statement);
            advance();
            break;
        }
    }
}

} // namespace corvanta::flow
