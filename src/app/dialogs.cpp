/*
 * Implements TDialogs with Qt's message boxes, file dialogs and the desktop URL opener. Both file
 * dialogs first turn the "description|masks|..." filter text into Qt name filters through
 * qt_name_filters. open_files then maps the filter the user picked back to its 1-based position in
 * that list.
 */
#include "app/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace corvanta::app {

namespace {

const QString kProduct = QStringLiteral("Corvanta");

} // namespace

// Walks the parts two at a time, so a description with no masks after it is dropped. For example,
// "C++ (*.cpp;*.h)|*.cpp;*.h|All (*.*)|*.*" gives "C++ (*.cpp *.h)" and "All (*)".
QStringList qt_name_filters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The descriptions carry their masks in parentheses already; Qt reads the
        // masks from the last parenthesised part, separated by blanks.
        static const QRegularExpression trailing_masks(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString description = parts[i];
        description.remove(trailing_masks);
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, also those without an extension.
        for (QString& mask : masks)
            if (mask == QStringLiteral("*.*")) mask = QStringLiteral("*");
        // "*.*;*" would otherwise list "*" twice once "*.*" has been rewritten.
        masks.removeDuplicates();
        out << description.trimmed() + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

void TQtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kProduct, text);
}

// Yes is the default button. Any result other than Yes or No, including Cancel, counts as cancel.
Answer TQtDialogs::confirm(QWidget* parent, const QString& text) {
    const QMessageBox::StandardButton button = QMessageBox::question(
        parent, QStringLiteral("Confirm"), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes) return Answer::yes;
    if (button == QMessageBox::No) return Answer::no;
    return Answer::cancel;
}

bool TQtDialogs::warn_yes_no(QWidget* parent, const QString& caption, const QString& text) {
    // No is the default button, so pressing Enter answers No.
    return QMessageBox::warning(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

std::optional<OpenChoice> TQtDialogs::open_files(QWidget* parent, const QString& folder,
                                                 const QString& filter) {
    QFileDialog dialog(parent, QStringLiteral("Open"), folder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qt_name_filters(filter);
    dialog.setNameFilters(filters);
    // A rejected dialog, or one that returns no files, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The chosen filter is looked up in the list built above. If it is not found, the result falls
    // back to the first entry; otherwise the 0-based index becomes 1-based.
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    return OpenChoice{dialog.selectedFiles(), index < 0 ? 1 : static_cast<int>(index) + 1};
}

std::optional<QString> TQtDialogs::save_file(QWidget* parent, const QString& caption,
                                             const QString& file_name, const QString& filter) {
    const QStringList filters = qt_name_filters(filter);
    const QString chosen =
        QFileDialog::getSaveFileName(parent, caption, file_name, filters.join(QStringLiteral(";;")),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    // An empty name means the user cancelled the dialog.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

bool TQtDialogs::open_url(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

int TQtDialogs::exec(QDialog& dialog) {
    return dialog.exec();
}

} // namespace corvanta::app
