// Drawing the shape pictures of the flowchart grid from the shape table.
#pragma once

#include <QImage>

#include "chartview/chartpaint.h"
#include "chart/shapes.h"

namespace corvanta::chart {

// The picture of `shape` at the cell size of `mode`, drawn antialiased on white.
// Every arm runs along the middle pixel row or column of the cell and reaches the
// edge, so that it meets the arm of the neighbouring cell.
QImage draw_shape_picture(const ShapeInfo& shape, DisplayMode mode);

} // namespace corvanta::chart
