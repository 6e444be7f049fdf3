/*
 * A scrolling grid widget that keeps a chart's shapes in a sparse hash keyed by column and row,
 * each column and row with its own size, and paints, selects and exports them. Callers clear the
 * grid with reset_cells, place shapes with set_cell, attach code with set_cell_code, and then call
 * enable_painting(true); in the text mode that call runs relayout, which sizes columns and rows to
 * the fitted code. Scroll bar values count cells, not pixels, and the zoom scales chart pixels to
 * view pixels. The view's paintEvent and the BMP, PNG and SVG exports all draw through draw_cells,
 * so the screen and the files show the same cells.
 */
#include "chartview/mirtgrid.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>

#include "chart/shapes.h"
#include "chartview/pictures/shape_pictures.h"
#include "chartview/textmode.h"

namespace corvanta::chart {
namespace {

constexpr int kInitialColumns = 55;
constexpr int kInitialRows = 56;
const QColor kCurrentFrame(0x00, 0x00, 0xFF);
// The largest export drawn: 128 million pixels (half a gigabyte while drawing) is far
// beyond any real function's chart and keeps a hostile size from exhausting memory.
constexpr qint64 kMaxExportPixels = qint64(1) << 27;
// How far a caption may run on into empty cells on either side.
constexpr int kMaxCaptionSpill = 4;
// Room around a caption's text inside its frame.
constexpr int kCaptionPadding = 6;

CaptionStyle default_view_caption() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(12);
    return {font, QColor(0x00, 0x00, 0xFF)};
}

// The shape table is looked up by byte names, so the name goes through Latin-1, where any
// character outside it becomes '?' and matches no shape.
std::optional<ShapeInfo> shape_info(const QString& shape) {
    const QByteArray name = shape.toLatin1();
    return find_shape(std::string_view(name.constData(), std::size_t(name.size())));
}

// The edge of a neighbour that faces `edge` of a cell.
std::uint8_t opposite(std::uint8_t edge) {
    // Every value other than north, south and east is treated as west, so an unknown edge bit
    // faces east.
    switch (edge) {
    case edge_n:
        return edge_s;
    case edge_s:
        return edge_n;
    case edge_e:
        return edge_w;
    default:
        return edge_e;
    }
}

QPoint step_of(std::uint8_t edge) {
    switch (edge) {
    case edge_n:
        return {0, -1};
    case edge_s:
        return {0, 1};
    case edge_e:
        return {1, 0};
    default:
        return {-1, 0};
    }
}

// Odd sizes put a cell's middle on a whole pixel, where the arms run.
int odd(int size) {
    // Sets the lowest bit: 50 becomes 51 and 51 stays 51.
    return size | 1;
}

} // namespace

tmirtgrid::tmirtgrid(QWidget* parent)
    : QAbstractScrollArea(parent), caption_(default_view_caption()) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // The view paints every pixel itself (white, then the cells).
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    // The view starts in the large mode's folder with a 55 by 56 grid until a script gives its own
    // counts.
    path_ = picture_folder(DisplayMode::large);
    reset_cells(kInitialColumns, kInitialRows);
}

void tmirtgrid::set_path(const QString& value) {
    // small_ follows the folder name rather than the display mode, so a folder set directly
    // decides whether label and goto cells are painted as pictures.
    path_ = value;
    small_ = is_small_folder(value);
}

void tmirtgrid::set_script(const QString& value) {
    script_ = value;
}

void tmirtgrid::set_display_mode(DisplayMode mode) {
    mode_ = mode;
    // Resets the column and row sizes to the mode's defaults, which replaces any width or height
    // set with set_default_col_width or set_default_row_height.
    set_path(picture_folder(mode));
    col_width_ = cell_size(mode).width;
    row_height_ = cell_size(mode).height;
    relayout();
}

void tmirtgrid::enable_painting(bool on, bool repaint) {
    painting_ = on;
    // Text-mode cell sizes depend on the code attached to the cells, so they are measured only
    // once painting is turned back on with all codes in place.
    if (on && mode_ == DisplayMode::text) relayout();
    if (repaint) viewport()->update();
}

bool tmirtgrid::reset_cells(int columns, int rows) {
    if (columns <= 0 || rows <= 0) return false;
    const bool was_painting = painting_;
    painting_ = false;
    cols_ = columns;
    rows_ = rows;
    // Both shapes and codes go; shown_ is cleared by relayout below.
    cells_.clear();
    codes_.clear();
    painting_ = was_painting;
    // The old chart must not stay on screen, nor seem clickable.
    relayout();
    return false;
}

void tmirtgrid::centre_on(int column, int row) {
    const int visible_cols = visible_col_count(), visible_rows = visible_row_count();
    // An axis that already fits in the view is not scrolled. Example: 20 visible columns and
    // column 30 give left column 20.
    if (visible_cols < cols_) set_left_col(std::max(0, column - visible_cols / 2));
    if (visible_rows < rows_) set_top_row(std::max(0, row - visible_rows / 2));
}

void tmirtgrid::ensure_visible(int column, int row) {
    if (column < left_col())
        set_left_col(column);
    else if (column >= left_col() + visible_col_count())
        set_left_col(column - std::max(1, visible_col_count()) + 1);
    if (row < top_row())
        set_top_row(row);
    else if (row >= top_row() + visible_row_count())
        set_top_row(row - std::max(1, visible_row_count()) + 1);
}

void tmirtgrid::invalidate_cell(int column, int row) {
    // A negative column or row marks no cell, so nothing is redrawn for it.
    if (column < 0 || row < 0) return;
    const QRect painted = painted_rect(column, row);
    const qreal z = zoom();
    // Chart pixels are turned into view pixels by subtracting the chart position of the top-left
    // visible cell and multiplying by the zoom.
    const QPointF origin(col_sizes_.start(left_col()), row_sizes_.start(top_row()));
    const QRectF view((painted.left() - origin.x()) * z, (painted.top() - origin.y()) * z,
                      painted.width() * z, painted.height() * z);
    viewport()->update(view.toAlignedRect().adjusted(-3, -3, 3, 3));
}

bool tmirtgrid::select_cell(int column, int row) {
    // Empty cells cannot be selected. select_cell never sets x_ or y_ itself; the current cell
    // changes only through whatever handles Oncellclick. Both the new and the old cell are redrawn
    // so the frame moves.
    if (cell(column, row).isEmpty()) return false;
    const int old_x = x_, old_y = y_;
    emit Oncellclick(this, column, row);
    invalidate_cell(column, row);
    invalidate_cell(old_x, old_y);
    return false;
}

void tmirtgrid::move_current(int dx, int dy) {
    if (cells_.isEmpty()) return;
    const bool has_current = !cell(x_, y_).isEmpty();
    if (!has_current) {
        // The first shape in reading order: the start of the chart.
        quint64 first = cells_.constBegin().key();
        // Keys hold the row in the high 32 bits and the column in the low ones, so the smallest
        // key is the top row's leftmost shape. Example: cells (5,1) and (2,3) give (5,1).
        for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it)
            if (it.key() < first) first = it.key(); // row in the high half: row-major order
        const int column = int(quint32(first)), row = int(first >> 32);
        select_cell(column, row);
        ensure_visible(column, row);
        return;
    }
    // The non-empty cells in that direction, nearest first. Looking through
    // the cells rather than walking the grid keeps a huge grid cheap.
    std::map<qint64, QPoint> ahead;
    for (auto it = cells_.constBegin(); it != cells_.constEnd(); ++it) {
        const int column = int(quint32(it.key())), row = int(it.key() >> 32);
        // Distance along the arrow key's direction, positive only ahead. Example: current column
        // 3, Left (dx = -1), shape at column 1 gives (1 - 3) * -1 = 2. Within one row or column
        // the distances differ, so the map keys never collide.
        const qint64 along = dx != 0 ? qint64(column - x_) * dx : qint64(row - y_) * dy;
        const bool in_line = dx != 0 ? row == y_ : column == x_;
        if (in_line && along > 0) ahead.emplace(along, QPoint(column, row));
    }
    for (const auto& [distance, at] : ahead) {
        select_cell(at.x(), at.y());
        // A cell whose code maps to nothing leaves the frame: try the next one.
        if (x_ == at.x() && y_ == at.y()) {
            ensure_visible(at.x(), at.y());
            return;
        }
    }
}

QString tmirtgrid::cell(int column, int row) const {
    // Cells outside the grid read as empty, so neighbour lookups at the edges need no checks of
    // their own.
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return {};
    return cells_.value(key(column, row));
}

void tmirtgrid::set_cell(int column, int row, const QString& shape) {
    // Positions outside the grid are ignored; an empty shape removes the cell and its code.
    if (column < 0 || row < 0 || column >= cols_ || row >= rows_) return;
    if (shape.isEmpty()) {
        cells_.remove(key(column, row));
        codes_.remove(key(column, row));
    } else {
        // A new shape stands for other code until it is told its own.
        cells_.insert(key(column, row), shape);
        codes_.remove(key(column, row));
    }
}

void tmirtgrid::set_cell_code(int column, int row, const CellCode& code) {
    // Code only attaches to an existing shape, so set_cell must come first; a later set_cell on
    // that cell drops the code again.
    if (cell(column, row).isEmpty()) return;
    codes_.insert(key(column, row), code);
}

const CellCode* tmirtgrid::cell_code(int column, int row) const {
    const auto found = codes_.constFind(key(column, row));
    return found == codes_.constEnd() ? nullptr : &found.value();
}

QStringList tmirtgrid::shown_lines(int column, int row) const {
    return shown_.value(key(column, row));
}

void tmirtgrid::set_default_col_width(int width) {
    col_width_ = std::max(1, width);
    relayout();
}

void tmirtgrid::set_default_row_height(int height) {
    row_height_ = std::max(1, height);
    relayout();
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
    const qint64 from = col_sizes_.start(left_col());
    // The view's width in chart pixels. The count is the number of columns from the left column up
    // to the one holding the pixel just past the view, capped at the grid's count.
    const qint64 span = qint64(std::floor(viewport()->width() / zoom()));
    return std::min(cols_, col_sizes_.index_at(from + span) - left_col());
}

int tmirtgrid::visible_row_count() const {
    const qint64 from = row_sizes_.start(top_row());
    const qint64 span = qint64(std::floor(viewport()->height() / zoom()));
    return std::min(rows_, row_sizes_.index_at(from + span) - top_row());
}

std::optional<QPoint> tmirtgrid::cell_at(const QPoint& pos) const {
    if (pos.x() < 0 || pos.y() < 0) return std::nullopt;
    // Positions in the view are scaled back to chart pixels and offset by the chart position of
    // the first visible cell before the column and row are looked up.
    const qint64 x = col_sizes_.start(left_col()) + qint64(std::floor(pos.x() / zoom()));
    const qint64 y = row_sizes_.start(top_row()) + qint64(std::floor(pos.y() / zoom()));
    const int column = col_sizes_.index_at(x), row = row_sizes_.index_at(y);
    if (column >= cols_ || row >= rows_) return std::nullopt;
    return QPoint(column, row);
}

QRect tmirtgrid::cell_rect(int column, int row) const {
    // Computed wide and kept within reach of the view: a cell far outside it only
    // needs to stay outside, not to overflow.
    constexpr qint64 kFar = qint64(1) << 30;
    const qreal z = zoom();
    const auto at = [&](qint64 chart_pos) {
        return int(std::clamp<qint64>(qint64(std::floor(chart_pos * z)), -kFar, kFar));
    };
    const qint64 x0 = col_sizes_.start(column) - col_sizes_.start(left_col());
    const qint64 y0 = row_sizes_.start(row) - row_sizes_.start(top_row());
    const int left = at(x0), top = at(y0);
    return QRect(left, top, at(x0 + col_sizes_.size(column)) - left,
                 at(y0 + row_sizes_.size(row)) - top);
}

QRect tmirtgrid::chart_rect(int column, int row) const {
    // Unlike cell_rect, this is in unzoomed chart pixels measured from the grid's top-left corner,
    // ignoring scrolling.
    return QRect(int(col_sizes_.start(column)), int(row_sizes_.start(row)), col_sizes_.size(column),
                 row_sizes_.size(row));
}

void tmirtgrid::set_zoom_step(int step) {
    // Out-of-range steps snap to the first or last zoom step. The scroll ranges depend on the
    // zoom, so they are recomputed.
    step = std::clamp(step, 0, int(std::size(kZoomSteps)) - 1);
    if (step == zoom_step_) return;
    zoom_step_ = step;
    update_scroll_bars();
    viewport()->update();
}

void tmirtgrid::set_caption_style(const CaptionStyle& style) {
    caption_ = style;
    viewport()->update();
}

QRect tmirtgrid::caption_rect(int column, int row) const {
    QRect rect = chart_rect(column, row);
    const std::optional<QString> caption = find_caption(script_, column, row);
    if (!caption) return rect;
    // Width of the caption's text in the caption font plus 6 pixels of padding.
    const int need =
        int(std::ceil(QFontMetricsF(caption_.font).horizontalAdvance(*caption))) + kCaptionPadding;
    // Run on into empty cells, one at a time on the side that has grown less,
    // until the caption fits. The last column lies outside the exported picture.
    int left = column, right = column;
    const auto free = [&](int c) { return c >= 0 && c < cols_ - 1 && cell(c, row).isEmpty(); };
    while (rect.width() < need) {
        const bool can_left = column - left < kMaxCaptionSpill && free(left - 1);
        const bool can_right = right - column < kMaxCaptionSpill && free(right + 1);
        // The left side wins ties. Example: need 150 in 65-pixel cells: the first pass takes the
        // left cell (130 wide), the second the right (195), which fits. Growth stops at 4 cells
        // per side or at a non-empty neighbour.
        if (can_left && (column - left <= right - column || !can_right))
            --left;
        else if (can_right)
            ++right;
        else
            break;
        // Spanning from left to right also covers the cell itself between them.
        rect = chart_rect(left, row).united(chart_rect(right, row));
    }
    return rect;
}

QRect tmirtgrid::painted_rect(int column, int row) const {
    // Only the large mode with a non-small folder shows label and goto cells as captions, so only
    // they paint into a rectangle wider than their own cell.
    if (mode_ == DisplayMode::large && !small_ && is_caption_shape(cell(column, row)))
        return caption_rect(column, row);
    const QRect rect = chart_rect(column, row);
    // A text mode symbol is framed close around, not across its wide cell.
    if (has_fitted_symbol(column, row)) {
        if (const std::optional<ShapeInfo> shape = shape_info(cell(column, row))) {
            const SymbolText text{shown_.value(key(column, row)), text_mode_font()};
            const QRectF symbol =
                text_symbol_rect(text_geometry(rect.width(), rect.height()), *shape, text)
                    .translated(rect.topLeft());
            // Four pixels of margin around the symbol, cut to the cell so the frame and the redraw
            // stay inside it.
            return symbol.adjusted(-4, -4, 4, 4).toAlignedRect().intersected(rect);
        }
    }
    return rect;
}

bool tmirtgrid::has_fitted_symbol(int column, int row) const {
    // shown_ is filled only by layout_text, so outside the text mode, or before relayout, no cell
    // has a fitted symbol.
    return mode_ == DisplayMode::text && !shown_.value(key(column, row)).isEmpty();
}

ShapeEnds tmirtgrid::text_ends(int column, int row, const ShapeInfo& shape) const {
    ShapeEnds ends{shape.arms};
    const bool symbol = shape.symbol != ShapeSymbol::none;
    // A symbol starts with no arms; it gets one only toward a neighbour whose arm faces back.
    if (symbol) ends.arms = 0;
    for (std::uint8_t edge : kAllEdges) {
        if (!(shape.arms & edge)) continue;
        const QPoint step = step_of(edge);
        const int c = column + step.x(), r = row + step.y();
        const QString next = cell(c, r);
        const std::optional<ShapeInfo> other = next.isEmpty() ? std::nullopt : shape_info(next);
        const bool meets = other && (other->arms & opposite(edge));
        // A symbol draws no stub into an empty or unconnected neighbour.
        if (symbol && meets) ends.arms |= edge;
        // An arrow into a symbol narrower than its cell ends at the symbol.
        if (!symbol && (shape.arrow & edge) && has_fitted_symbol(c, r)) ends.arrows &= ~edge;
        if (symbol && meets && (other->arrow & opposite(edge))) ends.arriving |= edge;
    }
    return ends;
}

void tmirtgrid::relayout() {
    // Every column and row returns to the default size before the text mode sizes them again, so
    // sizes from an earlier chart do not linger.
    col_sizes_.reset(cols_, col_width_);
    row_sizes_.reset(rows_, row_height_);
    shown_.clear();
    if (mode_ == DisplayMode::text) layout_text();
    update_scroll_bars();
    viewport()->update();
}

void tmirtgrid::layout_text() {
    const QFont font = text_mode_font();
    const QFontMetricsF metrics(font);
    const ShapeGeometry g = text_geometry(0, 0);
    // Height room for the largest number of text lines a symbol may show.
    const qreal full_height = kTextModeLines * metrics.lineSpacing();
    std::map<int, int> widths, heights;
    for (auto it = codes_.constBegin(); it != codes_.constEnd(); ++it) {
        const std::optional<ShapeInfo> shape = shape_info(cells_.value(it.key()));
        // Shapes without a symbol, such as lines, and codes with no lines keep the default size.
        if (!shape || shape->symbol == ShapeSymbol::none || it->lines.isEmpty()) continue;
        // The room is measured against the widest column the text mode allows, less the insets on
        // both sides.
        const qreal room = text_room(*shape, kTextModeMaxColumn - 2 * g.inset_x - 1, full_height);
        const QStringList lines = fit_lines(it->lines, it->more, metrics, room, kTextModeLines);
        if (lines.isEmpty()) continue;
        qreal text_width = 0;
        for (const QString& line : lines)
            text_width = std::max(text_width, metrics.horizontalAdvance(line));
        const QSizeF outline =
            symbol_outline(*shape, QSizeF(text_width, lines.size() * metrics.lineSpacing()));
        // The box is centred on the middle pixel: twice its larger half, and the insets.
        const int need_w = odd(2 * int(std::ceil(outline.width() / 2)) + 2 * g.inset_x + 1);
        const int need_h = odd(2 * int(std::ceil(outline.height() / 2)) + 2 * g.inset_y + 1);
        const int column = int(quint32(it.key())), row = int(it.key() >> 32);
        // The widest symbol in a column sets its width, and the tallest in a row its height.
        widths[column] = std::max(widths[column], need_w);
        heights[row] = std::max(heights[row], need_h);
        shown_.insert(it.key(), lines);
    }
    for (const auto& [column, width] : widths)
        col_sizes_.set_size(column, std::clamp(width, col_width_, kTextModeMaxColumn));
    for (const auto& [row, height] : heights)
        row_sizes_.set_size(row, std::max(height, row_height_));
}

int tmirtgrid::last_page_start(const AxisSizes& axis, qint64 span) {
    // The last scroll position shows the last item in full.
    const qint64 target = axis.total() - span;
    if (target <= 0) return 0;
    int first = axis.index_at(target);
    // Rounds up so the last item is shown in full. Example: ten 65-pixel columns (650) and a
    // 200-pixel span give target 450; index_at(450) is 6, starting at 390, so the answer is 7,
    // showing 455 to 650.
    if (axis.start(first) < target) ++first;
    return std::clamp(first, 0, std::max(0, axis.count() - 1));
}

void tmirtgrid::update_scroll_bars() {
    const qreal z = zoom();
    const qint64 width = qint64(std::floor(viewport()->width() / z));
    const qint64 height = qint64(std::floor(viewport()->height() / z));
    // The ranges and page steps count cells, matching left_col and top_row, which read the scroll
    // bars directly.
    horizontalScrollBar()->setRange(0, last_page_start(col_sizes_, width));
    horizontalScrollBar()->setPageStep(std::max(1, visible_col_count()));
    verticalScrollBar()->setRange(0, last_page_start(row_sizes_, height));
    verticalScrollBar()->setPageStep(std::max(1, visible_row_count()));
}

void tmirtgrid::draw_text_cell(QPainter& painter, int column, int row, const QRect& rect,
                               const ShapeInfo& shape) const {
    const ShapeGeometry g = text_geometry(rect.width(), rect.height());
    SymbolText text{shown_.value(key(column, row)), text_mode_font()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(rect.topLeft());
    // The painter is moved to the cell's corner because the shape geometry is built from the
    // cell's size alone, with its origin at (0,0).
    paint_shape(painter, g, shape, text_ends(column, row, shape), &text);
    painter.restore();
}

bool tmirtgrid::draw_cell(QPainter& painter, int column, int row, const QString& shape,
                          const DrawOptions& options) const {
    if (mode_ == DisplayMode::text) {
        // Shapes the table does not know have no drawing; they are left out.
        if (const std::optional<ShapeInfo> info = shape_info(shape))
            draw_text_cell(painter, column, row, chart_rect(column, row), *info);
        return true;
    }
    // Other modes go through the shared painter with the view's folder, label list, caption style
    // and picture store, into the caption-widened rectangle where one applies.
    const CellPainting how{path_, small_, script_, caption_, &pictures_, options.vector};
    return paint_chart_cell(painter, painted_rect(column, row), column, row, shape, how);
}

bool tmirtgrid::draw_cells(QPainter& painter, const QRect& cells,
                           const DrawOptions& options) const {
    bool all_read = true;
    const bool text = mode_ == DisplayMode::text;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int column = cells.left(); column <= cells.right(); ++column) {
            // Cell (0,0) is always painted white and never shows a shape, even when painting is
            // off.
            if (column == 0 && row == 0) {
                painter.fillRect(chart_rect(0, 0), Qt::white);
                continue;
            }
            // With painting off, the cells are kept but not drawn.
            if (!painting_) continue;
            const auto found = cells_.constFind(key(column, row));
            if (found == cells_.constEnd()) continue;
            if (!draw_cell(painter, column, row, found.value(), options)) {
                all_read = false;
                // With stop_at_missing set, an unreadable picture ends the drawing at once, so the
                // export fails instead of leaving a gap.
                if (options.stop_at_missing) return false;
            }
            if (options.current_frame && column == x_ && row == y_)
                paint_cell_frame(painter, painted_rect(column, row), kCurrentFrame, text ? 2 : 3,
                                 text ? 3 : 6);
        }
    }
    return all_read;
}

void tmirtgrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const int first_col = left_col(), first_row = top_row();
    const qreal z = zoom();
    // Every cell that is at least partly in the view, and the cells whose
    // captions may run into it from beside it.
    const int last_col =
        std::min(cols_ - 1, col_sizes_.index_at(col_sizes_.start(first_col) +
                                                qint64(std::ceil(viewport()->width() / z))));
    const int last_row =
        std::min(rows_ - 1, row_sizes_.index_at(row_sizes_.start(first_row) +
                                                qint64(std::ceil(viewport()->height() / z))));
    if (last_col < first_col || last_row < first_row) return;
    painter.scale(z, z);
    painter.translate(-QPointF(col_sizes_.start(first_col), row_sizes_.start(first_row)));
    // Pictures are smoothed only when the zoom differs from the default step.
    if (zoom_step_ != kDefaultZoomStep) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // In the large mode the drawn range reaches 4 columns beyond each side, so captions that run
    // into the view from hidden cells still appear.
    const int spill = mode_ == DisplayMode::large ? kMaxCaptionSpill : 0;
    draw_cells(painter,
               QRect(QPoint(std::max(0, first_col - spill), first_row),
                     QPoint(std::min(cols_ - 1, last_col + spill), last_row)),
               {true, false, false});
}

void tmirtgrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QPoint> hit = cell_at(event->position().toPoint()))
            select_cell(hit->x(), hit->y());
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void tmirtgrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        return move_current(-1, 0);
    case Qt::Key_Right:
        return move_current(1, 0);
    case Qt::Key_Up:
        return move_current(0, -1);
    case Qt::Key_Down:
        return move_current(0, 1);
    case Qt::Key_PageUp:
        // Pages move by whole visible rows; the scroll bar clamps the result to its range.
        return set_top_row(top_row() - std::max(1, visible_row_count()));
    case Qt::Key_PageDown:
        return set_top_row(top_row() + std::max(1, visible_row_count()));
    case Qt::Key_Plus:
    // Ctrl with '=' also zooms in, so the plus key works without Shift.
    case Qt::Key_Equal:
        if (ctrl) return zoom_in();
        break;
    case Qt::Key_Minus:
        if (ctrl) return zoom_out();
        break;
    case Qt::Key_0:
        if (ctrl) return reset_zoom();
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void tmirtgrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void tmirtgrid::scrollContentsBy(int, int) {
    // The deltas are unused: the whole viewport is redrawn from the scroll bar values, which give
    // the first column and row.
    viewport()->update();
}

QString tmirtgrid::tip_at(const QPoint& pos) const {
    const std::optional<QPoint> hit = cell_at(pos);
    // A grid with painting off shows no tips even where cells hold code.
    if (!hit || !painting_) return {};
    const CellCode* code = cell_code(hit->x(), hit->y());
    return code ? code->tip : QString();
}

bool tmirtgrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tip_at(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else if (const std::optional<QPoint> hit = cell_at(help->pos())) {
            // The tip is tied to the cell's rectangle in the view, so it disappears once the
            // pointer leaves that cell.
            QToolTip::showText(help->globalPos(), tip, viewport(), cell_rect(hit->x(), hit->y()));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------
// Exports

namespace {

bool export_size(const AxisSizes& cols, const AxisSizes& rows, QSize& size, QString* error) {
    // The last column and row lie outside the picture; a chart never uses them.
    const qint64 width = cols.start(cols.count() - 1), height = rows.start(rows.count() - 1);
    if (width <= 0 || height <= 0) {
        if (error) *error = QStringLiteral("the chart has no cells to draw");
        return false;
    }
    // Each side is checked first, so with both at most 2^27 the product fits easily in 64 bits.
    if (width > kMaxExportPixels || height > kMaxExportPixels ||
        width * height > kMaxExportPixels) {
        if (error) *error = QStringLiteral("the chart is too large for one image");
        return false;
    }
    size = QSize(int(width), int(height));
    return true;
}

} // namespace

QImage tmirtgrid::render_chart(QString* error) const {
    QSize size;
    if (!export_size(col_sizes_, row_sizes_, size, error)) return {};
    QImage image(size, QImage::Format_RGB32);
    // A null image here means the pixels could not be allocated.
    if (image.isNull()) {
        if (error) *error = QStringLiteral("the chart is too large for one image");
        return {};
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!draw_cells(painter, QRect(0, 0, cols_ - 1, rows_ - 1), {false, true, false})) {
        // When drawing stops at an unreadable picture, the store's last error explains which file
        // failed.
        if (error) *error = pictures_.last_error();
        return {};
    }
    return image;
}

QByteArray tmirtgrid::render_svg(QString* error) const {
    QSize size;
    if (!export_size(col_sizes_, row_sizes_, size, error)) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Flowchart"));
    svg.setDescription(QStringLiteral("Drawn by Corvanta"));
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // Every cell except the last column and row is drawn, matching export_size.
    const bool drawn = draw_cells(painter, QRect(0, 0, cols_ - 1, rows_ - 1), {false, true, true});
    // Ending the painter finishes the SVG document in the buffer before it is returned.
    painter.end();
    if (!drawn) {
        // An SVG drawing fails only on a shape that could not be drawn.
        if (error) *error = QStringLiteral("the chart holds a shape without a drawing");
        return {};
    }
    return bytes;
}

ExportResult tmirtgrid::export_bitmap(const QString& file_name) const {
    return export_picture(file_name, PictureFormat::bmp);
}

ExportResult tmirtgrid::export_picture(const QString& file_name, PictureFormat format) const {
    // A cleared grid has nothing to show: an empty picture would pass for a chart.
    if (!has_chart()) return {ExportStatus::skipped, {}};
    QString error;
    QByteArray svg;
    QImage image;
    if (format == PictureFormat::svg) {
        svg = render_svg(&error);
        if (svg.isEmpty()) return {ExportStatus::failed, error};
    } else {
        image = render_chart(&error);
        if (image.isNull()) return {ExportStatus::failed, error};
    }
    // Written through a temporary file, so a failed write leaves no partial file and
    // an existing file is only replaced by a complete one.
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly)) return {ExportStatus::failed, file.errorString()};
    if (format == PictureFormat::svg) {
        if (file.write(svg) != svg.size()) return {ExportStatus::failed, file.errorString()};
    } else {
        QImageWriter writer(&file, format == PictureFormat::png ? "PNG" : "BMP");
        // The image is written as 8-bit palette pixels, for PNG as well as BMP.
        if (!writer.write(to_indexed8(image))) return {ExportStatus::failed, writer.errorString()};
    }
    // The file appears under its name only on commit; every earlier return leaves any existing
    // file as it was.
    if (!file.commit()) return {ExportStatus::failed, file.errorString()};
    return {ExportStatus::written, {}};
}

} // namespace corvanta::chart
