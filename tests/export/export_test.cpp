// The HTML and RTF writers: what every character of the code becomes, how the
// style runs colour it, and that any bytes at all give a well-formed document.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "export/codeexport.h"

namespace corvanta::codeexport {
namespace {

std::string between(const std::string& s, std::string_view open, std::string_view close) {
    const std::size_t a = s.find(open);
    if (a == std::string::npos) return "<no " + std::string(open) + ">";
    const std::size_t b = s.find(close, a + open.size());
    if (b == std::string::npos) return "<no " + std::string(close) + ">";
    return s.substr(a + open.size(), b - a - open.size());
}

StyledText plain_text(std::string text) {
    StyledText doc;
    doc.title = "t";
    doc.text = std::move(text);
    return doc;
}

std::string html_body(std::string text) {
    return between(to_html(plain_text(std::move(text))), "<pre>", "</pre>");
}

// The RTF body: after the paragraph settings up to the closing brace.
std::string rtf_body(std::string text) {
    const std::string rtf = to_rtf(plain_text(std::move(text)));
    const std::size_t start = rtf.find("\\cf1\n");
    return rtf.substr(start + 5, rtf.size() - start - 5 - 3);
}

struct EscapeCase {
    const char* text;
    const char* html;
    const char* rtf;
};

TEST(CodeExport, EveryCharacterIsWrittenSoTheReaderShowsIt) {
    const EscapeCase cases[] = {
        {"a<b && c>d", "a&lt;b &amp;&amp; c&gt;d", "a<b && c>d"},
        {"\"q\" 'x'", "\"q\" 'x'", "\"q\" 'x'"},
        {"{ \\ }", "{ \\ }", "\\{ \\\\ \\}"},
        {"\tx", "\tx", "\\tab x"},
        {"a\r\nb", "a\nb", "a\n\\par b"},
        {"a\nb\rc", "a\nb\nc", "a\n\\par b\n\\par c"},
        {"a\r\n", "a\n", "a\n\\par "},
        {"caf\xC3\xA9", "caf\xC3\xA9", "caf\\u233?"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC", "\\u8364?"},
        // Above U+7FFF the parameter is negative; above U+FFFF a surrogate pair.
        {"\xEF\xBC\x81", "\xEF\xBC\x81", "\\u-255?"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
        // Bytes that are no UTF-8, and controls, become U+FFFD.
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b",
         "a\\u-3?b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\\u-3?\\u-3?"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\\u-3?\\u-3?\\u-3?"},
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "\\u-3?\\u-3?"},
        {"x\x01y\x7F", "x\xEF\xBF\xBDy\xEF\xBF\xBD", "x\\u-3?y\\u-3?"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(html_body(c.text), c.html) << c.text;
        EXPECT_EQ(rtf_body(c.text), c.rtf) << c.text;
    }
    EXPECT_EQ(html_body(std::string("a\0b", 3)), "a\xEF\xBF\xBD"
                                                 "b");
    EXPECT_EQ(rtf_body(std::string("a\0b", 3)), "a\\u-3?b");
}

TEST(CodeExport, TheTitleIsEscapedToo) {
    StyledText doc = plain_text("x");
    doc.title = "a<b>&{c}\\d\xC3\xA9.cpp";
    EXPECT_EQ(between(to_html(doc), "<title>", "</title>"), "a&lt;b&gt;&amp;{c}\\d\xC3\xA9.cpp");
    EXPECT_EQ(between(to_rtf(doc), "{\\title ", "}}"), "a<b>&\\{c\\}\\\\d\\u233?.cpp");
}

TEST(CodeExport, HtmlIsACompleteUtf8Document) {
    const std::string html = to_html(plain_text("x"));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">", 0), 0u);
    EXPECT_NE(html.find("font-family: 'Courier New', monospace; font-size: 10pt; tab-size: 8;"),
              std::string::npos);
    EXPECT_TRUE(html.ends_with("</pre>\n</body>\n</html>\n"));
    // A parser drops a line break right after <pre>: a leading empty line
    // needs a second one.
    EXPECT_EQ(html_body("\r\nx"), "\n\nx");
}

TEST(CodeExport, RtfIsACompleteDocumentInTheExportersFont) {
    StyledText doc = plain_text("x");
    doc.font = {"Courier New", 12};
    const std::string rtf = to_rtf(doc);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                        "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
                        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}\n",
                        0),
              0u);
    // Tab stops every 8 characters of a 0.6 em wide font; 12 point in half points.
    EXPECT_NE(rtf.find("\\deftab1152"), std::string::npos);
    EXPECT_NE(rtf.find("\\pard\\plain\\f0\\fs24\\cf1\n"), std::string::npos);
    EXPECT_TRUE(rtf.ends_with("x\n}\n"));
}

// "int x; // c" with a keyword, a comment and plain text between.
StyledText styled() {
    StyledText doc = plain_text("int x; // c\r\nint");
    doc.styles.resize(3);
    doc.styles[1] = {colour_from_bgr(0xFF0000), kWhite, true, false, false}; // keyword
    doc.styles[2] = {colour_from_bgr(0x808000), colour_from_bgr(0xC0C0C0), false, true, true};
    doc.runs = {{3, 1}, {4, 0}, {4, 2}, {2, 2}, {3, 1}};
    return doc;
}

TEST(CodeExport, StyleRunsColourTheTextAndStopAtLineEnds) {
    const std::string html = to_html(styled());
    EXPECT_EQ(between(html, "<pre>", "</pre>"),
              "<span class=\"s1\">int </span>x; <span class=\"s2\">// c</span>\n"
              "<span class=\"s1\">int</span>");
    EXPECT_NE(html.find(".s1 { color: #0000ff; font-weight: bold; }"), std::string::npos);
    EXPECT_NE(html.find(".s2 { color: #008080; background-color: #c0c0c0; font-style: italic; "
                        "text-decoration: underline; }"),
              std::string::npos);
    // Style 0 looks like the page: no class for it.
    EXPECT_EQ(html.find(".s0"), std::string::npos);

    const std::string rtf = to_rtf(styled());
    EXPECT_NE(
        rtf.find("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
                 "\\red0\\green0\\blue255;\\red0\\green128\\blue128;\\red192\\green192\\blue192;}"),
        std::string::npos);
    EXPECT_NE(rtf.find("{\\cf3\\b int }x; {\\cf4\\chcbpat5\\i\\ul // c}\n\\par {\\cf3\\b int}\n}"),
              std::string::npos);
}

// Styles that look alike share one class; blanks between tokens stay in the
// style before them unless a background or underline would show.
TEST(CodeExport, StylesThatLookAlikeAreWrittenAsOne) {
    StyledText doc = styled();
    doc.styles.resize(5);
    doc.styles[3] = doc.styles[1];
    doc.styles[4] = doc.styles[2];
    doc.text = "int  int\t//";
    doc.runs = {{3, 1}, {2, 0}, {3, 3}, {1, 4}, {2, 2}};
    const std::string html = to_html(doc);
    EXPECT_EQ(between(html, "<pre>", "</pre>"),
              "<span class=\"s1\">int  int</span><span class=\"s2\">\t//</span>");
    EXPECT_EQ(html.find(".s3"), std::string::npos);
    // A blank of a shaded style next to plain text keeps its shade.
    doc.text = "x //";
    doc.runs = {{1, 0}, {3, 2}};
    EXPECT_EQ(between(to_html(doc), "<pre>", "</pre>"), "x<span class=\"s2\"> //</span>");
}

TEST(CodeExport, StylesOutsideTheTableAndTextPastTheRunsArePlain) {
    StyledText doc = styled();
    doc.runs = {{3, 1}, {2, 200}}; // an unknown style, then nothing for the rest
    EXPECT_EQ(between(to_html(doc), "<pre>", "</pre>"),
              "<span class=\"s1\">int </span>x; // c\nint");
    doc.runs = {{100, 1}}; // longer than the text
    EXPECT_EQ(between(to_html(doc), "<pre>", "</pre>"),
              "<span class=\"s1\">int x; // c</span>\n<span class=\"s1\">int</span>");
}

TEST(CodeExport, RunsOfMergesNeighboursOfOneStyle) {
    const std::uint8_t bytes[] = {1, 1, 0, 0, 0, 7, 1};
    const std::vector<StyleRun> runs = runs_of(bytes);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].length, 2u);
    EXPECT_EQ(runs[1].length, 3u);
    EXPECT_EQ(runs[2].style, 7);
    EXPECT_EQ(runs[3].length, 1u);
    EXPECT_TRUE(runs_of({}).empty());
}

// Writers must give a well-formed document for any bytes and any runs: groups
// and spans balanced, nothing from the text able to open or close one.
TEST(CodeExport, RandomBytesGiveBalancedDocuments) {
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        StyledText doc;
        doc.text.resize(random() % 300);
        for (char& ch : doc.text) ch = static_cast<char>(random() % 256);
        doc.styles.resize(4, {colour_from_bgr(0x0000FF), kWhite, true, false, false});
        for (std::size_t left = doc.text.size() + 10; left > 0;) {
            const std::size_t n = std::min<std::size_t>(left, random() % 20 + 1);
            doc.runs.push_back({n, static_cast<std::uint16_t>(random() % 6)});
            left -= n;
        }
        const std::string html = to_html(doc);
        const std::string body = between(html, "<pre>", "</pre>");
        std::size_t opened = 0, closed = 0;
        for (std::size_t p = 0; (p = body.find("<span", p)) != std::string::npos; ++p) ++opened;
        for (std::size_t p = 0; (p = body.find("</span>", p)) != std::string::npos; ++p) ++closed;
        EXPECT_EQ(opened, closed);
        EXPECT_EQ(body.find_first_of("<>", 0) == std::string::npos, opened == 0);

        const std::string rtf = to_rtf(doc);
        int depth = 0;
        bool negative = false;
        for (std::size_t i = 0; i < rtf.size(); ++i) {
            const auto b = static_cast<unsigned char>(rtf[i]);
            EXPECT_LT(b, 0x80) << "RTF must be plain ASCII";
            if (rtf[i] == '\\') {
                ++i; // an escaped brace or backslash does not count
                continue;
            }
            if (rtf[i] == '{') ++depth;
            if (rtf[i] == '}' && --depth < 0) negative = true;
        }
        EXPECT_EQ(depth, 0);
        EXPECT_FALSE(negative);
    }
}

} // namespace
} // namespace corvanta::codeexport
