// tmirtgrid: the control that shows a flowchart. A grid of equal cells without
// grid lines whose cell strings are shape names; it paints each non-empty cell
// from the shape's picture (or, in large mode, label and goto cells as framed
// source text), frames the current cell, and turns a click on a non-empty cell
// into Oncellclick. It knows nothing of scripts or documents: whoever shows a
// chart sizes it, fills its cells, gives it the label list and switches its
// painting on.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

#include "chartview/chartpaint.h"

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace corvanta::chart {

enum class ExportStatus {
    written, // the file was written
    skipped, // painting is disabled: no chart is complete, nothing was written
    failed,  // a picture could not be read or the file not written; no file is left
};

struct ExportResult {
    ExportStatus status = ExportStatus::skipped;
    QString error;
};

class tmirtgrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE set_path)
    Q_PROPERTY(QString script READ script WRITE set_script)
    Q_PROPERTY(int x READ x WRITE set_x)
    Q_PROPERTY(int y READ y WRITE set_y)

  public:
    explicit tmirtgrid(QWidget* parent = nullptr);

    // The picture folder, ending with a separator. A folder named "photo2" puts the
    // grid into small mode, where label and goto cells show their pictures too.
    const QString& path() const { return path_; }
    void set_path(const QString& value);
    bool small_mode() const { return small_; }

    // The label list: "(" column "," row "," caption ")" per label or goto cell.
    const QString& script() const { return script_; }
    void set_script(const QString& value);

    // The current cell, framed in blue; -1 when there is none. Setting it does not
    // repaint: the caller invalidates what changed.
    int x() const { return x_; }
    void set_x(int value) { x_ = value; }
    int y() const { return y_; }
    void set_y(int value) { y_ = value; }

    // Picture folder and cell size of a display mode, as the main window sets them.
    void set_display_mode(DisplayMode mode);

    bool painting_enabled() const { return painting_; }
    void enable_painting(bool on, bool repaint);

    // Sets the counts and empties every cell; ignored unless both counts are > 0.
    // Always returns false (callers only rely on the effect).
    bool reset_cells(int columns, int rows);

    // Scrolls so that the cell is in the middle of the view where the chart is
    // larger than the view.
    void centre_on(int column, int row);

    // Repaints one cell, with a margin for the current-cell frame.
    void invalidate_cell(int column, int row);

    // The selection rule of a click (or any other request to move the current cell):
    // an empty cell is refused silently; otherwise Oncellclick is raised and the new
    // and old current cells are repainted. The selection itself is always refused:
    // the visible current cell is the one that x and y name.
    bool select_cell(int column, int row);

    // The whole chart as one 8-bit bitmap file, independent of scrolling.
    ExportResult export_bitmap(const QString& file_name) const;
    // The whole chart as the export draws it, in full colour: (columns - 1) cells
    // across and (rows - 1) cells down. A null image with `error` set when a
    // picture cannot be read.
    QImage render_chart(QString* error = nullptr) const;

    // The cells underneath.
    int col_count() const { return cols_; }
    int row_count() const { return rows_; }
    QString cell(int column, int row) const;
    void set_cell(int column, int row, const QString& shape);
    int default_col_width() const { return col_width_; }
    void set_default_col_width(int width);
    int default_row_height() const { return row_height_; }
    void set_default_row_height(int height);

    // Scrolling is by whole columns and rows.
    int left_col() const;
    void set_left_col(int column);
    int top_row() const;
    void set_top_row(int row);
    // Columns and rows fully visible in the view, at most the counts.
    int visible_col_count() const;
    int visible_row_count() const;
    // The cell under a point of the view, and a cell's rectangle in the view.
    std::optional<QPoint> cell_at(const QPoint& pos) const;
    QRect cell_rect(int column, int row) const;

    // Caption font and colour of the view (the export uses the default font).
    const CaptionStyle& caption_style() const { return caption_; }
    void set_caption_style(const CaptionStyle& style);

  signals:
    void Oncellclick(corvanta::chart::tmirtgrid* sender, int column, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    struct DrawOptions {
        bool current_frame;   // the view frames the current cell, the export does not
        bool stop_at_missing; // the export gives up at the first unreadable picture
        const CaptionStyle& caption;
    };
    // The one drawing routine of the view and the export: cells `cells` (columns
    // and rows as a rectangle) with the top-left one at `origin`. False when a
    // picture could not be read.
    bool draw_cells(QPainter& painter, const QRect& cells, const QPoint& origin,
                    const DrawOptions& options) const;
    void update_scroll_bars();
    static quint64 key(int column, int row) {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }

    QString path_;
    QString script_;
    int x_ = -1;
    int y_ = -1;
    bool painting_ = false;
    bool small_ = false;
    int cols_ = 0;
    int rows_ = 0;
    int col_width_ = kLargeCell.width;
    int row_height_ = kLargeCell.height;
    // Only the non-empty cells: a chart fills a small part of its grid, and a
    // hostile script can ask for an enormous one.
    QHash<quint64, QString> cells_;
    CaptionStyle caption_;
    mutable PictureStore pictures_;
};

} // namespace corvanta::chart
