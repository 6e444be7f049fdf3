// Find, Find Next and Replace through the window: the dialogs as the user
// fills them, the options kept on the window, the prompt's answers, and the
// histories and check boxes that "input.ini" keeps across a restart.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include "app/finddialog.h"
#include "app/mirtcombobox.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

// Adds helpers that queue scripts in dialogs.scripts. Each script acts on a dialog the window
// shows, and the queue is consumed in order, one script per dialog. A test therefore queues its
// scripts before the command that shows those dialogs.
class SearchWindowTest : public WindowTest {
  protected:
    TMySynEdit* open(const char* text) {
        TMySynEdit* doc = form->open_file(file(QStringLiteral("s.cpp"), text), 1);
        doc->set_caret(1, 1);
        return doc;
    }
    // input.ini sits beside the window's other settings and keeps the search histories and the
    // dialogs' check boxes.
    QString ini() const { return settings_dir.path() + QStringLiteral("/input.ini"); }
    // The find dialog: `set` fills it, then OK.
    void script_find(std::function<void(TFindDialog&)> set) {
        // The script runs later, when the command shows the dialog, so `set` is captured by value.
        // The reference dynamic_cast throws std::bad_cast if the next dialog is not a find dialog,
        // so a misordered queue fails at once.
        dialogs.scripts.push_back([set](QDialog& d) {
            auto& find = dynamic_cast<TFindDialog&>(d);
            set(find);
            find.ok_button()->click();
        });
    }
    // With `all` set, the script presses Replace All; otherwise it presses OK, which the tests
    // below show replaces only one hit.
    void script_replace(std::function<void(TReplaceDialog&)> set, bool all) {
        dialogs.scripts.push_back([set, all](QDialog& d) {
            auto& replace = dynamic_cast<TReplaceDialog&>(d);
            set(replace);
            (all ? replace.replace_all_button() : replace.ok_button())->click();
        });
    }
    // Each call answers exactly one Replace Prompt, so a test queues one call per prompt it
    // expects.
    void script_prompt(ReplaceAnswer answer) {
        dialogs.scripts.push_back([answer](QDialog& d) {
            dynamic_cast<TReplacePromptDialog&>(d).button(answer)->click();
        });
    }
};

// In "Abc abc xabcx abc", "Abc" (col 1) fails match case and "xabcx" (col 9) fails whole word. The
// hits are therefore col 5 and then col 15, after which nothing is left.
TEST_F(SearchWindowTest, FindSearchesWithTheCheckedOptionsAndFindNextRepeats) {
    TMySynEdit* doc = open("Abc abc xabcx abc");
    script_find([](TFindDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Find"));
        EXPECT_EQ(d.cbMatchCase->text(), QStringLiteral("C&ase sensetive"));
        EXPECT_EQ(d.rbEntireScope->text(), QStringLiteral("&Entire document"));
        // The dialog opens forward, global and from the cursor, so only the options set below
        // change the search.
        EXPECT_TRUE(d.rbForward->isChecked() && d.rbGlobal->isChecked() &&
                    d.rbFromCursor->isChecked());
        d.set_find_text(QStringLiteral("abc"));
        d.cbMatchCase->setChecked(true);
        d.cbWholeWord->setChecked(true);
        d.rbEntireScope->setChecked(true);
    });
    form->run_command("EditFind", 0);
    EXPECT_EQ(doc->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(doc->selection_begin().col, 5);
    EXPECT_EQ(form->last_search_text(), QStringLiteral("abc"));
    // The checked options end up as flag bits on the window, and Find Next reuses them.
    EXPECT_EQ(form->search_options(), unsigned(kMatchCase | kWholeWord | kEntireScope));
    testing::settle();
    EXPECT_TRUE(form->action("EditFindNext")->isEnabled());

    // Find Next goes on from the caret, without the entire-scope flag.
    form->run_command("EditFindNext", 0);
    // With entire scope dropped, the search resumes after the hit at 5–7 and skips straight to col
    // 15.
    EXPECT_EQ(form->search_options(), unsigned(kMatchCase | kWholeWord));
    EXPECT_EQ(doc->selection_begin().col, 15);
    form->run_command("EditFindNext", 0);
    // A third search from col 17 finds nothing and shows exactly one message, whose text ends in a
    // space.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("string not found "));
}

// Column 8 falls inside "beta" (cols 7–10), so that word is proposed. Cancelling must leave the
// caret, the selection and the stored search text untouched.
TEST_F(SearchWindowTest, FindStartsWithTheWordAtTheCaretAndLeavesTheSelection) {
    TMySynEdit* doc = open("alpha beta gamma");
    doc->set_caret(8, 1);
    QString proposed;
    // The script captures `proposed` by reference, which works because both live in this test
    // body.
    dialogs.scripts.push_back([&](QDialog& d) {
        proposed = dynamic_cast<TFindDialog&>(d).find_text();
        d.reject();
    });
    form->run_command("EditFind", 0);
    EXPECT_EQ(proposed, QStringLiteral("beta"));
    EXPECT_FALSE(doc->hasSelectedText());
    EXPECT_EQ(doc->caret_x(), 8);
    EXPECT_TRUE(form->last_search_text().isEmpty()) << "a cancelled find changes nothing";
}

// In "abc xyz abc xyz" the selection covers cols 5 to 8, which is "xyz". Find Next takes it as the
// search text and lands on the next "xyz" at col 13.
TEST_F(SearchWindowTest, FindNextSearchesForASelectionOfTwoOrMore) {
    TMySynEdit* doc = open("abc xyz abc xyz");
    doc->select_text({5, 1}, {8, 1});
    form->run_command("EditFindNext", 0);
    EXPECT_EQ(form->last_search_text(), QStringLiteral("xyz"));
    EXPECT_EQ(doc->selection_begin().col, 13);
    // Backwards starts before the selected hit, so it finds the one before.
    script_find([](TFindDialog& d) {
        d.set_find_text(QStringLiteral("xyz"));
        d.rbBackward->setChecked(true);
    });
    // Searching backward from the selected hit at 13 finds the "xyz" at 5. Find Next keeps that
    // direction, so from 5 nothing is left before it.
    form->run_command("EditFind", 0);
    EXPECT_EQ(doc->selection_begin().col, 5);
    form->run_command("EditFindNext", 0);
    EXPECT_EQ(dialogs.messages, std::vector<QString>{QStringLiteral("string not found ")});
}

// Replacing "a" with "aa" over the entire scope turns all four hits into "aa". The new text
// contains the search text, yet it is not matched again.
TEST_F(SearchWindowTest, ReplaceAllAndThePrompt) {
    TMySynEdit* doc = open("a a a a");
    script_replace(
        [](TReplaceDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Replace"));
            EXPECT_EQ(d.cbPrompt->text(), QStringLiteral("&Prompt when Replace"));
            d.set_find_text(QStringLiteral("a"));
            d.replace_box()->setEditText(QStringLiteral("aa"));
            d.rbEntireScope->setChecked(true);
        },
        true);
    form->run_command("EditReplace", 0);
    EXPECT_EQ(doc->document_text(), "aa aa aa aa");
    EXPECT_EQ(form->search_options(), unsigned(kReplace | kReplaceAll | kEntireScope));
    // A single undo restores all four replacements, so Replace All is one undo step.
    doc->undo();
    EXPECT_EQ(doc->document_text(), "a a a a");

    // With the prompt: replace, skip, then all the rest.
    script_replace(
        [](TReplaceDialog& d) {
            d.set_find_text(QStringLiteral("a"));
            d.replace_box()->setEditText(QStringLiteral("b"));
            d.rbEntireScope->setChecked(true);
            d.cbPrompt->setChecked(true);
        },
        true);
    // The answers are used in order: the first "a" is replaced and the second skipped. Replace All
    // then does the last two without asking, which gives "b a b b".
    script_prompt(ReplaceAnswer::replace);
    script_prompt(ReplaceAnswer::skip);
    script_prompt(ReplaceAnswer::replace_all);
    form->run_command("EditReplace", 0);
    EXPECT_EQ(doc->document_text(), "b a b b");
    // An empty queue proves exactly three prompts were shown.
    EXPECT_TRUE(dialogs.scripts.empty());
    EXPECT_EQ(dialogs.shown.back(), QStringLiteral("Replace Prompt"));

    // Closing the prompt cancels; OK without "Replace All" replaces one hit.
    script_replace(
        [](TReplaceDialog& d) {
            d.set_find_text(QStringLiteral("b"));
            d.replace_box()->setEditText(QStringLiteral("c"));
            d.rbEntireScope->setChecked(true);
            d.cbPrompt->setChecked(true);
        },
        false);
    // Rejecting the prompt means closing it, which cancels, so the text stays "b a b b".
    dialogs.scripts.push_back([](QDialog& d) { d.reject(); });
    form->run_command("EditReplace", 0);
    EXPECT_EQ(doc->document_text(), "b a b b");
    script_replace(
        [](TReplaceDialog& d) {
            d.set_find_text(QStringLiteral("b"));
            d.replace_box()->setEditText(QStringLiteral("c"));
            d.rbEntireScope->setChecked(true);
            d.cbPrompt->setChecked(false);
        },
        false);
    // With the prompt off, OK replaces only the first "b" (col 1), and no not-found message
    // appears.
    form->run_command("EditReplace", 0);
    EXPECT_EQ(doc->document_text(), "c a b b");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SearchWindowTest, HistoriesAndOptionsSurviveARestart) {
    open("one two three");
    // The list holds "one", then the multi-line text, then "one" again. The repeat moves to the
    // front instead of being added, which leaves two entries.
    for (const char* text : {"one", "two\r\nsecond line", "one"}) {
        script_find([text](TFindDialog& d) {
            d.set_find_text(QString::fromUtf8(text));
            d.cbWholeWord->setChecked(true);
            d.rbBackward->setChecked(true);
        });
        form->run_command("EditFind", 0);
    }
    // The replace dialog's own find text goes to the FIND section, kept apart from the find
    // dialog's FINDTXT.
    script_replace(
        [](TReplaceDialog& d) {
            d.set_find_text(QStringLiteral("three"));
            d.replace_box()->setEditText(QStringLiteral("3"));
            d.cbPrompt->setChecked(true);
            d.rbSelectedOnly->setChecked(true);
        },
        false);
    dialogs.scripts.push_back([](QDialog& d) { d.reject(); }); // no prompt answer
    form->run_command("EditReplace", 0);
    {
        // This reads input.ini while the window is still open, so the histories and options are
        // already written when the commands return.
        QSettings raw(ini(), QSettings::IniFormat);
        EXPECT_EQ(raw.value(QStringLiteral("FINDTXT/MIRT_0")).toString(), QStringLiteral("one"));
        // Only the first line of a text with a line break is kept.
        EXPECT_EQ(raw.value(QStringLiteral("FINDTXT/MIRT_1")).toString(), QStringLiteral("two"));
        EXPECT_FALSE(raw.contains(QStringLiteral("FINDTXT/MIRT_2")));
        EXPECT_EQ(raw.value(QStringLiteral("FIND/MIRT_0")).toString(), QStringLiteral("three"));
        EXPECT_EQ(raw.value(QStringLiteral("REPLACE/MIRT_0")).toString(), QStringLiteral("3"));
        // Each option is saved under its dialog's group as "<control>.Checked", and the radio
        // buttons are stored one by one.
        EXPECT_TRUE(raw.value(QStringLiteral("FindOptions/cbWholeWord.Checked")).toBool());
        EXPECT_TRUE(raw.value(QStringLiteral("FindOptions/rbBackward.Checked")).toBool());
        EXPECT_FALSE(raw.value(QStringLiteral("FindOptions/rbForward.Checked")).toBool());
        EXPECT_TRUE(raw.value(QStringLiteral("ReplaceOptions/cbPrompt.Checked")).toBool());
        EXPECT_TRUE(raw.value(QStringLiteral("ReplaceOptions/rbSelectedOnly.Checked")).toBool());
    }
    // start() builds a new window over the same settings folder, so everything below comes back
    // from disk.
    ASSERT_TRUE(form->close());
    start();
    open("x");
    dialogs.scripts.push_back([](QDialog& d) {
        auto& find = dynamic_cast<TFindDialog&>(d);
        // After the restart only the two saved texts come back. Match case was never checked, so
        // it stays off.
        ASSERT_EQ(find.find_box()->count(), 2);
        EXPECT_EQ(find.find_box()->itemText(0), QStringLiteral("one"));
        EXPECT_EQ(find.find_box()->itemText(1), QStringLiteral("two"));
        EXPECT_TRUE(find.cbWholeWord->isChecked());
        EXPECT_TRUE(find.rbBackward->isChecked());
        EXPECT_FALSE(find.cbMatchCase->isChecked());
        d.reject();
    });
    form->run_command("EditFind", 0);
    dialogs.scripts.push_back([](QDialog& d) {
        auto& replace = dynamic_cast<TReplaceDialog&>(d);
        EXPECT_EQ(replace.replace_box()->itemText(0), QStringLiteral("3"));
        EXPECT_TRUE(replace.cbPrompt->isChecked());
        EXPECT_TRUE(replace.rbSelectedOnly->isChecked());
        d.reject();
    });
    form->run_command("EditReplace", 0);
}

// This uses only WindowTest's work folder, so the box is tested away from any window.
TEST_F(WindowTest, HistoryBoxesKeepTenTextsTheMostRecentFirst) {
    const QString ini = work.path() + QStringLiteral("/h.ini");
    TMIRTComboBox box;
    box.setIniSection(QStringLiteral("findtxt"));
    // Assigning the section name upper-cases it: "findtxt" reads back as "FINDTXT".
    EXPECT_EQ(box.IniSection(), QStringLiteral("FINDTXT"));
    box.setIniFile(ini);
    for (int i = 1; i <= 3; ++i) box.add_to_front(QStringLiteral("t%1").arg(i));
    // A text third in the list moves to the front.
    box.add_to_front(QStringLiteral("t1"));
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    EXPECT_EQ(items, QStringList({"t1", "t3", "t2"}));
    EXPECT_EQ(box.currentText(), QStringLiteral("t1"));
    // An empty text is ignored, so the count stays at 3.
    box.add_to_front(QString());
    EXPECT_EQ(box.count(), 3);
    // Eleven distinct texts: the oldest goes.
    for (int i = 4; i <= 11; ++i) box.add_to_front(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(0), QStringLiteral("t11"));
    EXPECT_EQ(box.itemText(9), QStringLiteral("t3"));
    // The text in the edit field is saved as MIRT_0, and the section still holds ten keys.
    box.setEditText(QStringLiteral("typed"));
    box.save_history();
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("FINDTXT"));
        EXPECT_EQ(raw.childKeys().size(), 10);
        EXPECT_EQ(raw.value(QStringLiteral("MIRT_0")).toString(), QStringLiteral("typed"));
    }
    // A section written by hand with a gap: as many items as entries.
    {
        QSettings raw(ini, QSettings::IniFormat);
        raw.remove(QStringLiteral("FINDTXT"));
        raw.setValue(QStringLiteral("FINDTXT/MIRT_0"), QStringLiteral("first"));
        raw.setValue(QStringLiteral("FINDTXT/MIRT_2"), QStringLiteral("third"));
    }
    // Two entries load as MIRT_0 and MIRT_1. MIRT_1 is absent, so the second item is empty and
    // "third" is never read.
    TMIRTComboBox reloaded;
    reloaded.setIniSection(QStringLiteral("FINDTXT"));
    reloaded.setIniFile(ini);
    ASSERT_EQ(reloaded.count(), 2);
    EXPECT_EQ(reloaded.itemText(0), QStringLiteral("first"));
    EXPECT_EQ(reloaded.itemText(1), QString());
    // Blank names: nothing read or written.
    TMIRTComboBox blank;
    // A section name of blanks only counts as blank, so nothing loads.
    blank.setIniSection(QStringLiteral("  "));
    blank.setIniFile(ini);
    EXPECT_EQ(blank.count(), 0);
}

} // namespace
} // namespace corvanta::app
