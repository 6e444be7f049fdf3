// The Visio lists follow the grid layout's block loop and level rules with
// other writes: a shape per statement or decision on every second row, and a
// connector from a side of one shape to a side of the next. A connector that
// leaves a body points at the position below the body; the constructs around
// it retarget such connectors to where the flow really goes on.
//
// A two-way branch places its bodies by their measured extents. A body's
// lists depend only on the body itself (nothing written around it reaches
// into the positions a body uses), so each body is measured once, alone, on
// lists of its own, and the measurement is reused: every body is laid out for
// real once and measured at most once, however deep branches nest.
#include "visio/vlists.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "chart/blockrules.h"
#include "flow/languages.h"
#include "flow/xmls.h"

namespace corvanta::visio {

namespace {

using chart::BlockStep;
using chart::CompoundForm;

constexpr std::uint64_t pos_key(int col, int row) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
           static_cast<std::uint32_t>(row);
}

// ---------------------------------------------------------------------------
// Element types
// ---------------------------------------------------------------------------

struct KindType {
    int kind;
    int type;
};

// The shape of a jump, and of a compound statement drawn as one box.
constexpr KindType kJumpTypes[] = {
    {flow::tag_break, t_break}, {flow::tag_continue, t_continue}, {flow::tag_return, t_return},
    {flow::tag_exit, t_exit},   {flow::tag_goto, t_goto},
};
constexpr KindType kCollapsedTypes[] = {
    {flow::tag_if, t_if2},          {flow::tag_switch, t_switch2},  {flow::tag_for, t_for2},
    {flow::tag_dountil, t_dountil}, {flow::tag_untildo, t_untildo}, {flow::tag_dowhile, t_dowhile},
    {flow::tag_whiledo, t_whiledo},
};

template <std::size_t N> int type_of(const KindType (&table)[N], int kind) {
    for (const KindType& k : table)
        if (k.kind == kind) return k.type;
    return t_code;
}

// Loops that test first: the header, and the lines into the body and out of
// the loop.
struct TestFirst {
    int opener;
    int header;
    int into_body;
    int exit;
};
constexpr TestFirst kTestFirst[] = {
    {flow::tag_for, t_for, t_trueline, t_falseline},
    {flow::tag_whiledo, t_while, t_trueline, t_falseline},
    {flow::tag_untildo, t_until, t_falseline, t_trueline},
};

// Loops that test last: the foot, and the lines back to the body and out.
struct TestLast {
    int opener;
    int foot;
    int back;
    int exit;
};
constexpr TestLast kTestLast[] = {
    {flow::tag_dowhile, t_while, t_trueline, t_falseline},
    {flow::tag_dountil, t_until, t_falseline, t_trueline},
};

template <typename T, std::size_t N> const T& loop_of(const T (&table)[N], int opener) {
    for (const T& t : table)
        if (t.opener == opener) return t;
    return table[0];
}

// ---------------------------------------------------------------------------
// The lists while they are written
// ---------------------------------------------------------------------------

struct ConnKey {
    int c1, r1, c2, r2;
    Side s1, s2;
    bool operator==(const ConnKey&) const = default;
};
struct ConnKeyHash {
    std::size_t operator()(const ConnKey& k) const {
        std::uint64_t h = pos_key(k.c1, k.r1);
        h = h * 0x9E3779B97F4A7C15ull ^ pos_key(k.c2, k.r2);
        h = h * 0x9E3779B97F4A7C15ull ^
            (static_cast<unsigned>(k.s1) * 4u + static_cast<unsigned>(k.s2));
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

ConnKey key_of(const ListConnector& c) {
    return {c.col1, c.row1, c.col2, c.row2, c.cell1, c.cell2};
}

// Empties a hash table without paying for buckets a large earlier use left.
template <typename Map> void reset(Map& m) {
    if (m.bucket_count() > 4 * (m.size() + 64))
        m = Map();
    else
        m.clear();
}

// The lists indexed by position: which positions hold a shape, which
// connectors exist (by their first six fields), and which connectors end at
// a position. All lookups are by hash; only positions in use are stored.
class ListWriter {
  public:
    ListWriter(VisioLists& out, bool keep_texts) : out_(out), keep_texts_(keep_texts) {}

    void clear() {
        out_ = VisioLists{};
        reset(shapes_at_);
        reset(conn_count_);
        reset(ending_at_);
    }

    void shape(int col, int row, int type, std::string_view text) {
        if (!shapes_at_.insert(pos_key(col, row)).second) return;
        out_.shapes.push_back({col, row, type, keep_texts_ ? std::string(text) : std::string()});
    }

    void conn(int c1, int r1, Side s1, int c2, int r2, Side s2, int type) {
        const ListConnector c{c1, r1, s1, c2, r2, s2, type};
        int& count = conn_count_[key_of(c)];
        if (count > 0) return;
        ++count;
        ending_at_[pos_key(c2, r2)].push_back(static_cast<std::uint32_t>(out_.connectors.size()));
        out_.connectors.push_back(c);
    }

    // Every connector that ends at (c, r) ends at (c2, r2, s2) instead; true
    // when there was any.
    bool retarget(int c, int r, int c2, int r2, Side s2) {
        const auto it = ending_at_.find(pos_key(c, r));
        if (it == ending_at_.end() || it->second.empty()) return false;
        std::vector<std::uint32_t> moved = std::move(it->second);
        ending_at_.erase(it);
        for (const std::uint32_t i : moved) {
            ListConnector& k = out_.connectors[i];
            forget(key_of(k));
            k.col2 = c2;
            k.row2 = r2;
            k.cell2 = s2;
            ++conn_count_[key_of(k)];
        }
        std::vector<std::uint32_t>& into = ending_at_[pos_key(c2, r2)];
        if (into.size() < moved.size()) into.swap(moved);
        into.insert(into.end(), moved.begin(), moved.end());
        return true;
    }

    bool ends_at(int c, int r) const {
        const auto it = ending_at_.find(pos_key(c, r));
        return it != ending_at_.end() && !it->second.empty();
    }

  private:
    void forget(const ConnKey& k) {
        const auto it = conn_count_.find(k);
        if (it != conn_count_.end() && --it->second == 0) conn_count_.erase(it);
    }

    VisioLists& out_;
    bool keep_texts_;
    std::unordered_set<std::uint64_t> shapes_at_;
    std::unordered_map<ConnKey, int, ConnKeyHash> conn_count_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> ending_at_;
};

// ---------------------------------------------------------------------------
// The layout
// ---------------------------------------------------------------------------

class ListsLayout {
  public:
    ListsLayout(std::string_view data, int lang_slot, VisioLists& out)
        : data_(data), arms_(flow::case_arms_of_slot(lang_slot)), out_(out), real_(out, true) {}

    bool run(int level);

  private:
    using TagState = flow::XmlsReader::State;

    // What laying out one body did, relative to its first position.
    struct Measure {
        bool ok = false;
        TagState end;       // the element current after the body
        int height = 0;     // rows used
        int left = 0;       // leftmost column used, minus the body's column
        int right = 0;      // rightmost column used, minus the body's column
        bool exits = false; // some connector of the body leaves it (ends below it)
    };
    struct MeasureKey {
        std::int32_t pos;
        int level;
        int depth;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureKeyHash {
        std::size_t operator()(const MeasureKey& k) const {
            std::uint64_t h = static_cast<std::uint32_t>(k.pos);
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.level);
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.depth);
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    struct Scratch {
        VisioLists lists;
        ListWriter writer{lists, false};
    };
    struct Extent {
        int lo;
        int hi;
        void widen(int c) {
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    };

    // --- writes ---
    void shape(int col, int row, int type) { lists_->shape(col, row, type, tag_.text); }
    void conn(int c1, int r1, Side s1, int c2, int r2, Side s2, int type) {
        lists_->conn(c1, r1, s1, c2, r2, s2, type);
    }
    // A shape with the connector down to the position two rows below it.
    void box(int type) {
        shape(cur_col_, cur_row_, type);
        conn(cur_col_, cur_row_, Side::bottom, cur_col_, cur_row_ + 2, Side::top, t_connector);
        cur_row_ += 2;
    }

    // --- blocks ---
    bool lay_block(int col, int row, int level, int depth);
    bool lay_block_here(int col, int row, int level, int depth);
    bool lay_item(int level, int depth, Extent& extent);
    bool lay_collapsed(int type, int closer);

    // --- measuring ---
    const Measure* measure(int level, int depth);
    void apply(const Measure& m, int col, int row);

    // --- compound statements ---
    bool lay_if(int sub, int depth, Extent& extent);
    void keep_failed_pass(const TagState& at, int col, int row, int level, int depth);
    bool lay_if_without_else(int d, int f, const TagState& at_if, int sub, int depth,
                             Extent& extent);
    bool lay_if_with_else(int d, int f, const TagState& at_if, int x, int t, int sub, int depth,
                          Extent& extent);
    bool lay_test_first(int kind, int sub, int depth, Extent& extent);
    bool lay_test_last(int kind, int sub, int depth, Extent& extent);
    bool lay_switch(int sub, int depth, Extent& extent);

    std::string_view data_;
    flow::CaseArms arms_;
    VisioLists& out_;
    flow::XmlsReader tag_;
    int cur_col_ = 100;
    int cur_row_ = 1;
    int minc_ = 100;
    int maxc_ = 100;

    ListWriter real_;
    ListWriter* lists_ = &real_;
    bool measuring_ = false;
    std::unordered_map<MeasureKey, Measure, MeasureKeyHash> measures_;
    std::vector<std::unique_ptr<Scratch>> scratch_; // one per nesting of measurements
    std::size_t measuring_depth_ = 0;
    int placeholder_row_ = 0; // from-rows of stand-ins for the exits of measured bodies
};

bool ListsLayout::run(int level) {
    real_.clear();
    tag_.start(data_);
    if (tag_.kind != flow::tag_statement) return false;
    minc_ = maxc_ = cur_col_ = 100;
    real_.shape(100, 1, t_start, "1-2");
    conn(100, 1, Side::bottom, 100, 3, Side::top, t_connector);
    const bool laid_out = lay_block(100, 3, level, 1);
    shape(cur_col_, cur_row_, t_end);
    out_.columns = maxc_ - minc_ + 4;
    out_.rows = cur_row_ + 3;
    out_.offset = minc_ - 1;
    measures_.clear();
    if (!laid_out) return false;
    tag_.next();
    return tag_.kind == flow::kTagEndOfText;
}

// ---------------------------------------------------------------------------
// Blocks
// ---------------------------------------------------------------------------

// Lays out the block whose <statement> is current. While a body is measured,
// the bodies inside it are not laid out again: their kept measurement moves
// the state on, and a stand-in connector marks where their flow leaves them.
bool ListsLayout::lay_block(int col, int row, int level, int depth) {
    if (!measuring_) return lay_block_here(col, row, level, depth);
    const Measure* m = measure(level, depth);
    if (!m) return false;
    apply(*m, col, row);
    if (m->exits) {
        --placeholder_row_;
        conn(col, placeholder_row_, Side::bottom, col, row + m->height, Side::top, t_connector);
    }
    return true;
}

bool ListsLayout::lay_block_here(int col, int row, int level, int depth) {
    cur_col_ = col;
    cur_row_ = row;
    if (depth > chart::kMaxLayoutDepth) return false;
    if (chart::whole_block(level)) {
        if (!tag_.skip_to_close(flow::tag_statement_close)) return false;
        box(t_statement);
        minc_ = maxc_ = col;
        return true;
    }
    Extent extent{col, col};
    tag_.next();
    for (;;) {
        switch (chart::block_step(tag_.kind, level)) {
        case BlockStep::close_block:
            minc_ = extent.lo;
            maxc_ = extent.hi;
            return true;
        case BlockStep::end_of_text:
            return false;
        default:
            if (!lay_item(level, depth, extent)) return false;
        }
    }
}

bool ListsLayout::lay_item(int level, int depth, Extent& extent) {
    const int kind = tag_.kind;
    switch (chart::block_step(kind, level)) {
    case BlockStep::code:
        box(t_code);
        tag_.next();
        return true;
    case BlockStep::label:
        box(t_label);
        tag_.next();
        return true;
    case BlockStep::jump:
        // Nothing leaves a jump.
        shape(cur_col_, cur_row_, type_of(kJumpTypes, kind));
        cur_row_ += 2;
        tag_.next();
        return true;
    case BlockStep::except:
        return lay_collapsed(t_catch, flow::tag_except_close);
    case BlockStep::collapsed:
        return lay_collapsed(type_of(kCollapsedTypes, kind), chart::compound_of(kind)->closer);
    case BlockStep::open:
        break;
    default:
        tag_.next();
        return true;
    }
    const int sub = chart::sub_level(level);
    Extent inner{cur_col_, cur_col_};
    bool ok = false;
    switch (chart::compound_of(kind)->form) {
    case CompoundForm::branch:
        ok = lay_if(sub, depth, inner);
        break;
    case CompoundForm::multi_way:
        ok = lay_switch(sub, depth, inner);
        break;
    case CompoundForm::test_first:
        ok = lay_test_first(kind, sub, depth, inner);
        break;
    case CompoundForm::test_last:
        ok = lay_test_last(kind, sub, depth, inner);
        break;
    }
    if (!ok) return false;
    extent.widen(inner.lo);
    extent.widen(inner.hi);
    return true;
}

bool ListsLayout::lay_collapsed(int type, int closer) {
    if (!tag_.skip_to_close(closer)) return false;
    box(type);
    tag_.next();
    return true;
}

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

// The measurement of the body whose <statement> is current, laid out alone at
// (0, 1) on lists of its own; nullptr when the body cannot be laid out.
// Leaves the reading and writing state as it was.
const ListsLayout::Measure* ListsLayout::measure(int level, int depth) {
    const MeasureKey key{tag_.pos, level, depth};
    if (const auto it = measures_.find(key); it != measures_.end())
        return it->second.ok ? &it->second : nullptr;

    const TagState start = tag_.state();
    const int col = cur_col_, row = cur_row_, lo = minc_, hi = maxc_;
    ListWriter* const lists = lists_;
    const bool was_measuring = measuring_;

    if (scratch_.size() <= measuring_depth_) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& scratch = *scratch_[measuring_depth_++];
    scratch.writer.clear();
    lists_ = &scratch.writer;
    measuring_ = true;

    Measure m;
    m.ok = lay_block_here(0, 1, level, depth);
    if (m.ok) {
        m.end = tag_.state();
        m.height = cur_row_ - 1;
        m.left = minc_;
        m.right = maxc_;
        m.exits = scratch.writer.ends_at(0, cur_row_);
    }

    --measuring_depth_;
    lists_ = lists;
    measuring_ = was_measuring;
    cur_col_ = col;
    cur_row_ = row;
    minc_ = lo;
    maxc_ = hi;
    tag_.restore(start);
    const Measure& kept = measures_.emplace(key, std::move(m)).first->second;
    return kept.ok ? &kept : nullptr;
}

// Leaves the state as laying out the measured body at (col, row) would.
void ListsLayout::apply(const Measure& m, int col, int row) {
    cur_col_ = col;
    cur_row_ = row + m.height;
    minc_ = col + m.left;
    maxc_ = col + m.right;
    tag_.restore(m.end);
}

// ---------------------------------------------------------------------------
// Two-way branch
// ---------------------------------------------------------------------------

// A branch that cannot be laid out keeps the passes that were made: the body
// starting at `at` is laid out for real where it was measured. Inside a
// measurement nothing of a failure is kept (the measurement fails as a whole),
// so a failure deep down is not laid out again at every level above it.
void ListsLayout::keep_failed_pass(const TagState& at, int col, int row, int level, int depth) {
    if (measuring_) return;
    tag_.restore(at);
    lay_block_here(col, row, level, depth);
}

// The bodies are measured where they would stand against the decision's
// column. A body that cannot be laid out, or a first body followed by neither
// a second one nor the closer, is laid out for real where it was measured:
// the lists keep what was written up to the failure.
bool ListsLayout::lay_if(int sub, int depth, Extent& extent) {
    const int d = cur_col_;
    const int f = cur_row_;
    shape(d, f, t_if);
    const TagState at_if = tag_.state();

    tag_.next();
    if (tag_.kind != flow::tag_statement) return false;
    const TagState first = tag_.state();
    const Measure* m1 = measure(sub, depth + 1);
    if (!m1) {
        keep_failed_pass(first, d - 1, f + 1, sub, depth + 1);
        return false;
    }
    apply(*m1, d - 1, f + 1);
    const int x = 2 * d - maxc_ - 2; // puts the first body's rightmost column at d - 1
    const int t = cur_row_ - 1;

    tag_.next();
    if (tag_.kind == flow::tag_if_close)
        return lay_if_without_else(d, f, at_if, sub, depth, extent);
    if (tag_.kind != flow::tag_statement) {
        const TagState wrong = tag_.state();
        keep_failed_pass(first, d - 1, f + 1, sub, depth + 1);
        if (!measuring_) tag_.restore(wrong);
        return false;
    }
    const TagState second = tag_.state();
    const Measure* m2 = measure(sub, depth + 1);
    if (!m2) {
        keep_failed_pass(first, d - 1, f + 1, sub, depth + 1);
        keep_failed_pass(second, d + 1, f + 1, sub, depth + 1);
        return false;
    }
    apply(*m2, d + 1, f + 1);
    return lay_if_with_else(d, f, at_if, x, t, sub, depth, extent);
}

// The body runs straight down; the false line goes around it on the right
// through a junction dot.
bool ListsLayout::lay_if_without_else(int d, int f, const TagState& at_if, int sub, int depth,
                                      Extent& extent) {
    tag_.restore(at_if);
    conn(d, f, Side::bottom, d, f + 2, Side::top, t_trueline);
    tag_.next();
    if (!lay_block(d, f + 2, sub, depth + 1)) return false;
    extent.widen(minc_);
    extent.widen(maxc_);
    tag_.next();
    if (tag_.kind != flow::tag_if_close) return false;
    extent.widen(maxc_ + 1);
    shape(maxc_ + 1, cur_row_ - 1, t_dot);
    conn(d, f, Side::right, maxc_ + 1, cur_row_ - 1, Side::top, t_falseline);
    conn(maxc_ + 1, cur_row_ - 1, Side::left, d, cur_row_, Side::top, t_falseline);
    tag_.next();
    return true;
}

// True body on the left, false body on the right; both lead to the position
// below the longer one.
bool ListsLayout::lay_if_with_else(int d, int f, const TagState& at_if, int x, int t, int sub,
                                   int depth, Extent& extent) {
    const int y = 2 * d - minc_ + 2; // puts the second body's leftmost column at d + 1
    const int e = cur_row_ - 1;
    const int j = std::max(t, e);

    tag_.restore(at_if);
    conn(d, f, Side::left, x, f + 1, Side::top, t_trueline);
    tag_.next();
    if (!lay_block(x, f + 1, sub, depth + 1)) return false;
    extent.widen(minc_);
    extent.widen(maxc_);
    lists_->retarget(x, cur_row_, d, j + 1, Side::top);

    conn(d, f, Side::right, y, f + 1, Side::top, t_falseline);
    tag_.next();
    if (!lay_block(y, f + 1, sub, depth + 1)) return false;
    extent.widen(minc_);
    extent.widen(maxc_);
    lists_->retarget(y, cur_row_, d, j + 1, Side::top);

    tag_.next();
    if (tag_.kind != flow::tag_if_close) return false;
    cur_col_ = d;
    cur_row_ = j + 1;
    tag_.next();
    return true;
}

// ---------------------------------------------------------------------------
// Loops
// ---------------------------------------------------------------------------

// The body's end leads through a dot on the left back up into the header; the
// exit leaves the header on the right and comes back below the body.
bool ListsLayout::lay_test_first(int kind, int sub, int depth, Extent& extent) {
    const TestFirst& loop = loop_of(kTestFirst, kind);
    const int closer = chart::compound_of(kind)->closer;
    const int d = cur_col_;
    const int f = cur_row_;
    shape(d, f, loop.header);
    conn(d, f, Side::bottom, d, f + 2, Side::top, loop.into_body);
    cur_row_ = f + 2;
    tag_.next();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(d, f + 2, sub, depth + 1)) return false;
    extent.widen(minc_);
    extent.widen(maxc_);
    tag_.next();
    if (tag_.kind != closer) return false;

    // A body that ends in a jump leaves nothing to lead back.
    if (lists_->retarget(d, cur_row_, minc_ - 1, cur_row_ - 1, Side::right)) {
        extent.widen(minc_ - 1);
        shape(minc_ - 1, cur_row_ - 1, t_dot);
        conn(minc_ - 1, cur_row_ - 1, Side::top, d, f, Side::left, t_connector);
    }
    shape(maxc_ + 1, cur_row_, t_dot);
    conn(d, f, Side::right, maxc_ + 1, cur_row_, Side::top, loop.exit);
    conn(maxc_ + 1, cur_row_, Side::left, d, cur_row_ + 1, Side::top, loop.exit);
    extent.widen(maxc_ + 1);
    cur_row_ += 1;
    tag_.next();
    return true;
}

// The condition sits below the body; the back line runs up on the left.
bool ListsLayout::lay_test_last(int kind, int sub, int depth, Extent& extent) {
    const TestLast& loop = loop_of(kTestLast, kind);
    const int closer = chart::compound_of(kind)->closer;
    const int d = cur_col_;
    const int f = cur_row_;
    tag_.next();
    if (tag_.kind != flow::tag_statement) return false;
    if (!lay_block(d, f, sub, depth + 1)) return false;
    extent.widen(minc_);
    extent.widen(maxc_);
    tag_.next();
    if (tag_.kind != closer) return false;

    shape(d, cur_row_, loop.foot);
    if (minc_ == d) {
        conn(d, cur_row_, Side::left, d, f, Side::top, loop.back);
    } else {
        shape(minc_ - 1, cur_row_, t_dot);
        conn(d, cur_row_, Side::left, minc_ - 1, cur_row_, Side::right, loop.back);
        conn(minc_ - 1, cur_row_, Side::top, d, f, Side::top, loop.back);
    }
    extent.widen(minc_ - 1);
    cur_row_ += 1;
    conn(d, cur_row_ - 1, Side::bottom, d, cur_row_ + 1, Side::top, loop.exit);
    cur_row_ += 1;
    tag_.next();
    return true;
}

// ---------------------------------------------------------------------------
// Multi-way branch
// ---------------------------------------------------------------------------

// The alternatives stack in the column; a dot on the right dispatches to each
// alternative's symbol.
bool ListsLayout::lay_switch(int sub, int depth, Extent& extent) {
    const int d = cur_col_;
    const int f = cur_row_;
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
        if (!lay_block(d, cur_row_, sub, depth + 1)) return false;
        extent.widen(minc_);
        extent.widen(maxc_);
        w = std::max(w, maxc_);
        if (arms_ == flow::CaseArms::separate) {
            shape(d, cur_row_, t_switchend);
            cur_row_ += 2;
        }
        tag_.next();
    }
    if (tag_.kind != flow::tag_switch_close) return false;

    if (arms_ == flow::CaseArms::fall_through) {
        box(t_switchend);
    } else if (arms_ == flow::CaseArms::separate) {
        conn(d, cur_row_ - 2, Side::bottom, d, cur_row_, Side::top, t_connector);
    }
    shape(w + 1, f + 1, t_dot);
    conn(d, f, Side::bottom, w + 1, f + 1, Side::left, t_connector);
    for (const int r : rows) conn(w + 1, f + 1, Side::bottom, d, r, Side::right, t_connector);
    extent.widen(w + 1);
    tag_.next();
    return true;
}

// Blanks and control characters, as the text around the flow structure.
bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
}

} // namespace

bool make_visio_lists(std::string_view xmls, int lang_slot, int level, VisioLists& lists) {
    while (!xmls.empty() && is_blank(xmls.front())) xmls.remove_prefix(1);
    while (!xmls.empty() && is_blank(xmls.back())) xmls.remove_suffix(1);
    std::string data(xmls);
    data += flow::kEndMark;
    ListsLayout layout(data, lang_slot, lists);
    return layout.run(level);
}

std::string lists_text(const VisioLists& lists) {
    std::string out;
    out.reserve(24 * (lists.shapes.size() + 2 * lists.connectors.size()) + 32);
    const auto num = [&out](int v) {
        out += std::to_string(v);
        out += ' ';
    };
    for (const ListShape& s : lists.shapes) {
        out += "S ";
        num(s.col);
        num(s.row);
        num(s.type);
        out += s.text;
        out += '\n';
    }
    for (const ListConnector& c : lists.connectors) {
        out += "C ";
        num(c.col1);
        num(c.row1);
        out += side_cell(c.cell1);
        out += ' ';
        num(c.col2);
        num(c.row2);
        out += side_cell(c.cell2);
        out += ' ';
        out += std::to_string(c.type);
        out += '\n';
    }
    out += "N " + std::to_string(lists.columns) + " " + std::to_string(lists.rows) + " " +
           std::to_string(lists.offset) + "\n";
    return out;
}

} // namespace corvanta::visio
