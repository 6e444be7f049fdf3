// Page setup, preview, printing and the code export through the window: the
// page setup's reading rules, the preview's zoom and pages, a printout to a
// PDF file, and the export's file names and overwrite question.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTextEdit>

#include "app/codeprinter.h"
#include "app/pagesetup.h"
#include "app/printpreview.h"
#include "app/printsettings.h"
#include "pdf_text.h"
#include "window_fixture.h"

namespace corvanta::app {
namespace {

using testing::WindowTest;

// Helpers for the print tests: a generated source file, a scripted page setup dialog, and a lookup
// of its margin boxes by caption.
class PrintWindowTest : public WindowTest {
  protected:
    // Each call overwrites the same p.cpp in the work folder and opens it. With 3 lines the text
    // is "int v1 = 0;\nint v2 = 0;\nint v3 = 0;\n", so the last line can be searched for in a
    // printout.
    TMySynEdit* open_lines(int lines) {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) text += "int v" + QByteArray::number(i) + " = 0;\n";
        return form->open_file(file(QStringLiteral("p.cpp"), text), 1);
    }
    // The page setup: `set` works on it, then OK.
    void script_setup(std::function<void(TPageSetupDlg&)> set) {
        // Scripts run in the order dialogs are shown, and the cast to a reference throws if the
        // next dialog is not the page setup. The dialog's result starts as Rejected, so `set` must
        // accept for the settings to be taken.
        dialogs.scripts.push_back([set](QDialog& d) { set(dynamic_cast<TPageSetupDlg&>(d)); });
    }
    // accept() can be refused by the dialog's own checks, leaving the result Rejected and the
    // dialog open, as the first test shows.
    static void ok(TPageSetupDlg& d) { d.accept(); }
    // Finds the box by its caption in kMarginFields. The tests dereference the result at once, so
    // the caption must match exactly.
    static QLineEdit* box(TPageSetupDlg& d, const char* caption) {
        for (std::size_t i = 0; i < kMarginFields.size(); ++i)
            if (kMarginFields[i].caption == caption) return d.margin_box(i);
        return nullptr;
    }
};

// A bad entry ("2O" with a letter O) is reported, focused and keeps the dialog open, and a second
// accept with a valid value then succeeds.
TEST_F(PrintWindowTest, PageSetupRefusesWhatIsNoNumber) {
    script_setup([this](TPageSetupDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        EXPECT_EQ(d.pages()->tabText(0), QStringLiteral("Margins && Options"));
        EXPECT_EQ(d.pages()->currentIndex(), 0);
        EXPECT_EQ(box(d, "Left:")->text(), QStringLiteral("25"));
        box(d, "Left:")->setText(QStringLiteral("20"));
        box(d, "Top:")->setText(QStringLiteral("2O")); // a letter O
        box(d, "Bottom:")->setText(QStringLiteral("30"));
        d.option_box("Mirror margins")->setChecked(true);
        ok(d);
        // Rejected is the result ScriptedDialogs::exec set before the script ran; the refused
        // accept never changed it.
        EXPECT_EQ(d.result(), QDialog::Rejected) << "the dialog stays open";
        EXPECT_EQ(dialogs.messages, std::vector<QString>{QStringLiteral("Invalid number!")});
        EXPECT_EQ(d.focusWidget(), box(d, "Top:"));
        // Read up to the faulty box, the mirror flag in any case.
        EXPECT_EQ(d.margins().left, 20);
        // The box holds 30, but 25 is still there: reading stopped at Top, before Bottom was
        // reached.
        EXPECT_EQ(d.margins().bottom, 25);
        EXPECT_TRUE(d.margins().mirror);
        // A decimal comma is a number too.
        box(d, "Top:")->setText(QStringLiteral("20,5"));
        ok(d);
    });
    form->run_command("FilePageSetup", 0);
    const TPrintSettings& s = form->print_settings();
    EXPECT_EQ(s.margins.left, 20);
    // "20,5" was read with a decimal comma as 20.5.
    EXPECT_EQ(s.margins.top, 20.5);
    EXPECT_EQ(s.margins.bottom, 30);
    EXPECT_TRUE(s.margins.mirror);
}

TEST_F(PrintWindowTest, UnitsShowTheMarginsConverted) {
    script_setup([](TPageSetupDlg& d) {
        box(d, "Right:")->setText(QStringLiteral("12"));
        d.units_box()->setCurrentIndex(static_cast<int>(MarginUnits::cm));
        EXPECT_EQ(d.units_box()->itemText(3), QStringLiteral("Thousandths Of Inches"));
        // The default 25 mm shows as 2.5 in centimetres, and the typed 12 mm as 1.2.
        EXPECT_EQ(box(d, "Left:")->text(), QStringLiteral("2.5"));
        EXPECT_EQ(box(d, "Right:")->text(), QStringLiteral("1.2"));
        EXPECT_EQ(box(d, "HFInternalMargin:")->text(), QStringLiteral("0.05"));
        box(d, "Left:")->setText(QStringLiteral("3"));
        d.units_box()->setCurrentIndex(static_cast<int>(MarginUnits::inches));
        // 3 cm is 30 mm, and 30 / 25.4 = 1.18110…, shown with four decimals.
        EXPECT_EQ(box(d, "Left:")->text(), QStringLiteral("1.1811"));
        // A box that holds no number keeps the old unit.
        box(d, "Top:")->setText(QStringLiteral("x"));
        d.units_box()->setCurrentIndex(static_cast<int>(MarginUnits::mm));
        // The change to millimetres is refused because Top holds "x", so the combo stays on
        // inches.
        EXPECT_EQ(d.units_box()->currentIndex(), static_cast<int>(MarginUnits::inches));
        box(d, "Top:")->setText(QStringLiteral("1"));
        ok(d);
    });
    form->run_command("FilePageSetup", 0);
    const PrintMargins& m = form->print_settings().margins;
    EXPECT_EQ(m.units, MarginUnits::inches);
    // The 3 typed in centimetres comes back as exactly 30 mm, not as 1.1811 × 25.4.
    EXPECT_DOUBLE_EQ(m.left, 30);
    EXPECT_DOUBLE_EQ(m.right, 12);
    EXPECT_DOUBLE_EQ(m.top, 25.4);
    // Re-reading the rounded text would give 0.9843 × 25.4 = 25.00122 instead of 25.
    EXPECT_DOUBLE_EQ(m.bottom, 25) << "untouched boxes keep their exact value";
}

// Each line of a header or footer box becomes one item, with its box's alignment and a line number
// that starts at 1.
TEST_F(PrintWindowTest, HeaderAndFooterBoxesAreItemsLineByLine) {
    const TPrintSettings before = form->print_settings();
    script_setup([](TPageSetupDlg& d) {
        QTextEdit* left = d.text_box(true, HFAlign::left);
        QTextEdit* right = d.text_box(true, HFAlign::right);
        EXPECT_EQ(left->toPlainText(),
                  QStringLiteral("This is the first line in the header\n$TITLE$"));
        EXPECT_EQ(
            right->toPlainText(),
            QStringLiteral("Page: $PAGENUM$ of $PAGECOUNT$\nPrint Date: $DATE$. Time: $TIME$"));
        EXPECT_EQ(d.text_box(false, HFAlign::left)->toPlainText(),
                  QStringLiteral("Printed by Tramolet"));
        ok(d);
    });
    form->run_command("FilePageSetup", 0);
    // Unchanged boxes give the same items back, fonts included.
    const auto same = [](const THeaderFooter& a, const THeaderFooter& b) {
        // The comparison ignores order: each item of `a` is looked for anywhere in `b`, and the
        // font is compared only by point size.
        if (a.items.size() != b.items.size()) return false;
        for (const HFItem& x : a.items) {
            bool found = false;
            for (const HFItem& y : b.items)
                found = found || (x.text == y.text && x.align == y.align && x.line == y.line &&
                                  x.font.pointSize() == y.font.pointSize());
            if (!found) return false;
        }
        return a.frame == b.frame && a.shadow_colour == b.shadow_colour;
    };
    EXPECT_TRUE(same(form->print_settings().header, before.header));
    EXPECT_TRUE(same(form->print_settings().footer, before.footer));

    // Clearing the right and centre boxes leaves only the three items of the left box, which the
    // size check below confirms.
    script_setup([](TPageSetupDlg& d) {
        d.text_box(true, HFAlign::left)->setPlainText(QStringLiteral("one\ntwo\nthree"));
        d.text_box(true, HFAlign::right)->clear();
        d.text_box(true, HFAlign::center)->clear();
        ok(d);
    });
    form->run_command("FilePageSetup", 0);
    const std::vector<HFItem>& items = form->print_settings().header.items;
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)].line, i + 1);
        EXPECT_EQ(items[static_cast<std::size_t>(i)].align, HFAlign::left);
    }
    EXPECT_EQ(items[2].text, QStringLiteral("three"));
}

// The tool buttons act on the current box. The dialog is shown, switched to its second tab and
// activated so the footer box can take the focus.
TEST_F(PrintWindowTest, TheToolBarWorksOnTheBoxThatHasTheFocus) {
    script_setup([](TPageSetupDlg& d) {
        // No box is current yet, so the inserting tools start disabled.
        EXPECT_FALSE(d.tool("Page number")->isEnabled());
        QTextEdit* centre = d.text_box(false, HFAlign::center);
        d.show();
        d.pages()->setCurrentIndex(1);
        d.activateWindow();
        d.set_current_box(centre);
        EXPECT_EQ(d.current_box(), centre);
        EXPECT_TRUE(d.tool("Page number")->isEnabled());
        d.tool("Title")->trigger();
        d.tool("Num. pages")->trigger();
        d.tool("Bold")->trigger();
        d.tool("Underline")->trigger();
        // Underline is pressed twice and so ends up off, while Bold is pressed once and stays on.
        d.tool("Underline")->trigger();
        d.hide();
        ok(d);
    });
    form->run_command("FilePageSetup", 0);
    const HFItem* item = nullptr;
    // The last centre-aligned footer item wins. The two tokens were appended in order, giving
    // "$TITLE$$PAGECOUNT$".
    for (const HFItem& i : form->print_settings().footer.items)
        if (i.align == HFAlign::center) item = &i;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, QStringLiteral("$TITLE$$PAGECOUNT$"));
    EXPECT_TRUE(item->font.bold());
    EXPECT_FALSE(item->font.underline());
}

// Left and right margins that together leave no printable width are refused on OK.
TEST_F(PrintWindowTest, MarginsThatLeaveNoRoomAreRefused) {
    script_setup([this](TPageSetupDlg& d) {
        box(d, "Left:")->setText(QStringLiteral("150"));
        box(d, "Right:")->setText(QStringLiteral("150"));
        ok(d);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(dialogs.messages, std::vector<QString>{QLatin1String(kNoPrintableArea)});
        // After the refused accept the script must close the dialog itself. Because the result is
        // Rejected, the left margin keeps its default of 25.
        d.reject();
    });
    form->run_command("FilePageSetup", 0);
    EXPECT_EQ(form->print_settings().margins.left, 25);
}

// 150 lines fill more than one preview page. Paging stops at the ends, and clicks on the page step
// the zoom.
TEST_F(PrintWindowTest, ThePreviewPagesAndZooms) {
    open_lines(150);
    dialogs.scripts.push_back([](QDialog& d) {
        auto& p = dynamic_cast<TTestPrintPreviewDlg&>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview"));
        EXPECT_GE(p.page_count(), 2);
        EXPECT_EQ(p.page_text(), QStringLiteral(" Page: 1"));
        p.tool("Next")->trigger();
        EXPECT_EQ(p.page_text(), QStringLiteral(" Page: 2"));
        p.tool("Last")->trigger();
        EXPECT_EQ(p.current_page(), p.page_count());
        p.tool("Next")->trigger();
        // Next on the last page keeps the last page.
        EXPECT_EQ(p.current_page(), p.page_count());
        p.tool("First")->trigger();
        EXPECT_EQ(p.current_page(), 1);
        // No printer here: the plain hint.
        p.tool("Print")->hovered();
        EXPECT_EQ(p.hint_text(), QStringLiteral("  Print the document"));
        p.tool("Zoom")->hovered();
        EXPECT_EQ(p.hint_text(), QStringLiteral("  Zoom In/Out"));

        EXPECT_TRUE(p.zoom().whole_page);
        p.page_clicked(true);
        EXPECT_FALSE(p.zoom().whole_page);
        EXPECT_NEAR(p.zoom().percent, 100, 0.01);
        p.set_zoom({false, 30});
        p.page_clicked(false);
        // A right click at 30% stops at 25%, not at 15%.
        EXPECT_NEAR(p.zoom().percent, 25, 0.01);
        p.set_zoom({false, 300});
        p.page_clicked(true);
        EXPECT_NEAR(p.zoom().percent, 400, 0.01);
        p.page_clicked(true);
        // At 400% a left click stays at 400%.
        EXPECT_NEAR(p.zoom().percent, 400, 0.01);
        p.page_clicked(false);
        EXPECT_NEAR(p.zoom().percent, 200, 0.01);
        p.tool("Zoom")->trigger();
        EXPECT_TRUE(p.zoom().whole_page);
        p.tool("Close")->trigger();
    });
    form->run_command("FilePrintPreviewCmd", 0);
    // An empty queue shows that the preview was actually shown through exec.
    EXPECT_TRUE(dialogs.scripts.empty());
    EXPECT_EQ(form->print_settings().title, QStringLiteral("p.cpp"));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Each case lists the zoom before a click, the button used and the percent that follows. Whole
// page ignores its stored 37 and gives 100 for a left click and 25 for a right one; 50 goes to 100
// and 100 to 50, while 300 stops at 400.
TEST(PreviewZoom, ClicksFollowTheRules) {
    struct Case {
        PreviewZoom now;
        bool left;
        double percent;
    };
    const Case cases[] = {
        {{true, 37}, true, 100},  {{false, 30}, false, 25},  {{false, 300}, true, 400},
        {{false, 50}, true, 100}, {{false, 100}, false, 50}, {{true, 37}, false, 25},
    };
    for (const Case& c : cases) {
        const PreviewZoom z = zoom_after_click(c.now, c.left);
        EXPECT_FALSE(z.whole_page);
        EXPECT_DOUBLE_EQ(z.percent, c.percent);
    }
}

// The print dialog's own printer is sent to a PDF file, whose text shows the expanded header
// tokens, the title and the last code line.
TEST_F(PrintWindowTest, PrintCodeToAPdfFile) {
    open_lines(3);
    const QString pdf = work.path() + QStringLiteral("/printout.pdf");
    dialogs.scripts.push_back([pdf](QDialog& d) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        d.done(QDialog::Accepted);
    });
    form->run_command("FilePrintCmd", 0);
    EXPECT_TRUE(dialogs.messages.empty());
    const std::string text = testing::pdf_text(pdf);
    EXPECT_NE(text.find("Page: 1 of 1"), std::string::npos) << text;
    EXPECT_NE(text.find("p.cpp"), std::string::npos);
    EXPECT_NE(text.find("int v3 = 0;"), std::string::npos);

    // A PDF that cannot be written is said so.
    const QString folder = work.path() + QStringLiteral("/taken.pdf");
    // A folder with the PDF's name makes the output file impossible to write, which gives exactly
    // one message.
    QDir().mkpath(folder);
    dialogs.scripts.push_back([folder](QDialog& d) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder);
        d.done(QDialog::Accepted);
    });
    form->run_command("FilePrintCmd", 0);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Cancelled: nothing printed, nothing said.
    dialogs.scripts.push_back([](QDialog& d) { d.reject(); });
    // With the dialog rejected the message count stays at 1.
    form->run_command("FilePrintCmd", 0);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(PrintWindowTest, ExportAddsTheExtensionAndAsksBeforeOverwriting) {
    TMySynEdit* doc = open_lines(2);
    type(*doc, QStringLiteral("// a < b\n"));
    const QString base = work.path() + QStringLiteral("/code");
    dialogs.save_names.push_back(base);
    form->run_command("ac_htm", 0);
    EXPECT_EQ(dialogs.save_filters.back(),
              QStringLiteral("HTML Document (*.htm,*.html)|*.htm;*.html"));
    // The proposed name is the document's name with .html, in the document's folder.
    EXPECT_EQ(dialogs.proposed.back(), work.path() + QStringLiteral("/p.html"));
    EXPECT_TRUE(dialogs.warnings.empty());
    const QByteArray html = testing::read_bytes(base + QStringLiteral(".html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<title>p.cpp</title>")) << "the tab's caption, without its star";
    EXPECT_TRUE(html.contains("// a &lt; b"));

    // The same name again: asked, and a No leaves the file as it was.
    testing::write_bytes(base + QStringLiteral(".rtf"), "old");
    dialogs.save_names.push_back(base);
    dialogs.warning_answers.push_back(false);
    form->run_command("ac_rtf", 0);
    EXPECT_EQ(dialogs.save_filters.back(), QStringLiteral("Rich Text Format (*.rtf)|*.rtf"));
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0],
              QStringLiteral("Warning|Do you want to overwrite the existing file :") + base +
                  QStringLiteral(".rtf"));
    EXPECT_EQ(testing::read_bytes(base + QStringLiteral(".rtf")), QByteArray("old"));
    // This time the name already ends in .rtf. Had the extension been added again, base.rtf.rtf
    // would have been written and the old bytes checked below would remain.
    dialogs.save_names.push_back(base + QStringLiteral(".rtf"));
    dialogs.warning_answers.push_back(true);
    form->run_command("ac_rtf", 0);
    EXPECT_TRUE(testing::read_bytes(base + QStringLiteral(".rtf")).startsWith("{\\rtf1"));

    // Cancelled: nothing asked, nothing written.
    form->run_command("ac_htm", 0);
    EXPECT_EQ(dialogs.warnings.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The target is an existing folder. A Yes is queued for the overwrite question, the write fails
// with "Cannot write" and the path, and the folder is left in place.
TEST_F(PrintWindowTest, AnExportThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
    open_lines(1);
    const QString folder = work.path() + QStringLiteral("/taken.html");
    QDir().mkpath(folder);
    dialogs.save_names.push_back(folder);
    dialogs.warning_answers.push_back(true);
    form->run_command("ac_htm", 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Cannot write ") + folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The outcome depends on the machine: if printers exist, the system dialog is shown once (and
// rejected) with no message; otherwise no dialog is shown and one message is given.
TEST_F(PrintWindowTest, PrinterSetupShowsTheSystemsDialogWhenThereIsAPrinter) {
    const bool printers = !QPrinterInfo::availablePrinterNames().isEmpty();
    if (printers) dialogs.scripts.push_back([](QDialog& d) { d.reject(); });
    form->run_command("FilePrinterSetupCmd", 0);
    EXPECT_EQ(dialogs.shown.size(), printers ? 1u : 0u);
    EXPECT_EQ(dialogs.messages.size(), printers ? 0u : 1u);
}

} // namespace
} // namespace corvanta::app
