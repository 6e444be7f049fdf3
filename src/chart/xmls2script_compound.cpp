// Open compound statements: two-way branches, loops that test first or last,
// and multi-way branches. Each rule starts with its opening tag current in
// column d, row f, and returns with cur_col back in d and cur_row on the first
// free row below the construct. `extent` is the construct's column range.
#include <algorithm>
#include <vector>

#include "chart/xmls2script.h"
#include "flow/languages.h"
#include "flow/xmls.h"

namespace corvanta::chart {

namespace {

// Loops that test first: the header, the arrow into the body, and whether the
// exit is labelled true.
struct TestFirstLoop {
    int opener;
    int closer;
    Shape header;
    Shape into_body;
    bool exit_true;
};

constexpr TestFirstLoop kTestFirstLoops[] = {
    {flow::tag_for, flow::tag_for_close, Shape::P_for, Shape::P_truearrow, false},
    {flow::tag_whiledo, flow::tag_whiledo_close, Shape::P_WHILE, Shape::P_truearrow, false},
    {flow::tag_untildo, flow::tag_untildo_close, Shape::P_until, Shape::P_falsearrow, true},
};

// Loops that test last: the foot, whether the back edge is labelled true, and
// the arrow that leaves the loop.
struct TestLastLoop {
    int opener;
    int closer;
    Shape foot;
    bool back_true;
    Shape exit;
};

constexpr TestLastLoop kTestLastLoops[] = {
    {flow::tag_dowhile, flow::tag_dowhile_close, Shape::P_WHILE, true, Shape::P_falsearrow},
    {flow::tag_dountil, flow::tag_dountil_close, Shape::P_until, false, Shape::P_truearrow},
};

template <typename T, std::size_t N> const T& loop_of(const T (&loops)[N], int opener) {
    for (const T& l : loops)
        if (l.opener == opener) return l;
    return loops[0];
}

} // namespace

// ---------------------------------------------------------------------------
// Two-way branch
// ---------------------------------------------------------------------------

bool txml2script::lay_if(int sub, int depth, Extent& extent) {
    const int d = cur_col;
    const int f = cur_row;
    const int g = f + 1;
    put_cell(d, f, Shape::p_if);
    const TagState at_if = tag_state();

    // Measuring pass of the first body, against the branch's column.
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!measuring_pass(d - 1, g, sub, depth + 1, Shape::none)) return false;
    const int x = 2 * d - maxc - 2; // puts the first body's rightmost column at d - 1
    const int t = cur_row - 1;

    next_tag();
    if (tag_.kind == flow::tag_if_close)
        return lay_if_without_else(d, f, at_if, sub, depth, extent);
    if (tag_.kind != flow::tag_statement) return false;
    // Measuring pass of the second body, below a temporary false exit.
    if (!measuring_pass(d + 1, g, sub, depth + 1, Shape::p_rightdownturnarrow)) return false;
    return lay_if_with_else(d, f, at_if, x, t, sub, depth, extent);
}

// The body runs straight down; the false path goes around it on the right.
bool txml2script::lay_if_without_else(int d, int f, const TagState& at_if, int sub, int depth,
                                      Extent& extent) {
    const int g = f + 1;
    set_tag_state(at_if);
    cur_col = d;
    put_cell(d, g, Shape::P_truearrow);
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(d, g + 1, sub, depth + 1)) return false;
    extent.widen(minc);
    extent.widen(maxc);
    next_tag();
    if (tag_.kind != flow::tag_if_close) return false;

    join_cell(d, cur_row - 1, 0, 0);
    extent.widen(maxc + 1);
    if (maxc == d) {
        put_cell(d + 1, f, Shape::p_rightturnfalse);
    } else {
        put_cell(d + 1, f, Shape::P_falseline);
        draw_line(d + 2, f, '-', f, maxc);
        put_cell(maxc + 1, f, Shape::P_rightdownturn);
    }
    put_cell(maxc + 1, cur_row - 1, Shape::P_rightturn);
    draw_line(maxc + 1, g, '|', cur_row - 2, maxc + 1);
    next_tag();
    return true;
}

// True body on the left, false body on the right, joined below both on row j.
// x and t are the first body's column and last row from its measuring pass.
bool txml2script::lay_if_with_else(int d, int f, const TagState& at_if, int x, int t, int sub,
                                   int depth, Extent& extent) {
    const int g = f + 1;
    const int y = 2 * d - minc + 2; // puts the second body's leftmost column at d + 1
    const int e = cur_row - 1;
    int j = std::max(t, e);
    if (j <= f) j = g;

    set_tag_state(at_if);
    if (x == d - 1) {
        put_cell(d - 1, f, Shape::p_leftdownturntruearrow);
    } else {
        put_cell(d - 1, f, Shape::P_trueline);
        draw_line(x + 1, f, '-', f, d - 2);
        put_cell(x, f, Shape::p_leftdownturnarrow);
    }
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(x, g, sub, depth + 1)) return false;
    extent.widen(minc);
    extent.widen(maxc);
    const bool first_flows = join_cell(x, cur_row - 1, j, 1) != 0;
    if (first_flows && cur_row != j + 1) {
        draw_line(x, cur_row, '|', j - 1, x);
        put_cell(x, j, Shape::P_leftturn);
        draw_line(x + 1, j, '-', j, d - 1);
    }

    if (y == d + 1) {
        put_cell(d + 1, f, Shape::p_rightdownturnfalsearrow);
    } else {
        put_cell(d + 1, f, Shape::P_falseline);
        draw_line(d + 2, f, '-', f, y - 1);
        put_cell(y, f, Shape::p_rightdownturnarrow);
    }
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(y, g, sub, depth + 1)) return false;
    extent.widen(minc);
    extent.widen(maxc);
    const bool second_flows = join_cell(y, cur_row - 1, j, 2) != 0;
    if (second_flows && cur_row != j + 1) {
        draw_line(y, cur_row, '|', j - 1, y);
        put_cell(y, j, Shape::P_rightturn);
        draw_line(d + 1, j, '-', j, y - 1);
    }

    next_tag();
    if (tag_.kind != flow::tag_if_close) return false;
    cur_col = d;
    if (first_flows && second_flows)
        put_cell(d, j, Shape::p_threearrow);
    else if (first_flows)
        put_cell(d, j, Shape::p_rightdownturnarrow);
    else if (second_flows)
        put_cell(d, j, Shape::p_leftdownturnarrow);
    cur_row = j + 1;
    next_tag();
    return true;
}

// ---------------------------------------------------------------------------
// Loops
// ---------------------------------------------------------------------------

// The back edge runs up on the left of the body, the exit down on its right and
// back into the column one row below the body.
bool txml2script::lay_test_first_loop(int kind, int sub, int depth, Extent& extent) {
    const TestFirstLoop& loop = loop_of(kTestFirstLoops, kind);
    const int d = cur_col;
    const int f = cur_row;
    put_cell(d, f, loop.header);
    put_cell(d, f + 1, loop.into_body);
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(d, f + 2, sub, depth + 1)) return false;
    extent.widen(minc);
    extent.widen(maxc);
    next_tag();
    if (tag_.kind != loop.closer) return false;

    // A body that ends in a jump gets no back edge.
    if (join_cell(d, cur_row - 1, 0, 3) != 0) {
        extent.widen(minc - 1);
        if (minc == d) {
            put_cell(d - 1, f, Shape::p_rightturnarrow);
        } else {
            put_cell(minc - 1, f, Shape::P_leftupturn);
            draw_line(minc, f, '-', f, d - 2);
            put_cell(d - 1, f, Shape::P_rightarrow);
        }
        put_cell(minc - 1, cur_row - 1, Shape::P_leftturn);
        draw_line(minc - 1, f + 1, '|', cur_row - 2, minc - 1);
    }

    extent.widen(maxc + 1);
    if (maxc == d) {
        put_cell(d + 1, f, loop.exit_true ? Shape::p_rightturntrue : Shape::p_rightturnfalse);
    } else {
        put_cell(maxc + 1, f, Shape::P_rightdownturn);
        draw_line(d + 2, f, '-', f, maxc);
        put_cell(d + 1, f, loop.exit_true ? Shape::P_trueline : Shape::P_falseline);
    }
    put_cell(d, cur_row, Shape::p_leftdownturnarrow);
    draw_line(d + 1, cur_row, '-', cur_row, maxc);
    put_cell(maxc + 1, cur_row, Shape::P_rightturn);
    draw_line(maxc + 1, f + 1, '|', cur_row - 1, maxc + 1);
    cur_row += 1;
    next_tag();
    return true;
}

// The condition sits below the body; the back edge runs up on the left into
// the cell above the loop (or into a row of its own below that cell).
bool txml2script::lay_test_last_loop(int kind, int sub, int depth, Extent& extent) {
    const TestLastLoop& loop = loop_of(kTestLastLoops, kind);
    const int d = cur_col;
    const int f = cur_row;
    const int r = join_cell(d, f - 1, 0, 4);
    int e = f - 1;
    if (r == 2) {
        put_cell(d, f, Shape::p_rightanddownarrow);
        cur_row = f + 1;
        e = f;
    }
    next_tag();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(d, cur_row, sub, depth + 1)) return false;
    extent.widen(minc);
    extent.widen(maxc);
    next_tag();
    if (tag_.kind != loop.closer) return false;

    put_cell(d, cur_row, loop.foot);
    extent.widen(minc - 1);
    if (minc == d) {
        put_cell(minc - 1, cur_row,
                 loop.back_true ? Shape::p_leftturntrue : Shape::p_leftturnfalse);
    } else {
        put_cell(d - 1, cur_row, loop.back_true ? Shape::P_trueline : Shape::P_falseline);
        draw_line(minc, cur_row, '-', cur_row, d - 2);
        put_cell(minc - 1, cur_row, Shape::P_leftturn);
    }
    draw_line(minc - 1, e + 1, '|', cur_row - 1, minc - 1);
    if (r == 3 && minc == d) {
        put_cell(minc - 1, e, Shape::p_rightturnarrow);
    } else if (r == 3) {
        put_cell(minc - 1, e, Shape::P_leftupturn);
        draw_line(minc, e, '-', e, d - 2);
        put_cell(d - 1, e, Shape::P_rightarrow);
    } else {
        put_cell(minc - 1, e, Shape::P_leftupturn);
        draw_line(minc, e, '-', e, d - 1);
    }
    put_cell(d, cur_row + 1, loop.exit);
    cur_row += 2;
    next_tag();
    return true;
}

// ---------------------------------------------------------------------------
// Multi-way branch
// ---------------------------------------------------------------------------

// The alternatives stack in the column; the selector's line runs right along
// row f + 1 and down, and enters every alternative's symbol from the right.
bool txml2script::lay_switch(int sub, int depth, Extent& extent) {
    const int d = cur_col;
    const int f = cur_row;
    const flow::CaseArms arms = flow::case_arms_of_slot(lang_slot);
    put_cell(d, f, Shape::P_switch);
    put_cell(d, f + 1, Shape::P_leftturn);
    cur_row = f + 2;
    std::vector<int> rows;
    int w = d;

    next_tag();
    while (tag_.kind == flow::tag_case || tag_.kind == flow::tag_else) {
        rows.push_back(cur_row);
        put_cell(d, cur_row, tag_.kind == flow::tag_case ? Shape::P_case : Shape::p_else);
        put_cell(d, cur_row + 1, Shape::P_downarrow);
        cur_row += 2;
        next_tag();
        if (tag_.kind != flow::tag_statement) return false;
        if (!lay_block(d, cur_row, sub, depth + 1)) return false;
        extent.widen(minc);
        extent.widen(maxc);
        w = std::max(w, maxc);
        // Without fall-through an empty row keeps the body's last arrow from
        // pointing into the next alternative.
        if (arms == flow::CaseArms::separate && find_cell(d, cur_row - 1) != Shape::none)
            cur_row += 1;
        next_tag();
    }
    if (tag_.kind != flow::tag_switch_close) return false;

    if (arms == flow::CaseArms::fall_through) {
        put_cell(d, cur_row, Shape::P_diamond);
        put_cell(d, cur_row + 1, Shape::P_downarrow);
        cur_row += 1;
    } else if (arms == flow::CaseArms::separate) {
        put_cell(d, cur_row - 1, Shape::P_diamond);
        put_cell(d, cur_row, Shape::P_downarrow);
    }
    cur_row += 1;

    draw_line(d + 1, f + 1, '-', f + 1, w);
    extent.widen(w + 1);
    put_cell(w + 1, f + 1, Shape::P_rightdownturn);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int m = rows[i];
        draw_line(d + 2, m, '-', m, w);
        const bool last = i + 1 == rows.size();
        if (last && w == d) {
            put_cell(d + 1, m, Shape::p_rightarrowturn);
        } else if (last) {
            put_cell(d + 1, m, Shape::P_leftarrow);
            put_cell(w + 1, m, Shape::P_rightturn);
        } else {
            if (w == d) {
                put_cell(d + 1, m, Shape::p_leftcrossarrow);
            } else {
                put_cell(d + 1, m, Shape::P_leftarrow);
                put_cell(w + 1, m, Shape::p_leftcross);
            }
            draw_line(w + 1, m + 1, '|', rows[i + 1] - 1, w + 1);
        }
    }
    next_tag();
    return true;
}

} // namespace corvanta::chart
