/*
 * Reads the xmls flow text. xmls_tag_kind maps a tag's text to its kind through kTagTable, and
 * opener_of pairs each closing kind with its opening kind. XmlsReader walks the text one element
 * at a time: start and next call read, which sets kind, text and len for the element at pos. next
 * then moves on by that len, so read must have run first. skip_to_close uses opener_of to count
 * nested constructs of the same kind.
 */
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
        // Table entries are lower case, so lowering only the tag gives the case-insensitive match.
        for (std::size_t i = 0; i < tag.size() && equal; ++i)
            equal = lower_ascii(tag[i]) == e.text[i];
        if (equal) return e.kind;
    }
    return kTagUnknown;
}

int opener_of(int closer) {
    switch (closer) {
    case tag_statement_close:
        return tag_statement;
    case tag_if_close:
        return tag_if;
    case tag_switch_close:
        return tag_switch;
    case tag_for_close:
        return tag_for;
    case tag_dountil_close:
        return tag_dountil;
    case tag_untildo_close:
        return tag_untildo;
    case tag_dowhile_close:
        return tag_dowhile;
    case tag_whiledo_close:
        return tag_whiledo;
    case tag_except_close:
        return tag_except;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------

void XmlsReader::start(std::string_view xmls) {
    xmls_ = xmls;
    pos = 1;
    read();
}

char XmlsReader::at(std::int32_t p) const {
    // 1-based, like the parser's positions; reads outside the text return the end mark, which the
    // scanning loops rely on to stop.
    if (p < 1 || static_cast<std::size_t>(p) > xmls_.size()) return kEndMark;
    return xmls_[static_cast<std::size_t>(p) - 1];
}

void XmlsReader::read() {
    const char c = at(pos);
    if (c == kEndMark) {
        kind = kTagEndOfText;
        len = 1;
        return;
    }
    if (c != '<') {
        kind = kTagMalformed;
        // A stray character is skipped one at a time.
        len = 1;
        return;
    }
    std::int32_t close = pos + 1;
    while (at(close) != '>' && at(close) != kEndMark) ++close;
    if (at(close) == kEndMark) {
        kind = kTagMalformed;
        // Length stops at the end mark, so the next read reports end of text.
        len = close - pos;
        return;
    }
    std::int32_t end = close + 1;
    while (at(end) != '<' && at(end) != kEndMark) ++end;
    const auto first = static_cast<std::size_t>(pos) - 1;
    kind = xmls_tag_kind(xmls_.substr(first, static_cast<std::size_t>(close - pos + 1)));
    text.assign(
        xmls_.substr(static_cast<std::size_t>(close), static_cast<std::size_t>(end - close - 1)));
    // For "<if>3-9<statement>" at pos 1: close is 4, end is 8, text is "3-9" and len is 7.
    len = end - pos;
}

void XmlsReader::next() {
    pos += len;
    read();
}

void XmlsReader::restore(const State& s) {
    pos = s.pos;
    len = s.len;
    kind = s.kind;
    text = s.text;
}

bool XmlsReader::skip_to_close(int closer) {
    const int opener = opener_of(closer);
    const std::string start_text = text.substr(0, text.find('-'));
    int nested = 0;
    for (;;) {
        next();
        if (kind == kTagEndOfText) return false;
        // Counts inner constructs of the same kind so that only the matching closer ends the loop.
        if (kind == opener) {
            ++nested;
        } else if (kind == closer) {
            if (nested == 0) break;
            --nested;
        }
    }
    const std::size_t dash = text.find('-');
    // Joins the opener's part before '-' with the closer's part after it. For example, "10-14" and
    // "30-35" give "10-35".
    text = start_text + "-" + (dash == std::string::npos ? std::string() : text.substr(dash + 1));
    return true;
}

} // namespace corvanta::flow
