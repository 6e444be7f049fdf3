// tmirtgrid: the control that shows a flowchart. A grid of cells without grid
// lines whose cell strings are shape names; it paints each non-empty cell from
// the shape's picture (or, in large mode, label and goto cells as framed source
// text; in text mode, the shape drawn with its code in it), frames the current
// cell, turns a click or a keyboard move onto a non-empty cell into
// Oncellclick, and shows a cell's code as its tool tip. It knows nothing of
// scripts or documents: whoever shows a chart sizes it, fills its cells, gives
// it the label list and the cells' code and switches its painting on.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "chartview/axis.h"
#include "chartview/chartpaint.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace corvanta::chart {

struct ShapeInfo;
struct ShapeEnds;

enum class ExportStatus {
    written, // the file was written
    skipped, // no chart is shown (painting is off, or the grid is empty): nothing was written
    failed,  // a picture could not be read or the file not written; no file is left
};

struct ExportResult {
    ExportStatus status = ExportStatus::skipped;
    QString error;
};

// The code a cell stands for, as the text mode writes it into the shape and
// the tool tip shows it.
struct CellCode {
    QStringList lines; // the shape's text, one item per line of code
    bool more = false; // the code goes on past these lines
    QString tip;       // rich text: the first lines of the code with their numbers
};

// The zoom steps, in percent, and the one the grid starts at.
inline constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
inline constexpr int kDefaultZoomStep = 5;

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

    // Picture folder, cell size and drawing of a display mode, as the main window
    // sets them.
    void set_display_mode(DisplayMode mode);
    DisplayMode display_mode() const { return mode_; }

    bool painting_enabled() const { return painting_; }
    // Turning painting on also sizes the text mode's columns and rows to the
    // cells' code, so it comes after the cells are filled.
    void enable_painting(bool on, bool repaint);
    // True while a chart is shown: painting is on and some cell holds a shape.
    bool has_chart() const { return painting_ && !cells_.isEmpty(); }

    // Sets the counts and empties every cell (and forgets their code), and
    // repaints; ignored unless both counts are > 0. Always returns false
    // (callers only rely on the effect).
    bool reset_cells(int columns, int rows);

    // Scrolls so that the cell is in the middle of the view where the chart is
    // larger than the view.
    void centre_on(int column, int row);
    // Scrolls as little as needed to show the whole cell.
    void ensure_visible(int column, int row);

    // Repaints one cell, with a margin for the current-cell frame.
    void invalidate_cell(int column, int row);

    // The selection rule of a click or a keyboard move: an empty cell is refused
    // silently; otherwise Oncellclick is raised and the new and old current
    // cells are repainted. The selection itself is always refused: the visible
    // current cell is the one that x and y name.
    bool select_cell(int column, int row);
    // A keyboard move from the current cell by (dx, dy), one of the four
    // directions: selects the next non-empty cell that way whose selection moves
    // the frame there. Without a current cell the first shape is selected.
    void move_current(int dx, int dy);

    // The whole chart as one 8-bit bitmap file, independent of scrolling and zoom.
    ExportResult export_bitmap(const QString& file_name) const;
    // The whole chart as a BMP, PNG (both 8 bits deep) or SVG file.
    ExportResult export_picture(const QString& file_name, PictureFormat format) const;
    // The whole chart as the export draws it, in full colour: every column but
    // the last across and every row but the last down. A null image with
    // `error` set when a picture cannot be read.
    QImage render_chart(QString* error = nullptr) const;
    // The same as a vector drawing: the shapes as outlines and the code as
    // text. Empty with `error` set when there is nothing to draw.
    QByteArray render_svg(QString* error = nullptr) const;

    // The cells underneath.
    int col_count() const { return cols_; }
    int row_count() const { return rows_; }
    QString cell(int column, int row) const;
    void set_cell(int column, int row, const QString& shape);
    // The code of a non-empty cell; set after the cell's shape.
    void set_cell_code(int column, int row, const CellCode& code);
    const CellCode* cell_code(int column, int row) const;
    // The lines a cell shows in the text mode, fitted to its column.
    QStringList shown_lines(int column, int row) const;
    int default_col_width() const { return col_width_; }
    void set_default_col_width(int width);
    int default_row_height() const { return row_height_; }
    void set_default_row_height(int height);
    // The size of one column or row (the text mode sizes them to their code).
    int col_width(int column) const { return col_sizes_.size(column); }
    int row_height(int row) const { return row_sizes_.size(row); }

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

    // Zoom in steps of kZoomSteps; the exports are never zoomed.
    int zoom_percent() const { return kZoomSteps[zoom_step_]; }
    void zoom_in() { set_zoom_step(zoom_step_ + 1); }
    void zoom_out() { set_zoom_step(zoom_step_ - 1); }
    void reset_zoom() { set_zoom_step(kDefaultZoomStep); }
    void set_zoom_step(int step);

    // The tool tip of the cell under a point of the view; empty for none.
    QString tip_at(const QPoint& pos) const;

    // Caption font and colour, on screen and in the exports alike.
    const CaptionStyle& caption_style() const { return caption_; }
    void set_caption_style(const CaptionStyle& style);
    // Where a label or goto caption of the large mode is drawn: its cell, run
    // on into empty cells beside it (in chart coordinates: no scrolling, no
    // zoom) when the caption needs the room.
    QRect caption_rect(int column, int row) const;

  signals:
    void Oncellclick(corvanta::chart::tmirtgrid* sender, int column, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

  private:
    struct DrawOptions {
        bool current_frame;   // the view frames the current cell, the exports do not
        bool stop_at_missing; // the exports give up at the first unreadable picture
        bool vector;          // draw the shapes, not their pictures
    };
    // The one drawing routine of the view and the exports: cells `cells`
    // (columns and rows as a rectangle) in chart coordinates, the painter set
    // up so that the chart's origin is where the first of them belongs. False
    // when a picture could not be read.
    bool draw_cells(QPainter& painter, const QRect& cells, const DrawOptions& options) const;
    bool draw_cell(QPainter& painter, int column, int row, const QString& shape,
                   const DrawOptions& options) const;
    void draw_text_cell(QPainter& painter, int column, int row, const QRect& rect,
                        const ShapeInfo& shape) const;
    // A cell's rectangle in chart coordinates.
    QRect chart_rect(int column, int row) const;
    // What a cell paints over: its caption's rectangle or its own.
    QRect painted_rect(int column, int row) const;
    // The ends a text mode cell draws: a symbol's arms only where they meet a
    // neighbour's, and the arrowheads of lines that end at a symbol drawn at
    // the symbol's outline.
    ShapeEnds text_ends(int column, int row, const ShapeInfo& shape) const;
    // True for a text mode cell that draws its symbol sized to its code.
    bool has_fitted_symbol(int column, int row) const;
    qreal zoom() const { return zoom_percent() / 100.0; }
    // Sizes the columns and rows for the display mode (the text mode's to the
    // code of their cells) and repaints.
    void relayout();
    void layout_text();
    void update_scroll_bars();
    // The first item whose start lies at least `span` pixels before the end.
    static int last_page_start(const AxisSizes& axis, qint64 span);
    static quint64 key(int column, int row) {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }

    QString path_;
    QString script_;
    int x_ = -1;
    int y_ = -1;
    bool painting_ = false;
    bool small_ = false;
    DisplayMode mode_ = DisplayMode::large;
    int cols_ = 0;
    int rows_ = 0;
    int col_width_ = kLargeCell.width;
    int row_height_ = kLargeCell.height;
    AxisSizes col_sizes_;
    AxisSizes row_sizes_;
    int zoom_step_ = kDefaultZoomStep;
    // Only the non-empty cells: a chart fills a small part of its grid, and a
    // hostile script can ask for an enormous one.
    QHash<quint64, QString> cells_;
    QHash<quint64, CellCode> codes_;
    QHash<quint64, QStringList> shown_; // text mode: the lines each cell shows
    CaptionStyle caption_;
    mutable PictureStore pictures_;
};

} // namespace corvanta::chart
