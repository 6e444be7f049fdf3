// The TEXT display mode's text: the font code is written in, and fitting a
// shape's lines into the room a cell has, so that the layout that sizes the
// columns and rows and the painting agree line for line.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace corvanta::chart {

// Lines of code a shape shows at most.
inline constexpr int kTextModeLines = 3;
// The widest column: about 40 characters of code.
inline constexpr int kTextModeMaxColumn = 321;

// The monospace font of the code in the shapes.
QFont text_mode_font();

// `lines` fitted into `width` pixels: a line too long is broken at its last
// blank that fits (or anywhere, for a word longer than the width), at most
// `max_lines` lines are kept, and when text is left over (or `more` says the
// code goes on) the last line ends with "…".
QStringList fit_lines(const QStringList& lines, bool more, const QFontMetricsF& metrics,
                      qreal width, int max_lines);

} // namespace corvanta::chart
