// What both writers share: the text read as characters, each with the style it
// is drawn in, and the line breaks between them. Bytes that are no valid UTF-8,
// and control characters no document can show, come out as U+FFFD so that a
// binary file still gives a well-formed document.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "export/codeexport.h"

namespace corvanta::codeexport::detail {

inline constexpr char32_t kReplacement = 0xFFFD;
// A style number meaning "no style of the table": drawn plain.
inline constexpr int kPlain = -1;

// The code point at `pos`, which moves past it; an invalid sequence (stray
// continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short)
// gives U+FFFD for its first byte alone.
char32_t decode_utf8(std::string_view s, std::size_t& pos);

// The character as a document shows it: tabs stay, other controls do not.
constexpr char32_t shown(char32_t c) {
    if (c == U'\t') return c;
    if (c < 0x20 || c == 0x7F) return kReplacement;
    return c;
}

// The style a writer draws a style number in.
inline const TextStyle& look_of(const StyledText& doc, int style) {
    if (style < 0 || static_cast<std::size_t>(style) >= doc.styles.size()) return doc.plain;
    return doc.styles[static_cast<std::size_t>(style)];
}

// For every style number of the table: the first number drawn the same, or
// kPlain when it is drawn like the page. Writers then open one kind of span
// for all the styles that look alike.
std::vector<int> canonical_styles(const StyledText& doc);

// Blanks show nothing of a style but its background and underline: between
// tokens they stay in the style before them when those agree, so that a
// writer need not switch styles for every space.
inline bool blank_alike(const StyledText& doc, int a, int b) {
    const TextStyle& x = look_of(doc, a);
    const TextStyle& y = look_of(doc, b);
    return x.back == y.back && x.underline == y.underline;
}

// Calls sink.character(c, style) for every character and sink.line_break() for
// every line break (CR LF, or a lone CR or LF). `style` is the canonical
// number of the character's style, or kPlain.
template <class Sink> void walk(const StyledText& doc, Sink& sink) {
    const std::vector<int> canonical = canonical_styles(doc);
    const std::string_view text = doc.text;
    std::size_t run = 0;
    std::size_t run_end = doc.runs.empty() ? 0 : doc.runs[0].length;
    std::size_t pos = 0;
    int last = kPlain;
    while (pos < text.size()) {
        while (run < doc.runs.size() && pos >= run_end) {
            ++run;
            if (run < doc.runs.size()) run_end += doc.runs[run].length;
        }
        const std::size_t number = run < doc.runs.size() ? doc.runs[run].style : canonical.size();
        int style = number < canonical.size() ? canonical[number] : kPlain;
        const char byte = text[pos];
        if (byte == '\r' || byte == '\n') {
            pos += byte == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
            sink.line_break();
            last = kPlain;
            continue;
        }
        if ((byte == ' ' || byte == '\t') && blank_alike(doc, style, last)) style = last;
        last = style;
        sink.character(shown(decode_utf8(text, pos)), style);
    }
}

} // namespace corvanta::codeexport::detail
