// txml2script, the layout generator: reads the flow-structure text (xmls) of
// one function and writes the grid script of its flowchart for an expansion
// level.
//
// A two-way branch places its bodies by their measured extents: each body is
// first measured as it would be laid out against the branch's own column, then
// laid out for good where the measurement puts it. Measurements are kept per
// body and reused, so every body is measured a bounded number of times and the
// layout stays linear in the size of the chart however deep branches nest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chart/blockrules.h"
#include "chart/script.h"
#include "flow/xmls.h"

namespace corvanta::chart {

class txml2script {
  public:
    txml2script() = default;
    txml2script(const txml2script&) = delete;
    txml2script& operator=(const txml2script&) = delete;

    // Input, set before each call: the xmls text (ending with the end mark; a
    // text without one is read as if it ended there) and the parser slot of the
    // document's language (only the multi-way branch layout reads it).
    std::string data;
    std::uint8_t lang_slot = 0;

    // Output of make_script: the finished script text, ending with the end mark.
    std::string script_text;

    // Lays `data` out at `level` (level index: 0 all levels open, n + 1
    // expansion level n) and leaves the script in script_text. True only when
    // the outermost block was laid out completely and the end mark follows it.
    // When `data` does not start with <statement>, returns false and leaves
    // script_text alone. After a failed layout script_text holds the partial
    // chart with the end shape where the layout stopped.
    bool make_script(int level);

    // Nesting depth of <statement> blocks in `data` (outermost block = 1).
    int deepest_level();

    // Lays every measuring pass out cell by cell on a grid of its own instead
    // of reusing measurements. Exponential in the nesting of two-way branches:
    // only for cross-checking the measured layout on small inputs.
    bool replay_measuring_passes = false;

  private:
    using TagState = flow::XmlsReader::State;

    // What laying out one body produced, relative to its first cell: enough to
    // place it and to join it to the lines around it.
    struct Measure {
        bool ok = false;
        TagState end;                  // the element current after the body
        int height = 0;                // rows used (the body's first free row minus its first row)
        int left = 0;                  // leftmost column used, minus the body's column
        int right = 0;                 // rightmost column used, minus the body's column
        Shape bottom = Shape::none;    // first entry in the body's column on its last row
        Shape above_out = Shape::none; // the cell above the body after the body was laid out
    };

    struct MeasureKey {
        std::int32_t pos;
        int level;
        int depth;
        Shape above;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureKeyHash {
        std::size_t operator()(const MeasureKey& k) const;
    };

    // Extent of a construct being laid out: [lo, hi] columns.
    struct Extent {
        int lo;
        int hi;
        void widen(int c) {
            if (c < lo) lo = c;
            if (c > hi) hi = c;
        }
    };

    // --- tag reader ---
    void next_tag() { tag_.next(); }
    TagState tag_state() const { return tag_.state(); }
    void set_tag_state(const TagState& s) { tag_.restore(s); }
    bool skip_to_close(int closer) { return tag_.skip_to_close(closer); }

    // --- cells ---
    void put_cell(int col, int row, Shape shape);
    Shape find_cell(int col, int row) const { return canvas_->find(col, row); }
    void set_cell(int col, int row, Shape shape, std::string_view text = {});
    void draw_line(int from_col, int from_row, char kind, int to_row, int to_col);
    int join_cell(int col, int row, int join_row, int mode);
    void join_line(int col, int row, int kind);
    void walk_back(int col, int row);

    // --- blocks ---
    bool lay_block(int col, int row, int level, int depth);
    bool lay_block_here(int col, int row, int level, int depth);
    bool lay_item(int level, int depth, Extent& extent);
    bool lay_collapsed(Shape shape, int closer);

    // --- measuring ---
    const Measure& measure(int level, int depth, Shape above);
    bool measuring_pass(int col, int row, int level, int depth, Shape temp_above);
    bool replay_pass(int col, int row, int level, int depth, Shape above);
    void apply_measure(const Measure& m, int col, int row);

    // --- compound statements ---
    bool lay_if(int sub, int depth, Extent& extent);
    bool lay_if_without_else(int d, int f, const TagState& at_if, int sub, int depth,
                             Extent& extent);
    bool lay_if_with_else(int d, int f, const TagState& at_if, int x, int t, int sub, int depth,
                          Extent& extent);
    bool lay_test_first_loop(int kind, int sub, int depth, Extent& extent);
    bool lay_test_last_loop(int kind, int sub, int depth, Extent& extent);
    bool lay_switch(int sub, int depth, Extent& extent);

    // --- reading state ---
    flow::XmlsReader tag_;

    // --- writing state ---
    int cur_col = 100;
    int cur_row = 1;
    int minc = 100;
    int maxc = 100;
    bool measuring_ = false; // laying out on a scratch canvas to measure a body
    ScriptCanvas script_;
    ScriptCanvas* canvas_ = &script_;
    std::unordered_map<MeasureKey, Measure, MeasureKeyHash> measures_;
    // Scratch canvases of the measurements in progress, one per nesting level
    // of measurements, kept for reuse.
    std::vector<std::unique_ptr<ScriptCanvas>> scratch_;
    std::size_t measuring_depth_ = 0;
};

} // namespace corvanta::chart
