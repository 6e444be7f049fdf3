#include "flow/vs2xmls.h"

namespace corvanta::flow {

namespace {

// A line whose last element is one of these goes on on the next line.
constexpr CharSet kContinuingChars = make_charset(",(+-*/\\^&=<>", false, false);

constexpr std::string_view kContinuingWords[] = {"AND", "OR", "ANDALSO", "ORELSE", "XOR"};

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool equal_upper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

} // namespace

Tvsparser::Tvsparser() : Tbasicfamilyparser(kVsDialect) {}

// An attribute (<Serializable>, <DllImport("x", SetLastError:=True)>) first
// on its line, through its closing '>' on that line; 0 when it does not close.
std::int32_t Tvsparser::attribute_length(std::int32_t p) const {
    int depth = 0;
    for (std::int32_t i = p; !at_line_end(i); ++i) {
        const char c = at(i);
        if (c == '"') {
            const Token s = scan_string(i);
            if (s.kind != tk_string) return 0;
            i += s.len - 1;
        } else if (c == '<') {
            ++depth;
        } else if (c == '>' && --depth == 0) {
            return i - p + 1;
        }
    }
    return 0;
}

// Whether the line goes on after token t at p: t is the last element of its
// line (a comment may follow) and an operator, comma, opening parenthesis or
// logical word.
bool Tvsparser::continues_after(std::int32_t p, const Token& t) const {
    if (t.kind == tk_badchar || t.kind == tk_ident) {
        const bool continuing =
            kContinuingChars[static_cast<unsigned char>(at(p + t.len - 1))] ||
            (t.kind == tk_ident && [&] {
                const std::string_view word(code.data() + p - 1, static_cast<std::size_t>(t.len));
                for (std::string_view w : kContinuingWords)
                    if (equal_upper(word, w)) return true;
                return false;
            }());
        if (!continuing) return false;
    } else {
        return false;
    }
    std::int32_t q = p + t.len;
    q += blank_run(q);
    if (at(q) == '\'') q = to_line_end(q);
    return at(q) == '\r' || at(q) == '\n';
}

Tbasicfamilyparser::Token Tvsparser::scan(std::int32_t p) const {
    if (at(p) == '<' && is_letter(at(p + 1)) && first_on_line(p)) {
        const std::int32_t n = attribute_length(p);
        if (n > 0) return {tk_directive, n};
    }
    Token t = Tbasicfamilyparser::scan(p);
    if (t.kind == tk_eol) {
        // A line that opens with ')' continues the one before.
        const std::int32_t next = p + t.len;
        if (at(next + blank_run(next)) == ')') t.kind = tk_blank;
        return t;
    }
    if (continues_after(p, t)) {
        // The token takes the rest of the line with it, so that line end is
        // no statement end.
        std::int32_t q = p + t.len;
        q += blank_run(q);
        q = to_line_end(q);
        t.len = q + line_end_length(q) - p;
    }
    return t;
}

Tbasicfamilyparser::Step Tvsparser::statement(Block& b) {
    if (tok_kind == tk_return) return jump_to_end(b, "<return/>");
    const Step s = try_statement(b);
    if (s != Step::unknown) return s;
    return Tbasicfamilyparser::statement(b);
}

} // namespace corvanta::flow
