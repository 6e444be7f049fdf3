/*
 * An editable combo box that keeps a history of entered texts in one section of an INI file.
 * Setting a new file name loads the section's numbered keys as items. save_history moves the
 * current text to the front and rewrites the whole section. Both do nothing while the file or
 * section name is blank.
 */
#include "app/mirtcombobox.h"

#include <QRegularExpression>
#include <QSettings>

namespace corvanta::app {

namespace {

QString without_blanks(QString s) {
    return s.remove(QLatin1Char(' '));
}

QString key(int i) {
    return QLatin1String(kHistoryKeyPrefix) + QString::number(i);
}

} // namespace

TMIRTComboBox::TMIRTComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // With NoInsert, typing adds nothing; the list grows only through add_to_front.
    setInsertPolicy(QComboBox::NoInsert);
    setFrame(false);
    setMaxVisibleItems(MaxListLength);
}

void TMIRTComboBox::setIniFile(const QString& file) {
    if (file == ini_file_) return;
    ini_file_ = file;
    load_history();
}

void TMIRTComboBox::setIniSection(const QString& section) {
    ini_section_ = section.toUpper();
}

bool TMIRTComboBox::names_blank() const {
    return without_blanks(ini_file_).isEmpty() || without_blanks(ini_section_).isEmpty();
}

void TMIRTComboBox::load_history() {
    if (names_blank()) return;
    clear();
    QSettings ini(ini_file_, QSettings::IniFormat);
    ini.beginGroup(ini_section_);
    // As many items as the section has entries, each from its numbered key; a
    // missing number gives an empty item.
    const qsizetype count = ini.childKeys().size();
    // Keys are read by index 0 to count-1, whatever their names.
    for (int i = 0; i < count; ++i) addItem(ini.value(key(i)).toString());
}

void TMIRTComboBox::save_history() {
    if (names_blank()) return;
    add_to_front(currentText());
    QSettings ini(ini_file_, QSettings::IniFormat);
    ini.beginGroup(ini_section_);
    // An empty key inside the group removes all its keys, so no higher-numbered items are left
    // over from a longer list.
    ini.remove(QString());
    for (int i = 0; i < count(); ++i) ini.setValue(key(i), itemText(i));
    ini.endGroup();
    ini.sync();
}

void TMIRTComboBox::add_to_front(const QString& text) {
    // Only the text before the first CR or LF is kept; an empty first line adds nothing.
    const QString line = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    if (line.isEmpty()) return;
    insertItem(0, line);
    // The loop walks back to index 1, dropping copies of the new line and anything past
    // MaxListLength. With a maximum of 3, [b,a,b,c] becomes [b,a].
    for (int i = count() - 1; i >= 1; --i)
        if (i >= MaxListLength || itemText(i) == line) removeItem(i);
    setCurrentIndex(0);
    setEditText(line);
}

} // namespace corvanta::app
