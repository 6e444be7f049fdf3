// The editor's text with its highlighting, as the HTML and RTF writers take
// it: the whole document styled first (lines never scrolled into view carry
// their colours too), then its style runs and the look of every style in use.
#pragma once

#include <QString>

#include "export/codeexport.h"

class QsciScintilla;

namespace corvanta::app {

// The exporters' page: black Courier New 10 point on the window's white.
codeexport::StyledText styled_text(QsciScintilla& editor, const QString& title);

enum class ExportFormat { html, rtf };

struct ExportFormatInfo {
    const char* caption;   // of the save dialog
    const char* extension; // added to a name typed without one
    std::string_view filter;
};
const ExportFormatInfo& export_format_info(ExportFormat format);

// The whole document in the format.
std::string export_document(const codeexport::StyledText& text, ExportFormat format);

// `name` with the format's extension when it has none.
QString with_export_extension(const QString& name, ExportFormat format);

} // namespace corvanta::app
