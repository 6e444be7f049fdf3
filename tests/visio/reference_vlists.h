// The Visio layout lists written the plain way, as a cross-check of the
// measured layout: every measuring pass of a two-way branch is laid out in
// place and taken back with copies of both lists, and de-duplication and
// retargeting search the lists. Exponential in the nesting of branches and
// quadratic in the lists: only for small inputs.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "chart/blockrules.h"
#include "flow/languages.h"
#include "flow/xmls.h"
#include "visio/vlists.h"

namespace corvanta::visio::testing {

// make resets the reader, the lists and the cursor, so one instance can lay out several inputs in
// turn. Columns start at 100 and left arms take lower numbers; rows increase along the flow from
// 1.
class ReferenceLists {
  public:
    // Trims spaces and control bytes from both ends, appends flow::kEndMark and takes the case-arm
    // mode from slot. Only input starting with a statement tag is laid out: a start shape at
    // column 100, row 1, the block from row 3, and an end shape where the cursor stops. Returns
    // true only when the block was laid and only the end of text follows; out gets the lists
    // either way.
    bool make(std::string_view xmls, int slot, int level, VisioLists& out) {
        const auto blank = [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
        };
        while (!xmls.empty() && blank(xmls.front())) xmls.remove_prefix(1);
        while (!xmls.empty() && blank(xmls.back())) xmls.remove_suffix(1);
        data_ = std::string(xmls) + flow::kEndMark;
        arms_ = flow::case_arms_of_slot(slot);
        lists_ = VisioLists{};
        tag_.start(data_);
        bool ok = false;
        if (tag_.kind == flow::tag_statement) {
            minc_ = maxc_ = cur_col_ = 100;
            lists_.shapes.push_back({100, 1, t_start, "1-2"});
            conn(100, 1, Side::bottom, 100, 3, Side::top, t_connector);
            const bool laid = block(100, 3, level, 1);
            shape(cur_col_, cur_row_, t_end);
            // A block kept in column 100 gives 4 columns and offset 99; rows add 3 after the
            // cursor's last row.
            lists_.columns = maxc_ - minc_ + 4;
            lists_.rows = cur_row_ + 3;
            lists_.offset = minc_ - 1;
            if (laid) {
                tag_.next();
                ok = tag_.kind == flow::kTagEndOfText;
            }
        }
        out = lists_;
        return ok;
    }

  private:
    // A reader position together with a full copy of the lists, so a trial pass can be undone
    // entirely.
    struct Snapshot {
        flow::XmlsReader::State tag;
        VisioLists lists;
    };

    // The first shape at a cell wins, and later ones there are dropped. The text comes from the
    // tag being read now.
    void shape(int c, int r, int type) {
        for (const ListShape& s : lists_.shapes)
            if (s.col == c && s.row == r) return;
        lists_.shapes.push_back({c, r, type, tag_.text});
    }
    // Connectors equal in both ends and both sides are kept once, whatever their type.
    void conn(int c1, int r1, Side s1, int c2, int r2, Side s2, int type) {
        for (const ListConnector& k : lists_.connectors)
            if (k.col1 == c1 && k.row1 == r1 && k.cell1 == s1 && k.col2 == c2 && k.row2 == r2 &&
                k.cell2 == s2)
                return;
        lists_.connectors.push_back({c1, r1, s1, c2, r2, s2, type});
    }
    // Moves every connector ending at cell (c, r) to the given cell and side, and reports whether
    // any moved. Callers pass the cell an arm's last box points past the arm; an arm ending in a
    // jump has no such connector.
    bool retarget(int c, int r, int c2, int r2, Side s2) {
        bool changed = false;
        for (ListConnector& k : lists_.connectors) {
            if (k.col2 != c || k.row2 != r) continue;
            k.col2 = c2;
            k.row2 = r2;
            k.cell2 = s2;
            changed = true;
        }
        return changed;
    }
    // Each box takes two rows: a box at row 3 links its bottom to the top of row 5, where the
    // cursor then moves.
    void box(int type) {
        shape(cur_col_, cur_row_, type);
        conn(cur_col_, cur_row_, Side::bottom, cur_col_, cur_row_ + 2, Side::top, t_connector);
        cur_row_ += 2;
    }
    Snapshot snapshot() const { return {tag_.state(), lists_}; }
    void restore(const Snapshot& s) {
        tag_.restore(s.tag);
        lists_ = s.lists;
    }

    // Lays one statement from (col, row), leaving the cursor below it and minc_/maxc_ set to its
    // column range, which the caller must read before laying anything else. It fails past
    // kMaxLayoutDepth; at level 1 the whole statement is one box. Otherwise it walks tags to the
    // statement's close, and only compound statements widen the range.
    bool block(int col, int row, int level, int depth) {
        cur_col_ = col;
        cur_row_ = row;
        if (depth > chart::kMaxLayoutDepth) return false;
        if (level == 1) {
            if (!tag_.skip_to_close(flow::tag_statement_close)) return false;
            box(t_statement);
            minc_ = maxc_ = col;
            return true;
        }
        int lo = col, hi = col;
        const auto widen = [&](int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        };
        tag_.next();
        for (;;) {
            const int kind = tag_.kind;
            if (kind == flow::tag_statement_close) {
                minc_ = lo;
                maxc_ = hi;
                return true;
            }
            if (kind == flow::kTagEndOfText) return false;
            if (kind == flow::tag_code || kind == flow::tag_label) {
                box(kind == flow::tag_code ? t_code : t_label);
                tag_.next();
            } else if (chart::is_jump(kind)) {
                // A jump gets a shape but no outgoing connector, and the cursor still moves two
                // rows.
                const int type = kind == flow::tag_break      ? t_break
                                 : kind == flow::tag_continue ? t_continue
                                 : kind == flow::tag_return   ? t_return
                                 : kind == flow::tag_exit     ? t_exit
                                                              : t_goto;
                shape(cur_col_, cur_row_, type);
                cur_row_ += 2;
                tag_.next();
            } else if (kind == flow::tag_except) {
                if (!tag_.skip_to_close(flow::tag_except_close)) return false;
                box(t_catch);
                tag_.next();
            } else if (const chart::Compound* c = chart::compound_of(kind)) {
                // At a level that opens no compounds, the whole compound is skipped to its closer
                // and drawn as one box.
                if (!chart::opens_compounds(level)) {
                    if (!tag_.skip_to_close(c->closer)) return false;
                    box(collapsed_type(kind));
                    tag_.next();
                    continue;
                }
                // Level 0 passes down unchanged; any other level drops by one for each nesting.
                const int sub = level == 0 ? 0 : level - 1;
                const int d = cur_col_;
                int clo = d, chi = d;
                bool ok = false;
                if (kind == flow::tag_if)
                    ok = branch(sub, depth, clo, chi);
                else if (kind == flow::tag_switch)
                    ok = multi_way(sub, depth, clo, chi);
                else if (kind == flow::tag_dowhile || kind == flow::tag_dountil)
                    ok = test_last(kind, sub, depth, clo, chi);
                else
                    ok = test_first(kind, sub, depth, clo, chi);
                if (!ok) return false;
                widen(clo);
                widen(chi);
            } else {
                // Other tags are skipped.
                tag_.next();
            }
        }
    }

    // whiledo and any kind not listed take the default.
    static int collapsed_type(int kind) {
        switch (kind) {
        case flow::tag_if:
            return t_if2;
        case flow::tag_switch:
            return t_switch2;
        case flow::tag_for:
            return t_for2;
        case flow::tag_dountil:
            return t_dountil;
        case flow::tag_untildo:
            return t_untildo;
        case flow::tag_dowhile:
            return t_dowhile;
        default:
            return t_whiledo;
        }
    }

    // The then-arm is first laid as a trial at d-1 to learn its right edge and end row, then
    // undone. With no else it is laid again straight below, and a dot to its right carries the
    // false line back to column d. With an else, both arms are measured, undone and laid at x and
    // y, and their outgoing arrows are retargeted to the join row j+1 below the longer arm.
    bool branch(int sub, int depth, int& lo, int& hi) {
        const auto widen = [&](int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        };
        const int d = cur_col_, f = cur_row_;
        shape(d, f, t_if);
        const Snapshot snap = snapshot();
        tag_.next();
        if (tag_.kind != flow::tag_statement) return false;
        if (!block(d - 1, f + 1, sub, depth + 1)) return false;
        // x puts the then-arm's right edge at d-1, shifting it by x-(d-1). For example, d = 100
        // and a trial maxc_ of 101 give x = 97, a shift of -2 that moves 101 to 99.
        const int x = 2 * d - maxc_ - 2, t = cur_row_ - 1;
        tag_.next();
        if (tag_.kind == flow::tag_if_close) {
            restore(snap);
            conn(d, f, Side::bottom, d, f + 2, Side::top, t_trueline);
            tag_.next();
            if (!block(d, f + 2, sub, depth + 1)) return false;
            widen(minc_);
            widen(maxc_);
            tag_.next();
            if (tag_.kind != flow::tag_if_close) return false;
            widen(maxc_ + 1);
            shape(maxc_ + 1, cur_row_ - 1, t_dot);
            conn(d, f, Side::right, maxc_ + 1, cur_row_ - 1, Side::top, t_falseline);
            conn(maxc_ + 1, cur_row_ - 1, Side::left, d, cur_row_, Side::top, t_falseline);
            tag_.next();
            return true;
        }
        if (tag_.kind != flow::tag_statement) return false;
        if (!block(d + 1, f + 1, sub, depth + 1)) return false;
        // y likewise puts the else-arm's left edge at d+1: a trial minc_ of 99 gives y = 103, a
        // shift of 2 that moves 99 to 101.
        const int y = 2 * d - minc_ + 2, e = cur_row_ - 1, j = std::max(t, e);
        // Restoring also rewinds the reader to the if tag, so the then statement is read again.
        restore(snap);
        conn(d, f, Side::left, x, f + 1, Side::top, t_trueline);
        tag_.next();
        if (!block(x, f + 1, sub, depth + 1)) return false;
        widen(minc_);
        widen(maxc_);
        retarget(x, cur_row_, d, j + 1, Side::top);
        conn(d, f, Side::right, y, f + 1, Side::top, t_falseline);
        tag_.next();
        if (!block(y, f + 1, sub, depth + 1)) return false;
        widen(minc_);
        widen(maxc_);
        retarget(y, cur_row_, d, j + 1, Side::top);
        tag_.next();
        if (tag_.kind != flow::tag_if_close) return false;
        cur_col_ = d;
        cur_row_ = j + 1;
        tag_.next();
        return true;
    }

    // Lays a loop that tests first: the header shape, the body two rows below it, then the back
    // and exit edges. For untildo the true and false lines swap.
    bool test_first(int kind, int sub, int depth, int& lo, int& hi) {
        const auto widen = [&](int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        };
        const int header = kind == flow::tag_for       ? t_for
                           : kind == flow::tag_whiledo ? t_while
                                                       : t_until;
        const int l1 = kind == flow::tag_untildo ? t_falseline : t_trueline;
        const int l2 = kind == flow::tag_untildo ? t_trueline : t_falseline;
        const int closer = chart::compound_of(kind)->closer;
        const int d = cur_col_, f = cur_row_;
        shape(d, f, header);
        conn(d, f, Side::bottom, d, f + 2, Side::top, l1);
        cur_row_ = f + 2;
        tag_.next();
        if (tag_.kind != flow::tag_statement) return false;
        if (!block(d, f + 2, sub, depth + 1)) return false;
        widen(minc_);
        widen(maxc_);
        tag_.next();
        if (tag_.kind != closer) return false;
        // When the body falls out at its bottom, that arrow goes to a dot left of the body and
        // from there into the header's left side. A body ending in a jump gets no back edge.
        if (retarget(d, cur_row_, minc_ - 1, cur_row_ - 1, Side::right)) {
            widen(minc_ - 1);
            shape(minc_ - 1, cur_row_ - 1, t_dot);
            conn(minc_ - 1, cur_row_ - 1, Side::top, d, f, Side::left, t_connector);
        }
        // The exit dot sits right of the body on the cursor row. The exit line goes there from the
        // header's right side and on to the row below.
        shape(maxc_ + 1, cur_row_, t_dot);
        conn(d, f, Side::right, maxc_ + 1, cur_row_, Side::top, l2);
        conn(maxc_ + 1, cur_row_, Side::left, d, cur_row_ + 1, Side::top, l2);
        widen(maxc_ + 1);
        cur_row_ += 1;
        tag_.next();
        return true;
    }

    // The body is laid at the cursor with no header above it, then the foot test shape goes below
    // it. The back edge goes straight up when the body stays in column d and otherwise runs around
    // a dot on its left; minc_-1 is widened either way.
    bool test_last(int kind, int sub, int depth, int& lo, int& hi) {
        const auto widen = [&](int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        };
        const bool dowhile = kind == flow::tag_dowhile;
        const int foot = dowhile ? t_while : t_until;
        const int back = dowhile ? t_trueline : t_falseline;
        const int exit = dowhile ? t_falseline : t_trueline;
        const int closer = chart::compound_of(kind)->closer;
        const int d = cur_col_, f = cur_row_;
        tag_.next();
        if (tag_.kind != flow::tag_statement) return false;
        if (!block(d, f, sub, depth + 1)) return false;
        widen(minc_);
        widen(maxc_);
        tag_.next();
        if (tag_.kind != closer) return false;
        shape(d, cur_row_, foot);
        if (minc_ == d) {
            conn(d, cur_row_, Side::left, d, f, Side::top, back);
        } else {
            shape(minc_ - 1, cur_row_, t_dot);
            conn(d, cur_row_, Side::left, minc_ - 1, cur_row_, Side::right, back);
            conn(minc_ - 1, cur_row_, Side::top, d, f, Side::top, back);
        }
        widen(minc_ - 1);
        // With the foot at row r, its exit links down to row r+2, where the cursor ends.
        cur_row_ += 1;
        conn(d, cur_row_ - 1, Side::bottom, d, cur_row_ + 1, Side::top, exit);
        cur_row_ += 1;
        tag_.next();
        return true;
    }

    // Arms are stacked in column d from two rows below the switch, each opened by a case or
    // default box. A dot at (w+1, f+1), right of the widest arm, takes the line from the switch
    // and sends a connector to the right side of each case or default box.
    bool multi_way(int sub, int depth, int& lo, int& hi) {
        const auto widen = [&](int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        };
        const int d = cur_col_, f = cur_row_;
        shape(d, f, t_switch);
        cur_row_ = f + 2;
        std::vector<int> rows;
        int w = d;
        tag_.next();
        while (tag_.kind == flow::tag_case || tag_.kind == flow::tag_else) {
            rows.push_back(cur_row_);
            box(tag_.kind == flow::tag_case ? t_case : t_default);
            tag_.next();
            if (tag_.kind != flow::tag_statement) return false;
            if (!block(d, cur_row_, sub, depth + 1)) return false;
            widen(minc_);
            widen(maxc_);
            w = std::max(w, maxc_);
            if (arms_ == flow::CaseArms::separate) {
                shape(d, cur_row_, t_switchend);
                cur_row_ += 2;
            }
            tag_.next();
        }
        if (tag_.kind != flow::tag_switch_close) return false;
        // Fall-through arms get one shared switchend box here. Separate arms, each already closed
        // by a switchend, only link the last one to the row below. Unmarked arms get neither.
        if (arms_ == flow::CaseArms::fall_through)
            box(t_switchend);
        else if (arms_ == flow::CaseArms::separate)
            conn(d, cur_row_ - 2, Side::bottom, d, cur_row_, Side::top, t_connector);
        shape(w + 1, f + 1, t_dot);
        conn(d, f, Side::bottom, w + 1, f + 1, Side::left, t_connector);
        for (const int r : rows) conn(w + 1, f + 1, Side::bottom, d, r, Side::right, t_connector);
        widen(w + 1);
        tag_.next();
        return true;
    }

    // The trimmed input plus the end mark, read by tag_.
    std::string data_;
    flow::CaseArms arms_ = flow::CaseArms::unmarked;
    flow::XmlsReader tag_;
    VisioLists lists_;
    // The cursor, and the column range of the block laid most recently.
    int cur_col_ = 100, cur_row_ = 1, minc_ = 100, maxc_ = 100;
};

} // namespace corvanta::visio::testing
