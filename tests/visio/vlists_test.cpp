// The Visio layout lists: golden cases (tests/visio/lists/<case>/, code or a
// flow structure with expected.vlists and expected.vgeometry), the measured
// layout against the plain one on every layout input, and what the lists do
// with odd and hostile flow structures.
#include <gtest/gtest.h>

#include <sstream>

#include "chart/layout_cases.h"
#include "cli/charter.h"
#include "golden.h"
#include "reference_vlists.h"
#include "visio/vgeometry.h"
#include "visio/vlists.h"

namespace corvanta::visio {
namespace {

using corvanta::testing::GoldenCase;

// Options of a case: "language NAME", "level N|all" and, for a flow
// structure, "slot N" (the parser slot; default 3). A case may hold further
// expected files expected.level<N>.<kind>: the same input at level N.
struct CaseOptions {
    std::vector<std::string> args; // for the charter
    int level_index = 0;
    int slot = 3;
};

void set_level(CaseOptions& o, const std::string& level) {
    o.args.insert(o.args.end(), {"--level", level});
    o.level_index = level == "all" ? 0 : std::stoi(level) + 1;
}

CaseOptions read_options(const GoldenCase& c) {
    CaseOptions o;
    const auto file = c.dir / "options";
    if (!std::filesystem::exists(file)) return o;
    std::istringstream in(corvanta::testing::read_text_file(file));
    std::string key, value;
    while (in >> key >> value) {
        if (key == "language")
            o.args.insert(o.args.end(), {"--language", value});
        else if (key == "level")
            set_level(o, value);
        else if (key == "slot")
            o.slot = std::stoi(value);
    }
    return o;
}

// A golden file to produce: the case, the expected file's kind ("vlists",
// "level2.vlists") and the format.
struct Expected {
    GoldenCase c;
    std::string kind;
    std::string format;
    std::string level; // empty: the case's own
};

// Keeps gtest from printing a case as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.c.name << "/expected." << e.kind;
}

std::string produce(const Expected& e) {
    CaseOptions o = read_options(e.c);
    if (!e.level.empty()) set_level(o, e.level);
    if (e.c.input.extension() == ".xmls") {
        const std::string xmls =
            chart::first_line_as_xmls(corvanta::testing::read_text_file(e.c.input));
        VisioLists lists;
        make_visio_lists(xmls, o.slot, o.level_index, lists);
        return e.format == "vlists" ? lists_text(lists)
                                    : geometry_text(lists, measure_grid(lists, {}, {}));
    }
    std::vector<std::string> args{"--emit", e.format};
    args.insert(args.end(), o.args.begin(), o.args.end());
    args.push_back(e.c.input.string());
    std::istringstream in;
    std::ostringstream out, err;
    cli::run_charter(args, {}, in, out, err);
    return out.str() + err.str();
}

class VisioGolden : public ::testing::TestWithParam<Expected> {};

TEST_P(VisioGolden, MatchesExpected) {
    const Expected& e = GetParam();
    const std::string mismatch = corvanta::testing::compare_golden(e.c, e.kind, produce(e));
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

std::vector<Expected> golden_cases() {
    std::vector<Expected> cases;
    for (const std::string format : {"vlists", "vgeometry"}) {
        for (const GoldenCase& c : corvanta::testing::discover_golden("visio", "lists", format)) {
            cases.push_back({c, format, format, {}});
            for (const auto& f : std::filesystem::directory_iterator(c.dir)) {
                const std::string name = f.path().filename().string();
                const std::string prefix = "expected.level", suffix = "." + format;
                if (name.rfind(prefix, 0) != 0 || !name.ends_with(suffix)) continue;
                const std::string level =
                    name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
                cases.push_back({c, "level" + level + suffix, format, level});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, VisioGolden, ::testing::ValuesIn(golden_cases()),
                         [](const auto& info) {
                             std::string kind = info.param.kind;
                             for (char& ch : kind)
                                 if (ch == '.') ch = '_';
                             return corvanta::testing::golden_case_name(info.param.c) + "_" + kind;
                         });

bool same_lists(const VisioLists& a, const VisioLists& b, std::string& why) {
    if (lists_text(a) == lists_text(b)) return true;
    why = "measured:\n" + lists_text(a) + "plain:\n" + lists_text(b);
    return false;
}

// Measuring each body once gives the lists that laying every measuring pass
// out in place gives, at every level, on every layout input we keep.
TEST(VisioLists, MeasuredLayoutMatchesThePlainOne) {
    for (const chart::LayoutCase& c : chart::all_layout_inputs()) {
        for (const int level : {0, 1, 2, 3, 4}) {
            VisioLists measured, plain;
            const bool ok = make_visio_lists(c.xmls, c.slot, level, measured);
            const bool ok_plain = testing::ReferenceLists().make(c.xmls, c.slot, level, plain);
            std::string why;
            EXPECT_TRUE(same_lists(measured, plain, why)) << c.name << " level " << level << "\n"
                                                          << why;
            EXPECT_EQ(ok, ok_plain) << c.name << " level " << level;
        }
    }
}

// Odd flow structures: the lists keep what was written up to a failure, as
// the plain layout keeps it, and the result says whether it failed.
TEST(VisioLists, OddStructuresKeepWhatWasWritten) {
    struct Case {
        const char* xmls;
        bool complete_at_level_0;
    };
    const Case cases[] = {
        {"<statement>1-1<if>2-5", false},
        // A first body followed by neither a second one nor the closer.
        {"<statement>1-1<if>2-5<statement>6-6<code/>6-9</statement>9-9<code/>10-11</"
         "statement>12-12",
         false},
        // The text ends in the second body.
        {"<statement>1-1<if>2-5<statement>6-6<code/>6-9</statement>9-9<statement>10-10<if>11-12"
         "<statement>13-13<code/>13-14</statement>14-14<statement>15-15<code/>15-16</statement>",
         false},
        {"<statement>1-1<for>2-3<statement>4-4<code/>4-5</statement>5-5</if>6-6</statement>7-7",
         false},
        {"<statement>1-1<switch>2-3<case/>4-4<code/>5-5</switch>6-6</statement>7-7", false},
        {"<statement>1-1<dowhile>2-3<statement>4-4<code/>4-5</statement>5-5</statement>6-6", false},
        {"<statement>1-1<code/>2-3</statement>4-4<code/>5-6", false},
        // Tags are read whatever their case; unknown ones are passed over.
        {"<STATEMENT>1-1<Code/>2-3<bogus>4-4</statement>5-5", true},
    };
    for (const Case& c : cases) {
        for (const int level : {0, 2, 3}) {
            VisioLists measured, plain;
            const bool ok = make_visio_lists(c.xmls, 3, level, measured);
            const bool ok_plain = testing::ReferenceLists().make(c.xmls, 3, level, plain);
            if (level == 0) {
                EXPECT_EQ(ok, c.complete_at_level_0) << c.xmls;
            }
            EXPECT_EQ(ok, ok_plain) << c.xmls << " level " << level;
            std::string why;
            EXPECT_TRUE(same_lists(measured, plain, why)) << c.xmls << " level " << level << "\n"
                                                          << why;
        }
    }
}

TEST(VisioLists, ATextThatIsNoBlockGivesEmptyLists) {
    for (const char* xmls : {"", "<code/>1-2", "junk", "\x01"}) {
        VisioLists lists;
        lists.shapes.push_back({});
        EXPECT_FALSE(make_visio_lists(xmls, 3, 0, lists));
        EXPECT_EQ(lists_text(lists), "N 0 0 0\n") << xmls;
    }
    // Blanks and control characters around the structure do not count.
    VisioLists lists;
    EXPECT_TRUE(make_visio_lists("\r\n \t<statement>1-1</statement>2-2\x01\n", 3, 0, lists));
    EXPECT_EQ(lists_text(lists), "S 100 1 0 1-2\nS 100 3 12 2-2\n"
                                 "C 100 1 Alignbottom 100 3 Aligntop 27\nN 4 6 99\n");
}

// A loop whose body ends in a jump has nothing to lead back: no back-line dot,
// but the exit dot all the same.
TEST(VisioLists, ALoopBodyEndingInAJumpHasNoBackLine) {
    VisioLists lists;
    ASSERT_TRUE(make_visio_lists("<statement>1-1<for>2-3<statement>4-4<return/>4-5</statement>6-6"
                                 "</for>6-6</statement>7-7",
                                 3, 0, lists));
    int dots = 0;
    for (const ListShape& s : lists.shapes) dots += s.type == t_dot;
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(lists_text(lists), "S 100 1 0 1-2\nS 100 3 11 2-3\nS 100 5 3 4-5\nS 101 7 26 6-6\n"
                                 "S 100 8 12 7-7\n"
                                 "C 100 1 Alignbottom 100 3 Aligntop 27\n"
                                 "C 100 3 Alignbottom 100 5 Aligntop 28\n"
                                 "C 100 3 Alignright 101 7 Aligntop 29\n"
                                 "C 101 7 Alignleft 100 8 Aligntop 29\n"
                                 "N 5 11 99\n");
}

// Deep nesting ends the layout at the grid layout's bound instead of the
// stack's; a long chain of branches stays linear.
TEST(VisioLists, DeepNestingIsBoundedAndLongChainsAreLinear) {
    std::string deep = "<statement>1-1";
    for (int i = 0; i < 100000; ++i) deep += "<if>2-2<statement>3-3";
    VisioLists lists;
    EXPECT_FALSE(make_visio_lists(deep, 3, 0, lists));
    EXPECT_FALSE(lists.shapes.empty());

    // Branches nested in both bodies: laid out twice per level this would
    // take 2^40 steps.
    std::string nested = "<statement>1-1";
    for (int i = 0; i < 40; ++i)
        nested += "<if>2-2<statement>3-3<code/>4-4</statement>5-5<statement>6-6";
    nested += "<code/>7-7";
    for (int i = 0; i < 40; ++i) nested += "</statement>8-8</if>9-9";
    nested += "</statement>10-10";
    EXPECT_TRUE(make_visio_lists(nested, 3, 0, lists));
    EXPECT_EQ(lists.shapes.size(), 2u + 40 * 2 + 1);
}

} // namespace
} // namespace corvanta::visio
