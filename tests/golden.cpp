/*
 * Finds golden case folders under the tests folder, reads files as raw bytes, and compares test
 * output with a case's expected file. Cases come back sorted by folder name, so test order does
 * not depend on how the file system lists them. On a mismatch the actual output is written to
 * CORVANTA_GOLDEN_OUT/<area>/<name>/actual.<kind>. The returned message names that file and shows
 * both texts, and an empty message means a match. Case names are reduced to letters, digits and
 * underscores so they can serve as test names.
 */
#include "golden.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace corvanta::testing {

std::vector<GoldenCase> discover_golden(std::string_view area, std::string_view subdir,
                                        std::string_view kind) {
    std::vector<GoldenCase> cases;
    const fs::path root = fs::path(CORVANTA_TESTS_DIR) / area / subdir;
    // A missing area or subfolder gives no cases rather than an error.
    if (!fs::is_directory(root)) return cases;
    const std::string expected = "expected." + std::string(kind);
    for (const auto& entry : fs::directory_iterator(root)) {
        // A folder without expected.<kind> is not a case, even if it holds an input.
        if (!entry.is_directory() || !fs::exists(entry.path() / expected)) continue;
        for (const auto& f : fs::directory_iterator(entry.path())) {
            // Any extension matches, such as input.cpp or input.pas. Only the first such file the
            // iteration yields is used.
            if (f.path().stem() == "input") {
                cases.push_back(
                    {std::string(area), entry.path().filename().string(), entry.path(), f.path()});
                break;
            }
        }
    }
    std::sort(cases.begin(), cases.end(),
              [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
    return cases;
}

std::string read_text_file(const fs::path& path) {
    // Binary mode keeps CR LF line ends as they are. A file that can't be read gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string compare_golden(const GoldenCase& c, std::string_view kind, const std::string& actual) {
    const std::string expected = read_text_file(c.dir / ("expected." + std::string(kind)));
    if (expected == actual) return {};
    const fs::path out_dir = fs::path(CORVANTA_GOLDEN_OUT) / c.area / c.name;
    fs::create_directories(out_dir);
    const fs::path out = out_dir / ("actual." + std::string(kind));
    std::ofstream(out, std::ios::binary) << actual;
    return "golden mismatch for " + c.area + "/" + c.name + "; actual output written to " +
           out.string() + "\nexpected:\n" + expected + "\nactual:\n" + actual;
}

std::string golden_case_name(const GoldenCase& c) {
    std::string n = c.name;
    // Each character other than a letter or digit becomes '_', so "cpp/classes_lambdas_directives"
    // becomes "cpp_classes_lambdas_directives".
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

} // namespace corvanta::testing
