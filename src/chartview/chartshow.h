// From a grid script to what a person sees: filling the grid view from a script,
// and drawing a script's whole chart into a picture file without a window.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "chart/script.h"
#include "chartview/chartpaint.h"

namespace corvanta::chart {

class tmirtgrid;

// Shows a script on the grid: painting off, the old chart cleared, the grid
// resized to the script's column and row counts, each entry's shape put at its
// grid column and row (later entries replace earlier ones), the label list
// built from `label_text` (the text the script's ranges point into, shifted by
// `label_offset`), each shape's code (its text in the text mode and its tool
// tip, numbered by the lines of `label_text`), painting on. With `labels_need_end_mark` the label
// list is only replaced when the reading reached the end mark. Returns false, leaving the grid
// cleared with painting off, when the label text is empty or the header is missing or gives a count
// below 1.
bool show_script(tmirtgrid& grid, const ScriptModel& script, std::string_view label_text,
                 std::int64_t label_offset = 0, bool labels_need_end_mark = false);

// The same for a script text whose ranges point into `code`.
bool show_script(tmirtgrid& grid, std::string_view script, std::string_view code);

// The chart of `script` as the exports draw it: an 8-bit BMP, a PNG of the same
// pixels, or an SVG drawing. Needs a QApplication; creates a headless one for the
// duration of the call when there is none. The pictures are read from the display
// mode's folder beside the running program. False with a message when the script
// shows no chart, a picture cannot be read or the chart is too large.
bool encode_chart_picture(std::string_view script, std::string_view code, DisplayMode mode,
                          PictureFormat format, std::string& bytes, std::string& error);

} // namespace corvanta::chart
