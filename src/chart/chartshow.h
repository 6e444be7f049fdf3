// From a grid script to what a person sees: filling the grid view from a script,
// and drawing a script's whole chart into a picture file without a window.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "chart/chartpaint.h"

namespace corvanta::chart {

class tmirtgrid;

// Shows `script` on the grid the way the chart driver does: painting off, the old
// chart cleared, the grid resized to the script's column and row counts, each
// entry's shape put at grid column (column - offset) and its row (later entries
// replace earlier ones), the label list built from `code` (the charted code the
// script's ranges point into), painting on. Returns false, leaving the grid
// cleared with painting off, when the script or the code is empty or the header
// is missing or gives a count below 1; a malformed entry ends the filling there.
bool show_script(tmirtgrid& grid, std::string_view script, std::string_view code);

enum class PictureFormat { bmp, png };

// The chart of `script` as the bitmap export draws it, encoded as an 8-bit BMP or a
// PNG of the same pixels. Needs a QApplication; creates a headless one for the
// duration of the call when there is none. The pictures are read from the display
// mode's folder beside the running program. False with a message when the script
// shows no chart, a picture cannot be read or the chart is too large.
bool encode_chart_picture(std::string_view script, std::string_view code, DisplayMode mode,
                          PictureFormat format, std::string& bytes, std::string& error);

} // namespace corvanta::chart
