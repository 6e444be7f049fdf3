/*
 * Reads UTF-8 text one code point at a time, finds the first table entry each style looks like,
 * and builds style runs from per-byte styles. decode_utf8 moves a caller's position, so walk can
 * step through the text with it. canonical_styles is worked out once per walk. add_run merges
 * neighbouring runs of the same style.
 */
#include "export/textwalk.h"

namespace corvanta::codeexport {

namespace detail {

namespace {

bool continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

char32_t decode_utf8(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Length and the smallest code point of that length (shorter forms of a
    // character are not allowed).
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // The whole sequence must fit before any continuation byte is read; on any failure only the
    // lead byte is consumed, so the next byte is examined again as a possible start.
    if (pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!continuation(b)) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Bytes C0 80 build c = 0, below least 0x80, so this overlong form becomes U+FFFD.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

std::vector<int> canonical_styles(const StyledText& doc) {
    std::vector<int> canonical(doc.styles.size(), kPlain);
    for (std::size_t i = 0; i < doc.styles.size(); ++i) {
        if (doc.styles[i] == doc.plain) continue;
        canonical[i] = static_cast<int>(i);
        // The earliest equal entry wins: styles {A, B, A} map to {0, 1, 0}.
        for (std::size_t j = 0; j < i; ++j) {
            if (doc.styles[j] == doc.styles[i]) {
                canonical[i] = static_cast<int>(j);
                break;
            }
        }
    }
    return canonical;
}

} // namespace detail

void add_run(std::vector<StyleRun>& runs, std::uint16_t style, std::size_t length) {
    if (length == 0) return;
    // Merging keeps neighbouring runs different in style.
    if (!runs.empty() && runs.back().style == style)
        runs.back().length += length;
    else
        runs.push_back({length, style});
}

std::vector<StyleRun> runs_of(std::span<const std::uint8_t> byte_styles) {
    std::vector<StyleRun> runs;
    for (const std::uint8_t style : byte_styles) add_run(runs, style);
    return runs;
}

} // namespace corvanta::codeexport
