// The layout generator beyond single golden charts: properties every chart
// keeps, the measured layout against laying every measuring pass out cell by
// cell, nesting depth, and hostile or very deep input.
#include <gtest/gtest.h>

#include <random>

#include "chart/script.h"
#include "chart/xmls2script.h"
#include "layout_cases.h"

namespace corvanta::chart {
namespace {

// Result of one layout. The script is kept even when make_script reports failure, because failed
// layouts must still leave a script that keeps the invariants.
struct Laid {
    bool ok;
    std::string script;
};

// A fresh generator per call, so nothing carries over between layouts. With replay set, every
// measuring pass is laid out cell by cell instead of reusing one measurement per body.
Laid lay(const std::string& xmls, int level, int slot = 3, bool replay = false) {
    txml2script t;
    t.data = xmls;
    t.lang_slot = static_cast<std::uint8_t>(slot);
    t.replay_measuring_passes = replay;
    const bool ok = t.make_script(level);
    return {ok, t.script_text};
}

// deepest_level reads only the xmls, so no slot or level has to be set.
int deepest(const std::string& xmls) {
    txml2script t;
    t.data = xmls;
    return t.deepest_level();
}

// Level indices the driver can ask for: all levels, then expansion levels 1 to
// the deepest one (index n + 1 for level n).
std::vector<int> level_indices(const std::string& xmls) {
    std::vector<int> levels{0};
    // Index 1 is never produced, because level n maps to n + 1; a structure two levels deep gives
    // {0, 2, 3}.
    for (int n = 1; n <= deepest(xmls); ++n) levels.push_back(n + 1);
    return levels;
}

// What every script keeps: it ends with the end mark, starts with the start
// shape, ends with the end shape, names only shapes of the vocabulary, and,
// when the layout succeeded, has the end shape in the main column and every
// entry inside the grid its header announces.
void expect_script_invariants(const Laid& laid, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(laid.script.empty());
    EXPECT_EQ(laid.script.back(), '\x01');
    const auto header = read_script_header(laid.script);
    ASSERT_TRUE(header);
    const auto entries = read_script_entries(laid.script);
    ASSERT_GE(entries.size(), 2u);
    // The entries start at the first "(", so these 19 characters are exactly the start shape at
    // column 100, row 1, with range 1-2.
    EXPECT_EQ(laid.script.substr(laid.script.find('('), 19), "(100,1,p_start,1-2)");
    EXPECT_EQ(entries.back().shape, "p_end");
    for (const ScriptEntry& e : entries)
        EXPECT_NE(shape_from_name(e.shape), Shape::none) << e.shape;
    // A failed layout only has to keep the rules above; the end-column and grid checks apply to
    // successful layouts.
    if (!laid.ok) return;
    EXPECT_EQ(entries.back().col, 100);
    // The header's row count is the end shape's row plus 3: p_end at row 2 goes with rowcount5 in
    // the MakeScript test.
    EXPECT_EQ(header->rowcount, entries.back().row + 3);
    for (const ScriptEntry& e : entries) {
        // Grid column is the script column less the header offset, and must lie in 1..colcount-3.
        // With offset 99 and colcount 4, only column 100 (grid column 1) fits.
        const int gcol = e.col - header->offset;
        EXPECT_TRUE(gcol >= 1 && gcol <= header->colcount - 3 && e.row >= 1 &&
                    e.row <= entries.back().row)
            << "(" << e.col << "," << e.row << "," << e.shape << ") outside the grid";
    }
}

TEST(LayoutInvariants, HoldForEveryInputAtEveryLevel) {
    const auto inputs = all_layout_inputs();
    ASSERT_FALSE(inputs.empty());
    for (const LayoutCase& c : inputs)
        for (int level : level_indices(c.xmls))
            expect_script_invariants(lay(c.xmls, level, c.slot),
                                     c.name + " level " + std::to_string(level));
}

// ---------------------------------------------------------------------------
// The measured layout reuses one measurement per body; laying every measuring
// pass out cell by cell must give the same script, also for broken input.

std::string random_block(std::mt19937& rng, int& pos, int depth);

// Takes one to three source positions starting at pos and moves pos past them, so ranges rise
// through the structure: pos 5 and a draw of 1 give "5-6" and leave pos at 7.
std::string payload(std::mt19937& rng, int& pos) {
    const int start = pos;
    pos += 1 + static_cast<int>(rng() % 3);
    return std::to_string(start) + "-" + std::to_string(pos - 1);
}

std::string random_item(std::mt19937& rng, int& pos, int depth) {
    static const char* const jumps[] = {"<break/>", "<return/>", "<continue/>",
                                        "<exit/>",  "<goto/>",   "<label/>"};
    static const char* const test_first[] = {"for", "whiledo", "untildo"};
    static const char* const test_last[] = {"dowhile", "dountil"};
    auto loop = [&](const char* name) {
        return std::string("<") + name + ">" + payload(rng, pos) +
               random_block(rng, pos, depth + 1) + "</" + name + ">" + payload(rng, pos);
    };
    // Up to depth 6, all twelve outcomes can be drawn. Deeper, only code, jumps and except blocks
    // can, which thins out further nesting.
    switch (rng() % (depth > 6 ? 4 : 12)) {
    case 0:
    case 1:
        return "<code/>" + payload(rng, pos);
    case 2:
        // Jumps and labels are empty tags followed only by a range.
        return jumps[rng() % 6] + payload(rng, pos);
    case 3:
        return "<except>" + payload(rng, pos) + random_block(rng, pos, depth + 1) + "</except>" +
               payload(rng, pos);
    case 4:
    case 5:
    case 6: {
        std::string s = "<if>" + payload(rng, pos) + random_block(rng, pos, depth + 1);
        // Two in three ifs get a second block, the else branch.
        if (rng() % 3) s += random_block(rng, pos, depth + 1);
        return s + "</if>" + payload(rng, pos);
    }
    case 7:
        return loop(test_first[rng() % 3]);
    // Test-last loops are drawn twice as often as test-first ones.
    case 8:
    case 9:
        return loop(test_last[rng() % 2]);
    default: {
        std::string s = "<switch>" + payload(rng, pos);
        // Zero to three arms, each a case three times in four and an else otherwise, so a switch
        // may have no arms at all.
        for (int n = static_cast<int>(rng() % 4); n > 0; --n)
            s += (rng() % 4 ? "<case/>" : "<else/>") + payload(rng, pos) +
                 random_block(rng, pos, depth + 1);
        return s + "</switch>" + payload(rng, pos);
    }
    }
}

std::string random_block(std::mt19937& rng, int& pos, int depth) {
    std::string s = "<statement>" + payload(rng, pos);
    // Once pos passes 250 a block gets no items. Every item advances pos, so this bounds the size
    // of a structure.
    for (int n = pos > 250 ? 0 : static_cast<int>(rng() % 5); n > 0; --n)
        s += random_item(rng, pos, depth);
    return s + "</statement>" + payload(rng, pos);
}

// A random flow structure; one in four is cut short and one in eight loses a
// few characters somewhere.
std::string random_xmls(unsigned seed) {
    std::mt19937 rng(seed);
    int pos = 1;
    std::string x = random_block(rng, pos, 1);
    // The cut length is below the full size and may be zero; x is never empty here, since every
    // block holds at least its tags.
    if (rng() % 4 == 0) x.resize(rng() % x.size());
    // erase stops at the end of the string, so a count past it removes only what is left.
    if (!x.empty() && rng() % 8 == 0) x.erase(rng() % x.size(), rng() % 12);
    // The end mark is added after the damage, so only the structure is broken, never the end of
    // the text.
    return x + '\x01';
}

// Both the success flag and the whole script must agree between the two ways of laying out.
void expect_same_as_replay(const std::string& xmls, int level, int slot, const std::string& what) {
    const Laid measured = lay(xmls, level, slot);
    const Laid replayed = lay(xmls, level, slot, true);
    EXPECT_EQ(measured.ok, replayed.ok) << what;
    EXPECT_EQ(measured.script, replayed.script) << what << "\n" << xmls;
}

TEST(MeasuredLayout, EqualsLayingEveryMeasuringPassOut) {
    for (const LayoutCase& c : all_layout_inputs())
        for (int level : level_indices(c.xmls))
            expect_same_as_replay(c.xmls, level, c.slot,
                                  c.name + " level " + std::to_string(level));
}

TEST(MeasuredLayout, EqualsLayingEveryMeasuringPassOutOnRandomStructures) {
    for (unsigned seed = 0; seed < 700; ++seed) {
        const std::string xmls = random_xmls(seed);
        // Levels 0, 2 and 4 at slots 3, 11 and 0, so the multi-way rules of several slots are
        // covered.
        for (int level : {0, 2, 4})
            for (int slot : {3, 11, 0})
                expect_same_as_replay(xmls, level, slot,
                                      "seed " + std::to_string(seed) + " level " +
                                          std::to_string(level) + " slot " + std::to_string(slot));
        // Stops at the first failing seed, so one fault does not flood the output across 700
        // structures.
        if (::testing::Test::HasFailure()) break;
    }
}

// ---------------------------------------------------------------------------

TEST(DeepestLevel, CountsNestedBlocks) {
    struct Case {
        std::string_view xmls;
        int depth;
    };
    const Case cases[] = {
        {"<statement>1-1<code/>2-3</statement>4-4\x01", 1},
        {"<statement>1-1<if>2-3<statement>4-4</statement>5-5</if>5-5</statement>6-6\x01", 2},
        {"<statement>1-1<if>2-3<statement>4-4<for>4-5<statement>6-6</statement>7-7</for>7-7"
         "</statement>8-8</if>8-8</statement>9-9\x01",
         3},
        {"<statement>1-1<if>2-3<statement>4-4</statement>5-5<statement>6-6</statement>7-7</if>"
         "7-7</statement>8-8<statement>9-9<statement>10-10\x01",
         2}, // stops at the outermost </statement>
        {"<statement>1-1<statement>2-2<statement>3-3\x01", 3},
        {"\x01", 1},
    };
    // Depth counts statement blocks open at once. Unclosed blocks still count, counting stops at
    // the outermost close, and a text with only the end mark gives 1.
    for (const Case& c : cases) EXPECT_EQ(deepest(std::string(c.xmls)), c.depth) << c.xmls;
}

TEST(MakeScript, ResultAndUntouchedScriptForTextsThatDoNotStartWithABlock) {
    txml2script t;
    t.data = "<statement>1-1</statement>2-2\x01";
    // A body alone gives just the start and end shapes; this script is the reference the failing
    // texts below must leave in place.
    EXPECT_TRUE(t.make_script(0));
    const std::string first = t.script_text;
    EXPECT_EQ(first, "colcount4rowcount5script99(100,1,p_start,1-2)(100,2,p_end,2-2)\x01");
    // A text that does not open with a statement block fails and leaves script_text as the
    // previous call wrote it.
    for (std::string_view bad : {"<code/>1-2\x01", "\x01", "", "statement>1-1\x01"}) {
        t.data = bad;
        EXPECT_FALSE(t.make_script(0)) << bad;
        EXPECT_EQ(t.script_text, first) << bad;
    }
    t.data = "<statement>1-1</statement>2-2<code/>3-4\x01"; // more after the body
    EXPECT_FALSE(t.make_script(0));
    // Unlike the texts above, this one opens with a block. So although it fails, it replaces the
    // script with what was read before the broken tag.
    t.data = "<statement>1-1<code/>2-3<foo"; // unclosed tag, no end mark
    EXPECT_FALSE(t.make_script(0));
    EXPECT_EQ(t.script_text, "colcount4rowcount7script99(100,1,p_start,1-2)(100,2,P_code,2-3)"
                             "(100,3,P_downarrow,2-3)(100,4,p_end,2-3)\x01");
}

// ---------------------------------------------------------------------------
// Deep and hostile nesting.

std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An else-if chain `depth` arms long, closed properly.
std::string else_if_chain(int depth) {
    std::string x = "<statement>1-1";
    // Each arm opens an if whose then-block holds code, then opens the else-block that holds the
    // next arm. The loop below closes an else-block and its if once per arm.
    for (int i = 0; i < depth; ++i)
        x += "<if>2-3<statement>4-4<code/>4-5</statement>6-6<statement>7-7";
    x += "<code/>8-9";
    for (int i = 0; i < depth; ++i) x += "</statement>10-10</if>10-10";
    return x + "</statement>11-11\x01";
}

TEST(DeepNesting, ElseIfChainsLayOutWithoutRepeatingWork) {
    // Laid out pass by pass, 30 arms would take 2^30 passes.
    for (int depth : {30, 200}) {
        const std::string xmls = else_if_chain(depth);
        const Laid laid = lay(xmls, 0);
        EXPECT_TRUE(laid.ok) << depth;
        expect_script_invariants(laid, "else-if chain " + std::to_string(depth));
    }
    // At depth 12, laying every pass out is still affordable, and it must give the same script as
    // the measured layout.
    EXPECT_EQ(lay(else_if_chain(12), 0).script, lay(else_if_chain(12), 0, 3, true).script);
}

TEST(DeepNesting, NestingAsDeepAsParsersAllowLaysOutCompletely) {
    const std::string xmls = else_if_chain(flow::kMaxNesting);
    // The outer block plus one open else-block per arm gives kMaxNesting + 1.
    EXPECT_EQ(deepest(xmls), flow::kMaxNesting + 1);
    const Laid laid = lay(xmls, 0);
    EXPECT_TRUE(laid.ok);
    expect_script_invariants(laid, "else-if chain as deep as parsers go");
}

TEST(DeepNesting, HostileNestingEndsLikeACutShortText) {
    const int n = 100000;
    const std::string cases[] = {
        "<statement>1-1" + repeat("<statement>2-2", n) + "\x01",
        "<statement>1-1" + repeat("<if>2-3<statement>4-4", n) + "\x01",
        "<statement>1-1" + repeat("<if>2-3<statement>4-4</statement>5-5<statement>6-6", n) + "\x01",
        "<statement>1-1" + repeat("<dowhile>2-3<statement>4-4", n) + "\x01",
        "<statement>1-1" + repeat("<switch>2-3<case/>4-4<statement>5-5", n) + "\x01",
        // Closed, but far deeper than any parser writes.
        "<statement>1-1" + repeat("<whiledo>2-3<statement>4-4", n) +
            repeat("</statement>5-5</whiledo>5-5", n) + "</statement>6-6\x01",
    };
    for (const std::string& xmls : cases) {
        for (int level : {0, 2, 5}) {
            const Laid laid = lay(xmls, level);
            // Every case here is unclosed or too deep, so level 0 must fail. At levels 2 and 5
            // either result is allowed, but the invariants must hold.
            EXPECT_FALSE(laid.ok && level == 0);
            expect_script_invariants(laid, xmls.substr(0, 60));
        }
    }
    // The outer block plus one for each of the n nested opens.
    EXPECT_EQ(deepest(cases[0]), n + 1);
}

} // namespace
} // namespace corvanta::chart
