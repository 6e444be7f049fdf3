#include "chartview/mirtgrid.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <algorithm>

namespace corvanta::chart {
namespace {

constexpr int kInitialColumns = 55;
constexpr int kInitialRows = 56;
const QColor kCurrentFrame(0x00, 0x00, 0xFF);
// The largest export drawn: 128 million pixels (half a gigabyte while drawing) is far
// beyond any real function's chart and keeps a hostile size from exhausting memory.
constexpr qint64 kMaxExportPixels = qint64(1) << 27;

CaptionStyle default_view_caption() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(12);
    return {font, QColor(0x00, 0x00, 0xFF)};
}

// The export writes captions in a plain bitmap's own default font, not the view's.
CaptionStyle export_caption() {
    return {QGuiApplication::font(), QColor(Qt::black)};
}

} // namespace

tmirtgrid::tmirtgrid(QWidget* parent)
    : QAbstractScrollArea(parent), caption_(default_view_caption()) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    // The view paints every pixel itself (white, then the cells).
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    path_ = picture_folder(DisplayMode::large);
    reset_cells(kInitialColumns, kInitialRows);
}

void tmirtgrid::set_path(const QString& value) {
    path_ = value;
    small_ = is_small_folder(value);
}

void tmirtgrid::set_script(const QString& value) {
    script_ = value;
}

void tmirtgrid::set_display_mode(DisplayMode mode) {
    set_path(picture_folder(mode));
    set_default_col_width(cell_size(mode).width);
    set_default_row_height(cell_size(mode).height);
}

void tmirtgrid::enable_painting(bool on, bool repaint) {
    painting_ = on;
    if (repaint) viewport()->update();
}

bool tmirtgrid::reset_cells(int columns, int rows) {
    if (columns <= 0 || rows <= 0) return false;
    const bool was_painting = painting_;
    painting_ = false;
    cols_ = columns;
    rows_ = rows;
    cells_.clear();
    painting_ = was_painting;
    update_scroll_bars();
    return false;
}

void tmirtgrid::centre_on(int column, int row) {
    const int visible_cols = visible_col_count(), visible_rows = visible_row_count();
    if (visible_cols < cols_) set_left_col(std::max(0, column - visible_cols / 2));
    if (visible_rows < rows_) set_top_row(std::max(0, row - visible_rows / 2));
}

void tmirtgrid::invalidate_cell(int column, int row) {
    if (column < 0 || row < 0) return;
    viewport()->update(cell_rect(column, row).adjusted(-3, -3, 3, 3));
}

bool tmirtgrid::select_cell(int column, int row) {
    if (cell(column, row).isEmpty()) return false;
    const int old_x = x_, old_y = y_;
    emit Oncellclick(this, column, row);
    invalidate_cell(column, row);
    invalidate_cell(old_x, old_y);
    return false;
}

QString tmirtgrid::cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return {};
    return cells_.value(key(column, row));
}

void tmirtgrid::set_cell(int column, int row, const QString& shape) {
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return;
    if (shape.isEmpty())
        cells_.remove(key(column, row));
    else
        cells_.insert(key(column, row), shape);
}

void tmirtgrid::set_default_col_width(int width) {
    col_width_ = std::max(1, width);
    update_scroll_bars();
    viewport()->update();
}

void tmirtgrid::set_default_row_height(int height) {
    row_height_ = std::max(1, height);
    update_scroll_bars();
    viewport()->update();
}

int tmirtgrid::left_col() const {
    return horizontalScrollBar()->value();
}
void tmirtgrid::set_left_col(int column) {
    horizontalScrollBar()->setValue(column);
}
int tmirtgrid::top_row() const {
    return verticalScrollBar()->value();
}
void tmirtgrid::set_top_row(int row) {
    verticalScrollBar()->setValue(row);
}

int tmirtgrid::visible_col_count() const {
    return std::min(cols_, viewport()->width() / col_width_);
}

int tmirtgrid::visible_row_count() const {
    return std::min(rows_, viewport()->height() / row_height_);
}

std::optional<QPoint> tmirtgrid::cell_at(const QPoint& pos) const {
    if (pos.x() < 0 || pos.y() < 0) return std::nullopt;
    const int column = left_col() + pos.x() / col_width_;
    const int row = top_row() + pos.y() / row_height_;
    if (column >= cols_ || row >= rows_) return std::nullopt;
    return QPoint(column, row);
}

QRect tmirtgrid::cell_rect(int column, int row) const {
    // Computed wide and kept within reach of the view: a cell far outside it only
    // needs to stay outside, not to overflow.
    constexpr qint64 kFar = qint64(1) << 30;
    const qint64 x = (qint64(column) - left_col()) * col_width_;
    const qint64 y = (qint64(row) - top_row()) * row_height_;
    return QRect(int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar)), col_width_,
                 row_height_);
}

void tmirtgrid::set_caption_style(const CaptionStyle& style) {
    caption_ = style;
    viewport()->update();
}

void tmirtgrid::update_scroll_bars() {
    // The last scroll position shows the last column and row in full.
    const int page_cols = std::max(1, visible_col_count());
    const int page_rows = std::max(1, visible_row_count());
    horizontalScrollBar()->setRange(0, std::max(0, cols_ - page_cols));
    horizontalScrollBar()->setPageStep(page_cols);
    verticalScrollBar()->setRange(0, std::max(0, rows_ - page_rows));
    verticalScrollBar()->setPageStep(page_rows);
}

bool tmirtgrid::draw_cells(QPainter& painter, const QRect& cells, const QPoint& origin,
                           const DrawOptions& options) const {
    const CellPainting how{path_, small_, script_, options.caption, &pictures_};
    bool all_read = true;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) {
            const QRect rect(origin.x() + (column - cells.left()) * col_width_,
                             origin.y() + (row - cells.top()) * row_height_, col_width_,
                             row_height_);
            if (column == 0 && row == 0) {
                painter.fillRect(rect, Qt::white);
                continue;
            }
            if (!painting_) continue;
            const auto found = cells_.constFind(key(column, row));
            if (found == cells_.constEnd()) continue;
            const QString& shape = found.value();
            if (!paint_chart_cell(painter, rect, column, row, shape, how)) {
                all_read = false;
                if (options.stop_at_missing) return false;
            }
            if (options.current_frame && column == x_ && row == y_)
                paint_cell_frame(painter, rect, kCurrentFrame, 3, 6);
        }
    }
    return all_read;
}

void tmirtgrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const int first_col = left_col(), first_row = top_row();
    // Every cell that is at least partly in the view.
    const int last_col =
        std::min(cols_ - 1, first_col + (viewport()->width() + col_width_ - 1) / col_width_);
    const int last_row =
        std::min(rows_ - 1, first_row + (viewport()->height() + row_height_ - 1) / row_height_);
    if (last_col < first_col || last_row < first_row) return;
    draw_cells(painter, QRect(QPoint(first_col, first_row), QPoint(last_col, last_row)),
               QPoint(0, 0), {true, false, caption_});
}

void tmirtgrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QPoint> hit = cell_at(event->position().toPoint()))
            select_cell(hit->x(), hit->y());
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void tmirtgrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void tmirtgrid::scrollContentsBy(int, int) {
    viewport()->update();
}

QImage tmirtgrid::render_chart(QString* error) const {
    const qint64 width = qint64(cols_ - 1) * col_width_, height = qint64(rows_ - 1) * row_height_;
    if (width <= 0 || height <= 0) {
        if (error) *error = QStringLiteral("the chart has no cells to draw");
        return {};
    }
    if (width > kMaxExportPixels || height > kMaxExportPixels ||
        width * height > kMaxExportPixels) {
        if (error) *error = QStringLiteral("the chart is too large for one image");
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) {
        if (error) *error = QStringLiteral("the chart is too large for one image");
        return {};
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const CaptionStyle caption = export_caption();
    // The last column and row lie outside the image; the chart never uses them.
    const QRect cells(0, 0, cols_ - 1, rows_ - 1);
    if (!draw_cells(painter, cells, QPoint(0, 0), {false, true, caption})) {
        if (error) *error = pictures_.last_error();
        return {};
    }
    return image;
}

ExportResult tmirtgrid::export_bitmap(const QString& file_name) const {
    if (!painting_) return {ExportStatus::skipped, {}};
    QString error;
    const QImage image = render_chart(&error);
    if (image.isNull()) return {ExportStatus::failed, error};
    // Written through a temporary file, so a failed write leaves no partial file and
    // an existing file is only replaced by a complete one.
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly)) return {ExportStatus::failed, file.errorString()};
    QImageWriter writer(&file, "BMP");
    if (!writer.write(to_indexed8(image))) return {ExportStatus::failed, writer.errorString()};
    if (!file.commit()) return {ExportStatus::failed, file.errorString()};
    return {ExportStatus::written, {}};
}

} // namespace corvanta::chart
