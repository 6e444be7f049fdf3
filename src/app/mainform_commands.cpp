// The commands of the window itself: display modes, the language box, the
// flowchart panel, bookmarks, line numbers, the date, the bitmap export, the
// grid's mouse wheel, help and the About box.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QUrl>

#include "app/aboutbox.h"
#include "app/datamod.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/sidepanel.h"
#include "chartview/mirtgrid.h"

namespace corvanta::app {

namespace {

constexpr char kBitmapFilter[] = "Bitmap files (*.bmp)|*.bmp|PNG files (*.png)|*.png";
constexpr char kSvgFilter[] = "SVG drawings (*.svg)|*.svg";
constexpr char kHelpFolder[] = "help/";

chart::DisplayMode mode_of(int mode) {
    switch (mode) {
    case kModeSmall:
        return chart::DisplayMode::small;
    case kModeText:
        return chart::DisplayMode::text;
    default:
        return chart::DisplayMode::large;
    }
}

// The picture format of a bitmap export's file: PNG for a ".png" name, else BMP.
chart::PictureFormat raster_format(const QString& file_name) {
    return file_name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
               ? chart::PictureFormat::png
               : chart::PictureFormat::bmp;
}

} // namespace

// ---------------------------------------------------------------------------
// Display mode, language, panels

void TMainform::set_display_mode(int mode) {
    display_mode_ = mode == kModeSmall || mode == kModeText ? mode : kModeBig;
    {
        const QSignalBlocker quiet(cbxzoom_);
        cbxzoom_->setCurrentIndex(display_mode_);
    }
    show_flowchart_panel();
    // Only the pictures and the cell size change: the chart stays as it is.
    mirtgrid1_->set_display_mode(mode_of(display_mode_));
    mirtgrid1_->set_path(chart::picture_folder(paths_.app_dir, mode_of(display_mode_)));
    mirtgrid1_->viewport()->update();
    schedule_idle_update();
}

void TMainform::language_changed(int language) {
    TMySynEdit* doc = active_document();
    doc->set_language(language);
    doc->setFocus();
    deal_->chart_request_at_caret(kLevelRefresh);
}

void TMainform::toggle_flowchart_panel() {
    mirtpanel1_->toggle();
}

// ---------------------------------------------------------------------------
// Bookmarks

void TMainform::toggle_bookmark(int k) {
    TMySynEdit* doc = active_document();
    int col = 0, line = 0;
    if (doc->get_bookmark(k, col, line)) {
        doc->clear_bookmark(k);
        if (line == doc->caret_y()) return;
    }
    doc->set_bookmark(k, doc->caret_x(), doc->caret_y());
}

void TMainform::goto_bookmark(int k) {
    active_document()->goto_bookmark(k);
}

void TMainform::gutter_clicked(int line) {
    if (TMySynEdit* doc = current_document()) doc->toggle_gutter_bookmark(line);
}

// ---------------------------------------------------------------------------
// Editing

void TMainform::show_line_numbers(bool on) {
    for (int i = 0; i < document_count(); ++i) document_at(i)->set_line_numbers_visible(on);
}

void TMainform::insert_date() {
    active_document()->replaceSelectedText(
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// ---------------------------------------------------------------------------
// Bitmap export

void TMainform::export_bitmap() {
    export_chart(QStringLiteral("Export flowchart as Bitmap"), QStringLiteral(".bmp"),
                 QLatin1String(kBitmapFilter), raster_format);
}

void TMainform::export_svg() {
    export_chart(QStringLiteral("Export flowchart as SVG"), QStringLiteral(".svg"),
                 QLatin1String(kSvgFilter),
                 [](const QString&) { return chart::PictureFormat::svg; });
}

void TMainform::export_chart(const QString& caption, const QString& extension,
                             const QString& filter,
                             chart::PictureFormat (*format_of)(const QString&)) {
    TMySynEdit* doc = active_document();
    // A new document has no file name yet: its tab caption stands in.
    QString base = doc->fileName;
    if (base.isEmpty()) base = tab_caption(doc).remove(QStringLiteral(" *"));
    const std::optional<QString> name =
        dialogs_.save_file(this, caption, chart_export_name(base, doc->level, extension), filter);
    if (!name || name->isEmpty()) return;
    if (!overwrite_question(*name)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const chart::ExportResult result = mirtgrid1_->export_picture(*name, format_of(*name));
    QApplication::restoreOverrideCursor();
    if (result.status == chart::ExportStatus::failed)
        show_message(QStringLiteral("Cannot write %1: %2").arg(*name, result.error));
    else if (result.status == chart::ExportStatus::skipped)
        show_message(QStringLiteral("There is no flowchart to export."));
}

// ---------------------------------------------------------------------------
// The grid's mouse wheel: whole rows, never past the chart.

void TMainform::wheel_over_grid(int rows) {
    // The scroll range ends where the last row is in view.
    mirtgrid1_->set_top_row(mirtgrid1_->top_row() + rows);
}

// ---------------------------------------------------------------------------
// Help

void TMainform::open_help_page(const QString& page) {
    const QString file = paths_.app_dir + QLatin1String(kHelpFolder) + page;
    if (!QFileInfo(file).isFile()) {
        show_message(QLatin1String(kFileNotFound) + file);
        return;
    }
    if (!dialogs_.open_url(QUrl::fromLocalFile(file)))
        show_message(QStringLiteral("No program could open the help page ") + file);
}

void TMainform::about() {
    about_box_->run();
}

} // namespace corvanta::app
