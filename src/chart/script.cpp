/*
 * Reads and writes grid scripts. Readers take the body before the first end mark, pull the three
 * header numbers out from between their keywords, and walk the entries with one shared walker.
 * ScriptModel keeps every entry and builds an index on its first lookup, while find_script_entry
 * stops at the first match. Writers append the header and the entries as text. ScriptCanvas keeps
 * entries in put order, finds the first live entry at each position through per-band hash tables,
 * and links the entries at one position so that removing the first one uncovers the next.
 */
#include "chart/script.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace corvanta::chart {

namespace {

constexpr char kEndMark = '\x01';

// A whole decimal integer with an optional leading '-', nothing else.
std::optional<int> parse_int(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int value = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars rejects a leading '+' or blanks. The ptr check rejects trailing text such as
    // "12a", and a value outside int gives an error code, which also leads to nothing.
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The script up to (not including) its end mark.
std::string_view body_of(std::string_view script) {
    const std::size_t end = script.find(kEndMark);
    return end == std::string_view::npos ? script : script.substr(0, end);
}

// Text between `from` and the next `stop`, moving `pos` past the stop
// character; nothing when the stop is missing.
std::optional<std::string_view> field(std::string_view s, std::size_t& pos, char stop) {
    // For example, with s "12,3," and pos 0, the stop ',' gives "12" and leaves pos at 3.
    const std::size_t end = s.find(stop, pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view f = s.substr(pos, end - pos);
    pos = end + 1;
    return f;
}

// A whole decimal 64-bit integer with an optional leading '-', nothing else.
std::optional<std::int64_t> parse_int64(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), last, value);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    return value;
}

bool fits_int(std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

struct RawEntry {
    std::int64_t col;
    std::int64_t row;
    std::string_view shape;
    std::string_view text;
};

// Reads the entry that starts at `pos` ("(" col "," row "," shape "," text ")")
// and moves `pos` past it; nothing for an entry cut short or malformed.
std::optional<RawEntry> read_entry(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || s[pos] != '(') return std::nullopt;
    std::size_t p = pos + 1;
    const auto col = field(s, p, ',');
    if (!col) return std::nullopt;
    const auto row = field(s, p, ',');
    if (!row) return std::nullopt;
    const auto shape = field(s, p, ',');
    if (!shape) return std::nullopt;
    // The text runs to the first ')' after the shape.
    const auto text = field(s, p, ')');
    if (!text) return std::nullopt;
    const auto c = parse_int64(*col);
    const auto r = parse_int64(*row);
    if (!c || !r) return std::nullopt;
    // pos moves only when the whole entry reads, so the caller's position is unchanged on failure.
    pos = p;
    return RawEntry{*c, *r, *shape, *text};
}

bool is_blank_or_control(char c) {
    // Every byte up to and including the space counts, so tab, newline and NUL are trimmed too.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank_or_control(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank_or_control(s.back())) s.remove_suffix(1);
    return s;
}

// The characters first..last (1-based, inclusive) of `text`, cut to the text.
std::string_view text_range(std::string_view text, std::int64_t first, std::int64_t last) {
    // The range is clamped to the text. With "abcdef", 0..9 becomes 1..6, and 5..3 gives an empty
    // view.
    first = std::max<std::int64_t>(first, 1);
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(text.size()));
    if (first > last) return {};
    return text.substr(static_cast<std::size_t>(first - 1),
                       static_cast<std::size_t>(last - first + 1));
}

} // namespace

Shape shape_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kShapeCount; ++i)
        if (kShapeNames[i] == name) return static_cast<Shape>(i);
    return Shape::none;
}

std::optional<ScriptHeader> read_script_header(std::string_view script) {
    const std::string_view s = body_of(script);
    // Each keyword's first occurrence is used. The 8 and 6 below are the lengths of
    // "colcount"/"rowcount" and "script". For "colcount3rowcount4script-2(" this gives N "3", M
    // "4" and K "-2".
    const std::size_t cc = s.find("colcount");
    const std::size_t rc = s.find("rowcount");
    const std::size_t sc = s.find("script");
    const std::size_t open = s.find('(');
    if (cc == std::string_view::npos || rc == std::string_view::npos ||
        sc == std::string_view::npos || open == std::string_view::npos)
        return std::nullopt;
    const std::size_t n_begin = cc + 8, m_begin = rc + 8, k_begin = sc + 6;
    // The keywords must come in order. Otherwise a field length would wrap around as an unsigned
    // value; an empty field fails in parse_int.
    if (rc < n_begin || sc < m_begin || open < k_begin) return std::nullopt;
    const auto n = parse_int(s.substr(n_begin, rc - n_begin));
    const auto m = parse_int(s.substr(m_begin, sc - m_begin));
    const auto k = parse_int(s.substr(k_begin, open - k_begin));
    if (!n || !m || !k) return std::nullopt;
    return ScriptHeader{*n, *m, *k};
}

std::optional<SourceRange> parse_range(std::string_view text) {
    // The text is split at the first '-'. Because all_digits forbids signs, both ends are
    // non-negative: "5-9" gives 5..9, while "-3-4" is rejected. Values beyond int32 fail in
    // from_chars.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view left = text.substr(0, dash);
    const std::string_view right = text.substr(dash + 1);
    if (!all_digits(left) || !all_digits(right)) return std::nullopt;
    std::int32_t start = 0, end = 0;
    if (std::from_chars(left.data(), left.data() + left.size(), start).ec != std::errc{})
        return std::nullopt;
    if (std::from_chars(right.data(), right.data() + right.size(), end).ec != std::errc{})
        return std::nullopt;
    // An equal start and end is kept; it covers one character.
    if (end < start) return std::nullopt;
    return SourceRange{start, end};
}

// ---------------------------------------------------------------------------

namespace {

// Walks the entries as every reader reads them, handing each one that is kept
// to `visit` until it returns false; true when the walk reached the end mark.
template <class Visit>
bool walk_entries(std::string_view script, std::int64_t k, ScriptReadOptions options,
                  Visit&& visit) {
    const std::string_view s = body_of(script);
    // Entries start at the first '('. They must follow one another with nothing between them,
    // since read_entry needs '(' exactly at pos. Any other character ends the walk with false.
    std::size_t pos = s.find('(');
    if (pos != std::string_view::npos) {
        while (pos < s.size()) {
            const std::optional<RawEntry> e = read_entry(s, pos);
            if (!e) return false;
            // The grid column is computed in 64 bits and must then fit an int, like the row,
            // before the entry is handed on.
            const std::int64_t gcol = e->col - k;
            if (!fits_int(gcol) || !fits_int(e->row)) {
                // read_entry has already moved pos past the unfit entry, so continue goes on with
                // the next one.
                if (options.skip_unfit_entries) continue;
                return false;
            }
            if (!visit(*e, static_cast<int>(gcol))) return false;
        }
    }
    // True only when the entries ran out exactly at an end mark. Hitting the end of a text that
    // has no mark gives false.
    return s.size() < script.size();
}

ScriptEntry entry_of(const RawEntry& e, int gcol) {
    return {e.col, static_cast<int>(e.row), std::string(e.shape), std::string(e.text), gcol};
}

} // namespace

ScriptModel::ScriptModel(std::string_view script, ScriptReadOptions options)
    : header_(read_script_header(script)) {
    // K is taken as 0 when the header cannot be read.
    reached_end_mark_ = walk_entries(script, header_ ? header_->offset : 0, options,
                                     [this](const RawEntry& e, int gcol) {
                                         entries_.push_back(entry_of(e, gcol));
                                         return true;
                                     });
}

std::optional<ScriptEntry> find_script_entry(std::string_view script, std::int64_t col, int row) {
    const std::optional<ScriptHeader> header = read_script_header(script);
    std::optional<ScriptEntry> found;
    // With default options, an unfit entry ends the search. The first match in text order is kept
    // by stopping the walk there.
    walk_entries(script, header ? header->offset : 0, {}, [&](const RawEntry& e, int gcol) {
        if (e.col != col || e.row != row) return true;
        found = entry_of(e, gcol);
        return false;
    });
    return found;
}

const ScriptEntry* ScriptModel::at_script(std::int64_t col, int row) const {
    if (!indexed_) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            first_[entries_[i].col].try_emplace(entries_[i].row, i);
        indexed_ = true;
    }
    const auto c = first_.find(col);
    if (c == first_.end()) return nullptr;
    const auto r = c->second.find(row);
    return r == c->second.end() ? nullptr : &entries_[r->second];
}

const ScriptEntry* ScriptModel::at_grid(int gcol, int row) const {
    if (!header_) return nullptr;
    // The grid column is shifted back by K in 64 bits; for example, gcol 2 with K -3 gives script
    // column -1.
    return at_script(static_cast<std::int64_t>(gcol) + header_->offset, row);
}

std::string ScriptModel::label_list(std::string_view text, std::int64_t offset) const {
    std::string list;
    if (!header_) return list;
    for (const ScriptEntry& e : entries_) {
        if (e.shape != "p_label" && e.shape != "p_goto") continue;
        const auto range = parse_range(e.text);
        if (!range) continue;
        list += '(';
        // The list carries the grid column, not the script column.
        list += std::to_string(e.gcol);
        list += ',';
        list += std::to_string(e.row);
        list += ',';
        // For example, text "  foo: x", range 1-5 and offset 0 take "  foo", which is trimmed to
        // "foo".
        list += trim(text_range(text, offset + range->start, offset + range->end));
        list += ')';
    }
    return list;
}

std::vector<ScriptEntry> read_script_entries(std::string_view script) {
    return ScriptModel(script).entries();
}

std::string build_label_list(std::string_view script, std::string_view code) {
    return ScriptModel(script).label_list(code);
}

// ---------------------------------------------------------------------------

namespace {

void append_int(std::string& out, long long value) {
    // Twenty-four bytes hold any long long with its sign, so to_chars cannot run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

} // namespace

void append_entry(std::string& out, int col, int row, std::string_view shape,
                  std::string_view text) {
    out += '(';
    append_int(out, col);
    out += ',';
    append_int(out, row);
    out += ',';
    out += shape;
    out += ',';
    out += text;
    out += ')';
}

void append_header(std::string& out, const ScriptHeader& header) {
    // The numbers follow their keywords with no separator, which is the form read_script_header
    // expects.
    out += "colcount";
    append_int(out, header.colcount);
    out += "rowcount";
    append_int(out, header.rowcount);
    out += "script";
    append_int(out, header.offset);
}

// Small bands keep their memory, so that a canvas used for many small layouts
// does not allocate it again and again; large ones are given back, as
// refilling them would cost more than growing them anew.
void ScriptCanvas::clear() {
    entries_.clear();
    texts_.clear();
    live_ = 0;
    // Only bands touched since the last clear are reset, so clearing costs the bands used rather
    // than every band. The band vectors themselves keep their length.
    for (int id : touched_) {
        Band& b = id >= 0 ? bands_[static_cast<std::size_t>(id)]
                          : negative_bands_[static_cast<std::size_t>(-1 - id)];
        if (b.table.size() > 64)
            std::vector<Slot>().swap(b.table);
        else
            std::fill(b.table.begin(), b.table.end(), Slot{});
        b.used = 0;
    }
    touched_.clear();
}

namespace {

constexpr int kBandShift = 6;

std::uint32_t slot_hash(int col, int row) {
    // Rows in one band differ only in their low 6 bits, so col*64 plus those bits separates the
    // cells of a band. Alternating xor-shifts and multiplies then spread neighbouring cells across
    // the table.
    std::uint32_t x =
        static_cast<std::uint32_t>(col) * 64u + (static_cast<std::uint32_t>(row) & 63u);
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

const ScriptCanvas::Band* ScriptCanvas::band(int row) const {
    if (row >= 0) {
        const auto i = static_cast<std::size_t>(row >> kBandShift);
        return i < bands_.size() ? &bands_[i] : nullptr;
    }
    // Negative rows fold as -row-1: rows -1 to -64 go to band 0 and row -65 to band 1. The long
    // long keeps INT_MIN from overflowing.
    const auto i = static_cast<std::size_t>((-(static_cast<long long>(row) + 1)) >> kBandShift);
    return i < negative_bands_.size() ? &negative_bands_[i] : nullptr;
}

ScriptCanvas::Band* ScriptCanvas::band(int row, bool create) {
    const bool negative = row < 0;
    const auto i = static_cast<std::size_t>(
        negative ? (-(static_cast<long long>(row) + 1)) >> kBandShift : row >> kBandShift);
    std::vector<Band>& bands = negative ? negative_bands_ : bands_;
    if (i >= bands.size()) {
        if (!create) return nullptr;
        bands.resize(i + 1);
    }
    Band& b = bands[i];
    // A band is recorded when its used count is still 0, which is true only before its first slot
    // since the last clear. Each band is therefore listed once.
    if (create && b.used == 0)
        touched_.push_back(negative ? -1 - static_cast<int>(i) : static_cast<int>(i));
    return &b;
}

const ScriptCanvas::Slot* ScriptCanvas::slot_in(const Band& b, int col, int row) {
    if (b.table.empty()) return nullptr;
    const std::size_t mask = b.table.size() - 1;
    // Linear probing ends because slot_for_put keeps every table at most half full, so an unused
    // slot is always reached.
    for (std::size_t i = slot_hash(col, row) & mask;; i = (i + 1) & mask) {
        const Slot& s = b.table[i];
        if (!s.used) return nullptr;
        if (s.col == col && s.row == row) return &s;
    }
}

ScriptCanvas::Slot& ScriptCanvas::slot_for_put(int col, int row) {
    Band& b = *band(row, true);
    // The table grows before it passes half full: with 8 slots and 4 used, (4+1)*2 = 10 > 8, so it
    // grows to 16.
    if ((b.used + 1) * 2 > b.table.size()) grow(b);
    const std::size_t mask = b.table.size() - 1;
    std::size_t i = slot_hash(col, row) & mask;
    while (b.table[i].used && (b.table[i].col != col || b.table[i].row != row)) i = (i + 1) & mask;
    Slot& s = b.table[i];
    if (!s.used) {
        s = Slot{col, row, kNil, Shape::none, true};
        ++b.used;
    }
    return s;
}

void ScriptCanvas::grow(Band& b) {
    std::vector<Slot> old = std::move(b.table);
    // Tables start at 8 slots and double, staying a power of two so the mask works.
    b.table.assign(old.empty() ? 8 : old.size() * 2, Slot{});
    const std::size_t mask = b.table.size() - 1;
    for (const Slot& s : old) {
        if (!s.used) continue;
        std::size_t i = slot_hash(s.col, s.row) & mask;
        while (b.table[i].used) i = (i + 1) & mask;
        b.table[i] = s;
    }
}

std::uint32_t ScriptCanvas::store_text(std::string_view text) {
    const auto at = static_cast<std::uint32_t>(texts_.size());
    // Without kept texts, texts_ stays empty, so every entry gets offset 0 and length 0.
    if (keep_texts_) texts_ += text;
    return at;
}

void ScriptCanvas::put(int col, int row, Shape shape, std::string_view text) {
    const auto index = static_cast<std::uint32_t>(entries_.size());
    const std::uint32_t at = store_text(text);
    const auto length = keep_texts_ ? static_cast<std::uint32_t>(text.size()) : 0u;
    // A new entry is its own chain tail (last_same_pos = index) with no successor.
    entries_.push_back(Entry{col, row, at, length, kNil, index, shape, true});
    ++live_;
    Slot& slot = slot_for_put(col, row);
    // A position seen for the first time, or one whose entries were all removed, starts a new
    // chain with this entry.
    if (slot.first == kNil) {
        slot.first = index;
        slot.shape = shape;
    } else {
        Entry& head = entries_[slot.first];
        // The head tracks the chain's tail, so appending needs no walk along the chain.
        entries_[head.last_same_pos].next_same_pos = index;
        head.last_same_pos = index;
    }
}

Shape ScriptCanvas::find(int col, int row) const {
    const Band* b = band(row);
    const Slot* s = b ? slot_in(*b, col, row) : nullptr;
    return s ? s->shape : Shape::none;
}

void ScriptCanvas::set(int col, int row, Shape shape, std::string_view text) {
    Band* b = band(row, false);
    // The const_cast is sound here because the band is reached through the non-const overload.
    Slot* slot = b ? const_cast<Slot*>(slot_in(*b, col, row)) : nullptr;
    if (!slot || slot->first == kNil) return;
    Entry& e = entries_[slot->first];
    if (shape != Shape::none) {
        e.shape = slot->shape = shape;
        if (!text.empty() && keep_texts_) {
            // The new text is appended to texts_; the old bytes stay there unreferenced.
            e.text_at = store_text(text);
            e.text_len = static_cast<std::uint32_t>(text.size());
        }
        return;
    }
    // Removing the first entry uncovers the next one put at the same position.
    e.live = false;
    --live_;
    slot->first = e.next_same_pos;
    slot->shape = Shape::none;
    if (slot->first != kNil) {
        Entry& next = entries_[slot->first];
        next.last_same_pos = e.last_same_pos;
        slot->shape = next.shape;
    }
}

void ScriptCanvas::append_entries(std::string& out) const {
    // Removed entries are skipped. Output follows put order, not position.
    for (const Entry& e : entries_)
        if (e.live)
            append_entry(out, e.col, e.row, shape_name(e.shape),
                         std::string_view(texts_).substr(e.text_at, e.text_len));
}

} // namespace corvanta::chart
