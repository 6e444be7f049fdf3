// The document text as the editor holds it: the file's lines joined with CR LF,
// with 1-based byte positions, and the cutting of whole lines out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

// Splits at CR LF, LF or CR and joins the lines with CR LF. A leading UTF-8
// byte-order mark is not part of the text.
std::string document_text(std::string_view file_bytes);

struct LineCut {
    std::string code;
    std::int32_t offset = 0; // characters of the document before the first cut line
};

// Whole lines first..last (1-based, inclusive): from the start of line `first`
// up to, not including, the start of line last + 1. Empty when the range is
// not inside the document.
std::optional<LineCut> cut_lines(std::string_view doc, int first, int last);

struct LineColumn {
    int line = 1;
    int column = 1;
};

// Line and column (1-based) of a 1-based position; positions past the end
// count from the last line.
LineColumn line_column(std::string_view doc, std::int64_t pos);

} // namespace corvanta
