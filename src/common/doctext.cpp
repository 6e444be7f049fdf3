/*
 * Turns file bytes into the editor's text, where every line break is CR LF, and maps byte
 * positions in that text to lines and columns; cut_lines and line_column count lines by CR LF
 * pairs only, so they expect text made by document_text.
 */
#include "common/doctext.h"

#include <algorithm>
#include <vector>

namespace corvanta {

std::string document_text(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            // A CR followed by LF is one break, not two: "a\r\nb" stays as it is, while "a\rb" and
            // "a\nb" both become "a\r\nb".
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text.push_back(c);
        }
    }
    return text;
}

namespace {

// Start offsets (0-based) of every line of a CR LF document.
std::vector<std::size_t> line_starts(std::string_view doc) {
    // The first line always starts at 0; a document ending in CR LF gets one more start, at its
    // size, for the empty line after that break.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i + 1 < doc.size(); ++i)
        if (doc[i] == '\r' && doc[i + 1] == '\n') starts.push_back(i + 2);
    return starts;
}

} // namespace

std::optional<LineCut> cut_lines(std::string_view doc, int first, int last) {
    const std::vector<std::size_t> starts = line_starts(doc);
    const int count = static_cast<int>(starts.size());
    if (first < 1 || last < first || last > count) return std::nullopt;
    const std::size_t begin = starts[static_cast<std::size_t>(first - 1)];
    const std::size_t end = last < count ? starts[static_cast<std::size_t>(last)] : doc.size();
    return LineCut{std::string(doc.substr(begin, end - begin)), static_cast<std::int32_t>(begin)};
}

LineColumn line_column(std::string_view doc, std::int64_t pos) {
    // The count of bytes before the position, so pos 1, 0 or anything negative gives 0, and
    // positions past the end give the document's size.
    const std::size_t limit = static_cast<std::size_t>(
        std::clamp<std::int64_t>(pos - 1, 0, static_cast<std::int64_t>(doc.size())));
    LineColumn lc;
    std::size_t line_start = 0;
    // A line break belongs to its line: the position after it starts the next one.
    for (std::size_t i = 0; i + 2 <= limit; ++i) {
        if (doc[i] == '\r' && doc[i + 1] == '\n') {
            ++lc.line;
            line_start = i + 2;
        }
    }
    lc.column = static_cast<int>(limit - line_start) + 1;
    return lc;
}

} // namespace corvanta
