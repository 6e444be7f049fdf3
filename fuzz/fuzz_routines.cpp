// Feeds arbitrary bytes to the routine finder in every language and checks
// that what it reports stays inside the text and in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "flow/languages.h"
#include "routines/routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The line count is one more than the number of '\n' bytes. For example, "a\nb" has 2 lines,
    // and a text ending in '\n' counts the empty line after it.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // Every language index from 0 up to kLanguageCount - 1 reads the same bytes.
    for (int language = 0; language < corvanta::flow::kLanguageCount; ++language) {
        for (const corvanta::routines::Routine& r :
             corvanta::routines::find_routines(text, language)) {
            // Line numbers must be 1-based and ordered (first, then name, then last), and the body
            // must lie within the routine. inline_begin and inline_end are compared against
            // `size`, so they are byte offsets into the text.
            const bool sane = r.first_line >= 1 && r.first_line <= r.name_line &&
                              r.name_line <= r.last_line && r.last_line <= lines &&
                              r.body_first <= r.body_last && r.body_last <= r.last_line &&
                              r.inline_end <= size && r.inline_begin <= r.inline_end;
            if (!sane) {
                // The routine is printed before abort, so the failing input comes with its numbers
                // in the fuzzer's log.
                std::fprintf(stderr, "language %d: routine %s has lines %d %d %d body %d-%d\n",
                             language, r.name.c_str(), r.first_line, r.name_line, r.last_line,
                             r.body_first, r.body_last);
                std::abort();
            }
        }
    }
    return 0;
}
