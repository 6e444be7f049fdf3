// Golden-file cases: a folder per case holding input.<ext> beside expected.<kind>.
// A mismatch writes the actual text under the build's test-log folder so it can
// be compared (and, once checked by hand, copied over the expected file).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::testing {

struct GoldenCase {
    std::string area;            // e.g. "flow"
    std::string name;            // the case folder's name
    std::filesystem::path dir;   // the case folder
    std::filesystem::path input; // input.<ext>
};

// Case folders under tests/<area>/<subdir> that hold an input.* file and expected.<kind>.
std::vector<GoldenCase> discover_golden(std::string_view area, std::string_view subdir,
                                        std::string_view kind);

std::string read_text_file(const std::filesystem::path& path);

// Compares `actual` with expected.<kind> of the case; on mismatch writes
// actual.<kind> into the golden output folder and returns a message naming it.
// Returns an empty string when they are equal.
std::string compare_golden(const GoldenCase& c, std::string_view kind, const std::string& actual);

// Readable names for parameterised tests.
std::string golden_case_name(const GoldenCase& c);

} // namespace corvanta::testing

namespace corvanta::testing {
// Keeps gtest from printing a case as raw bytes.
inline void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.area << "/" << c.name;
}
} // namespace corvanta::testing
