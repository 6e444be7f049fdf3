// Painting flowchart cells: the picture folders and cell sizes of the display
// modes, the picture store, the label-caption lookup, the one cell-painting routine
// that the grid view and the exports share, and the 8-bit conversion.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>
#include <optional>

class QPainter;

namespace corvanta::chart {

// BIG and SMALL paint the shape pictures; TEXT draws the shapes with their code
// in them, in columns and rows sized to that code.
enum class DisplayMode { large, small, text };

struct CellSize {
    int width;
    int height;
};

inline constexpr CellSize kLargeCell{65, 33};
inline constexpr CellSize kSmallCell{27, 21};
// The text mode's cells without text: columns wide enough for a branch label
// beside a line, rows high enough for an arrow. Cells with text grow to it.
inline constexpr CellSize kTextCell{57, 23};

constexpr CellSize cell_size(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::small:
        return kSmallCell;
    case DisplayMode::text:
        return kTextCell;
    case DisplayMode::large:
        break;
    }
    return kLargeCell;
}

// The file formats a whole chart can be written in.
enum class PictureFormat { bmp, png, svg };

// Folder names below the application folder, one per display mode.
inline constexpr char kLargeFolder[] = "photo1";
inline constexpr char kSmallFolder[] = "photo2";

// The picture folder of a mode below `app_dir`, ending with '/'. The text mode
// draws its shapes itself and keeps the large mode's folder.
QString picture_folder(const QString& app_dir, DisplayMode mode);
// The picture folder of a mode beside the running program.
QString picture_folder(DisplayMode mode);

// True when a picture folder is the small mode's: its name is "photo2" followed by
// a path separator.
bool is_small_folder(const QString& folder);

// Loads each picture file once and keeps it: charts repaint often and show the
// same few dozen pictures, so there is no reason to read a file twice. A file that
// cannot be read is reported once and then painted as nothing.
class PictureStore {
  public:
    // The picture `folder` + `shape` + ".bmp", or nullptr when it cannot be read.
    const QImage* picture(const QString& folder, const QString& shape);
    // Why the last failed load failed; empty when none failed.
    const QString& last_error() const { return last_error_; }

  private:
    QHash<QString, QImage> loaded_;
    QSet<QString> missing_;
    QString last_error_;
};

// The caption of grid cell (column, row) in a label list: the text after the first
// "(" column "," row "," up to the next ')', so a caption holding ')' is cut there.
std::optional<QString> find_caption(const QString& label_list, int column, int row);

// Font and colour of label and goto captions.
struct CaptionStyle {
    QFont font;
    QColor colour;
};

// Everything painting a cell needs besides the cell itself.
struct CellPainting {
    QString folder;     // picture folder, ending with a separator
    bool small = false; // small mode draws label and goto cells as pictures
    QString label_list;
    CaptionStyle caption;
    PictureStore* pictures = nullptr;
    bool vector = false; // draws the shape as the picture shows it instead of the picture
};

// True for the shapes that the large mode shows as their caption.
bool is_caption_shape(const QString& shape);

// Paints the shape `shape` of cell (column, row) into `rect`: the stretched picture
// (or the same drawn as outlines and text), or in large mode for label and goto
// cells the framed caption, with `rect` then being the caption's room. Returns
// false when the picture was needed but could not be read.
bool paint_chart_cell(QPainter& painter, const QRect& rect, int column, int row,
                      const QString& shape, const CellPainting& how);

// Frames `rect` inside its bounds: `thin` wide along the left and top edges,
// `thick` wide along the bottom and right edges.
void paint_cell_frame(QPainter& painter, const QRect& rect, const QColor& colour, int thin,
                      int thick);

// An 8-bit palette copy of `image`. Exact when the image has at most 256 colours;
// otherwise the most frequent colours form the palette and every other pixel takes
// its nearest palette colour (antialiased edges are rare and close to their
// neighbours, so this loses nothing a person would see).
QImage to_indexed8(const QImage& image);

} // namespace corvanta::chart
