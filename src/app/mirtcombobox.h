// TMIRTComboBox: an editable combo box that remembers what was typed into it.
// Its list lives in a section of an ini file under the keys "MIRT_0",
// "MIRT_1", ..., the most recent text first.
#pragma once

#include <QComboBox>
#include <QString>

namespace corvanta::app {

inline constexpr char kHistoryKeyPrefix[] = "MIRT_";

class TMIRTComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit TMIRTComboBox(QWidget* parent = nullptr);

    // Setting a different file loads the history from it.
    QString IniFile() const { return ini_file_; }
    void setIniFile(const QString& file);
    // Kept upper-cased.
    QString IniSection() const { return ini_section_; }
    void setIniSection(const QString& section);
    int MaxListLength = 10;

    // Replaces the list with the section's entries. Nothing happens while the
    // file or the section name is blank.
    void load_history();
    // Puts the box's text in front and writes the list as the whole section.
    void save_history();
    // `text` (its first line: the file holds one line per entry) becomes the
    // first item and the box's text; an equal item further down and items past
    // MaxListLength go. An empty text changes nothing.
    void add_to_front(const QString& text);

  private:
    bool names_blank() const;

    QString ini_file_;
    QString ini_section_;
};

} // namespace corvanta::app
