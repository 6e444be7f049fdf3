// Printing and the code export: the print settings with the page setup, the
// printer's set-up, the preview, printing, and the HTML and RTF export of the
// active editor. Also the find and replace commands' place in the action list.
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "app/busycursor.h"
#include "app/codeprinter.h"
#include "app/datamod.h"
#include "app/finddialog.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/pagesetup.h"
#include "app/printpreview.h"
#include "app/printsettings.h"
#include "app/styledtext.h"

namespace corvanta::app {

namespace {

// Shown by Printer Setup, which bails out when the system lists no printers.
constexpr char kNoPrinter[] =
    "No printer is installed. Print Code can still write the printout to a PDF file.";

} // namespace

// The order matters: the page setup check and the preview both hold *printer_, and the paint
// handler reads *print_settings_, so both must exist before the dialogs. The handlers map command
// names to these methods and ignore their int argument.
void TMainform::create_search_and_print() {
    print_settings_ = std::make_unique<TPrintSettings>(default_print_settings());
    printer_ = std::make_unique<TCodePrinter>();
    replace_prompt_ = new TReplacePromptDialog(this);
    page_setup_ = new TPageSetupDlg(dialogs_, this);
    page_setup_->set_check(
        [this](const TPrintSettings& wanted) { return printer_->check_room(wanted); });
    preview_ = new TTestPrintPreviewDlg(*printer_, this);
    // The preview asks for a repaint, which renders the document with the current settings through
    // the printer; a failure only shows its message.
    connect(preview_, &TTestPrintPreviewDlg::paintRequested, this, [this] {
        QString error;
        if (!printer_->print_document(*print_settings_, data_, error)) show_message(error);
    });
    connect(preview_, &TTestPrintPreviewDlg::printRequested, this, &TMainform::print_code);

    handlers_.insert(QStringLiteral("EditFind"), [this](int) { find(); });
    handlers_.insert(QStringLiteral("EditFindNext"), [this](int) { find_next(); });
    handlers_.insert(QStringLiteral("EditReplace"), [this](int) { replace(); });
    handlers_.insert(QStringLiteral("FilePageSetup"), [this](int) { page_setup(); });
    handlers_.insert(QStringLiteral("FilePrinterSetupCmd"), [this](int) { printer_setup(); });
    handlers_.insert(QStringLiteral("FilePrintPreviewCmd"), [this](int) { print_preview(); });
    handlers_.insert(QStringLiteral("FilePrintCmd"), [this](int) { print_code(); });
    handlers_.insert(QStringLiteral("ac_htm"), [this](int) { export_code(ExportFormat::html); });
    handlers_.insert(QStringLiteral("ac_rtf"), [this](int) { export_code(ExportFormat::rtf); });
}

// Returns true when there is no file to lose; otherwise it returns the user's yes or no.
bool TMainform::overwrite_question(const QString& file_name) {
    if (!QFileInfo::exists(file_name)) return true;
    return dialogs_.warn_yes_no(this, QLatin1String(kOverwriteCaption),
                                QLatin1String(kOverwriteQuestion) + file_name);
}

// ---------------------------------------------------------------------------
// Printing

void TMainform::set_print_source(TMySynEdit* doc) {
    // The tab caption goes with the editor, so the printout is titled as the tab is, star included
    // if it has one.
    print_settings_->set_source(*doc, tab_caption(doc));
}

void TMainform::page_setup() {
    page_setup_->fill(*print_settings_);
    // Settings change only on OK; cancelling the dialog leaves them as they were.
    if (dialogs_.exec(*page_setup_) == QDialog::Accepted) page_setup_->write_back(*print_settings_);
}

void TMainform::printer_setup() {
    // The system's dialog sets up a printer, not a PDF file: after a printout
    // to a file the printer is the default one again.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        show_message(QLatin1String(kNoPrinter));
        return;
    }
    // A preceding printout to PDF leaves a PDF format and a file name on the printer; both are
    // cleared so the dialog sets up a real printer.
    if (printer_->outputFormat() != QPrinter::NativeFormat) {
        printer_->setOutputFileName(QString());
        printer_->setOutputFormat(QPrinter::NativeFormat);
    }
    QPageSetupDialog dialog(printer_.get(), this);
    dialogs_.exec(dialog);
}

void TMainform::print_preview() {
    // The source is set before prepare so the preview renders the active document, not the
    // previously printed one.
    set_print_source(active_document());
    preview_->prepare();
    dialogs_.exec(*preview_);
}

void TMainform::print_code() {
    set_print_source(active_document());
    // The copy count is set before the dialog so the dialog shows the settings' value and the user
    // can change it there.
    printer_->setCopyCount(print_settings_->copies);
    QPrintDialog dialog(printer_.get(), this);
    if (dialogs_.exec(dialog) != QDialog::Accepted) return;
    QString error;
    bool done = false;
    {
        const BusyCursor busy;
        // The PDF path is taken only when the dialog chose PDF output with a file name; anything
        // else prints natively.
        const QString pdf_name = printer_->outputFormat() == QPrinter::PdfFormat
                                     ? printer_->outputFileName()
                                     : QString();
        if (pdf_name.isEmpty()) {
            done = printer_->print_document(*print_settings_, data_, error);
        } else {
            // A PDF is written whole or not at all: an old file of that name
            // stays until the new one is complete.
            QByteArray pdf;
            // The && stops after a failed render, so no file is touched and the error comes from
            // the renderer.
            done = printer_->print_pdf(*print_settings_, data_, pdf, error) &&
                   write_whole_file(pdf_name, pdf, error);
        }
    }
    if (!done) show_message(error);
}

// ---------------------------------------------------------------------------
// HTML and RTF

void TMainform::export_code(ExportFormat format) {
    // For a saved file the proposal keeps its folder and base name. If the extension were ".html",
    // "/src/a.cpp" would become "/src/a.html". An untitled tab uses its caption title with no
    // folder.
    const ExportFormatInfo& info = export_format_info(format);
    TMySynEdit* doc = active_document();
    const QString title = caption_title(tab_caption(doc));
    // Proposed: the document's name with the format's extension.
    const QFileInfo source(doc->fileName.isEmpty() ? title : doc->fileName);
    const QString proposed =
        (doc->fileName.isEmpty() ? QString() : source.absolutePath() + QLatin1Char('/')) +
        source.completeBaseName() + QLatin1String(info.extension);
    const std::optional<QString> chosen = dialogs_.save_file(
        this, QLatin1String(info.caption), proposed,
        QString::fromLatin1(info.filter.data(), static_cast<qsizetype>(info.filter.size())));
    if (!chosen || chosen->isEmpty()) return;
    // The overwrite question is asked of the name after with_export_extension, which is the name
    // that gets written.
    const QString name = with_export_extension(*chosen, format);
    if (!overwrite_question(name)) return;
    QString error;
    bool written = false;
    {
        const BusyCursor busy;
        const std::string bytes = export_document(styled_text(*doc, title), format);
        // fromRawData does not copy, so bytes must outlive the write; both live inside this block.
        written = write_whole_file(
            name, QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
            error);
    }
    if (!written) show_message(QStringLiteral("Cannot write %1: %2").arg(name, error));
}

} // namespace corvanta::app
