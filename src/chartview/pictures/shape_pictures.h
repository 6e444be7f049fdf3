// Drawing the shapes of the flowchart grid from the shape table: the pictures of
// the BIG and SMALL display modes, and the same shapes drawn straight into a
// cell of any size, with their code written in, for the TEXT mode and for the
// vector export.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QStringList>
#include <cstdint>

#include "chart/shapes.h"
#include "chartview/chartpaint.h"

class QPainter;

namespace corvanta::chart {

// Where the parts of a shape go in a cell of w x h pixels. cx and cy are the
// middle pixel column and row: arms run along them, so that they meet the arms
// of the neighbouring cells, which share the column's width or the row's height.
struct ShapeGeometry {
    int w, h, cx, cy;
    qreal arrow_len, arrow_half;
    int inset_x, inset_y; // distance of a symbol's box from the cell edges
    int caption_px;       // 0: no captions in symbols
    int label_px;
    int bevel; // size of the corners cut or pointed in jump, tag and hexagon outlines
};

// The fixed geometry of the pictures of a picture mode (BIG or SMALL).
const ShapeGeometry& picture_geometry(DisplayMode mode);
// The geometry of a TEXT mode cell of this size.
ShapeGeometry text_geometry(int width, int height);

// Code written into a symbol: its lines, already fitted to the room there is.
struct SymbolText {
    QStringList lines;
    QFont font;
};

// Room between a symbol's outline and the text inside it, for `text_height`
// pixels of text: more at the sides of symbols with pointed or barred sides.
QMarginsF text_margins(const ShapeInfo& shape, qreal text_height);

// The size of the outline of a symbol around text of `text` size: the margins,
// and a little slack across for programs that set the same font a little wider
// when they show an exported drawing.
QSizeF symbol_outline(const ShapeInfo& shape, const QSizeF& text);
// Where paint_shape draws the outline of a symbol with `text` in a cell of
// geometry `g`, relative to the cell's top-left corner.
QRectF text_symbol_rect(const ShapeGeometry& g, const ShapeInfo& shape, const SymbolText& text);

// The widest text whose symbol outline fits `outline_width`.
qreal text_room(const ShapeInfo& shape, qreal outline_width, qreal text_height);

// Which ends of a shape's lines are drawn.
struct ShapeEnds {
    std::uint8_t arms;          // the edges whose arms are drawn (of the shape's)
    std::uint8_t arrows = 0xFF; // of the shape's arrowheads, those drawn at the edges
    // Edges at which a neighbour's line arrives with an arrowhead that a symbol
    // sized to its text draws at its own outline, not at the distant edge.
    std::uint8_t arriving = 0;
};

// Paints `shape` into the cell whose top-left corner is the painter's origin.
// Without text the symbol fills the cell and shows its caption, as the pictures
// do; with text the symbol is as large as the text needs (within the cell) and
// shows it.
void paint_shape(QPainter& p, const ShapeGeometry& g, const ShapeInfo& shape, const ShapeEnds& ends,
                 const SymbolText* text = nullptr);

// The picture of `shape` at the cell size of a picture mode, drawn antialiased
// on white. Every arm runs along the middle pixel row or column of the cell and
// reaches the edge, so that it meets the arm of the neighbouring cell.
QImage draw_shape_picture(const ShapeInfo& shape, DisplayMode mode);

} // namespace corvanta::chart
