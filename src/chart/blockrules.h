// The rules every layout of a flow structure follows, whatever it writes: what
// the block loop does with each element, which compound statements a level
// draws open, and the level their bodies are laid out at. The grid layout and
// the Visio lists both read their elements through these rules, so the two
// always agree on what a chart at some level holds.
#pragma once

#include <cstdint>

#include "flow/xmls.h"

namespace corvanta::chart {

// Blocks nested deeper than this are treated like a text that ends there: the
// layout stops with a partial chart. Our parsers never nest this deep; the
// bound keeps hostile text from exhausting the stack.
inline constexpr int kMaxLayoutDepth = flow::kMaxNesting + 100;

// What the block loop does with the element current in a block.
enum class BlockStep : std::uint8_t {
    close_block, // </statement>: the block is complete
    end_of_text, // the end mark before the block's end: the layout fails
    code,        // <code/>: a statement box with a line on
    label,       // <label/>: the same
    jump,        // <break/>, <continue/>, <return/>, <exit/>, <goto/>: nothing leaves it
    except,      // <except>: always one collapsed box
    collapsed,   // a compound statement the level draws as one box
    open,        // a compound statement the level draws open
    pass,        // anything else: stray closers, comments, unknown tags, ...
};

// The compound statements: the opener, its closer, and how the open
// construct is laid out.
enum class CompoundForm : std::uint8_t { branch, multi_way, test_first, test_last };

struct Compound {
    int opener;
    int closer;
    CompoundForm form;
};

inline constexpr Compound kCompounds[] = {
    {flow::tag_if, flow::tag_if_close, CompoundForm::branch},
    {flow::tag_switch, flow::tag_switch_close, CompoundForm::multi_way},
    {flow::tag_for, flow::tag_for_close, CompoundForm::test_first},
    {flow::tag_whiledo, flow::tag_whiledo_close, CompoundForm::test_first},
    {flow::tag_untildo, flow::tag_untildo_close, CompoundForm::test_first},
    {flow::tag_dowhile, flow::tag_dowhile_close, CompoundForm::test_last},
    {flow::tag_dountil, flow::tag_dountil_close, CompoundForm::test_last},
};

// The compound statement an opening tag starts; nullptr for other kinds.
constexpr const Compound* compound_of(int kind) {
    for (const Compound& c : kCompounds)
        if (c.opener == kind) return &c;
    return nullptr;
}

constexpr bool is_jump(int kind) {
    return kind == flow::tag_break || kind == flow::tag_continue || kind == flow::tag_return ||
           kind == flow::tag_exit || kind == flow::tag_goto;
}

// Level 1 draws a whole block as one box.
constexpr bool whole_block(int level) {
    return level == 1;
}

// Compound statements are drawn open at level 0 (all) and from level 3 on;
// level 2 draws the block's own statements with every compound one collapsed.
constexpr bool opens_compounds(int level) {
    return level == 0 || level >= 3;
}

// The level the bodies of an open compound statement are laid out at.
constexpr int sub_level(int level) {
    return level == 0 ? 0 : level - 1;
}

constexpr BlockStep block_step(int kind, int level) {
    if (kind == flow::tag_statement_close) return BlockStep::close_block;
    if (kind == flow::kTagEndOfText) return BlockStep::end_of_text;
    if (kind == flow::tag_code) return BlockStep::code;
    if (kind == flow::tag_label) return BlockStep::label;
    if (is_jump(kind)) return BlockStep::jump;
    if (kind == flow::tag_except) return BlockStep::except;
    if (compound_of(kind)) return opens_compounds(level) ? BlockStep::open : BlockStep::collapsed;
    return BlockStep::pass;
}

} // namespace corvanta::chart
