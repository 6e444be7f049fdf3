// The one way from code to a flowchart: the flow parser of the code's parser
// slot writes the xmls, the layout generator lays it out for an expansion level
// and writes the grid script. The window's chart driver, the command-line
// tools and the tests all chart through a ChartPipeline; it owns the parsers
// and the layout generator, whose state nobody else sees.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "flow/registry.h"
#include "flow/tsparser.h"

namespace corvanta::chart {

class txml2script;

// A laid-out flow structure.
struct Layout {
    // The grid script, ending with the end mark; empty when the xmls does not
    // start with a block. After a failed layout it holds the partial chart.
    std::string script;
    int deepest_level = 0; // nesting depth of the xmls (outermost block = 1)
    int level_index = 0;   // the level it was laid out at
};

// What charting a piece of code produced.
struct Chart {
    int parser_slot = 0;       // the slot whose parser charted it
    bool has_parser = false;   // false: the language has no flow parser yet; nothing else is set
    flow::parser_result parse; // a failed parse is laid out all the same
    Layout layout;
};

// The level index a parse's flow structure is laid out at. A failed parse leaves
// the constructs it was in unclosed, and a collapsed level would drop them with
// everything inside, so its partial chart is drawn with every level open.
constexpr int level_after_parse(bool parsed, int requested_level_index) {
    return parsed ? requested_level_index : 0;
}

class ChartPipeline {
  public:
    ChartPipeline();
    ~ChartPipeline();
    ChartPipeline(const ChartPipeline&) = delete;
    ChartPipeline& operator=(const ChartPipeline&) = delete;

    // The parser of a slot; nullptr for a slot whose parser is not built.
    flow::tsparser* parser(int slot) const { return registry_.parser(slot); }

    // Parses `code` with the parser of `slot` into `result`; false, leaving the
    // result alone, when the slot has no parser.
    bool parse(int slot, std::string_view code, flow::parser_result& result);

    // Lays `xmls` out for the multi-way rules of `slot` at the level index that
    // `choose_level` picks from the deepest level (0 all levels open, n + 1
    // expansion level n).
    Layout lay_out(std::string_view xmls, int slot, const std::function<int(int)>& choose_level);
    Layout lay_out(std::string_view xmls, int slot, int level_index);

    // The whole way for code of a language (General is charted with the
    // C-family parser); a failed parse is laid out with every level open.
    Chart chart(std::string_view code, int language, int level_index);

  private:
    flow::ParserRegistry registry_;
    std::unique_ptr<txml2script> layout_;
};

} // namespace corvanta::chart
