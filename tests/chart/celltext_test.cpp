// What each shape shows of its code in the TEXT display mode, and the numbered
// code excerpts of the tool tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/celltext.h"

namespace corvanta::chart {
namespace {

const ShapeInfo& shape(std::string_view name) {
    for (const ShapeInfo& s : kShapes)
        if (s.name == name) return s;
    ADD_FAILURE() << "no shape " << name;
    return kShapes[0];
}

using Lines = std::vector<std::string>;

TEST(CellText, EveryShapeKindShowsItsPartOfTheCode) {
    struct Case {
        std::string_view shape;
        std::string_view code;
        Lines lines;
        bool more = false;
    };
    const Case cases[] = {
        // Terminals show their caption, lines and junctions nothing.
        {"p_start", "  ", {"start"}},
        {"p_end", "}", {"end"}},
        {"P_downarrow", "a = 1;", {}},
        {"p_leftdownturntruearrow", "if (a)", {}},
        {"P_diamond", "}", {}},
        // Statements: one line per statement line, blanks tidied, empty lines dropped.
        {"P_code",
         "int pos = start;\r\n        Node  left = parse(t,\tpos);\r\n\r\n        pos = left.end;",
         {"int pos = start;", "Node left = parse(t, pos);", "pos = left.end;"}},
        {"P_code",
         "a();\r\nb();\r\nc();\r\nd();\r\ne();\r\nf();\r\ng();\r\nh();\r\ni();",
         {"a();", "b();", "c();", "d();", "e();", "f();", "g();", "h();"},
         true},
        // Decisions: the condition without keyword, brace and outer parentheses.
        {"p_if", "if (prec < minPrec)", {"prec < minPrec"}},
        {"p_if", "if ((a) && (b)) {", {"(a) && (b)"}},
        {"p_if", "if (a) && (b)", {"(a) && (b)"}},
        {"p_if",
         "else if (op == ASSIGN\r\n        && left.isConstant())",
         {"op == ASSIGN && left.isConstant()"}},
        {"p_if", "If x > 0 Then", {"x > 0"}},
        {"p_if", "elsif ($x) {", {"$x"}},
        {"p_if", "ifdone(x)", {"ifdone(x)"}}, // a word that only begins with "if"
        {"p_if", "if ()", {"if ()"}},         // nothing left: the header as written
        {"p_if", "if x > 0 then begin", {"x > 0"}},
        {"p_if", "if (then_count(x) > 0)", {"then_count(x) > 0"}},
        // Loop headers, selectors and alternatives as written, without an opening brace.
        {"P_switch", "switch (op.kind) {", {"switch (op.kind)"}},
        {"P_switch", "case x of", {"case x of"}},
        {"P_WHILE", "while (pos < n && t[pos].isOp()) {", {"while (pos < n && t[pos].isOp())"}},
        {"P_WHILE", "while (*s >= '0');", {"while (*s >= '0');"}},
        {"P_for", "for (int i = 0; i < n; i++)", {"for (int i = 0; i < n; i++)"}},
        {"P_case", "case PLUS:", {"case PLUS:"}},
        {"p_else", "default:", {"default:"}},
        // Jumps and labels as written.
        {"P_return",
         "return (sorted[n / 2 - 1]\r\n   + sorted[n / 2]) / 2.0;",
         {"return (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;"}},
        {"P_break", "break;", {"break;"}},
        {"p_goto", "goto StartPrecedenceCheck;", {"goto StartPrecedenceCheck;"}},
        {"p_label", "StartPrecedenceCheck:", {"StartPrecedenceCheck:"}},
        // Collapsed constructs: the first line and an ellipsis; a bare keyword
        // is followed by the last line, which holds a foot condition.
        {"p_if2", "if (a) {\r\n  b();\r\n} else {\r\n  c();\r\n}", {"if (a) \u2026"}},
        {"p_whiledo", "while (x) y();", {"while (x) y();"}},
        {"p_dowhile", "do {\r\n  n++;\r\n} while (n < 9);\r\n", {"do \u2026 while (n < 9);"}},
        {"p_except", "try\r\n{\r\n  f();\r\n}\r\ncatch (E e)\r\n{\r\n}", {"try \u2026"}},
        {"p_for2", "\r\n\r\n  for (;;) {\r\n", {"for (;;)"}},
        {"p_switch2", "", {}},
    };
    for (const Case& c : cases) {
        const CellText text = cell_text(shape(c.shape), c.code);
        EXPECT_EQ(text.lines, c.lines) << c.shape << " " << c.code;
        EXPECT_EQ(text.more, c.more) << c.shape << " " << c.code;
    }
}

TEST(CellText, LongCodeIsCutAtWholeCharacters) {
    // 1000 two-byte characters on one line: the line is cut without splitting one.
    std::string line = "x = \"";
    for (int i = 0; i < 1000; ++i) line += "\xC3\xA9";
    const CellText statements = cell_text(shape("P_code"), line);
    ASSERT_EQ(statements.lines.size(), 1u);
    EXPECT_TRUE(statements.more);
    EXPECT_LE(statements.lines[0].size(), kCellTextBytes);
    EXPECT_EQ(statements.lines[0].size() % 2, 5 % 2); // "x = \"" and whole pairs
    const CellText header = cell_text(shape("P_for"), "for (" + line);
    ASSERT_EQ(header.lines.size(), 1u);
    EXPECT_TRUE(header.more);
    EXPECT_NE(static_cast<unsigned char>(header.lines[0].back()), 0xC3);
    // A summary of a huge construct reads its first and last lines only.
    std::string body = "do {\r\n";
    for (int i = 0; i < 100000; ++i) body += "  step();\r\n";
    body += "} until (done);";
    EXPECT_EQ(cell_text(shape("p_dowhile"), body).lines, Lines{"do \u2026 until (done);"});
    // Control characters never reach a cell.
    EXPECT_EQ(cell_text(shape("P_code"), "a\x01\x02();\x7F").lines, Lines{"a();"});
}

TEST(CodeExcerpt, NumbersTheLinesAndDropsTheSharedIndentation) {
    // Lines 1..5 of a document; the range starts inside line 2.
    const std::string text = "int f()\r\n{   a = 1;\r\n    if (a) {\r\n\t\tb();\r\n    }\r\n}";
    const LineIndex index(text);
    EXPECT_EQ(index.line_count(), 6);
    EXPECT_EQ(index.line_of(1), 1);
    EXPECT_EQ(index.line_of(9), 1); // the line feed belongs to its line
    EXPECT_EQ(index.line_of(10), 2);
    EXPECT_EQ(index.line_of(1000), 6);
    const std::int64_t a = static_cast<std::int64_t>(text.find("a = 1")) + 1;
    const std::int64_t close = static_cast<std::int64_t>(text.rfind("    }")) + 5;
    const CodeExcerpt all = code_excerpt(text, index, a, close, 10);
    ASSERT_EQ(all.lines.size(), 4u);
    EXPECT_EQ(all.lines[0].number, 2);
    EXPECT_EQ(all.lines[0].text, "a = 1;");
    EXPECT_EQ(all.lines[1].text, "if (a) {");
    EXPECT_EQ(all.lines[2].text, "    b();"); // tabs as four blanks, less the shared four
    EXPECT_EQ(all.lines[3].number, 5);
    EXPECT_EQ(all.lines[3].text, "}");
    EXPECT_EQ(all.lines_left, 0);

    const CodeExcerpt two = code_excerpt(text, index, a, close, 2);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines_left, 2);

    // Ranges outside the text are cut to it; an empty one gives nothing.
    EXPECT_EQ(code_excerpt(text, index, -5, 3, 5).lines.at(0).text, "int");
    EXPECT_TRUE(code_excerpt(text, index, 50, 40, 5).lines.empty());
    EXPECT_TRUE(code_excerpt("", LineIndex(""), 1, 1, 5).lines.empty());
}

} // namespace
} // namespace corvanta::chart
