// Building large test inputs.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::flow {

// `s` written `n` times in a row.
inline std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace corvanta::flow
