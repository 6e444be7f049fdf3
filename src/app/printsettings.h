// The print settings: one object for the whole program, made with the main
// window and changed by the page setup. Margins, the options of the printout,
// the header and the footer with their items, and the source to print (the
// active editor's text, language and font, and its tab's caption as title).
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::app {

class TMySynEdit;

enum class MarginUnits : std::uint8_t { mm, cm, inches, thousandths };

struct UnitInfo {
    std::string_view name; // as the page setup lists it
    double mm;             // millimetres in one unit
};
// By MarginUnits.
inline constexpr std::array<UnitInfo, 4> kMarginUnits = {{
    {"mm", 1.0},
    {"cm", 10.0},
    {"Inches", 25.4},
    {"Thousandths Of Inches", 0.0254},
}};

constexpr double to_units(double mm, MarginUnits units) {
    return mm / kMarginUnits[static_cast<std::size_t>(units)].mm;
}
constexpr double from_units(double value, MarginUnits units) {
    return value * kMarginUnits[static_cast<std::size_t>(units)].mm;
}

// Distances from the paper's edges, kept in millimetres; `units` is only how
// the page setup shows them.
struct PrintMargins {
    double left = 25;
    double right = 15;
    double top = 25;
    double bottom = 25;
    double header = 15;        // paper's top edge to the header
    double footer = 15;        // paper's bottom edge to the footer
    double hf_internal = 0.5;  // inside the header's and footer's frame
    double left_hf_indent = 2; // header and footer text from the frame's sides
    double right_hf_indent = 2;
    double gutter = 0;   // extra margin on the binding side
    bool mirror = false; // even pages swap left and right
    MarginUnits units = MarginUnits::mm;
};

// The margin boxes of the page setup, in the dialog's order.
struct MarginField {
    std::string_view caption;
    double PrintMargins::*field;
};
inline constexpr std::array<MarginField, 10> kMarginFields = {{
    {"Left:", &PrintMargins::left},
    {"Right:", &PrintMargins::right},
    {"Top:", &PrintMargins::top},
    {"Bottom:", &PrintMargins::bottom},
    {"Gutter", &PrintMargins::gutter},
    {"Header:", &PrintMargins::header},
    {"Footer:", &PrintMargins::footer},
    {"HFInternalMargin:", &PrintMargins::hf_internal},
    {"LeftHFTextIndent:", &PrintMargins::left_hf_indent},
    {"RightHFTextIndent:", &PrintMargins::right_hf_indent},
}};

// A margin as typed: a decimal number read the same whatever the language of
// the desktop, with a point or a comma; none for anything else, for numbers
// that are not finite and for negative ones.
std::optional<double> read_margin(const QString& text);
// A margin as the page setup shows it.
QString format_margin(double value);

enum class HFAlign : std::uint8_t { left, center, right };

// One text of a header or footer. The macros $PAGENUM$, $PAGECOUNT$, $TIME$,
// $DATE$ and $TITLE$ are replaced on every page.
struct HFItem {
    QString text;
    QFont font;
    HFAlign align = HFAlign::left;
    int line = 1; // within the header or footer, from 1
};

enum FrameFlag : unsigned { kFrameLine = 1, kFrameBox = 2, kFrameShadow = 4 };

struct THeaderFooter {
    std::vector<HFItem> items;
    unsigned frame = 0;
    QColor line_colour = Qt::black;
    QColor shadow_colour = QColor(0xC0, 0xC0, 0xC0);
    bool mirror_position = false; // even pages swap left and right items
    QFont default_font;

    void add(const QString& text, const QFont& font, HFAlign align, int line) {
        items.push_back({text, font, align, line});
    }
};

struct TPrintSettings {
    PrintMargins margins;
    bool line_numbers = false;
    bool line_numbers_in_margin = false;
    bool syntax_print = true;
    bool use_colours = true;
    bool wrap_lines = true;
    int copies = 1;
    int tab_width = 8;
    QColor background = Qt::white;
    QFont font; // the code's font when it is printed without highlighting
    THeaderFooter header;
    THeaderFooter footer;

    // What is printed: the editor's text (lines joined with CR LF), its
    // language and its tab's caption.
    QString title;
    std::string text;
    int language = 0;

    void set_source(const TMySynEdit& editor, const QString& caption);
};

// A tab's caption as the document's title: without the star of unsaved changes,
// which is no part of its name.
QString caption_title(const QString& caption);

// The settings the program starts with, the default header and footer items
// among them.
TPrintSettings default_print_settings();

// The values the macros of a header or footer stand for on one page.
struct PageMacros {
    int page = 1;
    int page_count = 1;
    QString title;
    QDateTime when;
};
QString expand_macros(const QString& text, const PageMacros& values);

// Fonts named the Windows way, as an installed family of the same kind: the
// family itself when it is installed, else a similar one, else the desktop's
// own (so a missing family never fails).
enum class FontRole : std::uint8_t { sans, monospace };
QFont installed_font(const QString& family, int point_size, FontRole role);

} // namespace corvanta::app
