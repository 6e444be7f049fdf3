// The parser framework: tag lookup, error table, driver results and primitives.
#include <gtest/gtest.h>

#include "flow/cpp2xmls.h"
#include "flow/tsparser.h"

namespace corvanta::flow {
namespace {

// Each of the 28 entries must resolve both as written and fully upper-cased, so lookup cannot
// depend on letter case; the size check fails when an entry is added or removed without the test
// being updated.
TEST(TagKind, LooksUpEveryTagCaseInsensitively) {
    for (const TagEntry& e : kTagTable) {
        EXPECT_EQ(xmls_tag_kind(e.text), e.kind) << e.text;
        std::string upper(e.text);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(xmls_tag_kind(upper), e.kind) << upper;
    }
    EXPECT_EQ(std::size(kTagTable), 28u);
}

// Half-bracketed forms, a tag with a blank after "<", and the empty string all have to fall
// through to kTagUnknown rather than match a known tag by prefix.
TEST(TagKind, UnknownTagsHaveKind29) {
    for (std::string_view t : {"<foo>", "<if", "if>", "<code>", "< if>", ""})
        EXPECT_EQ(xmls_tag_kind(t), kTagUnknown) << t;
}

TEST(XmlsReader, ReadsElementsWithTheirPayloads) {
    const std::string xmls = "<statement>1-1<code/>6-11<IF>16-21</statement>42-42\x01";
    XmlsReader r;
    r.start(xmls);
    EXPECT_EQ(r.kind, tag_statement);
    EXPECT_EQ(r.text, "1-1");
    // len counts the tag and its payload together: "<statement>" is 11 characters and "1-1" is 3,
    // giving 14.
    EXPECT_EQ(r.len, 14);
    r.next();
    EXPECT_EQ(r.kind, tag_code);
    EXPECT_EQ(r.text, "6-11");
    r.next();
    EXPECT_EQ(r.kind, tag_if); // tags are read case-insensitively
    // A saved state lets the reader return to an earlier element; restoring it below brings back
    // that element's payload.
    const XmlsReader::State at_if = r.state();
    r.next();
    r.next();
    EXPECT_EQ(r.kind, kTagEndOfText);
    r.next(); // past the end stays at the end
    EXPECT_EQ(r.kind, kTagEndOfText);
    r.restore(at_if);
    EXPECT_EQ(r.text, "16-21");
    // Text that does not begin with "<", or a tag never closed by ">", leaves the reader on
    // kTagMalformed straight from start.
    for (std::string_view bad : {"x<code/>1-2\x01", "<code/1-2\x01"}) {
        r.start(bad);
        EXPECT_EQ(r.kind, kTagMalformed) << bad;
    }
}

TEST(XmlsReader, SkipsAConstructToItsMatchingCloser) {
    const std::string xmls = "<if>2-5<statement>6-6<if>7-9<statement>10-10</statement>11-11"
                             "</if>11-12</statement>13-13</if>13-20<code/>21-22\x01";
    XmlsReader r;
    r.start(xmls);
    // The two nested ifs must pair up by depth, so the inner "</if>" at 11-12 does not end the
    // skip.
    ASSERT_TRUE(r.skip_to_close(tag_if_close));
    EXPECT_EQ(r.text, "2-20"); // the opener's start, the outer closer's end
    r.next();
    EXPECT_EQ(r.kind, tag_code);
    // With no closer before the end mark the skip reports failure instead of stopping somewhere in
    // the text.
    r.start("<for>1-2<statement>3-3\x01");
    EXPECT_FALSE(r.skip_to_close(tag_for_close));
    EXPECT_EQ(opener_of(tag_dowhile_close), tag_dowhile);
    EXPECT_EQ(opener_of(tag_code), -1);
}

TEST(ErrorTable, MessagesAreExact) {
    struct Case {
        int code;
        std::string_view text;
    };
    // Codes that have no message, including 0, 8 and the out-of-range -1 and 250, must give an
    // empty string rather than fail.
    const Case cases[] = {
        {0, ""},
        {1, "here should be \"do\""},
        {3, "here should be \":\""},
        {8, ""},
        {10, "here should be enter"},
        {14, "here should be \"*/\""},
        {16, "here should be quotation mark"},
        {18, "here should be \")\""},
        {19, "here should be \"}\""},
        {20, "here should be parameter of function"},
        {23, "Unexpected End Of File"},
        {24, "Error In Statement"},
        {26, "yeah!! NO error"},
        {27, "unknown error"},
        {30, "syntax error"},
        {31, "here should be \";\""},
        {32, "here should be \".\""},
        {-1, ""},
        {250, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(error_message(c.code), c.text) << c.code;
}

// Exposes the primitives so they can be driven one by one.
class ProbeParser : public Tcppsparser {
  public:
    // Positions are 1-based and the end mark is appended, so the first token is read at position 1
    // and tok_kind is set before any primitive runs.
    void load(std::string_view text) {
        code = std::string(text) + kEndMark;
        code_len = static_cast<std::int32_t>(code.size());
        out.clear();
        tok_pos = 1;
        next_token();
    }
    using tsparser::advance;
    using tsparser::emit_end;
    using tsparser::emit_span;
    using tsparser::err_code;
    using tsparser::err_pos;
    using tsparser::out;
    using tsparser::skip_to;
    using tsparser::tok_kind;
    using tsparser::tok_len;
    using tsparser::tok_pos;
};

TEST(Primitives, SkipToStopsOnTheCurrentToken) {
    ProbeParser p;
    p.load("; a;");
    EXPECT_EQ(p.tok_kind, tk_semicolon);
    // The current token already stops mode 0, so its own position 1 is returned.
    EXPECT_EQ(p.skip_to(0), 1);
    EXPECT_EQ(p.tok_pos, 1); // nothing was skipped
}

TEST(Primitives, SkipToModes) {
    struct Case {
        std::string_view text;
        int mode;
        std::int32_t result;
        int error; // -1: none recorded by the skip
    };
    // A found stop returns a position, a missing one returns 0 with an error: in "a b ;" mode 0
    // gives the ";" at 5 and mode 5 gives 4, the blank before it.
    const Case cases[] = {
        {"a b ;", 0, 5, -1},
        {"a b", 0, 0, err_expect_semicolon},
        {"a { b", 13, 3, -1},
        {"a ; {", 13, 0, err_expect_lbrace},
        {"x (y) z", 12, 5, -1},
        {"x ; (y)", 12, 0, err_expect_parameter},
        {"a : b", 4, 3, -1},
        {"lbl: b", 4, 4, -1},
        {"a ;", 4, 0, err_expect_colon},
        {"a b ;", 5, 4, -1}, // before the stop token
        {"a", 99, 0, err_unknown},
    };
    for (const Case& c : cases) {
        ProbeParser p;
        p.load(c.text);
        // Cleared after load so that only errors recorded by the skip itself are checked.
        p.err_code = err_no_error;
        EXPECT_EQ(p.skip_to(c.mode), c.result) << c.text << " mode " << c.mode;
        if (c.error >= 0)
            EXPECT_EQ(p.err_code, c.error) << c.text;
        else
            EXPECT_EQ(p.err_code, err_no_error) << c.text;
    }
}

TEST(Primitives, EmitSpanAndEndWritePayloads) {
    ProbeParser p;
    p.load("abc d;");
    p.emit_span("<x>");
    // The expected payload is exactly what the two calls append after the tag together.
    EXPECT_TRUE(p.emit_end(0));
    EXPECT_EQ(p.out, "<x>1-36");
}

TEST(Driver, EmptyCodeIsAnEmptyBlock) {
    Tcppsparser parser;
    parser_result r;
    // Empty input still parses and yields a single statement block ranged 1-1.
    EXPECT_TRUE(parser.parse(r, ""));
    EXPECT_EQ(r.success, 1);
    EXPECT_EQ(r.message, "yeah!! NO error");
    EXPECT_EQ(r.xmls, std::string("<statement>1-1</statement>1-1") + kEndMark);
}

TEST(Driver, ResultIsReusedAcrossParses) {
    Tcppsparser parser;
    parser_result r;
    // The failed parse leaves content in r, so the next parse has to overwrite success, message
    // and xmls, not append.
    EXPECT_FALSE(parser.parse(r, "if x;"));
    EXPECT_EQ(r.success, 0);
    EXPECT_TRUE(parser.parse(r, "x;"));
    EXPECT_EQ(r.success, 1);
    EXPECT_EQ(r.message, "yeah!! NO error");
    EXPECT_EQ(r.xmls, std::string("<statement>1-1<code/>1-2</statement>3-3") + kEndMark);
    // On success the error position is where the driver's last token left it.
    EXPECT_EQ(r.err_pos, 4);
    EXPECT_EQ(r.err_len, 5);
}

TEST(Driver, EndMarkInsideTheTextEndsIt) {
    Tcppsparser parser;
    parser_result a;
    parser_result b;
    // Everything after the embedded end mark is ignored, so the output must equal the parse of
    // "x;" alone.
    parser.parse(a, std::string("x;\x01 if ("));
    parser.parse(b, "x;");
    EXPECT_EQ(a.xmls, b.xmls);
    EXPECT_EQ(a.success, 1);
}

} // namespace
} // namespace corvanta::flow
