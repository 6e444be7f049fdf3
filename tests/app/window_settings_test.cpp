// The settings the window keeps in "qlx.ini": the window placement, the
// flowchart panel's width and the recent files survive a restart; a program
// folder that cannot be written sends them to the user's folder.
#include <QFileInfo>
#include <QSettings>

#include "app/settings.h"
#include "app/sidepanel.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

// Opening a and then b lists b first among the recent files. Because the window is not maximized,
// its state is saved as "Normal".
TEST_F(WindowTest, SettingsSurviveARestart) {
    const QString a = file(QStringLiteral("a.c"), "a\n");
    const QString b = file(QStringLiteral("b.c"), "b\n");
    form->open_file(a, 1);
    form->open_file(b, 1);
    form->flowchart_panel()->set_panel_width(321);
    form->setWindowState(Qt::WindowNoState);
    form->setGeometry(40, 50, 700, 480);
    // qlx.ini is written when the window closes, and close must succeed for the file to exist.
    ASSERT_TRUE(form->close());

    const QString ini = settings_dir.path() + QStringLiteral("/qlx.ini");
    ASSERT_TRUE(QFileInfo(ini).isFile());
    {
        QSettings raw(ini, QSettings::IniFormat);
        EXPECT_EQ(raw.value(QStringLiteral("main/mirtpanel1.Width")).toInt(), 321);
        EXPECT_EQ(raw.value(QStringLiteral("main/State")).toString(), QStringLiteral("Normal"));
    }

    // A new window reads the saved panel width, recent files and window state back from qlx.ini.
    start();
    EXPECT_EQ(form->flowchart_panel()->panel_width(), 321);
    EXPECT_EQ(form->recent_files(), QStringList({b, a}));
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    // Only the size is compared, not the position.
    EXPECT_EQ(form->geometry().size(), QSize(700, 480));
}

// With no qlx.ini yet, the window opens maximized with panel widths 206 and 231.
TEST_F(WindowTest, AFirstStartOpensMaximizedWithTheDesignWidths) {
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->flowchart_panel()->panel_width(), 206);
    EXPECT_EQ(form->class_panel()->panel_width(), 231);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Corvanta V2.2 Build 0330"));
}

TEST(SettingsFolder, FallsBackWhenTheProgramFolderIsNotWritable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // `moved` starts as true, so the false result shows that settings_folder writes it.
    bool moved = true;
    // A writable program folder is used as it is, with a trailing slash added, and nothing moves.
    EXPECT_EQ(settings_folder(dir.path(), dir.path() + QStringLiteral("/user"), &moved),
              dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(moved);
    // A program folder that is not a folder one can write into (here: below a
    // plain file, which no user can create anything in).
    testing::write_bytes(dir.path() + QStringLiteral("/plain"), "x");
    const QString user = dir.path() + QStringLiteral("/config/corvanta");
    // The user folder is returned with a trailing slash, and it is created along with its missing
    // parent "config".
    EXPECT_EQ(settings_folder(dir.path() + QStringLiteral("/plain/bin"), user, &moved),
              user + QLatin1Char('/'));
    EXPECT_TRUE(moved);
    EXPECT_TRUE(QFileInfo(user).isDir());
}

// After /a, an empty text, /b and /c, only two remain, most recent first: /c, /b. The empty text
// is ignored.
TEST(RecentFileList, KeepsTwoMostRecentFirst) {
    TRecentFiles recent;
    recent.add(QStringLiteral("/a"));
    recent.add(QString());
    recent.add(QStringLiteral("/b"));
    recent.add(QStringLiteral("/c"));
    EXPECT_EQ(recent.files(), QStringList({"/c", "/b"}));
    // Re-adding /b moves it to the front rather than adding a copy.
    recent.add(QStringLiteral("/b"));
    EXPECT_EQ(recent.files(), QStringList({"/b", "/c"}));
    // set_files keeps the given order and cuts the list to its first two.
    recent.set_files({QStringLiteral("/x"), QStringLiteral("/y"), QStringLiteral("/z")});
    EXPECT_EQ(recent.files(), QStringList({"/x", "/y"}));
}

// Extensions match without regard to case ("A.CC", "a.HPP"). A name with no extension counts as a
// header, while .cxx counts as other.
TEST(FileKinds, ByExtensionAsTheClassBrowserTellsThem) {
    struct Case {
        const char* name;
        CppKind kind;
    };
    for (const Case c : {Case{"a.cpp", CppKind::source}, Case{"A.CC", CppKind::source},
                         Case{"a.c", CppKind::source}, Case{"a.h", CppKind::header},
                         Case{"a.HPP", CppKind::header}, Case{"Makefile", CppKind::header},
                         Case{"a.cxx", CppKind::other}, Case{"a.pl", CppKind::other}})
        EXPECT_EQ(cpp_kind_of(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(FileNames, QuestionsAndBitmapName) {
    // An empty file name is shown as 'new file' inside the question.
    EXPECT_EQ(save_question_text(QString()), QStringLiteral("Save to'new file'?"));
    EXPECT_EQ(save_question_text(QStringLiteral("/p/x.c")), QStringLiteral("Save to'/p/x.c'?"));
    // The number passed is one more than the layer in the name: 3 gives "layer2".
    EXPECT_EQ(bitmap_export_name(QStringLiteral("c:/a/x.cpp"), 3),
              QStringLiteral("c:/a/x.cpp.layer2.bmp"));
}

// Each "description|masks" pair becomes one filter. The semicolons become spaces, the repeated
// *.inc is dropped and the description's own parenthesis is replaced. "*.*" becomes "*", and a
// space goes before the parenthesis.
TEST(FileDialogs, FilterEntriesKeepTheirOrderAndMasks) {
    const QStringList filters =
        qt_name_filters(QStringLiteral("All support files|*.c;*.cpp;*.inc;*.inc|C/C++ files "
                                       "(*.c;*.cpp)|*.c;*.cpp|All files(*.*)|*.*"));
    EXPECT_EQ(filters, QStringList({"All support files (*.c *.cpp *.inc)",
                                    "C/C++ files (*.c *.cpp)", "All files (*)"}));
}

} // namespace
} // namespace corvanta::app
