// The editor's search and replace with the option flags of the find and
// replace dialogs.
#include <gtest/gtest.h>

#include <deque>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/search.h"

namespace corvanta::app {
namespace {

class SearchTest : public ::testing::Test {
  protected:
    // A function-local static shared by every test, built before the first editor that needs it
    // and kept until the program ends.
    static const TeditorDataModule& data() {
        static const TeditorDataModule module;
        return module;
    }
    void load(const char* text) { editor.load_text(text); }
    // The selection as text positions (0-based, Scintilla's).
    std::pair<long, long> selection() const {
        return {editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)};
    }
    // SCI_SETSEL takes the anchor as wParam and the caret as lParam, so the caret ends at `to`.
    void select(long from, long to) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
    }
    std::string text() const { return editor.document_text(); }

    // Each test gets its own editor; the module it is built from outlives all of them.
    TMySynEdit editor{data()};
};

// In the text, "Abc" is 0-3, "abc" 4-7, "xabcx" 8-13, "abc" 14-17, CRLF 17-19 and "ABC" 19-22.
// From caret 1 the search skips "Abc" and hits 4-7. Whole word from 5 skips "xabcx" for 14-17.
// Entire scope starts from 0 whatever the caret. Backwards from 0 over the entire text finds the
// last hit, "ABC" at 19-22. Match case from 15 finds nothing, because "ABC" differs in case and
// nothing wraps.
TEST_F(SearchTest, OptionsChooseTheHit) {
    struct Case {
        const char* what;
        unsigned options;
        long caret;
        std::pair<long, long> hit; // {-1,-1}: none
    };
    //                    0         1         2
    //                    0123456789012345678901234567
    const char* text = "Abc abc xabcx abc\r\nABC";
    const Case cases[] = {
        {"from the caret", 0, 1, {4, 7}},
        {"match case", kMatchCase, 0, {4, 7}},
        {"whole word", kWholeWord, 5, {14, 17}},
        {"whole word, case, entire", kWholeWord | kMatchCase | kEntireScope, 20, {4, 7}},
        {"entire scope starts at the top", kEntireScope, 15, {0, 3}},
        {"backwards from the caret", kBackwards, 12, {9, 12}},
        {"backwards over the entire text", kBackwards | kEntireScope, 0, {19, 22}},
        {"no wrap at the end", kMatchCase, 15, {-1, -1}},
        {"backwards, no wrap at the top", kBackwards, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        // Reloading for each row resets the text, caret and selection.
        load(text);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(c.caret));
        // An empty replacement without kReplace: only a search.
        const bool found = search_replace(editor, QStringLiteral("abc"), {}, c.options);
        EXPECT_EQ(found, c.hit.first >= 0) << c.what;
        if (found) {
            EXPECT_EQ(selection(), c.hit) << c.what;
        }
    }
}

// With 3-5 selected, a forward search starts at the selection's end and hits 6-8. A backward
// search then starts before that hit and returns to 3-5.
TEST_F(SearchTest, ASelectedHitIsNotFoundAgainInEitherDirection) {
    load("ab ab ab");
    select(3, 5);
    EXPECT_TRUE(search_replace(editor, QStringLiteral("ab"), {}, 0));
    EXPECT_EQ(selection(), std::make_pair(6L, 8L));
    // The caret stands at the hit's end; backwards starts before the hit.
    EXPECT_TRUE(search_replace(editor, QStringLiteral("ab"), {}, kBackwards));
    EXPECT_EQ(selection(), std::make_pair(3L, 5L));
    // A hit that ends where the selected one starts is found.
    load("abab");
    select(2, 4);
    // In "abab" with 2-4 selected, a backward search finds 0-2, which ends exactly where the
    // selection starts.
    EXPECT_TRUE(search_replace(editor, QStringLiteral("ab"), {}, kBackwards));
    EXPECT_EQ(selection(), std::make_pair(0L, 2L));
}

// An empty search text returns false even with replace all, and the text stays as it was.
TEST_F(SearchTest, AnEmptyTextSearchesNothing) {
    load("abc");
    EXPECT_FALSE(search_replace(editor, QString(), QStringLiteral("x"), kReplace | kReplaceAll));
    EXPECT_EQ(text(), "abc");
}

// After each replacement the search goes on past the inserted text. Otherwise "a" to "aa" would
// match its own output, and so would "a" to "ba" backwards. Whole word leaves "int" and "i" alone,
// an empty replacement deletes, and CRLF line ends survive.
TEST_F(SearchTest, ReplaceAllGoesOnAfterTheInsertedTextAndEnds) {
    struct Case {
        const char* text;
        const char* find;
        const char* by;
        unsigned options;
        const char* result;
    };
    const Case cases[] = {
        {"a a a", "a", "aa", kEntireScope, "aa aa aa"},
        {"a a a", "a", "aa", kEntireScope | kBackwards, "aa aa aa"},
        {"aaaa", "a", "ba", kEntireScope | kBackwards, "babababa"},
        {"xAx ax", "a", "", kEntireScope | kMatchCase, "xAx x"},
        {"int i; int in;", "in", "out", kEntireScope | kWholeWord, "int i; int out;"},
        {"one\r\ntwo one", "one", "1", kEntireScope, "1\r\ntwo 1"},
    };
    for (const Case& c : cases) {
        load(c.text);
        EXPECT_TRUE(search_replace(editor, QString::fromUtf8(c.find), QString::fromUtf8(c.by),
                                   kReplace | kReplaceAll | c.options))
            << c.text;
        EXPECT_EQ(text(), c.result) << c.text << " " << c.options;
    }
}

// Without kReplaceAll only the first hit from the top is replaced.
TEST_F(SearchTest, ReplaceWithoutAllReplacesTheFirstHitOnly) {
    load("x x x");
    EXPECT_TRUE(
        search_replace(editor, QStringLiteral("x"), QStringLiteral("y"), kReplace | kEntireScope));
    EXPECT_EQ(text(), "y x x");
}

// In "a [a a a] a" the selection 2-9 covers "[a a a]". Three replacements of one character by
// three move its end by 6, and the outer "a"s stay.
TEST_F(SearchTest, ASelectionScopeFollowsTheLengthChanges) {
    // Only the selected middle part: its end moves as "a" grows to "aaa".
    load("a [a a a] a");
    select(2, 9);
    EXPECT_TRUE(search_replace(editor, QStringLiteral("a"), QStringLiteral("aaa"),
                               kReplace | kReplaceAll | kSelectedOnly));
    EXPECT_EQ(text(), "a [aaa aaa aaa] a");
    load("a [a a a] a");
    select(2, 9);
    EXPECT_TRUE(search_replace(editor, QStringLiteral("a"), QStringLiteral("b"),
                               kReplace | kReplaceAll | kSelectedOnly | kBackwards));
    EXPECT_EQ(text(), "a [b b b] a");
    // With same-length replacements, the selection still covers the same 2-9 range afterwards.
    EXPECT_EQ(selection(), std::make_pair(2L, 9L));
}

// The undo buffer is emptied after loading, so one undo must take back all four replacements and
// leave nothing more to undo.
TEST_F(SearchTest, AReplaceAllIsOneUndoStep) {
    load("a a a a");
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    EXPECT_TRUE(search_replace(editor, QStringLiteral("a"), QStringLiteral("bb"),
                               kReplace | kReplaceAll | kEntireScope));
    EXPECT_EQ(text(), "bb bb bb bb");
    editor.undo();
    EXPECT_EQ(text(), "a a a a");
    EXPECT_FALSE(editor.isUndoAvailable());
}

// The prompt is asked once for each hit: replace and skip act on that hit, replace_all replaces
// the rest without asking again, and cancel stops with the rest untouched. In every case
// search_replace still returns true.
TEST_F(SearchTest, ThePromptDecidesHitByHit) {
    using A = ReplaceAnswer;
    struct Case {
        std::deque<A> answers;
        const char* result;
        int asked;
    };
    const Case cases[] = {
        {{A::replace, A::skip, A::replace, A::skip}, "X x X x", 4},
        {{A::skip, A::replace_all}, "x X X X", 2},
        {{A::replace, A::cancel}, "X x x x", 2},
        {{A::cancel}, "x x x x", 1},
    };
    for (const Case& c : cases) {
        load("x x x x");
        std::deque<A> answers = c.answers;
        int asked = 0;
        const auto confirm = [&] {
            ++asked;
            // When the scripted answers run out, the callback answers cancel.
            const A a = answers.empty() ? A::cancel : answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
        EXPECT_TRUE(search_replace(editor, QStringLiteral("x"), QStringLiteral("X"),
                                   kReplace | kReplaceAll | kPrompt | kEntireScope | kMatchCase,
                                   confirm));
        EXPECT_EQ(text(), c.result);
        EXPECT_EQ(asked, c.asked);
    }
}

// Of all the bits in 0xFF, find-next keeps only match case, whole word, backwards and
// selected-only; entire scope and replace are dropped.
TEST_F(SearchTest, FindNextContinuesFromTheCaretAndNeverReplaces) {
    EXPECT_EQ(find_next_options(0xFF),
              unsigned(kMatchCase | kWholeWord | kBackwards | kSelectedOnly));
    EXPECT_EQ(find_next_options(kEntireScope | kReplace), 0u);
}

// Caret 8 lies inside "beta" (6-10), so that word is returned and the empty selection is kept. A
// one-character selection still gives the word, a longer one gives its own text, and a caret
// between two spaces gives an empty string.
TEST_F(SearchTest, TheInitialTextIsTheSelectionOrTheWordAtTheCaret) {
    load("alpha beta gamma");
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 8UL);
    EXPECT_EQ(initial_search_text(editor), QStringLiteral("beta"));
    EXPECT_EQ(selection(), std::make_pair(8L, 8L)) << "the selection stays as it was";
    select(7, 8); // one character: the word still
    EXPECT_EQ(initial_search_text(editor), QStringLiteral("beta"));
    EXPECT_EQ(selection(), std::make_pair(7L, 8L));
    select(0, 3);
    EXPECT_EQ(initial_search_text(editor), QStringLiteral("alp"));
    load("a  b");
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2UL);
    EXPECT_EQ(initial_search_text(editor), QString());
}

} // namespace
} // namespace corvanta::app
