// The print settings and the page engine: reading margins, units, macros, the
// default header and footer, fonts that exist, the page layout with mirrored
// margins and gutter, refusing margins without room, and printouts counted
// and wrapped as set.
#include <QFontDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "app/codeprinter.h"
#include "app/datamod.h"
#include "app/pdf_text.h"
#include "app/printsettings.h"

namespace corvanta::app {
namespace {

// A function-local static, so the module is built once on the first call and every test in this
// file shares it through a const reference.
const TeditorDataModule& data() {
    static const TeditorDataModule module;
    return module;
}

// Each row pairs an input with the number read_margin must return; a comma counts as the decimal
// point ("2,5" gives 2.5), surrounding spaces are dropped and an exponent is read ("1e1" gives
// 10). A unit suffix, a second point, a minus sign, infinity, NaN and a value past the double
// range ("1e400") all give an empty optional.
TEST(PrintSettings, MarginsAreReadAsNumbersInAnyDesktopLanguage) {
    struct Case {
        const char* text;
        double value; // NAN: refused
    };
    const Case cases[] = {
        {"25", 25},   {" 2.5 ", 2.5}, {"2,5", 2.5},   {"0", 0},      {"1e1", 10},
        {"", NAN},    {"abc", NAN},   {"1.5.2", NAN}, {"12mm", NAN}, {"-1", NAN},
        {"inf", NAN}, {"nan", NAN},   {"1e400", NAN},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = read_margin(QString::fromLatin1(c.text));
        // NAN only marks a refused row, and it must be tested with isnan because NAN never
        // compares equal to itself.
        if (std::isnan(c.value))
            EXPECT_FALSE(v) << c.text;
        else
            EXPECT_EQ(v, std::optional<double>(c.value)) << c.text;
    }
}

// Margins are held in millimetres: to_units divides by the unit's size and from_units multiplies
// back. So 25 mm is 2.5 cm, 25.4 mm is 1 inch or 1000 thousandths, and 2 inches is 50.8 mm.
TEST(PrintSettings, UnitsConvertMillimetres) {
    EXPECT_DOUBLE_EQ(to_units(25, MarginUnits::cm), 2.5);
    EXPECT_DOUBLE_EQ(to_units(25.4, MarginUnits::inches), 1);
    EXPECT_DOUBLE_EQ(to_units(25.4, MarginUnits::thousandths), 1000);
    EXPECT_DOUBLE_EQ(from_units(2, MarginUnits::inches), 50.8);
    // 15 mm is 15 / 25.4 = 0.5905511... inches, which format_margin turns into the text 0.590551.
    EXPECT_EQ(format_margin(to_units(15, MarginUnits::inches)), QStringLiteral("0.590551"));
}

TEST(PrintSettings, DefaultsHaveTheHeaderAndFooterItems) {
    const TPrintSettings s = default_print_settings();
    EXPECT_EQ(s.margins.left, 25);
    EXPECT_EQ(s.margins.right, 15);
    EXPECT_EQ(s.margins.hf_internal, 0.5);
    EXPECT_TRUE(s.use_colours);
    EXPECT_EQ(s.tab_width, 8);
    // The header's frame is two flag bits OR-ed together, while the footer's frame has only the
    // line bit.
    EXPECT_EQ(s.header.frame, unsigned(kFrameBox | kFrameShadow));
    EXPECT_EQ(s.footer.frame, unsigned(kFrameLine));
    EXPECT_EQ(s.header.shadow_colour, QColor(0xC0, 0xC0, 0xC0));
    // ASSERT rather than EXPECT, so a shorter item list ends the test before items[3] or
    // footer.items[1] would index past the end.
    ASSERT_EQ(s.header.items.size(), 4u);
    ASSERT_EQ(s.footer.items.size(), 2u);
    EXPECT_EQ(s.header.items[1].text, QStringLiteral("Page: $PAGENUM$ of $PAGECOUNT$"));
    EXPECT_EQ(s.header.items[1].align, HFAlign::right);
    EXPECT_EQ(s.header.items[2].line, 2);
    EXPECT_EQ(s.header.items[3].font.pointSize(), 6);
    EXPECT_EQ(s.header.items[0].font.pointSize(), 10);
    EXPECT_EQ(s.footer.items[1].text, QStringLiteral("Printed by Tramolet"));
    EXPECT_EQ(s.footer.items[1].font.pointSize(), 6);
}

// The page macros take page 3 of 7 and the title. Date and time come out zero-padded, and an
// unknown name such as $OTHER$ is left as written.
TEST(PrintSettings, MacrosStandForThePage) {
    const PageMacros values{3, 7, QStringLiteral("x.cpp"),
                            QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))};
    EXPECT_EQ(expand_macros(QStringLiteral("Page: $PAGENUM$ of $PAGECOUNT$"), values),
              QStringLiteral("Page: 3 of 7"));
    EXPECT_EQ(expand_macros(QStringLiteral("$TITLE$ $DATE$ $TIME$ $OTHER$"), values),
              QStringLiteral("x.cpp 2024-02-29 13:05:09 $OTHER$"));
}

// Windows font names and an unknown family must map, for both roles, to a font with a family name
// and the requested point size. Where the font database lists families, that name must be
// installed or be the system's general or fixed font.
TEST(PrintSettings, WindowsFontsBecomeInstalledOnes) {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"Arial", "MS Sans Serif", "Courier New", "No Such Family"}) {
        for (FontRole role : {FontRole::sans, FontRole::monospace}) {
            const QFont f = installed_font(QString::fromLatin1(name), 8, role);
            EXPECT_FALSE(f.family().isEmpty()) << name;
            EXPECT_EQ(f.pointSize(), 8);
            // With no families listed, only the non-empty name and the size can be checked.
            if (!installed.isEmpty()) {
                EXPECT_TRUE(
                    installed.contains(f.family(), Qt::CaseInsensitive) ||
                    f.family() == QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() ||
                    f.family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
                    << name << " -> " << f.family().toStdString();
            }
        }
    }
    // A family that is already installed comes back unchanged.
    if (!installed.isEmpty()) {
        EXPECT_EQ(installed_font(installed.first(), 10, FontRole::sans).family(),
                  installed.first());
    }
}

// Each test gets a fresh printer set to PDF, A4 and portrait, so the millimetre figures below rest
// on a 210 by 297 mm page.
class PageEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    // Device pixels to millimetres: pixels times 25.4 divided by dots per inch; at 300 dpi, 413 px
    // is about 35 mm.
    double mm(double px) const { return px * 25.4 / printer.resolution(); }

    TCodePrinter printer;
    TPrintSettings settings = default_print_settings();
};

// With a 10 mm gutter the odd page's text starts at 25 + 10 = 35 mm and ends at 210 - 15 = 195 mm.
// The header and footer sit 15 mm inside the top and bottom edges, and the text lies between them.
TEST_F(PageEngine, MarginsMirrorOnEvenPagesWithTheGutterInside) {
    settings.margins.gutter = 10;
    PageGeometry odd = printer.geometry(settings, 1);
    EXPECT_NEAR(mm(odd.text.left()), 35, 0.1);
    EXPECT_NEAR(mm(odd.text.right()), 210 - 15, 0.1);
    EXPECT_NEAR(mm(odd.header.top()), 15, 0.1);
    EXPECT_NEAR(mm(odd.footer.bottom()), 297 - 15, 0.1);
    EXPECT_GE(odd.text.top(), odd.header.bottom());
    EXPECT_LE(odd.text.bottom(), odd.footer.top());
    // Without mirroring, page 2 keeps the same left edge as page 1.
    EXPECT_NEAR(mm(printer.geometry(settings, 2).text.left()), 35, 0.1);

    // With mirroring, the even page swaps sides: the 15 mm right margin becomes its left, and the
    // right edge lies 25 + 10 = 35 mm from the paper's edge, at 175 mm.
    settings.margins.mirror = true;
    const PageGeometry even = printer.geometry(settings, 2);
    EXPECT_NEAR(mm(even.text.left()), 15, 0.1);
    EXPECT_NEAR(mm(even.text.right()), 210 - 35, 0.1);
    // Odd pages after the first use the same text rectangle as page 1.
    EXPECT_EQ(printer.geometry(settings, 3).text, printer.geometry(settings, 1).text);
}

// check_room returns an empty optional when there is room, and otherwise the message. Each row
// raises one margin so far that nothing printable is left on A4, for example a left margin of 190
// plus the 15 mm right margin on a 210 mm page.
TEST_F(PageEngine, MarginsWithoutRoomAreRefused) {
    EXPECT_FALSE(printer.check_room(settings));
    struct Case {
        // A pointer to member lets one loop set a different margin field for each row.
        double PrintMargins::*field;
        double value;
    };
    const Case cases[] = {
        {&PrintMargins::left, 190},   {&PrintMargins::top, 280},    {&PrintMargins::bottom, 290},
        {&PrintMargins::gutter, 200}, {&PrintMargins::header, 300},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so only that row's field differs from the defaults.
        TPrintSettings s = settings;
        s.margins.*c.field = c.value;
        EXPECT_EQ(printer.check_room(s), std::optional<QString>(QLatin1String(kNoPrintableArea)))
            << c.value;
        // print_document must also refuse, returning false and the same message through its error
        // argument.
        s.text = "int x;";
        QString error;
        EXPECT_FALSE(printer.print_document(s, data(), error));
        EXPECT_EQ(error, QLatin1String(kNoPrintableArea));
    }
    // On even pages only: the right margin becomes the left one.
    settings.margins.mirror = true;
    settings.margins.right = 100;
    settings.margins.gutter = 90;
    EXPECT_TRUE(printer.check_room(settings));
}

// Pages of a printout of `text` with the settings.
int pages(TCodePrinter& printer, TPrintSettings settings, std::string text) {
    // settings is taken by value, so the text and language set here stay out of the caller's copy.
    settings.text = std::move(text);
    settings.language = 1;
    QByteArray pdf;
    QString error;
    // -1 for a failed printout, so a failure also fails the page comparisons instead of reading a
    // stale page count.
    if (!printer.print_pdf(settings, data(), pdf, error)) return -1;
    // page_count is read after print_pdf and gives that printout's pages.
    return printer.page_count();
}

TEST_F(PageEngine, PagesAreCountedAndLinesWrapAsSet) {
    // Even an empty text prints one page.
    EXPECT_EQ(pages(printer, settings, ""), 1);
    EXPECT_EQ(pages(printer, settings, "int x;"), 1);
    std::string many;
    for (int i = 0; i < 400; ++i) many += "int x;\r\n";
    const int long_pages = pages(printer, settings, many);
    EXPECT_GT(long_pages, 3);
    // Fewer lines on a page with bigger margins.
    TPrintSettings narrow = settings;
    narrow.margins.top = 100;
    // A 100 mm top margin leaves fewer lines per page, so the same 400 lines need more pages.
    EXPECT_GT(pages(printer, narrow, many), long_pages);

    std::string wide;
    // 60 lines of 400 characters each. Cut off, each stays one printed line; wrapped, each spreads
    // over several, so the printout has more pages.
    for (int i = 0; i < 60; ++i) wide += std::string(400, 'w') + " w\r\n";
    settings.wrap_lines = false;
    const int cut = pages(printer, settings, wide);
    settings.wrap_lines = true;
    EXPECT_GT(pages(printer, settings, wide), cut);
}

// The PDF is written into a temporary directory, which is removed with `dir` when the test ends,
// and read back as text. The header must show the expanded page macro and the title, and each line
// must start with its number.
TEST_F(PageEngine, ThePrintoutShowsLineNumbersAndTheHeaderOnEveryPage) {
    QTemporaryDir dir;
    settings.line_numbers = true;
    settings.title = QStringLiteral("numbered.cpp");
    for (int i = 1; i <= 3; ++i) settings.text += "call" + std::to_string(i) + "();\r\n";
    settings.language = 1;
    QByteArray pdf;
    QString error;
    ASSERT_TRUE(printer.print_pdf(settings, data(), pdf, error)) << error.toStdString();
    QFile out(dir.filePath(QStringLiteral("n.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    const std::string text = testing::pdf_text(out.fileName());
    EXPECT_NE(text.find("Page: 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find("numbered.cpp"), std::string::npos);
    for (int i = 1; i <= 3; ++i) {
        // The pattern is a newline, optional padding, the line number, one or more spaces, then
        // the code with its parentheses escaped.
        const std::regex numbered("\\n *" + std::to_string(i) + " +call" + std::to_string(i) +
                                  "\\(\\);");
        EXPECT_TRUE(std::regex_search(text, numbered)) << text;
    }
    // The printer's own output is left alone.
    EXPECT_EQ(printer.outputFileName(), QString());
}

} // namespace
} // namespace corvanta::app
