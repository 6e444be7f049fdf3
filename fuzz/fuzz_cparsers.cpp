// Feeds arbitrary bytes to both C-family parsers. Small inputs are also read by
// the word-for-word tokenizer, and both must agree to the last number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "reference_cparser.h"

namespace {

using namespace corvanta::flow;

// The word-for-word reading doubles its work per nested group; keep it small.
bool small_enough_for_reference(const std::string& code) {
    if (code.size() > 300) return false;
    int depth = 0;
    int deepest = 0;
    for (char c : code) {
        if (c == '(') deepest = std::max(deepest, ++depth);
        if (c == ')' && depth > 0) --depth;
    }
    return deepest <= 10;
}

void check(tsparser& fast, reference::LiteralCParser& literal, const std::string& code) {
    parser_result a;
    fast.parse(a, code);
    if (a.xmls.empty() || a.xmls.back() != kEndMark) std::abort();
    if (!small_enough_for_reference(code)) return;
    parser_result b;
    if (!literal.parse_within_budget(b, code)) return; // too costly to read word for word
    if (a.xmls != b.xmls || a.success != b.success || a.message != b.message ||
        a.err_pos != b.err_pos || a.err_len != b.err_len)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tcppsparser cpp;
    static Tcsparser cs;
    static reference::LiteralCParser literal_cpp(kCppDialect);
    static reference::LiteralCParser literal_cs(kCsDialect);
    literal_cpp.set_budget(200000);
    literal_cs.set_budget(200000);
    const std::string code(reinterpret_cast<const char*>(data), size);
    check(cpp, literal_cpp, code);
    check(cs, literal_cs, code);
    return 0;
}
