// The Visio export: the options dialog (its controls, defaults, checks,
// settings in "qlx.ini" and histories in "input.ini") and the command that
// draws the active document into two .vsdx files.
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

#include "app/mirtcombobox.h"
#include "app/visioform.h"
#include "flow/languages.h"
#include "visio/package.h"
#include "window_fixture.h"

namespace corvanta::app::testing {
namespace {

// The Visio form is built directly, not through the window. Its program folder holds rvk.vssx and
// rvk.vsdx, copied from the pictures folder, and an empty "visio" folder.
class VisioTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        app = app_dir.path() + QLatin1Char('/');
        for (const char* f : {"rvk.vssx", "rvk.vsdx"})
            QFile::copy(QStringLiteral(CORVANTA_PICTURES_DIR "/") + QLatin1String(f),
                        app + QLatin1String(f));
        // The "visio" folder is the default output path, and Start refuses a folder that does not
        // exist.
        QDir().mkpath(app + QStringLiteral("visio"));
        // Histories go to input.ini in the settings folder, the same file the window uses.
        input_ini = settings_dir.path() + QStringLiteral("/input.ini");
        dialog = std::make_unique<Tfmvisio>(dialogs, app, input_ini);
        // prepare gets markup with its source text, so Start has a small program to draw.
        VisioSource s;
        s.xmls = "<statement>1-1<code/>6-11<if>16-21<statement>23-23<code/>23-26</statement>26-26"
                 "<statement>33-33<code/>33-36</statement>36-36</if>36-36</statement>42-42";
        s.text = "{\r\n  a = 1;\r\n  if (a) b(); else c();\r\n}";
        dialog->prepare(s);
        // A fixed output name lets the tests look for visio/out.vsdx.
        dialog->fe_outname->setEditText(QStringLiteral("out"));
    }

    // Presses Start and gives the messages it showed.
    std::vector<QString> start() {
        // Clearing first makes the return value hold only this press's messages.
        dialogs.messages.clear();
        dialog->start_clicked();
        return dialogs.messages;
    }

    QString app;
    QString input_ini;
    std::unique_ptr<Tfmvisio> dialog;
};

TEST_F(VisioTest, TheDialogHasEveryControlWithItsDefaults) {
    Tfmvisio& d = *dialog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options of Microsoft Visio output"));
    ASSERT_EQ(d.tabs->count(), 2);
    EXPECT_EQ(d.tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(d.tabs->tabText(1), QStringLiteral("Keywords"));
    EXPECT_EQ(d.tabs->currentIndex(), 0);
    EXPECT_EQ(d.fe_stenpath->currentText(), app + QStringLiteral("rvk.vssx"));
    EXPECT_EQ(d.fe_temlpath->currentText(), app + QStringLiteral("rvk.vsdx"));
    EXPECT_EQ(d.fe_outpath->currentText(), app + QStringLiteral("visio/"));
    // Each size edit holds its default text exactly, decimal point included.
    const std::pair<QLineEdit*, const char*> numbers[] = {
        {d.fe_maxwidth, "1"},    {d.fe_maxheight, "0.4"}, {d.fe_distance, "0.3"},
        {d.fe_hdistance, "0.8"}, {d.fe_hfont, "0.12"},    {d.fe_wfont, "0.07"},
        {d.fe_cheight, "0.5"},   {d.fe_charlimit, "2000"}};
    for (const auto& [edit, text] : numbers) EXPECT_EQ(edit->text(), QLatin1String(text)) << text;
    const std::pair<QCheckBox*, bool> boxes[] = {
        {d.cb_centerdraw, false}, {d.cb_setpheight, false}, {d.cb_onlyheight, true},
        {d.cb_setpwidth, false},  {d.cb_onlywidth, true},   {d.cb_keyword, true},
        {d.cb_lineno, true},      {d.cb_statement, true},   {d.cb_charlimit, true}};
    for (const auto& [box, checked] : boxes)
        EXPECT_EQ(box->isChecked(), checked) << box->text().toStdString();
    EXPECT_EQ(d.default1->toolTip(), QStringLiteral("Set default value"));
    EXPECT_EQ(d.cb_charlimit->toolTip(),
              QStringLiteral("Set maximal source code characters limit of a  shape"));
    // The keywords: each type's edit and its button that puts the default back.
    EXPECT_EQ(d.FlatEdit[10]->text(), QStringLiteral("For"));
    EXPECT_EQ(d.FlatEdit[23]->text(), QString());
    EXPECT_EQ(d.FlatEdit[29]->text(), QStringLiteral("False"));
    d.FlatEdit[19]->setText(QStringLiteral("Select"));
    // The button beside an edit puts back that type's default, so "Select" becomes "Switch".
    d.keyword_buttons[19]->click();
    EXPECT_EQ(d.FlatEdit[19]->text(), QStringLiteral("Switch"));
    EXPECT_EQ(d.keyword_buttons[19]->toolTip(), QStringLiteral("Click to set default text"));
    // Each keyword edit is named "FlatEdit<n>", so findChild can find it.
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("FlatEdit29")), d.FlatEdit[29]);

    // The two Default buttons.
    d.fe_stenpath->setEditText(QStringLiteral("/x.vssx"));
    d.fe_maxwidth->setText(QStringLiteral("3"));
    d.fe_temlpath->setEditText(QStringLiteral("/x.vsdx"));
    d.fe_hfont->setText(QStringLiteral("9"));
    // default1 puts back the stencil path and the maximal width but leaves the template path as
    // typed. default2 then restores the template path and the font height.
    d.default1->click();
    EXPECT_EQ(d.fe_stenpath->currentText(), app + QStringLiteral("rvk.vssx"));
    EXPECT_EQ(d.fe_maxwidth->text(), QStringLiteral("1"));
    EXPECT_EQ(d.fe_temlpath->currentText(), QStringLiteral("/x.vsdx"));
    d.default2->click();
    EXPECT_EQ(d.fe_temlpath->currentText(), app + QStringLiteral("rvk.vsdx"));
    EXPECT_EQ(d.fe_hfont->text(), QStringLiteral("0.12"));
}

TEST_F(VisioTest, TheOutputNameIsStampedWithTheTime) {
    // The name is "rvk" followed by the year's last two digits and each field without zero
    // padding.
    EXPECT_EQ(visio_output_name(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              QStringLiteral("rvk24-3-5-7-8-9.vsdx"));
    // An empty source still gets a freshly stamped name proposed.
    dialog->prepare({});
    EXPECT_TRUE(dialog->fe_outname->currentText().startsWith(QStringLiteral("rvk")));
}

// Every check of Start: the message, the control that gets the focus, and
// nothing written.
TEST_F(VisioTest, StartRefusesValuesItCannotUse) {
    // A pointer to member lets one table reach every edit of whichever dialog the test holds.
    struct Case {
        QLineEdit* Tfmvisio::*edit;
        const char* text;
        const char* message;
    };
    // Values refused: below the minimum, not a number, a decimal comma, infinity, NaN, too large
    // for a page, and empty. Also a negative, an overflowing double, a zero limit and a fractional
    // limit.
    const Case cases[] = {
        {&Tfmvisio::fe_maxwidth, "0.005", kBadMaxWidth},
        {&Tfmvisio::fe_maxwidth, "abc", kBadMaxWidth},
        {&Tfmvisio::fe_maxwidth, "0,5", kBadMaxWidth}, // no decimal comma, whatever the locale
        {&Tfmvisio::fe_maxwidth, "inf", kBadMaxWidth},
        {&Tfmvisio::fe_maxwidth, "1e9", kBadMaxWidth}, // far too large for a page
        {&Tfmvisio::fe_maxheight, "", kBadMaxHeight},
        {&Tfmvisio::fe_distance, "0.005", kBadDistance},
        {&Tfmvisio::fe_hdistance, "nan", kBadHDistance},
        {&Tfmvisio::fe_cheight, "-0.1", kBadHeader},
        {&Tfmvisio::fe_cheight, "x", kBadHeader},
        {&Tfmvisio::fe_hfont, "-1", kBadHFont},
        {&Tfmvisio::fe_wfont, "1e400", kBadWFont},
        {&Tfmvisio::fe_charlimit, "0", kBadCharLimit},
        {&Tfmvisio::fe_charlimit, "12.5", kBadCharLimit},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = dialog.get()->*c.edit;
        const QString before = edit->text();
        edit->setText(QLatin1String(c.text));
        // Each bad value gives exactly its one message. Restoring the old text keeps the next case
        // from being refused for this one.
        EXPECT_EQ(start(), std::vector<QString>{QLatin1String(c.message)}) << c.text;
        edit->setText(before);
    }
    // Zero is a header height and font size; blanks around a number do not count.
    for (QLineEdit* e : {dialog->fe_cheight, dialog->fe_hfont, dialog->fe_wfont})
        e->setText(QStringLiteral(" 0 "));
    // Without a limit its text is not looked at.
    dialog->cb_charlimit->setChecked(false);
    dialog->fe_charlimit->setText(QStringLiteral("none"));
    // The single answer declines opening the drawing. Start still writes out.vsdx, which shows
    // zero header height, zero fonts and the unchecked limit all passed.
    dialogs.warning_answers = {false};
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("visio/out.vsdx")));

    // Folder and name.
    const std::pair<QString, const char*> folders[] = {
        {QString(), kNoOutputFolder},
        {QStringLiteral("   "), kNoOutputFolder},
        {app + QStringLiteral("missing"), kNoOutputFolder}};
    // An empty folder, a folder of blanks and a missing folder all give the same message.
    for (const auto& [folder, message] : folders) {
        dialog->fe_outpath->setEditText(folder);
        EXPECT_EQ(start(), std::vector<QString>{QLatin1String(message)}) << folder.toStdString();
    }
    dialog->fe_outpath->setEditText(app + QStringLiteral("visio"));
    const std::pair<const char*, const char*> names[] = {{"", kNoOutputName},
                                                         {"../up.vsdx", kOutputNameLeavesFolder},
                                                         {"..", kOutputNameLeavesFolder},
                                                         {"a/b.vsdx", kOutputNameLeavesFolder},
                                                         {"old.vsd", kOldOutputFormat}};
    // Names that are empty, reach out of the folder, contain a separator or use the old .vsd
    // extension are each refused with their own message.
    for (const auto& [name, message] : names) {
        dialog->fe_outname->setEditText(QLatin1String(name));
        EXPECT_EQ(start(), std::vector<QString>{QLatin1String(message)}) << name;
    }
    // Even on a refused name, the folder comes back with a trailing slash added.
    EXPECT_EQ(dialog->fe_outpath->currentText(), app + QStringLiteral("visio/"));
    // No refused name wrote anything above the output folder.
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("up.vsdx")));
}

TEST_F(VisioTest, StartWritesTheDrawingAndItsCompanion) {
    // Blanks around the name are trimmed and ".vsdx" is added, giving chart.vsdx and its companion
    // demochart.vsdx.
    dialog->fe_outname->setEditText(QStringLiteral("  chart  "));
    dialogs.warning_answers = {true}; // open it
    EXPECT_TRUE(start().empty());
    const QString out = app + QStringLiteral("visio/chart.vsdx");
    const QString demo = app + QStringLiteral("visio/demochart.vsdx");
    EXPECT_EQ(dialog->fe_outname->currentText(), QStringLiteral("chart.vsdx"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Both files must read back as valid packages.
    for (const QString& f : {out, demo}) {
        visio::Package p;
        std::string error;
        EXPECT_TRUE(visio::read_package(f.toStdString(), p, error)) << f.toStdString() << error;
    }
    // The drawing shows the code, the companion the flowchart symbols.
    EXPECT_TRUE(read_bytes(out) != read_bytes(demo));
    // Then it is offered to the desktop.
    ASSERT_EQ(dialogs.urls.size(), 1u);
    EXPECT_EQ(dialogs.urls[0], QUrl::fromLocalFile(out));
    // The keyword table is what the edits held.
    EXPECT_EQ(dialog->keywords()[25], "IF");
    EXPECT_EQ(dialog->keywords()[30], "");

    // Existing files are asked for, each; No leaves both as they were.
    write_bytes(demo, "old");
    const QByteArray before = read_bytes(out);
    dialog->fe_outname->setEditText(QStringLiteral("chart.vsdx"));
    dialogs.warnings.clear();
    dialogs.warning_answers = {true, false};
    EXPECT_TRUE(start().empty());
    ASSERT_EQ(dialogs.warnings.size(), 2u);
    EXPECT_EQ(
        dialogs.warnings[0],
        QStringLiteral("Warning|the output file already exists, Do you want to overwrite it? \n") +
            out);
    EXPECT_EQ(
        dialogs.warnings[1],
        QStringLiteral("Warning|the output file already exists, Do you want to overwrite it? \n") +
            demo);
    EXPECT_EQ(read_bytes(out), before);
    EXPECT_EQ(read_bytes(demo), QByteArray("old"));

    // A name in capitals is not the extension: it gets one.
    dialog->fe_outname->setEditText(QStringLiteral("BIG.VSDX"));
    dialogs.warning_answers = {false};
    EXPECT_TRUE(start().empty());
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("visio/BIG.VSDX.vsdx")));
}

TEST_F(VisioTest, MissingFilesAndMasters) {
    // A stencil that is not there: ours instead, said once, and the drawing is made.
    dialog->fe_stenpath->setEditText(app + QStringLiteral("nowhere.vssx"));
    dialog->fe_temlpath->setEditText(app + QStringLiteral("nowhere.vsdx"));
    dialogs.warning_answers = {false};
    // The stencil and the template are each reported once, and the stencil path falls back to the
    // program folder's rvk.vssx.
    EXPECT_EQ(start(),
              (std::vector<QString>{QLatin1String(kNoStencil), QLatin1String(kNoTemplate)}));
    EXPECT_EQ(dialog->fe_stenpath->currentText(), app + QStringLiteral("rvk.vssx"));
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("visio/out.vsdx")));

    // A stencil in the old format, and one without a master the drawing needs.
    const QString old = file(QStringLiteral("shapes.vss"), "binary");
    // A file named .vss gives a single message about the older format, whatever its content.
    dialog->fe_stenpath->setEditText(old);
    dialog->fe_outname->setEditText(QStringLiteral("second"));
    const std::vector<QString> said = start();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].contains(QStringLiteral("older .vss format")));

    visio::Package stencil;
    std::string error;
    ASSERT_TRUE(
        visio::read_package((app + QStringLiteral("rvk.vssx")).toStdString(), stencil, error));
    std::string masters = *stencil.find("visio/masters/masters.xml");
    const std::size_t at = masters.find("<Master ID='28'");
    // The master is cut from its opening tag through "</Master>". The 9 added is the length of
    // that closing tag.
    masters.erase(at, masters.find("</Master>", at) + 9 - at);
    stencil.put("visio/masters/masters.xml", masters);
    std::string bytes;
    ASSERT_TRUE(visio::write_package(stencil, bytes, error));
    const QString lacking = file(QStringLiteral("lacking.vssx"), QByteArray::fromStdString(bytes));
    dialog->fe_stenpath->setEditText(lacking);
    // Setting Rejected beforehand shows that a refused Start does not accept the dialog.
    dialog->setResult(QDialog::Rejected);
    EXPECT_EQ(start(), std::vector<QString>{QStringLiteral("stencil connector do not exists")});
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("visio/second.vsdx")));
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("visio/demosecond.vsdx")));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(VisioTest, SettingsAndHistoriesAreKept) {
    QSettings qlx(settings_dir.path() + QStringLiteral("/qlx.ini"), QSettings::IniFormat);
    dialog->FlatEdit[0]->setText(QStringLiteral("Begin"));
    dialog->fe_hdistance->setText(QStringLiteral("1.25"));
    dialog->fe_stenpath->setEditText(QStringLiteral("/opt/shapes.vssx"));
    // Keyword edits are saved under their index in the "visio" group, and the other fields under
    // their own names.
    dialog->save_settings(qlx);
    qlx.sync();
    EXPECT_EQ(qlx.value(QStringLiteral("visio/0")).toString(), QStringLiteral("Begin"));
    // Index 30 is saved as an empty string, so the fallback "x" is not returned.
    EXPECT_EQ(qlx.value(QStringLiteral("visio/30"), QStringLiteral("x")).toString(), QString());
    EXPECT_EQ(qlx.value(QStringLiteral("visio/hdistance")).toString(), QStringLiteral("1.25"));
    EXPECT_EQ(qlx.value(QStringLiteral("visio/stencil")).toString(),
              QStringLiteral("/opt/shapes.vssx"));
    EXPECT_EQ(qlx.value(QStringLiteral("visio/charlimit")).toString(), QStringLiteral("2000"));

    Tfmvisio again(dialogs, app, input_ini);
    again.load_settings(qlx);
    EXPECT_EQ(again.FlatEdit[0]->text(), QStringLiteral("Begin"));
    EXPECT_EQ(again.fe_hdistance->text(), QStringLiteral("1.25"));
    EXPECT_EQ(again.fe_stenpath->currentText(), QStringLiteral("/opt/shapes.vssx"));
    // A key that is missing gives its default.
    qlx.remove(QStringLiteral("visio/wfont"));
    qlx.remove(QStringLiteral("visio/5"));
    // Loading again after removing keys shows that a missing key puts back its default, not the
    // last loaded value.
    again.load_settings(qlx);
    EXPECT_EQ(again.fe_wfont->text(), QStringLiteral("0.07"));
    EXPECT_EQ(again.FlatEdit[5]->text(), QStringLiteral("Break"));

    // Closing the dialog, however, puts the paths in front of their histories.
    dialog->fe_outname->setEditText(QStringLiteral("kept"));
    // Rejecting the dialog writes the output name and stencil path to the front of their histories
    // in input.ini. A new form over the same file loads them.
    dialog->reject();
    QSettings input(input_ini, QSettings::IniFormat);
    EXPECT_EQ(input.value(QStringLiteral("OUTNAME/MIRT_0")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(input.value(QStringLiteral("STENPATH/MIRT_0")).toString(),
              QStringLiteral("/opt/shapes.vssx"));
    Tfmvisio third(dialogs, app, input_ini);
    EXPECT_EQ(third.fe_outname->itemText(0), QStringLiteral("kept"));
}

// The command: C/C++ documents only; the dialog over the active document; its
// values written with the window's settings when the window closes.
TEST_F(VisioTest, TheCommandShowsTheOptionsForCppDocuments) {
    // A Java document is refused with a message before any dialog is shown.
    TMySynEdit* doc = form->new_document();
    doc->set_language(flow::lang::java);
    form->run_command("ac_visio", 0);
    EXPECT_EQ(dialogs.messages.back(), QStringLiteral("Only support C/C++ files"));

    doc->set_language(flow::lang::cpp);
    type(*doc, QStringLiteral("{\n  a = 1;\n}\n"));
    dialogs.scripts.push_back([](QDialog& d) {
        auto& f = static_cast<Tfmvisio&>(d);
        EXPECT_TRUE(f.fe_outname->currentText().startsWith(QStringLiteral("rvk")));
        f.fe_hfont->setText(QStringLiteral("0.2"));
        // Cancel closes the dialog, yet the edited font height is kept and written when the window
        // closes.
        f.Cancel->click();
    });
    form->run_command("ac_visio", 0);
    EXPECT_EQ(dialogs.shown.back(), QStringLiteral("Options of Microsoft Visio output"));
    // Closing the window keeps the options (the edited document is not saved).
    dialogs.answers.push_back(Answer::no);
    ASSERT_TRUE(form->close());
    QSettings qlx(settings_dir.path() + QStringLiteral("/qlx.ini"), QSettings::IniFormat);
    EXPECT_EQ(qlx.value(QStringLiteral("visio/hfont")).toString(), QStringLiteral("0.2"));
}

} // namespace
} // namespace corvanta::app::testing
