// Documents and their files: New, Open, the recent files, Save with its
// backup, Save As, Save All, Close with its save question, and the sample.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QTabWidget>

#include "app/busycursor.h"
#include "app/datamod.h"
#include "app/linking.h"
#include "app/mainform.h"
#include "app/mysynedit.h"
#include "app/sidepanel.h"
#include "chartview/mirtgrid.h"
#include "flow/languages.h"

namespace corvanta::app {

namespace {

// New documents are written the way the platform writes text files.
TextFileFormat new_file_format() {
    TextFileFormat format;
#ifdef Q_OS_WIN
    format.line_ending = LineEnding::CrLf;
#else
    format.line_ending = LineEnding::Lf;
#endif
    return format;
}

} // namespace

QString TMainform::dialog_filter() const {
    const std::string_view filter = flow::dialog_filter();
    return QString::fromLatin1(filter.data(), static_cast<qsizetype>(filter.size()));
}

// ---------------------------------------------------------------------------
// New

TMySynEdit* TMainform::create_document_editor() {
    ++building_;
    auto* doc = new TMySynEdit(data_, pages_);
    doc->hide();
    doc->set_language(flow::lang::cpp);
    unbind_editor_keys(*doc);
    // A new editor shows line numbers when the command says so.
    doc->set_line_numbers_visible(action("ShowLineNo")->isChecked());
    doc->setMarginSensitivity(0, true);
    connect(doc, &TMySynEdit::documentChanged, this, &TMainform::mark_tab_changed);
    connect(doc, &QsciScintilla::modificationChanged, this,
            [this, doc](bool modified) { modification_changed(doc, modified); });
    connect(doc, &TMySynEdit::textClicked, this, [this] { linker_->function_detection(); });
    connect(doc, &TMySynEdit::textDoubleClicked, this, &TMainform::toggle_flowchart_panel);
    connect(doc, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { gutter_clicked(line + 1); });
    connect(doc, &QsciScintilla::cursorPositionChanged, this, &TMainform::schedule_idle_update);
    connect(doc, &QsciScintilla::selectionChanged, this, &TMainform::schedule_idle_update);
    formats_[doc] = new_file_format();
    const int index =
        pages_->addTab(doc, QStringLiteral("New") + QString::number(pages_->count() + 1));
    pages_->setCurrentIndex(index);
    --building_;
    doc->setModified(false);
    doc->show();
    chart::tmirtgrid& grid = *mirtgrid1_;
    grid.reset_cells(grid.col_count(), grid.row_count());
    return doc;
}

TMySynEdit* TMainform::new_document() {
    TMySynEdit* doc = create_document_editor();
    tab_changed();
    doc->setFocus();
    return doc;
}

void TMainform::paste_in_new_editor() {
    new_document()->paste();
}

void TMainform::mark_tab_changed(TMySynEdit* doc) {
    set_tab_caption(doc, TMySynEdit::starred_caption(tab_caption(doc)));
    schedule_idle_update();
}

void TMainform::modification_changed(TMySynEdit* doc, bool modified) {
    // The star follows the text: undoing every edit brings back what was
    // saved, and the star goes (the idle update disables Save); a redo from
    // there brings it back.
    QString caption = tab_caption(doc);
    if (modified)
        caption = TMySynEdit::starred_caption(caption);
    else if (caption.endsWith(QStringLiteral(" *")))
        caption.chop(2);
    set_tab_caption(doc, caption);
    schedule_idle_update();
}

bool TMainform::any_document_modified() const {
    for (int i = 0; i < document_count(); ++i)
        if (document_at(i)->isModified()) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Open

void TMainform::open_command() {
    const TMySynEdit* doc = current_document();
    const QString folder =
        doc && !doc->fileName.isEmpty() ? QFileInfo(doc->fileName).absolutePath() : QString();
    const std::optional<OpenChoice> choice = dialogs_.open_files(this, folder, dialog_filter());
    if (!choice) return;
    for (const QString& name : choice->files) open_file(name, choice->filter_index);
}

TMySynEdit* TMainform::open_file(const QString& file_name, int choice) {
    return open_file(file_name, choice, true);
}

TMySynEdit* TMainform::open_file(const QString& file_name, int choice, bool remember) {
    if (file_name.isEmpty()) return nullptr;
    const QFileInfo info(file_name);
    if (!info.isFile()) {
        show_message(QLatin1String(kFileNotFound) + file_name);
        return nullptr;
    }
    for (int i = 0; i < document_count(); ++i) {
        TMySynEdit* open = document_at(i);
        if (same_file(open->fileName, file_name)) {
            activate(open);
            return open;
        }
    }
    const QString path = info.absoluteFilePath();
    TMySynEdit* doc = nullptr;
    {
        const BusyCursor busy;
        // Read first: a file that cannot be read leaves no empty tab behind.
        QString error;
        std::optional<DocumentFile> file = read_document_file(path, error);
        if (!file) {
            show_message(error);
            return nullptr;
        }
        doc = create_document_editor();
        doc->fileName = path;
        set_tab_caption(doc, file_title(path));
        const QByteArray name = path.toUtf8();
        doc->set_language(flow::language_of_filter_entry(
            choice, std::string_view(name.constData(), name.size())));
        doc->load_text(file->text);
        formats_[doc] = file->format;
    }
    classify_document(*doc, false);
    if (remember) add_recent_file(path);
    tab_changed();
    doc->setFocus();
    return doc;
}

void TMainform::classify_document(TMySynEdit& doc, bool stale) {
    // The kinds the class browser's parser knows. Pairing a source with its
    // open header and parsing it come with the class browser.
    const CppKind kind = cpp_kind_of(doc.fileName);
    doc.isCppFile = kind != CppKind::other;
    doc.cppKind = static_cast<std::uint8_t>(kind);
    doc.browserStale = stale;
    if (doc.partner) doc.partner->partner = nullptr;
    doc.partner = nullptr;
}

void TMainform::add_recent_file(const QString& file_name) {
    recent_.add(file_name);
    settings_->set_recent_files(recent_.files());
    fill_recent_menu();
}

// ---------------------------------------------------------------------------
// Save

bool TMainform::save(TMySynEdit* doc) {
    if (!doc) return false;
    if (doc->fileName.isEmpty()) return save_as(doc);
    QString error;
    bool written = false;
    {
        const BusyCursor busy;
        written = write_document_file(doc->fileName, doc->document_text(), file_format(doc), error);
    }
    if (!written) {
        show_message(error);
        return false;
    }
    doc->setModified(false);
    // The star of unsaved changes goes with them.
    set_tab_caption(doc, file_title(doc->fileName));
    schedule_idle_update();
    return true;
}

std::optional<QString> TMainform::ask_save_name(TMySynEdit* doc) {
    return dialogs_.save_file(this, QStringLiteral("Save As"), doc->fileName, dialog_filter());
}

bool TMainform::save_as(TMySynEdit* doc) {
    if (!doc) return false;
    QString chosen;
    while (chosen.isEmpty()) {
        const std::optional<QString> name = ask_save_name(doc);
        if (!name || name->isEmpty()) return false;
        if (QFileInfo::exists(*name)) {
            const Answer answer = dialogs_.confirm(this, QLatin1String(kOverwriteQuestion) + *name);
            if (answer == Answer::cancel) return false;
            if (answer == Answer::no) continue; // another name
        }
        chosen = QFileInfo(*name).absoluteFilePath();
    }
    const QString old_name = doc->fileName;
    const QString old_caption = tab_caption(doc);
    doc->fileName = chosen;
    set_tab_caption(doc, file_title(chosen));
    if (!save(doc)) {
        // Nothing was written: the document keeps its old name.
        doc->fileName = old_name;
        set_tab_caption(doc, old_caption);
        return false;
    }
    add_recent_file(chosen);

    const std::uint8_t old_slot = doc->parserSlot;
    const QByteArray name = chosen.toUtf8();
    doc->set_language(flow::language_of_file(std::string_view(name.constData(), name.size())));
    if (doc->parserSlot != old_slot) doc->chartStale = true;
    classify_document(*doc, true);
    tab_changed();
    return true;
}

void TMainform::save_all() {
    bool left = false;
    for (int i = 0; i < document_count(); ++i) {
        TMySynEdit* doc = document_at(i);
        if (doc->isModified()) save(doc);
        left = left || doc->isModified();
    }
    enable("filesaveall", left);
}

// ---------------------------------------------------------------------------
// Close

Answer TMainform::save_question(TMySynEdit* doc) {
    if (!doc || !doc->isModified()) return Answer::no;
    const Answer answer = dialogs_.confirm(this, save_question_text(doc->fileName));
    // A save that did not happen (an error, or Save As cancelled) must not let
    // the document be closed as if it had.
    if (answer == Answer::yes && !save(doc)) return Answer::cancel;
    return answer;
}

void TMainform::close_tab(TMySynEdit* doc) {
    if (doc->partner) doc->partner->partner = nullptr;
    ++building_;
    pages_->removeTab(pages_->indexOf(doc));
    --building_;
    formats_.erase(doc);
    doc->hide();
    doc->deleteLater();
}

void TMainform::close_document() {
    TMySynEdit* doc = current_document();
    if (!doc) return;
    if (save_question(doc) == Answer::cancel) return;
    close_tab(doc);
    if (document_count() == 0) display_sample();
    tab_changed();
}

// ---------------------------------------------------------------------------
// The sample

void TMainform::display_sample() {
    // The sample is not a file of the user's: it stays out of the recent files.
    TMySynEdit* doc = open_file(paths_.app_dir + QLatin1String(kSampleFile), 1, false);
    if (doc) {
        // Only the box shows the level; no chart is made. Until the sample is
        // charted its levels are unknown, so the box offers the entry.
        QStringList items;
        for (int i = 0; i < cbxlayer_->count(); ++i) items << cbxlayer_->itemText(i);
        if (items.isEmpty()) items << QStringLiteral("All") << QStringLiteral("Refresh");
        while (items.size() <= kSampleLevelItem) items << QString::number(items.size() - 1);
        set_level_box(items, kSampleLevelItem);
        doc->go_to_line(kSampleLine);
    }
    if (display_mode_ == kModeSmall)
        mirtpanel1_->ensure_width(kSampleSmallWidth);
    else if (display_mode_ == kModeText)
        mirtpanel1_->ensure_width(kTextModeMinWidth);
    else
        mirtpanel1_->ensure_width(kSampleBigWidth);
}

} // namespace corvanta::app
