// HTML and RTF export of highlighted code. The editor hands over its text, one
// style number per stretch of bytes (the style runs) and what each style looks
// like; these writers turn that into a complete document that a browser or a
// word processor shows with the editor's colours. No Qt here: the window and
// the command-line tool collect the runs, the writers only write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::codeexport {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A colour written as 0xBBGGRR, the way the editor and the settings keep them.
constexpr Colour colour_from_bgr(std::uint32_t bgr) {
    return {static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
            static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
}

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

struct TextStyle {
    Colour fore = kBlack;
    Colour back = kWhite;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// `length` bytes of the text drawn in style `style`.
struct StyleRun {
    std::size_t length = 0;
    std::uint16_t style = 0;
};

struct ExportFont {
    std::string family = "Courier New";
    int point_size = 10;
};

struct StyledText {
    std::string title;             // the document's name, shown by the reader
    std::string text;              // UTF-8, lines joined with CR LF
    std::vector<StyleRun> runs;    // one after the other from the first byte
    std::vector<TextStyle> styles; // by style number
    // The page: the font's colour on the page's background. Bytes past the
    // last run and style numbers outside the table are drawn plain.
    TextStyle plain;
    ExportFont font;
    int tab_width = 8;
};

// Appends `length` bytes of `style`, merged with the last run when it has
// the same style.
void add_run(std::vector<StyleRun>& runs, std::uint16_t style, std::size_t length = 1);
// Runs from one style number per text byte.
std::vector<StyleRun> runs_of(std::span<const std::uint8_t> byte_styles);

// Complete documents (not clipboard fragments) of the whole text.
std::string to_html(const StyledText& doc);
std::string to_rtf(const StyledText& doc);

// The default file filters of the two exporters, as "description|masks".
inline constexpr std::string_view kHtmlFilter = "HTML Document (*.htm,*.html)|*.htm;*.html";
inline constexpr std::string_view kRtfFilter = "Rich Text Format (*.rtf)|*.rtf";

} // namespace corvanta::codeexport
