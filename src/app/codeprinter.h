// The page engine: prints the print settings' source with the highlighter's
// colours, wrapped or not, with line numbers, margins (mirrored on even pages
// when asked), a gutter, and the header and footer with their frames, shading
// and macros. The text itself is laid out and drawn by the editor component's
// printer; the header, footer and margins are added in its page hook. A first
// pass only counts the pages, so that $PAGECOUNT$ is known on page 1.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <Qsci/qsciprinter.h>
#include <memory>
#include <optional>

#include "app/printsettings.h"

class QsciScintilla;

namespace corvanta::app {

class TeditorDataModule;

inline constexpr char kNoPrintableArea[] = "The margins leave no room for the text on the page.";

// Where things go on one page, in the printer's device pixels.
struct PageGeometry {
    QRectF header; // empty when the header has no items
    QRectF footer;
    QRectF text;
};

class TCodePrinter : public QsciPrinter {
  public:
    explicit TCodePrinter(PrinterMode mode = HighResolution);
    ~TCodePrinter() override;

    // Prints the settings' source on this printer (or on the preview, when
    // this is the preview's printer). False with `error` set when nothing
    // could be printed: margins that leave no room, or a printer that cannot
    // be started.
    bool print_document(const TPrintSettings& settings, const TeditorDataModule& data,
                        QString& error);

    // The printout as a PDF document, printed on this printer's paper into a
    // temporary file. The printer's own output is left as it was.
    bool print_pdf(const TPrintSettings& settings, const TeditorDataModule& data, QByteArray& pdf,
                   QString& error);

    // Pages of the last printout.
    int page_count() const { return page_count_; }

    // The page's layout for `settings` on this printer's paper. A page with no
    // room for a line of text gives an empty text rectangle.
    PageGeometry geometry(const TPrintSettings& settings, int page) const;

    // None when both a left and a right page leave room for the text.
    std::optional<QString> check_room(const TPrintSettings& settings) const;

  protected:
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override;

  private:
    double px(double mm) const;
    double band_height(const THeaderFooter& part, double internal_mm) const;
    void draw_band(QPainter& painter, const THeaderFooter& part, const QRectF& band, int page,
                   bool header) const;
    std::unique_ptr<QsciScintilla> print_view(const TeditorDataModule& data) const;
    double line_number_width() const;

    const TPrintSettings* settings_ = nullptr;
    int page_count_ = 0;
    QDateTime when_;
};

} // namespace corvanta::app
