// corvanta-chart: charts a file (or lines of it) without the window.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::cli {

// The display mode pictures are drawn in: BIG, SMALL or TEXT (code in the shapes).
enum class ChartMode { big, small, text };

// What an output format gets to work from.
struct ChartInput {
    std::string code;   // the charted code (lines joined with CR LF)
    std::string xmls;   // the parser's flow structure, ending with the end mark
    std::string script; // its grid script at the level (ending with the end mark); empty
                        // when the flow structure does not start with a block
    int parser_slot = 0;
    int level_index = 0; // 0 all levels, n + 1 expansion level n
    ChartMode mode = ChartMode::big;
    std::string document;        // the whole document text the code was cut from
    std::int64_t code_offset = 0; // characters of the document before the code
    std::string stencil;          // Visio stencil and template; empty: the program's own
    std::string template_file;
};

// Produces the bytes of one output format; false with a message on failure.
using EmitFunction = std::function<bool(const ChartInput&, std::string& bytes, std::string& error)>;

struct Emitter {
    std::string name;
    EmitFunction emit;
};

// The Visio formats: the layout lists (vlists), their geometry (vgeometry)
// and the drawing (vsdx).
std::vector<Emitter> visio_emitters();

// Runs the charter with the arguments after the program name. Reads standard
// input for the file name "-". Returns the exit status: 0 success, 1 the parse
// reported an error (the partial chart is still written), 2 usage or I/O error.
int run_charter(const std::vector<std::string>& args, const std::vector<Emitter>& extra_emitters,
                std::istream& in, std::ostream& out, std::ostream& err);

} // namespace corvanta::cli
