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
#include <deque>
#include <memory>
#include <unordered_map>

#include "chart/blockrules.h"
#include "flow/languages.h"
#include "flow/xmls.h"

namespace corvanta::visio {

namespace {

using chart::BlockStep;
using chart::CompoundForm;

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

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A table from positions to a value, open addressing: only positions in use
// hold an entry, none is allocated on its own, and emptying the table takes
// the time its entries took.
template <typename Value> class PosMap {
  public:
    Value* find(int col, int row) {
        if (slots_.empty()) return nullptr;
        const std::uint64_t key = key_of(col, row);
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    // The value at (col, row), made with `fresh` when there is none; `made` tells.
    Value& at(int col, int row, const Value& fresh, bool& made) {
        if (2 * (used_.size() + 1) > slots_.size()) grow();
        const std::uint64_t key = key_of(col, row);
        std::size_t i = home(key);
        while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask();
        Slot& s = slots_[i];
        made = !s.used;
        if (made) {
            s = {key, fresh, true};
            used_.push_back(static_cast<std::uint32_t>(i));
        }
        return s.value;
    }
    void clear() {
        for (const std::uint32_t i : used_) slots_[i].used = false;
        used_.clear();
    }

  private:
    struct Slot {
        std::uint64_t key = 0;
        Value value{};
        bool used = false;
    };
    static std::uint64_t key_of(int col, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
               static_cast<std::uint32_t>(row);
    }
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint64_t key) const {
        // splitmix64's finaliser: neighbouring positions spread over the table.
        key ^= key >> 30;
        key *= 0xbf58476d1ce4e5b9ull;
        key ^= key >> 27;
        key *= 0x94d049bb133111ebull;
        key ^= key >> 31;
        return static_cast<std::size_t>(key) & mask();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used_.clear();
        for (const Slot& s : old) {
            if (!s.used) continue;
            std::size_t i = home(s.key);
            while (slots_[i].used) i = (i + 1) & mask();
            slots_[i] = s;
            used_.push_back(static_cast<std::uint32_t>(i));
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> used_;
};

// The lists indexed by position. Retargeting moves every connector that ends
// at a position, and the ends of nested bodies are moved again at every level
// they end; so a connector's end is not rewritten on every move. Each
// position has a node that the connectors ending there hang on; retargeting
// links the node under the node of the new position (and starts a fresh one
// for the old position), and the ends are read off the links once, when the
// lists are complete. Each node keeps the chain of connectors that end at its
// position now, for de-duplication and for telling whether any ends there.
class ListWriter {
  public:
    ListWriter(VisioLists& out, bool keep_texts) : out_(out), keep_texts_(keep_texts) {}

    void clear() {
        out_ = VisioLists{};
        shapes_at_.clear();
        node_at_.clear();
        nodes_.clear();
        node_of_.clear();
        next_.clear();
    }

    void shape(int col, int row, int type, std::string_view text) {
        bool made = false;
        shapes_at_.at(col, row, 0, made);
        if (!made) return;
        out_.shapes.push_back({col, row, type, keep_texts_ ? std::string(text) : std::string()});
    }

    void conn(int c1, int r1, Side s1, int c2, int r2, Side s2, int type) {
        const std::uint32_t n = node(c2, r2);
        for (std::uint32_t i = nodes_[n].head; i != kNone; i = next_[i]) {
            const ListConnector& k = out_.connectors[i];
            if (k.col1 == c1 && k.row1 == r1 && k.cell1 == s1 && end_side(i) == s2) return;
        }
        const auto index = static_cast<std::uint32_t>(out_.connectors.size());
        out_.connectors.push_back({c1, r1, s1, c2, r2, s2, type});
        node_of_.push_back(n);
        next_.push_back(kNone);
        append(nodes_[n], index, index);
    }

    // Every connector that ends at (c, r) ends at (c2, r2, s2) instead; true
    // when there was any.
    bool retarget(int c, int r, int c2, int r2, Side s2) {
        std::uint32_t* at = node_at_.find(c, r);
        if (!at || *at == kNone || nodes_[*at].head == kNone) return false;
        const std::uint32_t n = *at;
        *at = kNone; // connectors that come to (c, r) later stay there
        const std::uint32_t into = node(c2, r2);
        nodes_[n].parent = into;
        nodes_[n].side = s2;
        append(nodes_[into], nodes_[n].head, nodes_[n].tail);
        nodes_[n].head = nodes_[n].tail = kNone;
        return true;
    }

    bool ends_at(int c, int r) {
        const std::uint32_t* at = node_at_.find(c, r);
        return at && *at != kNone && nodes_[*at].head != kNone;
    }

    // Writes every connector's end where its node's links lead.
    void finish() {
        for (std::size_t i = 0; i < out_.connectors.size(); ++i) {
            const std::uint32_t n = node_of_[i];
            if (nodes_[n].parent == kNone) continue;
            const std::uint32_t root = find_root(n);
            ListConnector& k = out_.connectors[i];
            k.col2 = nodes_[root].col;
            k.row2 = nodes_[root].row;
            k.cell2 = nodes_[n].side;
        }
    }

  private:
    struct Node {
        int col;
        int row;
        std::uint32_t parent = kNone; // where its connectors went, once retargeted
        Side side = Side::top;        // the side they end at since (with the parent's last)
        std::uint32_t head = kNone;   // the connectors ending here now
        std::uint32_t tail = kNone;
    };

    // The node of the connectors that end at a position now.
    std::uint32_t node(int col, int row) {
        bool made = false;
        std::uint32_t& at = node_at_.at(col, row, kNone, made);
        if (at == kNone) {
            at = static_cast<std::uint32_t>(nodes_.size());
            nodes_.push_back({col, row});
        }
        return at;
    }

    void append(Node& into, std::uint32_t head, std::uint32_t tail) {
        if (head == kNone) return;
        if (into.head == kNone) {
            into.head = head;
        } else {
            next_[into.tail] = head;
        }
        into.tail = tail;
    }

    // The node a retargeted node's connectors end at now. Links are shortened
    // on the way, each keeping the side of the last retargeting along it.
    std::uint32_t find_root(std::uint32_t n) {
        std::uint32_t root = n;
        while (nodes_[root].parent != kNone) root = nodes_[root].parent;
        // The last link into the root decides the side.
        std::uint32_t last = n;
        while (nodes_[last].parent != root) last = nodes_[last].parent;
        const Side side = nodes_[last].side;
        for (std::uint32_t x = n; x != root;) {
            const std::uint32_t up = nodes_[x].parent;
            nodes_[x].parent = root;
            nodes_[x].side = side;
            x = up;
        }
        return root;
    }

    // The side a connector ends at now.
    Side end_side(std::uint32_t i) {
        const std::uint32_t n = node_of_[i];
        if (nodes_[n].parent == kNone) return out_.connectors[i].cell2;
        find_root(n);
        return nodes_[n].side;
    }

    VisioLists& out_;
    bool keep_texts_;
    PosMap<char> shapes_at_;
    PosMap<std::uint32_t> node_at_;
    std::vector<Node> nodes_;
    std::vector<std::uint32_t> node_of_; // by connector: the node it came to
    std::vector<std::uint32_t> next_;    // by connector: the next one in its node's chain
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
    // Measurements by the position of the body's <statement>: a body is
    // always reached through the same constructs, so at the same level and
    // nesting depth.
    std::unordered_map<std::int32_t, std::uint32_t> measure_at_;
    std::deque<Measure> measures_;                  // stays where it is as it grows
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
    real_.finish();
    out_.columns = maxc_ - minc_ + 4;
    out_.rows = cur_row_ + 3;
    out_.offset = minc_ - 1;
    measure_at_.clear();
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
    const std::int32_t key = tag_.pos;
    if (const auto it = measure_at_.find(key); it != measure_at_.end()) {
        const Measure& known = measures_[it->second];
        return known.ok ? &known : nullptr;
    }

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
    measure_at_.emplace(key, static_cast<std::uint32_t>(measures_.size()));
    const Measure& kept = measures_.emplace_back(std::move(m));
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
