// The grid script: the text that describes a flowchart as shapes on a grid of
// equal cells. The layout generator writes it; the driver, the grid view and
// the editor linking read it back.
//
// Text form: "colcount" N "rowcount" M "script" K, then the entries
// "(" col "," row "," shape "," text ")" with nothing between them, then the
// end mark. Script column c is shown in grid column c - K.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chart/shapes.h"

namespace corvanta::chart {

// ---------------------------------------------------------------------------
// Shape vocabulary
// ---------------------------------------------------------------------------

// Every shape a cell can show, in the order of the picture table in shapes.h
// (which adds what each picture must show); the two are checked against each
// other below. The spelling (capital P_ or small p_) is part of the name: it is
// also the base name of the shape's picture file.
#define CORVANTA_SHAPES(X)                                                                         \
    X(p_start)                                                                                     \
    X(p_end)                                                                                       \
    X(p_statement)                                                                                 \
    X(P_code)                                                                                      \
    X(p_label)                                                                                     \
    X(p_goto)                                                                                      \
    X(P_return)                                                                                    \
    X(P_exit)                                                                                      \
    X(P_break)                                                                                     \
    X(P_continue)                                                                                  \
    X(p_except)                                                                                    \
    X(p_if2)                                                                                       \
    X(p_switch2)                                                                                   \
    X(p_for2)                                                                                      \
    X(p_whiledo)                                                                                   \
    X(p_untildo)                                                                                   \
    X(p_dowhile)                                                                                   \
    X(p_dountil)                                                                                   \
    X(p_if)                                                                                        \
    X(P_for)                                                                                       \
    X(P_WHILE)                                                                                     \
    X(P_until)                                                                                     \
    X(P_switch)                                                                                    \
    X(P_case)                                                                                      \
    X(p_else)                                                                                      \
    X(P_diamond)                                                                                   \
    X(P_downarrow)                                                                                 \
    X(P_vline)                                                                                     \
    X(P_hline)                                                                                     \
    X(P_rightarrow)                                                                                \
    X(P_leftarrow)                                                                                 \
    X(P_leftturn)                                                                                  \
    X(P_rightturn)                                                                                 \
    X(P_leftupturn)                                                                                \
    X(P_rightdownturn)                                                                             \
    X(p_leftdownturnarrow)                                                                         \
    X(p_rightdownturnarrow)                                                                        \
    X(p_rightturnarrow)                                                                            \
    X(p_rightarrowturn)                                                                            \
    X(p_threearrow)                                                                                \
    X(p_leftandrightarrow)                                                                         \
    X(p_leftanddownarrow)                                                                          \
    X(p_rightanddownarrow)                                                                         \
    X(p_rightarrowhline)                                                                           \
    X(p_rightcrossarrow)                                                                           \
    X(p_connect)                                                                                   \
    X(p_connectarrow)                                                                              \
    X(p_leftcross)                                                                                 \
    X(p_leftcrossarrow)                                                                            \
    X(P_truearrow)                                                                                 \
    X(P_falsearrow)                                                                                \
    X(p_truehline)                                                                                 \
    X(p_falsehline)                                                                                \
    X(P_trueline)                                                                                  \
    X(P_falseline)                                                                                 \
    X(p_leftdownturntruearrow)                                                                     \
    X(p_rightdownturnfalsearrow)                                                                   \
    X(p_rightturntrue)                                                                             \
    X(p_rightturnfalse)                                                                            \
    X(p_leftturntrue)                                                                              \
    X(p_leftturnfalse)                                                                             \
    X(p_rightturnuptrue)                                                                           \
    X(p_rightturnupfalse)                                                                          \
    X(P_lefttruearrow)                                                                             \
    X(P_leftfalsearrow)                                                                            \
    X(p_lefttruehline)                                                                             \
    X(p_leftfalsehline)                                                                            \
    X(p_connecttrue)                                                                               \
    X(p_connecfalse)                                                                               \
    X(p_connecttruearrow)

enum class Shape : std::uint8_t {
#define CORVANTA_SHAPE_ENUM(name) name,
    CORVANTA_SHAPES(CORVANTA_SHAPE_ENUM)
#undef CORVANTA_SHAPE_ENUM
    // not a shape: no entry at a position
    none,
};

inline constexpr std::size_t kShapeCount = static_cast<std::size_t>(Shape::none);

// Names in the order of the enumeration.
inline constexpr std::array<std::string_view, kShapeCount> kShapeNames = {
#define CORVANTA_SHAPE_NAME(name) #name,
    CORVANTA_SHAPES(CORVANTA_SHAPE_NAME)
#undef CORVANTA_SHAPE_NAME
};

namespace shape_detail {
constexpr bool same_vocabulary() {
    if (std::size(kShapes) != kShapeNames.size()) return false;
    for (std::size_t i = 0; i < kShapeNames.size(); ++i)
        if (kShapes[i].name != kShapeNames[i]) return false;
    return true;
}
} // namespace shape_detail
static_assert(shape_detail::same_vocabulary(),
              "shapes.h must list the pictures of exactly these shapes, in this order");

// The name of a shape; empty for Shape::none.
constexpr std::string_view shape_name(Shape s) {
    return s == Shape::none ? std::string_view{} : kShapeNames[static_cast<std::size_t>(s)];
}

// The shape with exactly this name (case matters); Shape::none if there is none.
Shape shape_from_name(std::string_view name);

// ---------------------------------------------------------------------------
// Reading a script
// ---------------------------------------------------------------------------

struct ScriptHeader {
    int colcount = 0; // N
    int rowcount = 0; // M
    int offset = 0;   // K: script column c is grid column c - K
};

struct ScriptEntry {
    std::int64_t col = 0; // script column
    int row = 0;
    std::string shape;
    std::string text;
    int gcol = 0; // grid column: col - K
};

// The header numbers, or nothing when a keyword, the first "(" or a number is
// missing or not a decimal integer.
std::optional<ScriptHeader> read_script_header(std::string_view script);

// How a reader treats entries whose grid column (column - K) or row does not
// fit an int.
struct ScriptReadOptions {
    // Skip such an entry and read on; otherwise it ends the reading like any
    // malformed entry.
    bool skip_unfit_entries = false;
};

// A finished script read back: its header, its entries in text order (from the
// first "(" up to the end mark or the end of the text; an entry that is cut
// short or malformed ends the reading), whether the reading reached the end
// mark, the label list, and the first entry at a position. Every reader of
// scripts goes through this one.
class ScriptModel {
  public:
    explicit ScriptModel(std::string_view script, ScriptReadOptions options = {});

    // Nothing when the header cannot be read; entries are still read then,
    // with K taken as 0.
    const std::optional<ScriptHeader>& header() const { return header_; }
    const std::vector<ScriptEntry>& entries() const { return entries_; }
    // True when the reading stopped at the end mark, not at a malformed entry
    // or the end of the text.
    bool reached_end_mark() const { return reached_end_mark_; }

    // The first entry at script position (col, row), or nullptr.
    const ScriptEntry* at_script(std::int64_t col, int row) const;
    // The first entry shown in grid cell (gcol, row), or nullptr (also when the
    // header is unreadable).
    const ScriptEntry* at_grid(int gcol, int row) const;

    // "(" gcol "," row "," caption ")" for each p_label and p_goto entry with a
    // usable range, where the caption is the text of that range (1-based,
    // inclusive) shifted by `offset` within `text`, cut to the text, without
    // leading and trailing blanks and control characters. Empty when the
    // header cannot be read.
    std::string label_list(std::string_view text, std::int64_t offset = 0) const;

  private:
    std::optional<ScriptHeader> header_;
    std::vector<ScriptEntry> entries_;
    bool reached_end_mark_ = false;
    // Built on the first lookup: most readers only walk the entries.
    mutable std::unordered_map<std::int64_t, std::unordered_map<int, std::size_t>> first_;
    mutable bool indexed_ = false;
};

// The first entry at script position (col, row), read as ScriptModel reads
// entries but without keeping them: for one lookup in a script that may be huge.
std::optional<ScriptEntry> find_script_entry(std::string_view script, std::int64_t col, int row);

// The entries of a script, as ScriptModel reads them.
std::vector<ScriptEntry> read_script_entries(std::string_view script);

struct SourceRange {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// A range text S-E: usable only if digits on both sides of '-' and E >= S.
std::optional<SourceRange> parse_range(std::string_view text);

// The label list of a script whose ranges point into `code`.
std::string build_label_list(std::string_view script, std::string_view code);

// ---------------------------------------------------------------------------
// Writing a script
// ---------------------------------------------------------------------------

// Appends "(" col "," row "," shape "," text ")".
void append_entry(std::string& out, int col, int row, std::string_view shape,
                  std::string_view text);

// Appends "colcount" N "rowcount" M "script" K.
void append_header(std::string& out, const ScriptHeader& header);

// The entries of a script while it is being written. Entries keep the order in
// which they were put; a lookup by position answers with the first live entry
// there, as a reader of the finished text would, but from an index instead of a
// search through the text.
class ScriptCanvas {
  public:
    // With keep_texts false the cell texts are not stored (for layouts that are
    // only measured).
    explicit ScriptCanvas(bool keep_texts = true) : keep_texts_(keep_texts) {}

    void clear();

    // Appends an entry.
    void put(int col, int row, Shape shape, std::string_view text);
    // Shape of the first entry at (col, row); Shape::none when there is none.
    Shape find(int col, int row) const;
    // Changes the first entry at (col, row): Shape::none removes it, any other
    // shape replaces its shape, and a non-empty text replaces its text. Nothing
    // happens when there is no entry there.
    void set(int col, int row, Shape shape, std::string_view text = {});

    // The live entries in order, written as script entries.
    void append_entries(std::string& out) const;
    std::size_t live_count() const { return live_; }

  private:
    static constexpr std::uint32_t kNil = 0xFFFFFFFFu;

    struct Entry {
        int col;
        int row;
        std::uint32_t text_at; // the text is texts_[text_at, text_at + text_len)
        std::uint32_t text_len;
        // The entries at one position form a chain in the order they were put.
        // Only the first one can be removed, so the chain is the live part.
        std::uint32_t next_same_pos;
        std::uint32_t last_same_pos; // kept up to date on the chain's first entry
        Shape shape;
        bool live;
    };
    // The index from positions to their first live entry, in bands of 64
    // rows. A chart is written from top to bottom and lookups go to cells
    // written shortly before, so the bands in use stay small and in cache.
    struct Slot {
        int col = 0;
        int row = 0;
        std::uint32_t first = kNil; // first live entry there; kNil when all are removed
        Shape shape = Shape::none;  // that entry's shape, which is all a lookup needs
        bool used = false;
    };
    struct Band {
        std::vector<Slot> table; // open addressing, size a power of two
        std::uint32_t used = 0;
    };

    Band* band(int row, bool create);
    const Band* band(int row) const;
    static const Slot* slot_in(const Band& b, int col, int row);
    Slot& slot_for_put(int col, int row);
    static void grow(Band& b);
    std::uint32_t store_text(std::string_view text);

    bool keep_texts_;
    std::size_t live_ = 0;
    std::vector<Entry> entries_;
    std::string texts_;
    std::vector<Band> bands_;          // rows >= 0: band row / 64
    std::vector<Band> negative_bands_; // rows < 0: band (-row - 1) / 64
    std::vector<int> touched_;         // bands used since the last clear (negative: -1 - index)
};

} // namespace corvanta::chart
