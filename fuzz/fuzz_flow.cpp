// Feeds arbitrary bytes to every registered flow parser and lays each result
// out (see FlowCheck), so that the layout meets whatever odd xmls a parser can
// write. An input that fails belongs in tests/regressions/flow/ afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "flow_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static corvanta::flow::FlowCheck check;
    const std::string failure =
        check.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
