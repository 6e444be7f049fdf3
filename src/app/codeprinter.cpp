/*
 * Prints source text through QScintilla's printer and adds the page furniture around it.
 * print_document checks that odd and even pages have room and keeps a pointer to the settings for
 * the length of the call. It builds a private QsciScintilla view of the text and runs printRange
 * twice: a pass with no page in range only measures, so formatPage learns the page count, and a
 * second pass over the user's pages draws. formatPage takes each page's text area from geometry
 * and paints the header and footer with draw_band. print_pdf sends the same printing into a
 * temporary PDF file and returns its bytes.
 */
#include "app/codeprinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <climits>
#include <map>

#include "app/datamod.h"

namespace corvanta::app {

namespace {

using B = QsciScintillaBase;

// A text area narrower than this many characters is no room for code.
constexpr int kMinTextColumns = 10;
// The line numbers Scintilla prints are as wide as this text.
constexpr char kLineNumberSample[] = "99999  ";

// On a mirrored page, left and right items trade sides while centred ones stay put: left with swap
// gives right.
HFAlign placed(HFAlign align, bool swap) {
    if (!swap || align == HFAlign::center) return align;
    return align == HFAlign::left ? HFAlign::right : HFAlign::left;
}

} // namespace

TCodePrinter::TCodePrinter(PrinterMode mode) : QsciPrinter(mode) {
    // The margins are ours: the whole sheet is the page.
    setFullPage(true);
}

TCodePrinter::~TCodePrinter() = default;

// Millimetres to device pixels at 25.4 mm per inch: 10 mm at 600 dpi is 10 * 600 / 25.4, about 236
// pixels.
double TCodePrinter::px(double mm) const {
    return mm * resolution() / 25.4;
}

double TCodePrinter::band_height(const THeaderFooter& part, double internal_mm) const {
    if (part.items.empty()) return 0;
    // Line by line, as high as its highest font; a line without items as high
    // as the part's default font.
    std::map<int, double> lines;
    int last = 1;
    for (const HFItem& item : part.items) {
        last = std::max(last, item.line);
        double& h = lines[item.line];
        h = std::max(h, QFontMetricsF(item.font, this).height());
    }
    double height = 0;
    const double blank = QFontMetricsF(part.default_font, this).height();
    for (int line = 1; line <= last; ++line) {
        const auto found = lines.find(line);
        height += found == lines.end() ? blank : found->second;
    }
    return height + 2 * px(internal_mm);
}

// The gutter goes on the binding side. With left 25, right 15, gutter 10 and mirroring, page 1
// gets left 35 and right 15, and page 2 gets left 15 and right 35.
PageGeometry TCodePrinter::geometry(const TPrintSettings& settings, int page) const {
    const PrintMargins& m = settings.margins;
    const bool even = page % 2 == 0;
    double left = m.left;
    double right = m.right;
    if (m.mirror && even) {
        std::swap(left, right);
        right += m.gutter;
    } else {
        left += m.gutter;
    }
    const double width = this->width();
    const double height = this->height();
    PageGeometry g;
    const double x = px(left);
    const double w = width - px(left) - px(right);
    // The text first fills the space between the top and bottom margins; a header or footer that
    // reaches into it then shrinks it.
    g.text = QRectF(x, px(m.top), w, height - px(m.top) - px(m.bottom));
    const double header = band_height(settings.header, m.hf_internal);
    if (header > 0) {
        g.header = QRectF(x, px(m.header), w, header);
        if (g.header.bottom() > g.text.top()) g.text.setTop(g.header.bottom());
    }
    const double footer = band_height(settings.footer, m.hf_internal);
    if (footer > 0) {
        g.footer = QRectF(x, height - px(m.footer) - footer, w, footer);
        if (g.footer.top() < g.text.bottom()) g.text.setBottom(g.footer.top());
    }
    // Room for two lines of code and a few characters, or none at all: the
    // printer would otherwise never get past a line that does not fit.
    const QFontMetricsF metrics(settings.font, this);
    if (g.text.height() < 2 * metrics.height() ||
        g.text.width() < kMinTextColumns * metrics.averageCharWidth())
        g.text = QRectF();
    return g;
}

// Page 1 stands for every odd page and page 2 for every even one, since geometry depends on the
// page only through its parity.
std::optional<QString> TCodePrinter::check_room(const TPrintSettings& settings) const {
    for (int page : {1, 2})
        if (geometry(settings, page).text.isEmpty()) return QString::fromLatin1(kNoPrintableArea);
    return std::nullopt;
}

double TCodePrinter::line_number_width() const {
    if (!settings_ || !settings_->line_numbers) return 0;
    return QFontMetricsF(settings_->font, this).horizontalAdvance(QLatin1String(kLineNumberSample));
}

void TCodePrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) {
    // The highest page number seen so far; after the measuring pass this is the page count handed
    // to the header and footer macros.
    page_count_ = std::max(page_count_, pagenr);
    if (!settings_) return;
    const PageGeometry g = geometry(*settings_, pagenr);
    QRectF text = g.text;
    // Line numbers in the margin: the numbers left of the text, not in it.
    if (settings_->line_numbers && settings_->line_numbers_in_margin)
        text.setLeft(std::max(0.0, text.left() - line_number_width()));
    // The area tells QsciPrinter where to lay out this page's text; it is kept inside the sheet.
    area = text.toAlignedRect().intersected(QRect(0, 0, width(), height()));
    // Never a page without room: the printer would stay on it for ever.
    if (area.isEmpty()) area = QRect(0, 0, width(), height());
    // The area is set in the measuring pass too, so both passes break pages in the same places.
    if (!drawing) return;
    if (!g.header.isEmpty()) draw_band(painter, settings_->header, g.header, pagenr, true);
    if (!g.footer.isEmpty()) draw_band(painter, settings_->footer, g.footer, pagenr, false);
}

void TCodePrinter::draw_band(QPainter& painter, const THeaderFooter& part, const QRectF& band,
                             int page, bool header) const {
    painter.save();
    if (part.frame & kFrameShadow) painter.fillRect(band, part.shadow_colour);
    QPen pen(part.line_colour);
    // Frame lines are at least one pixel and grow with resolution: at 600 dpi the pen is 4 pixels
    // wide.
    pen.setWidthF(std::max(1.0, resolution() / 150.0));
    painter.setPen(pen);
    if (part.frame & kFrameBox) painter.drawRect(band);
    if (part.frame & kFrameLine) {
        const double y = header ? band.bottom() : band.top();
        painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    }

    const PageMacros values{page, page_count_, settings_->title, when_};
    const bool swap = part.mirror_position && page % 2 == 0;
    const double left = band.left() + px(settings_->margins.left_hf_indent);
    const double right = band.right() - px(settings_->margins.right_hf_indent);
    double y = band.top() + px(settings_->margins.hf_internal);
    // draw_band is only called for a non-empty band, which geometry gives only to a part with
    // items, so max_element has an element to dereference.
    const int last =
        std::max_element(part.items.begin(), part.items.end(),
                         [](const HFItem& a, const HFItem& b) { return a.line < b.line; })
            ->line;
    painter.setPen(Qt::black);
    for (int line = 1; line <= last; ++line) {
        // All items on a line share the tallest ascent, so their baselines line up, and the line
        // advances by the tallest height.
        double ascent = 0, height = 0;
        for (const HFItem& item : part.items) {
            if (item.line != line) continue;
            const QFontMetricsF m(item.font, this);
            ascent = std::max(ascent, m.ascent());
            height = std::max(height, m.height());
        }
        if (height == 0) {
            y += QFontMetricsF(part.default_font, this).height();
            continue;
        }
        for (const HFItem& item : part.items) {
            if (item.line != line) continue;
            const QString text = expand_macros(item.text, values);
            const QFontMetricsF m(item.font, this);
            const double w = m.horizontalAdvance(text);
            double x = left;
            switch (placed(item.align, swap)) {
            case HFAlign::left:
                break;
            case HFAlign::center:
                // Centred between the indents: with left 100, right 900 and text 200 wide, x is
                // 400.
                x = (left + right - w) / 2;
                break;
            case HFAlign::right:
                x = right - w;
                break;
            }
            painter.setFont(QFont(item.font, this));
            painter.drawText(QPointF(x, y + ascent), text);
        }
        y += height;
    }
    painter.restore();
}

// Needs settings_ to be set. The lexer gets the view as its parent and goes with it. Only margin 0
// keeps a width, as wide as the sample when line numbers are on, and the whole text is styled
// before printing starts.
std::unique_ptr<QsciScintilla> TCodePrinter::print_view(const TeditorDataModule& data) const {
    // A view of its own: the user's editor keeps its margins, wrapping and
    // styles whatever the printout needs.
    auto view = std::make_unique<QsciScintilla>();
    view->setUtf8(true);
    view->setEolMode(QsciScintilla::EolWindows);
    const std::string& text = settings_->text;
    view->SendScintilla(B::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    if (settings_->syntax_print) {
        view->setLexer(data.create_highlighter(settings_->language, view.get()));
    } else {
        view->setFont(settings_->font);
    }
    view->setTabWidth(settings_->tab_width);
    view->SendScintilla(B::SCI_SETPRINTCOLOURMODE,
                        static_cast<unsigned long>(settings_->use_colours
                                                       ? B::SC_PRINT_COLOURONWHITE
                                                       : B::SC_PRINT_BLACKONWHITE));
    view->setMarginsFont(settings_->font);
    view->setMarginLineNumbers(0, true);
    view->setMarginWidth(0, settings_->line_numbers ? QString::fromLatin1(kLineNumberSample) : 0);
    for (int margin = 1; margin < 5; ++margin) view->setMarginWidth(margin, 0);
    view->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    return view;
}

bool TCodePrinter::print_document(const TPrintSettings& settings, const TeditorDataModule& data,
                                  QString& error) {
    if (const std::optional<QString> problem = check_room(settings)) {
        error = *problem;
        return false;
    }
    // settings_ must be set before print_view and printRange, which both read it; when_ is taken
    // once so every page shows the same time.
    settings_ = &settings;
    when_ = QDateTime::currentDateTime();
    page_count_ = 0;
    setWrapMode(settings.wrap_lines ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    const std::unique_ptr<QsciScintilla> view = print_view(data);

    QPainter painter;
    if (!painter.begin(this)) {
        // settings_ is cleared on each way out after it is set, so no pointer to the caller's
        // settings outlives the call.
        settings_ = nullptr;
        error = QStringLiteral("The printer could not be started.");
        return false;
    }
    if (settings.text.empty()) {
        // Nothing for the printer to lay out: one page with its header and footer.
        page_count_ = 1;
        QRect area(0, 0, width(), height());
        formatPage(painter, true, area, 1);
    } else {
        // Counting: no page is in the range, so every page is only measured.
        const QPageRanges chosen = pageRanges();
        setFromTo(INT_MAX, INT_MAX);
        printRange(view.get(), painter);
        // The user's page choice is restored for the drawing pass; page_count_ keeps its measured
        // value because formatPage only raises it.
        setPageRanges(chosen);
        printRange(view.get(), painter);
    }
    painter.end();
    settings_ = nullptr;
    return true;
}

// The temporary folder and its PDF are removed when dir goes out of scope, after the bytes are
// read. Output format and file name are restored whether or not printing succeeded; the printer
// name only for a native printer.
bool TCodePrinter::print_pdf(const TPrintSettings& settings, const TeditorDataModule& data,
                             QByteArray& pdf, QString& error) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        error = QStringLiteral("No temporary folder for the PDF: ") + dir.errorString();
        return false;
    }
    const QString file = dir.filePath(QStringLiteral("printout.pdf"));
    const OutputFormat format = outputFormat();
    const QString name = outputFileName();
    const QString printer = printerName();
    setOutputFormat(PdfFormat);
    setOutputFileName(file);
    const bool printed = print_document(settings, data, error);
    setOutputFileName(name);
    setOutputFormat(format);
    if (format == NativeFormat) setPrinterName(printer);
    if (!printed) return false;
    QFile out(file);
    if (!out.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the PDF: ") + out.errorString();
        return false;
    }
    pdf = out.readAll();
    return true;
}

} // namespace corvanta::app
