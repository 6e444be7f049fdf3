/*
 * Builds and fills the print settings: it reads and shows margins with the C locale, takes the
 * source to print from an editor, and builds the starting settings with their default header and
 * footer items. It also expands the page macros of a header or footer text and finds an installed
 * font near a requested family. default_print_settings gets every font it sets from
 * installed_font, and each default item starts from its part's default_font.
 */
#include "app/printsettings.h"

#include <QFontDatabase>
#include <QLocale>
#include <Qsci/qscilexer.h>
#include <cmath>

#include "app/mysynedit.h"

namespace corvanta::app {

namespace {

// The families tried, in order, for a font the machine does not have.
constexpr std::array<std::string_view, 5> kSansFamilies = {"Liberation Sans", "Arimo",
                                                           "DejaVu Sans", "Noto Sans", "FreeSans"};
constexpr std::array<std::string_view, 5> kMonospaceFamilies = {
    "Liberation Mono", "Cousine", "DejaVu Sans Mono", "Noto Sans Mono", "FreeMono"};

// The size is passed with the data, so the view needs no terminating zero.
QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The default header and footer items.
enum class Part : std::uint8_t { header, footer };
struct DefaultItem {
    Part part;
    int line;
    HFAlign align;
    std::string_view text;
    int point_size; // 0: the part's default font
};
constexpr std::array<DefaultItem, 6> kDefaultItems = {{
    {Part::header, 1, HFAlign::left, "This is the first line in the header", 0},
    {Part::header, 1, HFAlign::right, "Page: $PAGENUM$ of $PAGECOUNT$", 0},
    {Part::header, 2, HFAlign::left, "$TITLE$", 0},
    {Part::header, 2, HFAlign::right, "Print Date: $DATE$. Time: $TIME$", 6},
    {Part::footer, 1, HFAlign::right, "$PAGENUM$/$PAGECOUNT$", 0},
    {Part::footer, 1, HFAlign::left, "Printed by Tramolet", 6},
}};

// Dates and times as the program's Date/Time command writes them.
constexpr char kDateFormat[] = "yyyy-MM-dd";
constexpr char kTimeFormat[] = "HH:mm:ss";

} // namespace

// Commas become points before a C-locale parse, so "1,5" gives 1.5 whatever the desktop language;
// a comma typed as a thousands separator is read the same way, "1,000" giving 1.0.
std::optional<double> read_margin(const QString& text) {
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    // Rejected: text the parse does not take, infinities, NaN and anything below zero; 0 itself is
    // kept.
    if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

QString format_margin(double value) {
    // Six significant digits with trailing zeros dropped: 25.4 shows as "25.4" and 0.0254 as
    // "0.0254".
    return QLocale::c().toString(value, 'g', 6);
}

void TPrintSettings::set_source(const TMySynEdit& editor, const QString& caption) {
    text = editor.document_text();
    language = editor.languageIndex;
    // The lexer's default font when the editor has a lexer, the editor's own font otherwise.
    font = editor.lexer() ? editor.lexer()->defaultFont() : editor.font();
    title = caption_title(caption);
}

QString caption_title(const QString& caption) {
    // "notes.txt *" becomes "notes.txt"; a caption without the trailing space and star is kept
    // whole.
    return caption.endsWith(QStringLiteral(" *")) ? caption.chopped(2) : caption;
}

TPrintSettings default_print_settings() {
    TPrintSettings s;
    s.font = installed_font(QStringLiteral("MS Sans Serif"), 8, FontRole::monospace);
    s.header.frame = kFrameBox | kFrameShadow;
    s.footer.frame = kFrameLine;
    // Both parts get their default font before any item is added, because each item starts from a
    // copy of it.
    for (THeaderFooter* part : {&s.header, &s.footer})
        part->default_font = installed_font(QStringLiteral("Arial"), 10, FontRole::sans);
    for (const DefaultItem& item : kDefaultItems) {
        THeaderFooter& part = item.part == Part::header ? s.header : s.footer;
        QFont font = part.default_font;
        // Only the size changes, so the date line of the header keeps its part's family at 6
        // points.
        if (item.point_size > 0) font.setPointSize(item.point_size);
        part.add(text_of(item.text), font, item.align, item.line);
    }
    return s;
}

QString expand_macros(const QString& text, const PageMacros& values) {
    if (!text.contains(QLatin1Char('$'))) return text;
    const std::array<std::pair<const char*, QString>, 5> macros = {{
        {"$PAGENUM$", QString::number(values.page)},
        {"$PAGECOUNT$", QString::number(values.page_count)},
        {"$TIME$", values.when.time().toString(QLatin1String(kTimeFormat))},
        {"$DATE$", values.when.date().toString(QLatin1String(kDateFormat))},
        {"$TITLE$", values.title},
    }};
    QString out = text;
    // $TITLE$ is replaced last, so macro names inside a title are left as they are.
    for (const auto& [name, value] : macros) out.replace(QLatin1String(name), value);
    return out;
}

QFont installed_font(const QString& family, int point_size, FontRole role) {
    QFont font;
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    if (installed.contains(family, Qt::CaseInsensitive)) chosen = family;
    // The requested family wins; otherwise the first installed candidate of the role's list, in
    // the list's order, compared without regard to case.
    const auto& candidates = role == FontRole::monospace ? kMonospaceFamilies : kSansFamilies;
    for (std::string_view candidate : candidates) {
        if (!chosen.isEmpty()) break;
        if (installed.contains(text_of(candidate), Qt::CaseInsensitive))
            chosen = text_of(candidate);
    }
    // With no candidate installed, the family of the desktop's fixed or general system font.
    if (chosen.isEmpty())
        chosen = QFontDatabase::systemFont(role == FontRole::monospace ? QFontDatabase::FixedFont
                                                                       : QFontDatabase::GeneralFont)
                     .family();
    font.setFamily(chosen);
    font.setStyleHint(role == FontRole::monospace ? QFont::TypeWriter : QFont::SansSerif);
    // A size of 0 or below becomes 10 points.
    font.setPointSize(point_size > 0 ? point_size : 10);
    return font;
}

} // namespace corvanta::app
