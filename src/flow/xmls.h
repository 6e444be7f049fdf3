// The flow-structure text ("xmls"): what a flow parser writes and the layout
// reads. A flat run of tags, each followed by the source range it stands for,
// ended by the end mark. This header is all a reader needs; the parsers'
// framework is in flow/tsparser.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta::flow {

// The character that ends an xmls text, a script text and the code handed to a parser.
inline constexpr char kEndMark = '\x01';

// ---------------------------------------------------------------------------
// Tag vocabulary
// ---------------------------------------------------------------------------

// Kinds returned by xmls_tag_kind() beside the 28 tag kinds (0..27).
inline constexpr int kTagEndOfText = 28;
inline constexpr int kTagUnknown = 29;
inline constexpr int kTagMalformed = 30;

enum TagKind : int {
    tag_statement = 0,
    tag_statement_close = 1,
    tag_break = 2,
    tag_comment = 3,
    tag_label = 4,
    tag_goto = 5,
    tag_continue = 6,
    tag_return = 7,
    tag_exit = 8,
    tag_if = 9,
    tag_if_close = 10,
    tag_switch = 11,
    tag_case = 12,
    tag_else = 13,
    tag_switch_close = 14,
    tag_for = 15,
    tag_for_close = 16,
    tag_dountil = 17,
    tag_dountil_close = 18,
    tag_untildo = 19,
    tag_untildo_close = 20,
    tag_dowhile = 21,
    tag_dowhile_close = 22,
    tag_whiledo = 23,
    tag_whiledo_close = 24,
    tag_except = 25,
    tag_except_close = 26,
    tag_code = 27,
};

struct TagEntry {
    std::string_view text;
    int kind;
};

// In lookup order: the first equal entry wins.
inline constexpr TagEntry kTagTable[] = {
    {"<code/>", tag_code},
    {"<statement>", tag_statement},
    {"</statement>", tag_statement_close},
    {"<break/>", tag_break},
    {"<exit/>", tag_exit},
    {"<comment/>", tag_comment},
    {"<label/>", tag_label},
    {"<goto/>", tag_goto},
    {"<continue/>", tag_continue},
    {"<return/>", tag_return},
    {"<if>", tag_if},
    {"</if>", tag_if_close},
    {"<switch>", tag_switch},
    {"<case/>", tag_case},
    {"<else/>", tag_else},
    {"</switch>", tag_switch_close},
    {"<for>", tag_for},
    {"</for>", tag_for_close},
    {"<dountil>", tag_dountil},
    {"</dountil>", tag_dountil_close},
    {"<untildo>", tag_untildo},
    {"</untildo>", tag_untildo_close},
    {"<dowhile>", tag_dowhile},
    {"</dowhile>", tag_dowhile_close},
    {"<whiledo>", tag_whiledo},
    {"</whiledo>", tag_whiledo_close},
    {"<except>", tag_except},
    {"</except>", tag_except_close},
};

// Kind of a whole tag text including '<' and '>', compared case-insensitively;
// kTagUnknown when the tag is not in the vocabulary.
int xmls_tag_kind(std::string_view tag);

// The opening tag kind that nests inside a construct with this closing tag;
// -1 for kinds that close nothing.
int opener_of(int closer);

// Reads an xmls text element by element. The current element is the tag at
// `pos`, `len` characters long with its payload; `kind` is the tag's kind
// (kTagEndOfText at the end mark or past the text, kTagMalformed for text that
// is no tag) and `text` its payload. The text must outlive the reader.
class XmlsReader {
  public:
    struct State {
        std::int32_t pos = 1;
        std::int32_t len = 0;
        int kind = kTagEndOfText;
        std::string text;
    };

    // Starts reading `xmls` at its first element.
    void start(std::string_view xmls);
    // Moves to the element after the current one.
    void next();
    // Skips the construct whose opener is current; afterwards its closer is
    // current and its payload runs from the opener's start to the closer's
    // end, the range of the whole construct. Inner constructs of the same kind
    // nest; false when the text ends first.
    bool skip_to_close(int closer);

    State state() const { return {pos, len, kind, text}; }
    void restore(const State& s);

    std::int32_t pos = 1;
    std::int32_t len = 0;
    int kind = kTagEndOfText;
    std::string text;

  private:
    char at(std::int32_t p) const;
    void read();

    std::string_view xmls_;
};

// Deepest nesting of blocks a parser writes: a parser gives up with its
// nesting error beyond it. Far above real code, far below what the stack can
// take; readers may rely on it.
inline constexpr int kMaxNesting = 1000;

} // namespace corvanta::flow
