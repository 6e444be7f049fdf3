#include "flow/xmls.h"

namespace corvanta::flow {

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int xmls_tag_kind(std::string_view tag) {
    for (const TagEntry& e : kTagTable) {
        if (e.text.size() != tag.size()) continue;
        bool equal = true;
        for (std::size_t i = 0; i < tag.size() && equal; ++i)
            equal = lower_ascii(tag[i]) == e.text[i];
        if (equal) return e.kind;
    }
    return kTagUnknown;
}

} // namespace corvanta::flow
