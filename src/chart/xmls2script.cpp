// The tag reader, the block loop with its simple and collapsed statements, the
// expansion levels, the measurements of bodies and the assembly of the script.
#include "chart/xmls2script.h"

#include "chart/blockrules.h"
#include "flow/xmls.h"

namespace corvanta::chart {

using flow::kEndMark;

namespace {

constexpr int kEndOfText = flow::kTagEndOfText;

// How a compound statement is drawn when its level shows it as one box.
struct Collapsed {
    int opener;
    Shape shape;
};

constexpr Collapsed kCollapsed[] = {
    {flow::tag_if, Shape::p_if2},           {flow::tag_switch, Shape::p_switch2},
    {flow::tag_for, Shape::p_for2},         {flow::tag_whiledo, Shape::p_whiledo},
    {flow::tag_untildo, Shape::p_untildo},  {flow::tag_dowhile, Shape::p_dowhile},
    {flow::tag_dountil, Shape::p_dountil},
};

Shape collapsed_shape(int opener) {
    for (const Collapsed& c : kCollapsed)
        if (c.opener == opener) return c.shape;
    return Shape::none;
}

// Shapes of the elements that take one cell of their own.
Shape simple_shape(int kind) {
    switch (kind) {
    case flow::tag_break:
        return Shape::P_break;
    case flow::tag_continue:
        return Shape::P_continue;
    case flow::tag_return:
        return Shape::P_return;
    case flow::tag_exit:
        return Shape::P_exit;
    case flow::tag_goto:
        return Shape::p_goto;
    default:
        return Shape::none;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

void txml2script::put_cell(int col, int row, Shape shape) {
    canvas_->put(col, row, shape, tag_.text);
}

void txml2script::set_cell(int col, int row, Shape shape, std::string_view text) {
    canvas_->set(col, row, shape, text);
}

// ---------------------------------------------------------------------------
// Making a script
// ---------------------------------------------------------------------------

bool txml2script::make_script(int level) {
    tag_.start(data);
    if (tag_.kind != flow::tag_statement) return false;
    minc = maxc = cur_col = 100;
    cur_row = 1;
    script_.clear();
    canvas_ = &script_;
    measuring_ = false;
    measures_.clear();
    script_.put(100, 1, Shape::p_start, "1-2");
    cur_row = 2;
    const bool laid_out = lay_block(100, 2, level, 1);
    put_cell(cur_col, cur_row, Shape::p_end);
    cur_row += 1;

    script_text.clear();
    script_text.reserve(32 + 24 * script_.live_count());
    append_header(script_text, ScriptHeader{maxc - minc + 4, cur_row + 2, minc - 1});
    script_.append_entries(script_text);
    script_text += kEndMark;
    measures_.clear();

    if (!laid_out) return false;
    next_tag();
    return tag_.kind == kEndOfText;
}

int txml2script::deepest_level() {
    tag_.start(data);
    int deepest = 1;
    int depth = 1;
    for (;;) {
        next_tag();
        if (tag_.kind == kEndOfText) break;
        if (tag_.kind == flow::tag_statement) {
            ++depth;
            if (depth > deepest) deepest = depth;
        } else if (tag_.kind == flow::tag_statement_close) {
            if (depth == 1) break;
            --depth;
        }
    }
    return deepest;
}

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

// Lays out the block whose <statement> is current. While measuring, a body is
// not laid out again: its kept measurement is painted instead (the cells that
// steer the surrounding layout: the cell above it and its last cell).
bool txml2script::lay_block(int col, int row, int level, int depth) {
    if (!measuring_) return lay_block_here(col, row, level, depth);
    const Shape above = find_cell(col, row - 1);
    const Measure& m = measure(level, depth, above);
    if (!m.ok) return false;
    if (m.above_out != above) {
        if (above == Shape::none)
            put_cell(col, row - 1, m.above_out);
        else
            set_cell(col, row - 1, m.above_out);
    }
    if (m.height > 0 && m.bottom != Shape::none) put_cell(col, row + m.height - 1, m.bottom);
    apply_measure(m, col, row);
    return true;
}

bool txml2script::lay_block_here(int col, int row, int level, int depth) {
    cur_col = col;
    cur_row = row;
    if (depth > kMaxLayoutDepth) return false;
    if (whole_block(level)) {
        if (!skip_to_close(flow::tag_statement_close)) return false;
        put_cell(cur_col, cur_row, Shape::p_statement);
        put_cell(cur_col, cur_row + 1, Shape::P_downarrow);
        cur_row += 2;
        minc = maxc = col;
        return true;
    }
    Extent extent{col, col};
    next_tag();
    for (;;) {
        switch (block_step(tag_.kind, level)) {
        case BlockStep::close_block:
            minc = extent.lo;
            maxc = extent.hi;
            return true;
        case BlockStep::end_of_text:
            return false;
        default:
            if (!lay_item(level, depth, extent)) return false;
        }
    }
}

// Handles the current element of a block and moves past it.
bool txml2script::lay_item(int level, int depth, Extent& extent) {
    const int kind = tag_.kind;
    switch (block_step(kind, level)) {
    case BlockStep::code:
    case BlockStep::label:
        put_cell(cur_col, cur_row, kind == flow::tag_code ? Shape::P_code : Shape::p_label);
        put_cell(cur_col, cur_row + 1, Shape::P_downarrow);
        cur_row += 2;
        next_tag();
        return true;
    case BlockStep::jump:
        // Nothing leaves a jump: the cell below it stays empty.
        put_cell(cur_col, cur_row, simple_shape(kind));
        cur_row += 2;
        next_tag();
        return true;
    case BlockStep::except:
        return lay_collapsed(Shape::p_except, flow::tag_except_close);
    case BlockStep::collapsed:
        return lay_collapsed(collapsed_shape(kind), compound_of(kind)->closer);
    case BlockStep::open:
        break;
    default:
        // Stray closers, alternatives outside a multi-way branch, comments,
        // unknown or malformed tags, and a <statement> where a statement is
        // expected are passed over.
        next_tag();
        return true;
    }
    const int sub = sub_level(level);
    Extent inner{cur_col, cur_col};
    bool ok = false;
    switch (compound_of(kind)->form) {
    case CompoundForm::branch:
        ok = lay_if(sub, depth, inner);
        break;
    case CompoundForm::multi_way:
        ok = lay_switch(sub, depth, inner);
        break;
    case CompoundForm::test_last:
        ok = lay_test_last_loop(kind, sub, depth, inner);
        break;
    case CompoundForm::test_first:
        ok = lay_test_first_loop(kind, sub, depth, inner);
        break;
    }
    if (!ok) return false;
    extent.widen(inner.lo);
    extent.widen(inner.hi);
    return true;
}

bool txml2script::lay_collapsed(Shape shape, int closer) {
    if (!skip_to_close(closer)) return false;
    put_cell(cur_col, cur_row, shape);
    put_cell(cur_col, cur_row + 1, Shape::P_downarrow);
    cur_row += 2;
    next_tag();
    return true;
}

// ---------------------------------------------------------------------------
// Measurements
// ---------------------------------------------------------------------------

std::size_t txml2script::MeasureKeyHash::operator()(const MeasureKey& k) const {
    std::uint64_t h = static_cast<std::uint32_t>(k.pos);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.level);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.depth);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint8_t>(k.above);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Measures the body whose <statement> is current, laid out below a cell
// `above`, on a scratch canvas that holds nothing else. A body's layout does not
// depend on where it stands, only on the cell above its first row (which a
// loop that tests last at its top turns into the end of its back edge), so one
// measurement per body and cell above serves every pass. Leaves the reading
// and writing state as it was.
const txml2script::Measure& txml2script::measure(int level, int depth, Shape above) {
    const MeasureKey key{tag_.pos, level, depth, above};
    if (const auto it = measures_.find(key); it != measures_.end()) return it->second;

    const TagState start = tag_state();
    const int saved_col = cur_col, saved_row = cur_row, saved_minc = minc, saved_maxc = maxc;
    ScriptCanvas* const saved_canvas = canvas_;
    const bool saved_measuring = measuring_;

    if (scratch_.size() <= measuring_depth_)
        scratch_.push_back(std::make_unique<ScriptCanvas>(false));
    ScriptCanvas& scratch = *scratch_[measuring_depth_++];
    scratch.clear();
    if (above != Shape::none) scratch.put(0, 0, above, {});
    canvas_ = &scratch;
    measuring_ = true;

    Measure m;
    m.ok = lay_block_here(0, 1, level, depth);
    if (m.ok) {
        m.end = tag_state();
        m.height = cur_row - 1;
        m.left = minc;
        m.right = maxc;
        m.bottom = scratch.find(0, cur_row - 1);
        m.above_out = scratch.find(0, 0);
    }

    --measuring_depth_;
    canvas_ = saved_canvas;
    measuring_ = saved_measuring;
    cur_col = saved_col;
    cur_row = saved_row;
    minc = saved_minc;
    maxc = saved_maxc;
    set_tag_state(start);
    return measures_.emplace(key, std::move(m)).first->second;
}

// Leaves the state as laying out the measured body at (col, row) would.
void txml2script::apply_measure(const Measure& m, int col, int row) {
    cur_col = col;
    cur_row = row + m.height;
    minc = col + m.left;
    maxc = col + m.right;
    set_tag_state(m.end);
}

// A measuring pass of a two-way branch: the body whose <statement> is current,
// at (col, row), below whatever stands above it or else below `temp_above` (a
// cell the pass puts there only for itself). The pass sees nothing else of
// its surroundings, and its cells would be taken off again, so only its
// measurement is kept. When the body cannot be laid out, the pass's cells stay
// as the partial chart.
bool txml2script::measuring_pass(int col, int row, int level, int depth, Shape temp_above) {
    Shape above = find_cell(col, row - 1);
    if (above == Shape::none) above = temp_above;
    const TagState start = tag_state();
    bool ok = false;
    if (replay_measuring_passes) {
        ok = replay_pass(col, row, level, depth, above);
    } else if (const Measure& m = measure(level, depth, above); m.ok) {
        apply_measure(m, col, row);
        ok = true;
    }
    if (ok) return true;
    if (!measuring_) {
        set_tag_state(start);
        if (temp_above != Shape::none) put_cell(col, row - 1, temp_above);
        lay_block_here(col, row, level, depth);
    }
    return false;
}

// The measuring pass laid out cell by cell on a grid that holds only the cell
// above the body.
bool txml2script::replay_pass(int col, int row, int level, int depth, Shape above) {
    ScriptCanvas grid;
    if (above != Shape::none) grid.put(col, row - 1, above, {});
    ScriptCanvas* const saved = canvas_;
    canvas_ = &grid;
    const bool ok = lay_block_here(col, row, level, depth);
    canvas_ = saved;
    return ok;
}

} // namespace corvanta::chart
