// The shape vocabulary of the flowchart grid: every shape name a script cell can
// carry, the cell edges at which its picture connects, the edges that carry an
// arrowhead and the branch label it shows. The picture generator draws from this
// table and the picture tests check the files against it, so this is the one place
// that says what each picture must show.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvanta::chart {

// Cell edges as bits, so that a shape's arms and arrows are plain masks.
enum Edge : std::uint8_t {
    edge_n = 1,
    edge_e = 2,
    edge_s = 4,
    edge_w = 8,
};

inline constexpr std::uint8_t kAllEdges[] = {edge_n, edge_e, edge_s, edge_w};

// Colour family of a symbol; connectors are plain lines.
enum class ShapeFamily : std::uint8_t { terminal, statement, decision, loop, jump, connector };

// The outline a picture draws in the middle of the cell (none for connectors).
enum class ShapeSymbol : std::uint8_t {
    none,      // only the arms
    terminal,  // rounded start and end terminals
    box,       // a run of plain statements
    collapsed, // a whole compound statement as one box with double side bars
    jump,      // a box whose bottom points down: the flow leaves here
    tag,       // a jump label: a box whose right side points right
    diamond,   // a decision
    hexagon,   // a counting-loop header
    selector,  // one alternative of a multi-way branch
    merge,     // the small merge marker below a multi-way branch
};

enum class BranchLabel : std::uint8_t { none, yes, no };

// Where a branch label sits, chosen so that it reads as belonging to the arm
// that leaves the decision and never covers the middle of an edge.
enum class LabelSpot : std::uint8_t {
    none,
    right_of_vertical, // upper half, right of the line from N
    left_of_vertical,  // upper half, left of the line from N
    above_middle,      // above a line from W to E
    above_east_arm,    // above the arm that runs from the middle to E
    above_west_arm,    // above the arm that runs from W to the middle
};

struct ShapeInfo {
    std::string_view name; // also the picture's base file name
    ShapeFamily family;
    ShapeSymbol symbol;
    std::uint8_t arms;  // Edge bits at which the line or symbol connects
    std::uint8_t arrow; // Edge bits that carry an arrowhead pointing out of the cell
    BranchLabel label;
    LabelSpot spot;
    std::string_view caption; // text inside the symbol, large mode only
};

namespace shape_detail {
inline constexpr std::uint8_t N = edge_n, E = edge_e, S = edge_s, W = edge_w;
using F = ShapeFamily;
using Y = ShapeSymbol;
using L = BranchLabel;
using P = LabelSpot;

// clang-format off
inline constexpr ShapeInfo table[] = {
    // Statement and terminal symbols.
    {"p_start",     F::terminal,  Y::terminal,  S, 0, L::none, P::none, "start"},
    {"p_end",       F::terminal,  Y::terminal,  N, 0, L::none, P::none, "end"},
    {"p_statement", F::statement, Y::collapsed, N | S, 0, L::none, P::none, "{ \u2026 }"},
    {"P_code",      F::statement, Y::box,       N | S, 0, L::none, P::none, ""},
    {"p_label",     F::jump,      Y::tag,       N | S, 0, L::none, P::none, "label"},
    {"p_goto",      F::jump,      Y::jump,      N, 0, L::none, P::none, "goto"},
    {"P_return",    F::jump,      Y::jump,      N, 0, L::none, P::none, "return"},
    {"P_exit",      F::jump,      Y::jump,      N, 0, L::none, P::none, "exit"},
    {"P_break",     F::jump,      Y::jump,      N, 0, L::none, P::none, "break"},
    {"P_continue",  F::jump,      Y::jump,      N, 0, L::none, P::none, "continue"},
    {"p_except",    F::statement, Y::collapsed, N | S, 0, L::none, P::none, "except"},
    {"p_if2",       F::decision,  Y::collapsed, N | S, 0, L::none, P::none, "if \u2026"},
    {"p_switch2",   F::decision,  Y::collapsed, N | S, 0, L::none, P::none, "switch \u2026"},
    {"p_for2",      F::loop,      Y::collapsed, N | S, 0, L::none, P::none, "for \u2026"},
    {"p_whiledo",   F::loop,      Y::collapsed, N | S, 0, L::none, P::none, "while \u2026"},
    {"p_untildo",   F::loop,      Y::collapsed, N | S, 0, L::none, P::none, "until \u2026"},
    {"p_dowhile",   F::loop,      Y::collapsed, N | S, 0, L::none, P::none, "do\u2026while"},
    {"p_dountil",   F::loop,      Y::collapsed, N | S, 0, L::none, P::none, "do\u2026until"},

    // Decision and header symbols. A loop condition is drawn with every arm that
    // either of its two uses (header or foot) connects.
    {"p_if",        F::decision,  Y::diamond,   N | E | S | W, 0, L::none, P::none, "if"},
    {"P_for",       F::loop,      Y::hexagon,   N | E | S | W, 0, L::none, P::none, "for"},
    {"P_WHILE",     F::loop,      Y::diamond,   N | E | S | W, 0, L::none, P::none, "while"},
    {"P_until",     F::loop,      Y::diamond,   N | E | S | W, 0, L::none, P::none, "until"},
    {"P_switch",    F::decision,  Y::diamond,   N | S, 0, L::none, P::none, "switch"},
    {"P_case",      F::decision,  Y::selector,  N | E | S, 0, L::none, P::none, "case"},
    {"p_else",      F::decision,  Y::selector,  N | E | S, 0, L::none, P::none, "default"},
    {"P_diamond",   F::decision,  Y::merge,     N | S, 0, L::none, P::none, ""},

    // Plain connectors.
    {"P_downarrow",          F::connector, Y::none, N | S, S, L::none, P::none, ""},
    {"P_vline",              F::connector, Y::none, N | S, 0, L::none, P::none, ""},
    {"P_hline",              F::connector, Y::none, W | E, 0, L::none, P::none, ""},
    {"P_rightarrow",         F::connector, Y::none, W | E, E, L::none, P::none, ""},
    {"P_leftarrow",          F::connector, Y::none, W | E, W, L::none, P::none, ""},
    {"P_leftturn",           F::connector, Y::none, N | E, 0, L::none, P::none, ""},
    {"P_rightturn",          F::connector, Y::none, N | W, 0, L::none, P::none, ""},
    {"P_leftupturn",         F::connector, Y::none, E | S, 0, L::none, P::none, ""},
    {"P_rightdownturn",      F::connector, Y::none, W | S, 0, L::none, P::none, ""},
    {"p_leftdownturnarrow",  F::connector, Y::none, E | S, S, L::none, P::none, ""},
    {"p_rightdownturnarrow", F::connector, Y::none, W | S, S, L::none, P::none, ""},
    {"p_rightturnarrow",     F::connector, Y::none, S | E, E, L::none, P::none, ""},
    {"p_rightarrowturn",     F::connector, Y::none, N | W, W, L::none, P::none, ""},
    {"p_threearrow",         F::connector, Y::none, W | E | S, S, L::none, P::none, ""},
    {"p_leftandrightarrow",  F::connector, Y::none, W | E | S, 0, L::none, P::none, ""},
    {"p_leftanddownarrow",   F::connector, Y::none, N | E | S, S, L::none, P::none, ""},
    {"p_rightanddownarrow",  F::connector, Y::none, N | W | S, S, L::none, P::none, ""},
    {"p_rightarrowhline",    F::connector, Y::none, N | W | S, 0, L::none, P::none, ""},
    {"p_rightcrossarrow",    F::connector, Y::none, N | E | S, 0, L::none, P::none, ""},
    {"p_connect",            F::connector, Y::none, N | E | W, 0, L::none, P::none, ""},
    {"p_connectarrow",       F::connector, Y::none, W | E | S, S, L::none, P::none, ""},
    {"p_leftcross",          F::connector, Y::none, N | S | W, 0, L::none, P::none, ""},
    {"p_leftcrossarrow",     F::connector, Y::none, N | S | W, W, L::none, P::none, ""},

    // Labelled connectors.
    {"P_truearrow",               F::connector, Y::none, N | S, S, L::yes, P::right_of_vertical, ""},
    {"P_falsearrow",              F::connector, Y::none, N | S, S, L::no,  P::right_of_vertical, ""},
    {"p_truehline",               F::connector, Y::none, N | S, 0, L::yes, P::right_of_vertical, ""},
    {"p_falsehline",              F::connector, Y::none, N | S, 0, L::no,  P::right_of_vertical, ""},
    {"P_trueline",                F::connector, Y::none, W | E, 0, L::yes, P::above_middle, ""},
    {"P_falseline",               F::connector, Y::none, W | E, 0, L::no,  P::above_middle, ""},
    {"p_leftdownturntruearrow",   F::connector, Y::none, E | S, S, L::yes, P::above_east_arm, ""},
    {"p_rightdownturnfalsearrow", F::connector, Y::none, W | S, S, L::no,  P::above_west_arm, ""},
    {"p_rightturntrue",           F::connector, Y::none, W | S, 0, L::yes, P::above_west_arm, ""},
    {"p_rightturnfalse",          F::connector, Y::none, W | S, 0, L::no,  P::above_west_arm, ""},
    {"p_leftturntrue",            F::connector, Y::none, N | E, 0, L::yes, P::above_east_arm, ""},
    {"p_leftturnfalse",           F::connector, Y::none, N | E, 0, L::no,  P::above_east_arm, ""},
    {"p_rightturnuptrue",         F::connector, Y::none, N | W, 0, L::yes, P::above_west_arm, ""},
    {"p_rightturnupfalse",        F::connector, Y::none, N | W, 0, L::no,  P::above_west_arm, ""},
    {"P_lefttruearrow",           F::connector, Y::none, N | E | S, S, L::yes, P::left_of_vertical, ""},
    {"P_leftfalsearrow",          F::connector, Y::none, N | E | S, S, L::no,  P::left_of_vertical, ""},
    {"p_lefttruehline",           F::connector, Y::none, N | E | S, 0, L::yes, P::left_of_vertical, ""},
    {"p_leftfalsehline",          F::connector, Y::none, N | E | S, 0, L::no,  P::left_of_vertical, ""},
    {"p_connecttrue",             F::connector, Y::none, N | E | W, 0, L::yes, P::left_of_vertical, ""},
    {"p_connecfalse",             F::connector, Y::none, N | E | W, 0, L::no,  P::left_of_vertical, ""},
    {"p_connecttruearrow",        F::connector, Y::none, W | E | S, S, L::yes, P::above_east_arm, ""},
};
// clang-format on
} // namespace shape_detail

inline constexpr auto& kShapes = shape_detail::table;

// The entry of a shape name (exact, case-sensitive: the prefixes belong to the name).
constexpr std::optional<ShapeInfo> find_shape(std::string_view name) {
    for (const ShapeInfo& shape : kShapes) {
        if (shape.name == name) return shape;
    }
    return std::nullopt;
}

} // namespace corvanta::chart
