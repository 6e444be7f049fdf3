// The layout lists of a Visio drawing: the flowchart of one function as shapes
// on grid positions and the connectors between their sides, built from the
// flow-structure text with the grid layout's tag reader, block loop and level
// rules. The drawing (visio1.h) turns positions into inches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::visio {

// ---------------------------------------------------------------------------
// Shape and connector types
// ---------------------------------------------------------------------------

// Every shape or connector has a type; it is also the index of its master in
// the stencil and of its keyword.
enum ShapeType : int {
    t_start = 0,
    t_statement = 1,
    t_code = 2,
    t_return = 3,
    t_exit = 4,
    t_break = 5,
    t_continue = 6,
    t_label = 7,
    t_goto = 8,
    t_catch = 9,
    t_for2 = 10,
    t_for = 11,
    t_end = 12,
    t_dountil = 13,
    t_until = 14,
    t_dowhile = 15,
    t_while = 16,
    t_untildo = 17,
    t_whiledo = 18,
    t_switch2 = 19,
    t_switch = 20,
    t_case = 21,
    t_default = 22,
    t_switchend = 23,
    t_if2 = 24,
    t_if = 25,
    t_dot = 26,
    t_connector = 27,
    t_trueline = 28,
    t_falseline = 29,
    t_text = 30,
};

inline constexpr int kTypeCount = 31;

// The master name of each type, by type.
inline constexpr std::array<std::string_view, kTypeCount> kMasterNames = {
    "start", "statement", "code",    "return",    "exit",     "break",     "continue", "label",
    "goto",  "catch",     "for2",    "for",       "end",      "dountil",   "until",    "dowhile",
    "while", "untildo",   "whiledo", "switch2",   "switch",   "case",      "default",  "switchend",
    "if2",   "if",        "dot",     "connector", "trueline", "falseline", "text",
};

constexpr bool is_connector_type(int type) {
    return type == t_connector || type == t_trueline || type == t_falseline;
}

// The side of a shape a connector is glued to, named after the shape's
// alignment cell.
enum class Side : std::uint8_t { bottom, top, left, right };

inline constexpr std::array<std::string_view, 4> kSideCells = {"Alignbottom", "Aligntop",
                                                               "Alignleft", "Alignright"};

constexpr std::string_view side_cell(Side s) {
    return kSideCells[static_cast<std::size_t>(s)];
}

// ---------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------

struct ListShape {
    int col = 0; // script column
    int row = 0;
    int type = 0;
    std::string text; // range text S-E of the element current when it was written
};

struct ListConnector {
    int col1 = 0;
    int row1 = 0;
    Side cell1 = Side::bottom;
    int col2 = 0;
    int row2 = 0;
    Side cell2 = Side::top;
    int type = t_connector;
};

struct VisioLists {
    std::vector<ListShape> shapes;         // at most one per position, in the order written
    std::vector<ListConnector> connectors; // in the order written
    int columns = 0;                       // column count: maxc - minc + 4
    int rows = 0;                          // row count: last row used + 3
    int offset = 0;                        // column offset: minc - 1; grid column = col - offset
};

// Builds the lists of `xmls` (blanks and control characters around it are
// dropped; the end mark is added) at a level index (0 all levels open, n + 1
// expansion level n) with the multi-way rules of a parser slot. True when the
// whole function was laid out and nothing follows it; after a failure the
// lists keep what was written. A text that does not start with a block gives
// empty lists and zero numbers.
bool make_visio_lists(std::string_view xmls, int lang_slot, int level, VisioLists& lists);

// The lists as text, one line per entry: "S col row type text" for each
// shape, "C col1 row1 cell1 col2 row2 cell2 type" for each connector, in list
// order, then "N columns rows offset".
std::string lists_text(const VisioLists& lists);

} // namespace corvanta::visio
