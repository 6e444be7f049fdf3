// Files: opening (an open file, a missing one, the filter's language), the
// backup of Save, Save As and its overwrite question, the save question of
// Close and of the close sequence, the sample after the last tab, encodings
// and line endings kept byte for byte, and a failed write that loses nothing.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <csignal>
#include <sys/resource.h>

#include "app/sidepanel.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::read_bytes;
using testing::WindowTest;

// Returns the editor's text as a QString. It can differ from the file's bytes: a file ending in
// "\n" shows "\r\n" here, and saving writes the file's own ending back.
QString text_of(const TMySynEdit& doc) {
    return QString::fromStdString(doc.document_text());
}

// The name spelled with "/./" still finds the open tab. The language argument 6 is ignored, the
// tab keeps language 1, and no third document appears.
TEST_F(WindowTest, OpeningAnOpenFileOnlyActivatesItsTab) {
    const QString x = file(QStringLiteral("x.cpp"), "int x;\n");
    TMySynEdit* first = form->open_file(x, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(form->tab_caption(first), QStringLiteral("x.cpp"));
    form->new_document();
    // Whatever the language choice, and however the name is written.
    const QString other_spelling = work.path() + QStringLiteral("/./x.cpp");
    EXPECT_EQ(form->open_file(other_spelling, 6), first);
    EXPECT_EQ(form->current_document(), first);
    EXPECT_EQ(first->languageIndex, 1);
    EXPECT_EQ(form->document_count(), 2);
}

// A missing file gives null and one "file not found:" message. An empty name gives null with no
// message of its own, so exactly one message is recorded.
TEST_F(WindowTest, OpenReportsAMissingFileAndCreatesNoTab) {
    const QString missing = work.path() + QStringLiteral("/nowhere.c");
    EXPECT_EQ(form->open_file(missing, 1), nullptr);
    EXPECT_EQ(form->open_file(QString(), 1), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("file not found:") + missing);
    EXPECT_EQ(form->document_count(), 0);
}

// Chosen files open in their chosen order, after the tab already there, so they land at indices 1
// and 2. Filter 6 gives language 5 and parser slot 6.
TEST_F(WindowTest, OpenCommandOpensEveryChosenFileWithTheFiltersLanguage) {
    const QString a = file(QStringLiteral("a.txt"), "a\n");
    const QString b = file(QStringLiteral("b.txt"), "b\n");
    TMySynEdit* start = form->open_file(file(QStringLiteral("start.c"), "s\n"), 1);
    ASSERT_NE(start, nullptr);
    dialogs.opens.push_back(OpenChoice{{a, b}, 6}); // "Perl files": language 5
    form->open_command();
    ASSERT_EQ(dialogs.open_folders.size(), 1u);
    EXPECT_EQ(dialogs.open_folders[0], work.path()); // the active file's folder
    ASSERT_EQ(form->document_count(), 3);
    EXPECT_EQ(form->document_at(1)->fileName, a);
    EXPECT_EQ(form->document_at(2)->fileName, b);
    EXPECT_EQ(form->document_at(2)->languageIndex, 5);
    EXPECT_EQ(form->document_at(2)->parserSlot, 6);
    // The first entry guesses: .txt is C/C++.
    dialogs.opens.push_back(OpenChoice{{file(QStringLiteral("c.txt"), "c\n")}, 1});
    // The .txt file gets language 1 but is not taken as a C/C++ file, so its kind is 3. The same
    // kind is given after a Save As to a .pl name.
    form->open_command();
    EXPECT_EQ(form->current_document()->languageIndex, 1);
    EXPECT_TRUE(form->current_document()->isCppFile == false);
    EXPECT_EQ(form->current_document()->cppKind, 3);
}

// Before writing, each save copies the file's current bytes to x.obak. The second save therefore
// backs up "first original\n", the text of the first save, while the file gets the new text.
TEST_F(WindowTest, EachSaveKeepsThePreviousVersionAsTheBackup) {
    const QString x = file(QStringLiteral("x.cpp"), "original\n");
    const QString backup = work.path() + QStringLiteral("/x.obak");
    TMySynEdit* doc = form->open_file(x, 1);
    type(*doc, QStringLiteral("first "));
    EXPECT_TRUE(form->tab_caption(doc).endsWith(QStringLiteral(" *")));
    ASSERT_TRUE(form->save(doc));
    EXPECT_EQ(read_bytes(backup), QByteArray("original\n"));
    EXPECT_EQ(form->tab_caption(doc), QStringLiteral("x.cpp"));
    EXPECT_FALSE(doc->isModified());
    type(*doc, QStringLiteral("second "));
    ASSERT_TRUE(form->save(doc));
    EXPECT_EQ(read_bytes(backup), QByteArray("first original\n"));
    EXPECT_EQ(read_bytes(x), QByteArray("second first original\n"));
    // A header of the same name shares the backup.
    TMySynEdit* header = form->open_file(file(QStringLiteral("x.h"), "header\n"), 1);
    type(*header, QStringLiteral("// "));
    ASSERT_TRUE(form->save(header));
    EXPECT_EQ(read_bytes(backup), QByteArray("header\n"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowTest, SaveAsOntoItsOwnNameAsksAndMakesABackup) {
    const QString x = file(QStringLiteral("x.c"), "old\n");
    TMySynEdit* doc = form->open_file(x, 1);
    type(*doc, QStringLiteral("new "));
    const QString question = QStringLiteral("Do you want to overwrite the existing file :") + x;

    // Cancel: nothing happens.
    dialogs.save_names.push_back(x);
    dialogs.answers.push_back(Answer::cancel);
    // Cancelling the overwrite question returns false and leaves both the file and the modified
    // state as they were.
    EXPECT_FALSE(form->save_as(doc));
    EXPECT_EQ(read_bytes(x), QByteArray("old\n"));
    EXPECT_TRUE(doc->isModified());

    // No: the dialog comes again; cancelled there, still nothing.
    dialogs.save_names.push_back(x);
    dialogs.answers.push_back(Answer::no);
    // After "no" the dialog is shown again with no name queued, so it is cancelled. That adds two
    // proposals to the first, making three.
    EXPECT_FALSE(form->save_as(doc));
    EXPECT_EQ(dialogs.proposed.size(), 3u);
    EXPECT_EQ(read_bytes(x), QByteArray("old\n"));

    // Yes: saved, the old file kept as the backup.
    dialogs.save_names.push_back(x);
    dialogs.answers.push_back(Answer::yes);
    EXPECT_TRUE(form->save_as(doc));
    // Each of the three Save As calls asked the same question once. The final "yes" writes the new
    // text and keeps "old\n" as x.obak.
    EXPECT_EQ(dialogs.questions, std::vector<QString>(3, question));
    EXPECT_EQ(read_bytes(x), QByteArray("new old\n"));
    EXPECT_EQ(read_bytes(work.path() + QStringLiteral("/x.obak")), QByteArray("old\n"));
    EXPECT_FALSE(doc->isModified());
}

// Save As re-derives everything from the new name. .pl gives language 5, slot 6, a stale chart and
// kind 3, puts the name first in the recent list and at the end of the title. .hpp then gives a
// C/C++ file of kind 1 with a stale browser.
TEST_F(WindowTest, SaveAsTakesTheNewNamesLanguageAndKind) {
    TMySynEdit* doc = form->open_file(file(QStringLiteral("x.cpp"), "int x;\n"), 1);
    ASSERT_TRUE(doc->isCppFile);
    const QString perl = work.path() + QStringLiteral("/y.pl");
    dialogs.save_names.push_back(perl);
    ASSERT_TRUE(form->save_as(doc));
    EXPECT_EQ(doc->fileName, perl);
    EXPECT_EQ(form->tab_caption(doc), QStringLiteral("y.pl"));
    EXPECT_EQ(doc->languageIndex, 5);
    EXPECT_EQ(doc->parserSlot, 6);
    EXPECT_TRUE(doc->chartStale);
    EXPECT_FALSE(doc->isCppFile);
    EXPECT_EQ(doc->cppKind, 3);
    EXPECT_EQ(form->recent_files().front(), perl);
    EXPECT_TRUE(form->windowTitle().endsWith(perl));

    const QString header = work.path() + QStringLiteral("/z.hpp");
    dialogs.save_names.push_back(header);
    ASSERT_TRUE(form->save_as(doc));
    EXPECT_TRUE(doc->isCppFile);
    EXPECT_TRUE(doc->browserStale);
    EXPECT_EQ(doc->cppKind, 1);
}

// A document with no name is asked about as "new file". Cancel keeps both tabs, and so does "yes"
// when Save As gets no name. Only "no" closes the tab.
TEST_F(WindowTest, ClosingANewModifiedDocumentAsksWithNewFile) {
    form->open_file(file(QStringLiteral("keep.c"), "k\n"), 1);
    TMySynEdit* doc = form->new_document();
    type(*doc, QStringLiteral("draft"));
    dialogs.answers.push_back(Answer::cancel);
    form->close_document();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], QStringLiteral("Save to'new file'?"));
    EXPECT_EQ(form->document_count(), 2);

    // Yes with the Save As dialog cancelled: nothing saved, nothing closed.
    dialogs.answers.push_back(Answer::yes);
    form->close_document();
    EXPECT_EQ(form->document_count(), 2);

    dialogs.answers.push_back(Answer::no);
    form->close_document();
    EXPECT_EQ(form->document_count(), 1);

    // A named file is asked for by its name; an unmodified one not at all.
    TMySynEdit* named = form->current_document();
    type(*named, QStringLiteral("x"));
    dialogs.answers.push_back(Answer::yes);
    // "yes" saves the named file, so it is no longer modified. An unmodified file and a null
    // document both give "no" without a question being counted.
    EXPECT_EQ(form->save_question(named), Answer::yes);
    EXPECT_EQ(dialogs.questions.back(),
              QStringLiteral("Save to'") + named->fileName + QStringLiteral("'?"));
    EXPECT_FALSE(named->isModified());
    EXPECT_EQ(form->save_question(named), Answer::no);
    EXPECT_EQ(form->save_question(nullptr), Answer::no);
}

TEST_F(WindowTest, ClosingTheLastTabShowsTheSampleAgain) {
    form->new_document();
    form->close_document();
    testing::settle();
    ASSERT_EQ(form->document_count(), 1);
    EXPECT_EQ(form->current_document()->fileName, sample_path());
    EXPECT_EQ(form->current_document()->caret_y(), 45);
    form->close_document(); // the sample itself: it comes back
    testing::settle();
    ASSERT_EQ(form->document_count(), 1);
    EXPECT_EQ(form->current_document()->fileName, sample_path());
    // The sample is not one of the user's recent files.
    EXPECT_TRUE(form->recent_files().isEmpty());
}

// Only the modified tabs are asked about, in tab order. In the first round "no" for a.c and then
// "cancel" for c.c refuse the close.
TEST_F(WindowTest, ClosingTheWindowAsksForEveryModifiedTabInOrder) {
    TMySynEdit* a = form->open_file(file(QStringLiteral("a.c"), "a\n"), 1);
    form->open_file(file(QStringLiteral("b.c"), "b\n"), 1); // unmodified: not asked
    TMySynEdit* c = form->open_file(file(QStringLiteral("c.c"), "c\n"), 1);
    type(*a, QStringLiteral("1"));
    type(*c, QStringLiteral("3"));
    dialogs.answers = {Answer::no, Answer::cancel};
    QCloseEvent refused;
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("a.c")));
    EXPECT_TRUE(dialogs.questions[1].contains(QStringLiteral("c.c")));

    // In the second round "yes" saves a.c with its typed "1", and "no" leaves c.c's bytes
    // untouched. The close is then accepted.
    dialogs.answers = {Answer::yes, Answer::no};
    QCloseEvent accepted;
    QApplication::sendEvent(form.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(read_bytes(a->fileName), QByteArray("1a\n"));
    EXPECT_EQ(read_bytes(c->fileName), QByteArray("c\n"));
}

// Each case gives the exact bytes on disk and the encoding and line ending the window should
// detect. Saving without an edit must write the same bytes back, including a missing final newline
// and a byte-order mark. The empty file is expected to be reported as CrLf.
TEST_F(WindowTest, SavingUnchangedKeepsEveryByteOfEncodingAndLineEndings) {
    struct Case {
        const char* name;
        QByteArray bytes;
        FileEncoding encoding;
        LineEnding ending;
    };
    const Case cases[] = {
        {"lf.c", "int a;\nint b;\n", FileEncoding::Utf8, LineEnding::Lf},
        {"crlf.c", "int a;\r\nint b;", FileEncoding::Utf8, LineEnding::CrLf},
        {"bom.c", "\xEF\xBB\xBF// caf\xC3\xA9\r\nx();\r\n", FileEncoding::Utf8Bom,
         LineEnding::CrLf},
        {"latin.c", "// caf\xE9 \x80\n// \x93quoted\x94\n", FileEncoding::Windows1252,
         LineEnding::Lf},
        {"empty.c", "", FileEncoding::Utf8, LineEnding::CrLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        TMySynEdit* doc = form->open_file(path, 1);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(form->file_format(doc).encoding, c.encoding);
        EXPECT_EQ(form->file_format(doc).line_ending, c.ending);
        ASSERT_TRUE(form->save(doc));
        EXPECT_EQ(read_bytes(path), c.bytes);
    }
    // An edit is written in the file's own encoding and line ending.
    TMySynEdit* latin = form->open_file(work.path() + QStringLiteral("/latin.c"), 1);
    EXPECT_TRUE(text_of(*latin).startsWith(QStringLiteral("// café €")));
    latin->insertAt(QStringLiteral("é\n"), 0, 0);
    ASSERT_TRUE(form->save(latin));
    EXPECT_EQ(read_bytes(latin->fileName),
              QByteArray("\xE9\n// caf\xE9 \x80\n// \x93quoted\x94\n"));
}

// Makes writing into `folder` fail: the folder loses its write permission,
// and where that does not stop this process (as for root) the file size limit
// stops every write instead.
class WriteBlock {
  public:
    // Drops the owner's write permission on the folder, then tries to create a probe file. If the
    // probe can still be written, it is removed and the file-size limit is set to 1 byte. The old
    // limit and the old SIGXFSZ handler are kept for the destructor.
    explicit WriteBlock(const QString& folder) : folder_(folder) {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder_ + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            getrlimit(RLIMIT_FSIZE, &old_);
            rlimit limit = old_;
            limit.rlim_cur = 1;
            // SIGXFSZ is ignored because its default action ends the process. Ignored, a write
            // past the limit fails with an error instead, and the save sees a failure it can
            // report.
            old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
            limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    // Undoes the limit and the handler only if setting the limit succeeded. The folder's write
    // permission is given back in every case, so the later save and the removal of the work folder
    // can write there.
    ~WriteBlock() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, old_handler_);
        }
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

  private:
    QString folder_;
    // old_ and old_handler_ hold the state to restore, and limited_ records whether the size limit
    // was actually applied.
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
    bool limited_ = false;
};

// The folder starts with exactly two files, x.c and x.obak, each with known bytes, so any change
// or leftover file after the failed save shows up.
TEST_F(WindowTest, AFailedWriteLosesNeitherVersion) {
    const QString folder = work.path() + QStringLiteral("/locked");
    QDir().mkpath(folder);
    const QString x = folder + QStringLiteral("/x.c");
    testing::write_bytes(x, "previous save\n");
    testing::write_bytes(folder + QStringLiteral("/x.obak"), "older save\n");
    TMySynEdit* doc = form->open_file(x, 1);
    type(*doc, QStringLiteral("unsaved work "));
    {
        const WriteBlock block(folder);
        EXPECT_FALSE(form->save(doc));
    }
    // One message names the file. Neither the saved version nor the backup changed, and counting
    // hidden files too shows no temporary file was left behind. The document stays modified and
    // keeps the typed text.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("x.c")));
    EXPECT_EQ(read_bytes(x), QByteArray("previous save\n"));
    EXPECT_EQ(read_bytes(folder + QStringLiteral("/x.obak")), QByteArray("older save\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(text_of(*doc), QStringLiteral("unsaved work previous save\r\n"));
    // Once writing works again, the same Save succeeds.
    EXPECT_TRUE(form->save(doc));
    EXPECT_EQ(read_bytes(x), QByteArray("unsaved work previous save\n"));
}

// Only the two most recent files are kept, newest first, so after opening a, b and c the list is c
// then b. The menu is disabled while the list is empty.
TEST_F(WindowTest, RecentFilesKeepTheTwoLatestAndReopen) {
    const QString a = file(QStringLiteral("a.c"), "a\n");
    const QString b = file(QStringLiteral("b.c"), "b\n");
    const QString c = file(QStringLiteral("c.c"), "c\n");
    EXPECT_FALSE(form->recent_menu()->isEnabled());
    form->open_file(a, 1);
    form->open_file(b, 1);
    form->open_file(c, 1);
    EXPECT_EQ(form->recent_files(), QStringList({c, b}));
    ASSERT_TRUE(form->recent_menu()->isEnabled());
    ASSERT_EQ(form->recent_menu()->actions().size(), 2);
    EXPECT_TRUE(form->recent_menu()->actions()[0]->text().endsWith(c));
    // Opening a file that is open only activates it: the list stays as it is.
    form->open_file(b, 1);
    EXPECT_EQ(form->recent_files(), QStringList({c, b}));

    // Choosing an entry opens the file again once it was closed.
    form->close_document(); // b
    EXPECT_EQ(form->document_count(), 2);
    // Entry 1 is b, which was closed just above. Reopening it adds a third tab and moves b to the
    // front of the list.
    form->recent_menu()->actions()[1]->trigger();
    EXPECT_EQ(form->current_document()->fileName, b);
    EXPECT_EQ(form->document_count(), 3);
    EXPECT_EQ(form->recent_files(), QStringList({b, c}));
}

} // namespace
} // namespace corvanta::app
