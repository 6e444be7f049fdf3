/*
 * Turns the QScintilla editor's text and highlighting into the StyledText the HTML and RTF writers
 * take, and picks the caption, extension, filter and writer for each export format. styled_text
 * has Scintilla style the whole document, reads characters with their style bytes in pieces, hands
 * each style to the run list and marks it used, then asks the editor for the look of only the
 * styles that occur.
 */
#include "app/styledtext.h"

#include <QFileInfo>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <array>

namespace corvanta::app {

namespace {

using B = QsciScintillaBase;

// The text is read in pieces: a styled piece takes two bytes a character.
constexpr long kChunk = 1 << 20;
// A style is one byte, so every value it can take indexes this table.
constexpr int kStyleCount = 256;

// Scintilla gives colours as BGR integers; the cast keeps their low 32 bits for the converter.
codeexport::Colour colour_of(long bgr_value) {
    return codeexport::colour_from_bgr(static_cast<std::uint32_t>(bgr_value));
}

codeexport::TextStyle look_of(const QsciScintilla& editor, int style) {
    const auto s = static_cast<unsigned long>(style);
    return {colour_of(editor.SendScintilla(B::SCI_STYLEGETFORE, s)),
            colour_of(editor.SendScintilla(B::SCI_STYLEGETBACK, s)),
            editor.SendScintilla(B::SCI_STYLEGETBOLD, s) != 0,
            editor.SendScintilla(B::SCI_STYLEGETITALIC, s) != 0,
            editor.SendScintilla(B::SCI_STYLEGETUNDERLINE, s) != 0};
}

constexpr std::array<ExportFormatInfo, 2> kFormats = {{
    {"Export Code as HTML", ".html", codeexport::kHtmlFilter},
    {"Export Code as RTF", ".rtf", codeexport::kRtfFilter},
}};

} // namespace

codeexport::StyledText styled_text(QsciScintilla& editor, const QString& title) {
    codeexport::StyledText out;
    out.title = title.toStdString();
    out.tab_width = editor.tabWidth();
    const long length = editor.SendScintilla(B::SCI_GETLENGTH);
    editor.SendScintilla(B::SCI_COLOURISE, 0UL, -1L);

    out.text.reserve(static_cast<std::size_t>(length));
    std::vector<char> buffer;
    std::array<bool, kStyleCount> used{};
    for (long start = 0; start < length; start += kChunk) {
        const long end = std::min(length, start + kChunk);
        // Two bytes per character plus the two zero bytes SCI_GETSTYLEDTEXT writes at the end; a
        // 3-character piece needs 8.
        buffer.assign(static_cast<std::size_t>(2 * (end - start) + 2), '\0');
        editor.SendScintilla(B::SCI_GETSTYLEDTEXT, start, end, buffer.data());
        for (long i = 0; i < end - start; ++i) {
            out.text += buffer[static_cast<std::size_t>(2 * i)];
            const auto style =
                static_cast<std::uint8_t>(buffer[static_cast<std::size_t>(2 * i + 1)]);
            used[style] = true;
            codeexport::add_run(out.runs, style);
        }
    }
    // The style table runs up to the highest style used; with styles 0 and 5 in use it gets six
    // entries, and 1 to 4 keep their default look.
    int last = -1;
    for (int style = 0; style < kStyleCount; ++style)
        if (used[static_cast<std::size_t>(style)]) last = style;
    out.styles.resize(static_cast<std::size_t>(last + 1));
    for (int style = 0; style <= last; ++style)
        if (used[static_cast<std::size_t>(style)])
            out.styles[static_cast<std::size_t>(style)] = look_of(editor, style);
    return out;
}

const ExportFormatInfo& export_format_info(ExportFormat format) {
    // Any format other than html takes the RTF entry.
    return kFormats[format == ExportFormat::html ? 0 : 1];
}

std::string export_document(const codeexport::StyledText& text, ExportFormat format) {
    return format == ExportFormat::html ? codeexport::to_html(text) : codeexport::to_rtf(text);
}

QString with_export_extension(const QString& name, ExportFormat format) {
    // A name that has a suffix is kept as it is, so "a.txt" stays; "a" and "a." both become
    // "a.html" for HTML.
    if (!QFileInfo(name).suffix().isEmpty()) return name;
    QString out = name;
    // "name." has no extension either; its dot serves.
    if (out.endsWith(QLatin1Char('.'))) out.chop(1);
    return out + QLatin1String(export_format_info(format).extension);
}

} // namespace corvanta::app
