// The flow golden cases: tests/flow/<language>/<case>/input.<ext>, where
// <language> is the key of a language row ("cpp", "csharp", "vbnet", ...) and
// decides the language. An optional file `options` in the case folder holds
// lines "language NAME" (a language name, key or index, for a case that the
// folder alone cannot choose, such as Qbasic code) and "level N|all" (the
// expansion level of expected.script; default all).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "flow/languages.h"
#include "golden.h"

namespace corvanta::flow {

struct FlowCase {
    testing::GoldenCase golden;
    int language = lang::cpp;
    int level_index = 0; // 0 all levels, n + 1 expansion level n
};

// Keeps gtest from printing a case as raw bytes.
inline void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.golden.area << "/" << c.golden.name;
}

inline FlowCase read_flow_case(testing::GoldenCase golden, int language) {
    FlowCase c{std::move(golden), language, 0};
    const auto options = c.golden.dir / "options";
    if (!std::filesystem::exists(options)) return c;
    std::istringstream in(testing::read_text_file(options));
    std::string key, value;
    while (in >> key >> value) {
        if (key == "language") {
            const int l = language_from_name(value);
            if (l >= 0) c.language = l;
        } else if (key == "level") {
            c.level_index = value == "all" ? 0 : std::stoi(value) + 1;
        }
    }
    return c;
}

// Every case of every language folder that has expected.<kind>, named
// "<language>/<case>".
inline std::vector<FlowCase> flow_cases(std::string_view kind) {
    std::vector<FlowCase> cases;
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string_view key = language_def(language)->key;
        for (testing::GoldenCase g : testing::discover_golden("flow", key, kind)) {
            g.name = std::string(key) + "/" + g.name;
            cases.push_back(read_flow_case(std::move(g), language));
        }
    }
    return cases;
}

} // namespace corvanta::flow
