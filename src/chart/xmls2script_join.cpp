// Joining a finished body to the lines that run past its last cell, and the
// horizontal lines that merge with the cells they cross. What a cell becomes
// depends only on the shape that is there already, so every mode is a table.
#include <span>

#include "chart/xmls2script.h"

namespace corvanta::chart {

namespace {

using S = Shape;

enum class Act : std::uint8_t {
    keep,   // the cell stays as it is
    become, // the first entry there takes `shape`
    retext, // as become, and the entry also takes the current tag text
    create, // a new cell `shape` (only where there was none)
    remove, // the first entry there is removed
};

// Horizontal lines a join draws along the joined cell's row.
enum Line : int {
    no_line,
    dash_east, // draw_line(col + 1, row, '-', row, maxc)
    s_east,    // the same with kind 's'
    l_east,    // the same with kind 'l'
    dash_west, // draw_line(minc, row, '-', row, col - 1)
    s_west,    // the same with kind 's'
    walk_west, // cut the line back to its corner, then 's' west up to that corner
};

struct Rule {
    Shape cell; // what stands there (Shape::none: no entry)
    Act act;
    Shape shape;
    Line line;
    int result;
};

// Used for every cell a table does not list.
constexpr Rule kUnlisted{S::none, Act::keep, S::none, no_line, 1};

// Mode 0: the false path of a branch without else part arrives from the right.
constexpr Rule kMode0[] = {
    {S::P_downarrow, Act::retext, S::p_leftanddownarrow, dash_east, 1},
    {S::none, Act::create, S::p_leftdownturnarrow, dash_east, 1},
    {S::p_rightdownturnarrow, Act::become, S::p_threearrow, dash_east, 1},
    {S::P_truearrow, Act::become, S::P_lefttruearrow, dash_east, 1},
    {S::P_falsearrow, Act::become, S::P_leftfalsearrow, dash_east, 1},
    {S::p_leftdownturnarrow, Act::keep, S::none, s_east, 1},
    {S::p_leftanddownarrow, Act::keep, S::none, s_east, 1},
    {S::p_threearrow, Act::keep, S::none, s_east, 1},
    {S::P_lefttruearrow, Act::keep, S::none, s_east, 1},
    {S::P_leftfalsearrow, Act::keep, S::none, s_east, 1},
};

// Modes 1 and 2 on a cell that lies above the join row: the body's line only
// passes through, the turn comes further down.
constexpr Rule kAboveJoinRow[] = {
    {S::none, Act::keep, S::none, no_line, 0},
    {S::P_downarrow, Act::become, S::P_vline, no_line, 1},
    {S::p_leftdownturnarrow, Act::become, S::P_leftupturn, no_line, 1},
    {S::p_leftanddownarrow, Act::become, S::p_rightcrossarrow, no_line, 1},
    {S::p_rightdownturnarrow, Act::become, S::P_rightdownturn, no_line, 1},
    {S::p_threearrow, Act::become, S::p_leftandrightarrow, no_line, 1},
    {S::P_truearrow, Act::become, S::p_truehline, no_line, 1},
    {S::P_falsearrow, Act::become, S::p_falsehline, no_line, 1},
    {S::P_lefttruearrow, Act::become, S::p_lefttruehline, no_line, 1},
    {S::P_leftfalsearrow, Act::become, S::p_leftfalsehline, no_line, 1},
};

// Mode 1 at the join row: the first (left) body turns right towards the merge.
constexpr Rule kMode1AtJoinRow[] = {
    {S::none, Act::keep, S::none, no_line, 0},
    {S::P_downarrow, Act::become, S::P_leftturn, dash_east, 1},
    {S::p_leftdownturnarrow, Act::remove, S::none, l_east, 1},
    {S::p_leftanddownarrow, Act::become, S::P_leftturn, s_east, 1},
    {S::p_rightdownturnarrow, Act::become, S::P_hline, dash_east, 1},
    {S::p_threearrow, Act::become, S::P_hline, s_east, 1},
    {S::P_truearrow, Act::become, S::p_leftturntrue, dash_east, 1},
    {S::P_falsearrow, Act::become, S::p_leftturnfalse, dash_east, 1},
    {S::P_lefttruearrow, Act::become, S::p_leftturntrue, s_east, 1},
    {S::P_leftfalsearrow, Act::become, S::p_leftturnfalse, s_east, 1},
};

// Mode 2 at the join row: the second (right) body turns left towards the merge.
constexpr Rule kMode2AtJoinRow[] = {
    {S::none, Act::keep, S::none, no_line, 0},
    {S::P_downarrow, Act::become, S::P_rightturn, dash_west, 1},
    {S::p_leftdownturnarrow, Act::become, S::P_hline, dash_west, 1},
    {S::p_leftanddownarrow, Act::become, S::p_connect, dash_west, 1},
    {S::p_rightdownturnarrow, Act::remove, S::none, walk_west, 1},
    {S::p_threearrow, Act::become, S::P_hline, s_west, 1},
    {S::P_truearrow, Act::become, S::p_rightturnuptrue, dash_west, 1},
    {S::P_falsearrow, Act::become, S::p_rightturnupfalse, dash_west, 1},
    {S::P_lefttruearrow, Act::become, S::p_connecttrue, dash_west, 1},
    {S::P_leftfalsearrow, Act::become, S::p_connecfalse, dash_west, 1},
};

// Mode 3: a loop body's end turns left into the back edge.
constexpr Rule kMode3[] = {
    {S::none, Act::keep, S::none, no_line, 0},
    {S::P_downarrow, Act::become, S::P_rightturn, dash_west, 1},
    {S::p_leftdownturnarrow, Act::become, S::P_hline, dash_west, 1},
    {S::p_leftanddownarrow, Act::become, S::p_connect, dash_west, 1},
    {S::p_rightdownturnarrow, Act::remove, S::none, s_west, 1},
    {S::p_threearrow, Act::become, S::P_hline, s_west, 1},
    {S::P_truearrow, Act::become, S::p_rightturnuptrue, dash_west, 1},
    {S::P_falsearrow, Act::become, S::p_rightturnupfalse, dash_west, 1},
    {S::P_lefttruearrow, Act::become, S::p_connecttrue, dash_west, 1},
    {S::P_leftfalsearrow, Act::become, S::p_connecfalse, dash_west, 1},
};

// Mode 4: the cell above a loop that tests last takes the back edge from the
// left. Result 0/1: the edge ends in this cell; 2: in a new row below it;
// 3: beside the start shape.
constexpr Rule kMode4[] = {
    {S::none, Act::create, S::p_rightdownturnarrow, no_line, 0},
    {S::P_downarrow, Act::become, S::p_rightanddownarrow, no_line, 1},
    {S::p_leftdownturnarrow, Act::become, S::p_connectarrow, no_line, 1},
    {S::p_leftanddownarrow, Act::become, S::p_threearrow, no_line, 1},
    {S::p_leftdownturntruearrow, Act::become, S::p_connecttruearrow, no_line, 1},
    {S::p_rightdownturnarrow, Act::become, S::P_rightdownturn, no_line, 2},
    {S::p_threearrow, Act::become, S::p_leftandrightarrow, no_line, 2},
    {S::P_truearrow, Act::become, S::p_truehline, no_line, 2},
    {S::P_falsearrow, Act::become, S::p_falsehline, no_line, 2},
    {S::P_lefttruearrow, Act::become, S::p_lefttruehline, no_line, 2},
    {S::P_leftfalsearrow, Act::become, S::p_leftfalsehline, no_line, 2},
    {S::p_rightanddownarrow, Act::become, S::p_rightarrowhline, no_line, 2},
    {S::p_start, Act::keep, S::none, no_line, 3},
};

// Mode 5: a merging line ('s') passes through.
constexpr Rule kMode5[] = {
    {S::none, Act::create, S::P_hline, no_line, 1},
    {S::P_leftturn, Act::become, S::p_connect, no_line, 1},
    {S::P_rightturn, Act::become, S::p_connect, no_line, 1},
};

// Mode 7: a re-routed line ('l'), before and after it passed the corner where
// the old line started.
constexpr Rule kMode7BeforeCorner[] = {
    {S::p_connect, Act::keep, S::none, no_line, 3},
    {S::none, Act::create, S::P_hline, no_line, 1},
    {S::P_hline, Act::remove, S::none, no_line, 1},
    {S::P_rightturn, Act::become, S::P_leftturn, no_line, 3},
};
constexpr Rule kMode7PastCorner[] = {
    {S::none, Act::create, S::P_hline, no_line, 1},
    {S::P_rightturn, Act::become, S::p_connect, no_line, 1},
};

const Rule& rule_for(std::span<const Rule> table, Shape cell) {
    for (const Rule& r : table)
        if (r.cell == cell) return r;
    return kUnlisted;
}

std::span<const Rule> table_for(int mode, bool at_join_row, int passed) {
    switch (mode) {
    case 0:
        return kMode0;
    case 1:
        return at_join_row ? std::span<const Rule>(kMode1AtJoinRow) : kAboveJoinRow;
    case 2:
        return at_join_row ? std::span<const Rule>(kMode2AtJoinRow) : kAboveJoinRow;
    case 3:
        return kMode3;
    case 4:
        return kMode4;
    case 5:
        return kMode5;
    case 7:
        return passed ? std::span<const Rule>(kMode7PastCorner) : kMode7BeforeCorner;
    default:
        return {};
    }
}

} // namespace

int txml2script::join_cell(int col, int row, int join_row, int mode) {
    const Shape cell = find_cell(col, row);
    const Rule& r = rule_for(table_for(mode, row == join_row, join_row), cell);
    switch (r.act) {
    case Act::keep:
        break;
    case Act::become:
        set_cell(col, row, r.shape);
        break;
    case Act::retext:
        set_cell(col, row, r.shape, tag_.text);
        break;
    case Act::create:
        put_cell(col, row, r.shape);
        break;
    case Act::remove:
        set_cell(col, row, Shape::none);
        break;
    }
    join_line(col, row, r.line);
    return r.result;
}

void txml2script::join_line(int col, int row, int kind) {
    switch (kind) {
    case dash_east:
        draw_line(col + 1, row, '-', row, maxc);
        break;
    case s_east:
        draw_line(col + 1, row, 's', row, maxc);
        break;
    case l_east:
        draw_line(col + 1, row, 'l', row, maxc);
        break;
    case dash_west:
        draw_line(minc, row, '-', row, col - 1);
        break;
    case s_west:
        draw_line(minc, row, 's', row, col - 1);
        break;
    case walk_west:
        walk_back(col, row);
        break;
    default:
        break;
    }
}

// A line that came from the left and turned down at (col, row) now turns the
// other way: cut it back to the corner where it started, turn that corner, and
// let the merged line run on to the left.
void txml2script::walk_back(int col, int row) {
    if (measuring_) return;
    int c = col - 1;
    while (c >= minc) {
        if (find_cell(c, row) != Shape::P_hline) {
            set_cell(c, row, Shape::P_rightturn);
            break;
        }
        set_cell(c, row, Shape::none);
        --c;
    }
    draw_line(minc, row, 's', row, c - 1);
}

void txml2script::draw_line(int from_col, int from_row, char kind, int to_row, int to_col) {
    // Lines never steer the layout, so a measurement leaves them out.
    if (measuring_) return;
    switch (kind) {
    case '-':
        if (to_row != from_row) return;
        for (int c = from_col; c <= to_col; ++c) put_cell(c, from_row, Shape::P_hline);
        return;
    case '|':
        if (to_col != from_col) return;
        for (int r = from_row; r <= to_row; ++r) put_cell(from_col, r, Shape::P_vline);
        return;
    case 's':
        for (int c = from_col; c <= to_col; ++c) join_cell(c, from_row, 0, 5);
        return;
    case 'l': {
        int passed = 0;
        for (int c = from_col; c <= to_col; ++c) {
            const int r = join_cell(c, from_row, passed, 7);
            if (passed == 0 && r == 3) passed = 1;
        }
        return;
    }
    default:
        return;
    }
}

} // namespace corvanta::chart
