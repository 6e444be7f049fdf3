// The document editor: its fields, the CR LF text, the change handler, the
// bookmarks and the highlight block, down to the pixels it paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <algorithm>

#include "app/datamod.h"
#include "app/highlighters.h"
#include "app/mysynedit.h"

namespace corvanta::app {
namespace {

using B = QsciScintillaBase;

class Editor : public ::testing::Test {
  protected:
    Editor() : editor_(data_) { editor_.set_language(1); }
    TeditorDataModule data_;
    TMySynEdit editor_;
};

TEST(EditorFields, InitialValues) {
    TeditorDataModule data;
    TMySynEdit e(data);
    EXPECT_EQ(e.highlightColor, 0u);
    EXPECT_EQ(e.highlightStartCol, 0);
    EXPECT_EQ(e.highlightStartLine, 0);
    EXPECT_EQ(e.highlightEndCol, 0);
    EXPECT_EQ(e.highlightEndLine, 0);
    EXPECT_TRUE(e.fileName.isEmpty());
    EXPECT_EQ(e.level, 2);
    EXPECT_TRUE(e.selectedRange.empty());
    EXPECT_TRUE(e.code.empty());
    EXPECT_TRUE(e.script.empty());
    EXPECT_TRUE(e.xmls.empty());
    EXPECT_EQ(e.scriptOrigin, 0);
    EXPECT_EQ(e.deepestLevel, 1);
    EXPECT_EQ(e.parserSlot, 0);
    EXPECT_FALSE(e.chartStale);
    EXPECT_EQ(e.languageIndex, 0);
    EXPECT_FALSE(e.isCppFile);
    EXPECT_FALSE(e.browserStale);
    EXPECT_EQ(e.cppKind, 0);
    EXPECT_EQ(e.partner, nullptr);
    for (int k = 0; k < kBookmarkCount; ++k) EXPECT_EQ(e.bookmark_line(k), 0) << k;
}

TEST_F(Editor, LanguageSetsHighlighterAndSlot) {
    editor_.set_language(5);
    EXPECT_EQ(editor_.languageIndex, 5);
    EXPECT_EQ(editor_.parserSlot, 6);
    EXPECT_STREQ(editor_.lexer()->lexer(), "perl");
    editor_.set_language(0);
    EXPECT_EQ(editor_.parserSlot, 0);
    EXPECT_STREQ(editor_.lexer()->language(), "General");
}

TEST_F(Editor, TextIsCrLfJoinedLines) {
    editor_.load_text("a\nbc\r\n\rd");
    EXPECT_EQ(editor_.document_text(), "a\r\nbc\r\n\r\nd");
    EXPECT_EQ(editor_.line_count(), 4);
    EXPECT_FALSE(editor_.isModified());
    // A new line typed by the user is CR LF too.
    editor_.set_caret(2, 1);
    editor_.SendScintilla(B::SCI_NEWLINE);
    EXPECT_EQ(editor_.document_text(), "a\r\n\r\nbc\r\n\r\nd");
}

TEST_F(Editor, CaretAndSelectionInColumnsAndLines) {
    editor_.load_text("abc\ndefgh");
    editor_.set_caret(3, 2);
    EXPECT_EQ(editor_.caret_x(), 3);
    EXPECT_EQ(editor_.caret_y(), 2);
    // Past the end of the line: the caret stands in the space after the text.
    editor_.set_caret(9, 1);
    EXPECT_EQ(editor_.caret_x(), 9);
    EXPECT_EQ(editor_.caret_y(), 1);
    editor_.select_text({2, 1}, {4, 2});
    EXPECT_EQ(editor_.selection_begin().col, 2);
    EXPECT_EQ(editor_.selection_begin().line, 1);
    EXPECT_EQ(editor_.selection_end().col, 4);
    EXPECT_EQ(editor_.selection_end().line, 2);
    editor_.copy_all();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc\r\ndefgh"));
}

TEST_F(Editor, ChangeHandlerNeedsTheModifiedFlag) {
    int changed = 0;
    QObject::connect(&editor_, &TMySynEdit::documentChanged, &editor_,
                     [&changed](TMySynEdit*) { ++changed; });
    editor_.load_text("x\ny");
    EXPECT_FALSE(editor_.chartStale);
    EXPECT_FALSE(editor_.browserStale);
    EXPECT_EQ(changed, 0);
    editor_.insertAt(QStringLiteral("z"), 0, 0);
    EXPECT_TRUE(editor_.chartStale);
    EXPECT_TRUE(editor_.browserStale);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TMySynEdit::starred_caption(QStringLiteral("New1")), QStringLiteral("New1 *"));
    EXPECT_EQ(TMySynEdit::starred_caption(QStringLiteral("New1 *")), QStringLiteral("New1 *"));
}

TEST_F(Editor, BookmarksFollowTheirLines) {
    editor_.load_text("l1\nl2\nl3\nl4");
    editor_.set_bookmark(kBeginMark, 2, 2);
    editor_.set_bookmark(0, 1, 4);
    int col = 0, line = 0;
    ASSERT_TRUE(editor_.get_bookmark(kBeginMark, col, line));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(line, 2);
    // Lines typed above move the marks down with their text.
    editor_.insertAt(QStringLiteral("new\r\n"), 0, 0);
    EXPECT_EQ(editor_.bookmark_line(kBeginMark), 3);
    EXPECT_EQ(editor_.bookmark_line(0), 5);
    // Setting a bookmark again moves it; clearing removes it.
    editor_.set_bookmark(kBeginMark, 1, 1);
    EXPECT_EQ(editor_.bookmark_line(kBeginMark), 1);
    EXPECT_EQ(editor_.markersAtLine(2) & (1 << kBeginMark), 0u);
    editor_.goto_bookmark(0);
    EXPECT_EQ(editor_.caret_y(), 5);
    EXPECT_EQ(editor_.caret_x(), 1);
    editor_.clear_bookmark(0);
    EXPECT_EQ(editor_.bookmark_line(0), 0);
    editor_.goto_bookmark(0); // absent: nothing happens
    EXPECT_EQ(editor_.caret_y(), 5);
}

TEST_F(Editor, GutterClickTogglesUserBookmarks) {
    editor_.load_text("l1\nl2\nl3\nl4");
    editor_.toggle_gutter_bookmark(2);
    editor_.toggle_gutter_bookmark(3);
    EXPECT_EQ(editor_.bookmark_line(0), 2);
    EXPECT_EQ(editor_.bookmark_line(1), 3);
    editor_.toggle_gutter_bookmark(2); // off again
    EXPECT_EQ(editor_.bookmark_line(0), 0);
    editor_.toggle_gutter_bookmark(4); // the lowest free number
    EXPECT_EQ(editor_.bookmark_line(0), 4);
    // A line holding only a mark: the click sets nothing and keeps the mark.
    editor_.set_bookmark(kBeginMark, 1, 1);
    editor_.toggle_gutter_bookmark(1);
    EXPECT_EQ(editor_.bookmark_line(kBeginMark), 1);
    EXPECT_EQ(editor_.bookmark_line(2), 0);
    // A user bookmark beside the mark goes; the mark stays.
    editor_.set_bookmark(5, 1, 1);
    editor_.toggle_gutter_bookmark(1);
    EXPECT_EQ(editor_.bookmark_line(5), 0);
    EXPECT_EQ(editor_.bookmark_line(kBeginMark), 1);
}

TEST_F(Editor, LineNumbersWidenTheGutter) {
    editor_.load_text("a\nb");
    EXPECT_EQ(editor_.marginWidth(0), 0);
    editor_.set_line_numbers_visible(true);
    const int narrow = editor_.marginWidth(0);
    EXPECT_GT(narrow, 0);
    editor_.load_text(std::string(2000, '\n'));
    EXPECT_GT(editor_.marginWidth(0), narrow);
    editor_.set_line_numbers_visible(false);
    EXPECT_EQ(editor_.marginWidth(0), 0);
}

TEST_F(Editor, HighlightBlockSetsFieldsAndCaret) {
    editor_.load_text("abc\ndefgh\nij");
    editor_.select_text({1, 1}, {3, 3});
    editor_.set_highlight_block(7, 13); // "efgh\r\ni"
    EXPECT_EQ(editor_.highlightColor, TMySynEdit::kHighlightColour);
    EXPECT_EQ(editor_.highlightStartLine, 2);
    EXPECT_EQ(editor_.highlightStartCol, 2);
    EXPECT_EQ(editor_.highlightEndLine, 3);
    EXPECT_EQ(editor_.highlightEndCol, 2);
    EXPECT_FALSE(editor_.hasSelectedText());
    EXPECT_EQ(editor_.caret_x(), 2);
    EXPECT_EQ(editor_.caret_y(), 2);
    editor_.go_to_line(3);
    EXPECT_EQ(editor_.caret_x(), 1);
    EXPECT_EQ(editor_.caret_y(), 3);
}

// What the highlight block looks like on screen: grey under the text and, for
// wholly highlighted lines, to the right edge; never on a line with a selection.
class HighlightPainting : public Editor {
  protected:
    void SetUp() override {
        // Line 2 is cut at column 3, lines 3 and 4 are whole, line 5 stops
        // before column 3; line 6 is outside.
        editor_.load_text("first\nsecond\nthird\nfourth\nfifth\nsixth");
        editor_.resize(400, 300);
        editor_.show();
        editor_.set_highlight_block(10, 32); // "cond\r\nthird\r\nfourth\r\nfi"
        QApplication::processEvents();
    }
    QImage shot() {
        QApplication::processEvents();
        return editor_.viewport()->grab().toImage();
    }
    // Grey pixels in row `line` between x0 and x1 (excluded): the text's own
    // glyphs never come out in this exact grey, so any of them is the block.
    int grey_in(const QImage& image, int line, int x0, int x1) {
        const long start =
            editor_.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
        const int top =
            static_cast<int>(editor_.SendScintilla(B::SCI_POINTYFROMPOSITION, 0UL, start));
        const int height = static_cast<int>(editor_.SendScintilla(B::SCI_TEXTHEIGHT, 0UL));
        int n = 0;
        for (int y = top + 1; y < top + height - 1; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
                n += image.pixelColor(x, y) == grey_;
        return n;
    }
    // The right end of the row.
    bool grey_at_right(const QImage& image, int line) {
        return grey_in(image, line, image.width() - 6, image.width() - 2) > 0;
    }
    // Left edge of the character at column `col`.
    int x_of(int line, int col) {
        const long start =
            editor_.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
        return static_cast<int>(
            editor_.SendScintilla(B::SCI_POINTXFROMPOSITION, 0UL, start + col - 1));
    }
    // Grey under the character at (col, line).
    bool grey_char(const QImage& image, int line, int col) {
        return grey_in(image, line, x_of(line, col) + 1, x_of(line, col + 1) - 1) > 0;
    }
    const QColor grey_ = QColor(0xD0, 0xD0, 0xD0);
};

TEST_F(HighlightPainting, GreyBlockWithWholeRows) {
    const QImage image = shot();
    EXPECT_TRUE(grey_at_right(image, 3)); // whole lines reach the right edge
    EXPECT_TRUE(grey_at_right(image, 4));
    EXPECT_TRUE(grey_at_right(image, 2));  // the start line runs on past its text
    EXPECT_FALSE(grey_at_right(image, 5)); // the end line stops at its end column
    EXPECT_FALSE(grey_at_right(image, 6));
    EXPECT_FALSE(grey_at_right(image, 1));
    // The start line is grey from column 3 ("se|cond"), the end line up to it ("fi|fth").
    EXPECT_FALSE(grey_char(image, 2, 2));
    EXPECT_TRUE(grey_char(image, 2, 3));
    EXPECT_TRUE(grey_char(image, 2, 6));
    EXPECT_TRUE(grey_char(image, 5, 1));
    EXPECT_TRUE(grey_char(image, 5, 2));
    EXPECT_FALSE(grey_char(image, 5, 3));
}

TEST_F(HighlightPainting, SelectionWinsOnItsOwnLines) {
    editor_.select_text({1, 4}, {3, 4});
    QImage image = shot();
    EXPECT_FALSE(grey_at_right(image, 4));
    EXPECT_FALSE(grey_char(image, 4, 5));
    EXPECT_TRUE(grey_at_right(image, 3)); // the rest of the block stays grey
    editor_.set_caret(1, 1);              // selection gone: the grey comes back
    image = shot();
    EXPECT_TRUE(grey_at_right(image, 4));
    EXPECT_TRUE(grey_char(image, 4, 5));
}

TEST_F(HighlightPainting, PastTheTextOfTheEndLine) {
    // Ending on the line feed of "second": the two columns after its text are grey.
    editor_.set_highlight_block(8, 15);
    const QImage image = shot();
    const int text_end = x_of(2, 7);
    const int space = static_cast<int>(
        editor_.SendScintilla(B::SCI_TEXTWIDTH, static_cast<uintptr_t>(B::STYLE_DEFAULT), " "));
    EXPECT_GT(grey_in(image, 2, text_end + 1, text_end + 2 * space - 1), 0);
    EXPECT_EQ(grey_in(image, 2, text_end + 2 * space + 1, text_end + 4 * space), 0);
    EXPECT_FALSE(grey_at_right(image, 2));
    EXPECT_FALSE(grey_at_right(image, 3));
}

TEST_F(HighlightPainting, NewEditorShowsNoBlock) {
    TMySynEdit fresh(data_);
    fresh.set_language(1);
    fresh.load_text("first\nsecond");
    fresh.resize(400, 200);
    fresh.show();
    QApplication::processEvents();
    const QImage image = fresh.viewport()->grab().toImage();
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ASSERT_NE(image.pixelColor(x, y), grey_) << x << "," << y;
}

} // namespace
} // namespace corvanta::app
