// Golden cases of the routine finder: tests/routines/<language key>/<case>/
// holds input.<ext> and expected.list, the routines as corvanta-chart --list
// prints them (name, first line, last line, charted lines B-E).
#include <gtest/gtest.h>

#include <set>

#include "cli/routine_charts.h"
#include "common/doctext.h"
#include "flow/languages.h"
#include "golden.h"
#include "routines/routines.h"

namespace corvanta::routines {
namespace {

// The language is the table index whose key named the subfolder the case was found in.
struct RoutineCase {
    testing::GoldenCase golden;
    int language = 0;
};

void PrintTo(const RoutineCase& c, std::ostream* os) {
    *os << c.golden.name;
}

std::vector<RoutineCase> routine_cases() {
    std::vector<RoutineCase> cases;
    for (int language = 0; language < flow::kLanguageCount; ++language) {
        const std::string_view key = flow::language_def(language)->key;
        // Each language's key is the subfolder searched under tests/routines, so each case is read
        // with the language of the folder it sits in.
        for (testing::GoldenCase g : testing::discover_golden("routines", key, "list")) {
            // The key is put in front so that folders with the same name under two languages stay
            // apart in names and test titles.
            g.name = std::string(key) + "/" + g.name;
            cases.push_back({std::move(g), language});
        }
    }
    return cases;
}

class RoutineGolden : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineGolden, ListsTheExpectedRoutines) {
    const RoutineCase& c = GetParam();
    const std::string doc = document_text(testing::read_text_file(c.golden.input));
    const std::string actual = cli::routine_list(find_routines(doc, c.language));
    const std::string mismatch = testing::compare_golden(c.golden, "list", actual);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

// Names such as "cpp/x" become "cpp_x", which gtest accepts as a test name.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineGolden, ::testing::ValuesIn(routine_cases()),
                         [](const auto& info) {
                             return testing::golden_case_name(info.param.golden);
                         });

// Language 0 is not required to have a case. Every other row of the table needs at least one case
// folder, so adding a language without a golden case fails here.
TEST(RoutineGoldenCases, EveryLanguageOfTheTableHasOne) {
    std::set<int> covered;
    for (const RoutineCase& c : routine_cases()) covered.insert(c.language);
    for (int language = 1; language < flow::kLanguageCount; ++language)
        EXPECT_TRUE(covered.count(language)) << flow::language_name(language);
}

} // namespace
} // namespace corvanta::routines
