// corvanta-chart's routine options: --at LINE, --function NAME, --list and
// --all -o DIR chart routines that the routine finder found, one routine at
// a time, the way the window charts the routine under the caret.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/charter.h"
#include "routines/routines.h"

namespace corvanta::chart {
class ChartPipeline;
}

namespace corvanta::cli {

struct RoutineOptions {
    std::string file;      // as given, for messages and the index title
    std::optional<int> at; // --at LINE
    std::string function;  // --function NAME
    bool all = false;      // --all: every routine (of that name)
    bool list = false;     // --list
    std::string output;    // -o: a file, or the folder with --all
    int level_index = 0;
    ChartMode mode = ChartMode::big;
    std::string stencil; // Visio stencil and template; empty: the program's own
    std::string template_file;
};

// True when the options ask for routines rather than lines.
inline bool wants_routines(const RoutineOptions& o) {
    return o.list || o.all || o.at.has_value() || !o.function.empty();
}

// Runs the routine options on the document text `doc` of `language`. The
// emitter is unused for --list. Returns the exit status: 0, 1 when a charted
// routine had a parse error (the others are still written), 2 for usage or
// I/O errors.
int run_routines(const RoutineOptions& options, std::string_view doc, int language,
                 const Emitter& emitter, chart::ChartPipeline& pipeline, std::ostream& out,
                 std::ostream& err);

// One line per routine: name, first line, last line, body lines "B-E",
// separated by tabs.
std::string routine_list(std::span<const routines::Routine> routines);

// The file name of a routine's chart: NAME.LINE.EXT, with characters that do
// not belong in file names replaced by '_'.
std::string chart_file_name(const routines::Routine& routine, std::string_view extension);

// What the index page shows of one charted routine.
struct IndexEntry {
    const routines::Routine* routine = nullptr;
    std::string file;    // the chart's file name in the folder
    std::string content; // a text format's content, shown in place
    std::string error;   // the parse error, if any
};

// The index page of --all: every chart with its routine's name and lines.
// Pictures are shown as images, text formats in place.
std::string routine_index_html(std::string_view title, std::string_view format,
                               std::span<const IndexEntry> entries);

} // namespace corvanta::cli
