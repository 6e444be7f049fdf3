// Inputs for the layout tests: the golden cases of tests/chart/layout and the
// flow structures the parser fixtures of tests/flow/<language>/ expect.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "flow/flow_cases.h"
#include "flow/languages.h"
#include "golden.h"

namespace corvanta::chart {

struct LayoutCase {
    std::string name;
    std::string xmls; // ends with the end mark
    int level = 0;
    int slot = 3;
};

// The first line of a text with the newline that ends it turned back into the
// end mark.
inline std::string first_line_as_xmls(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line + '\x01';
}

inline int int_file_or(const std::filesystem::path& path, int fallback) {
    if (!std::filesystem::exists(path)) return fallback;
    return std::stoi(testing::read_text_file(path));
}

inline std::vector<testing::GoldenCase> layout_golden_cases() {
    return testing::discover_golden("chart", "layout", "script");
}

inline LayoutCase read_layout_case(const testing::GoldenCase& c) {
    return {c.name, first_line_as_xmls(testing::read_text_file(c.input)),
            int_file_or(c.dir / "level", 0), int_file_or(c.dir / "lang", 3)};
}

// Every golden input, and the xmls of every flow-parser fixture (with the
// parser slot its language is charted with).
inline std::vector<LayoutCase> all_layout_inputs() {
    std::vector<LayoutCase> inputs;
    for (const auto& c : layout_golden_cases()) inputs.push_back(read_layout_case(c));
    for (const auto& c : flow::flow_cases("xmls")) {
        const std::string expected = testing::read_text_file(c.golden.dir / "expected.xmls");
        inputs.push_back({"flow/" + c.golden.name, first_line_as_xmls(expected), 0,
                          flow::chart_slot_of(c.language)});
    }
    return inputs;
}

} // namespace corvanta::chart
