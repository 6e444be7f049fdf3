// The find, replace and replace-prompt dialogs. The find and replace dialogs
// are made afresh for every use: they load their text histories and the states
// of their check boxes from "input.ini" when created and save them when closed.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string_view>
#include <vector>

#include "app/search.h"

class QAbstractButton;
class QCheckBox;
class QLayout;
class QGridLayout;
class QPushButton;
class QRadioButton;

namespace corvanta::app {

class TMIRTComboBox;

inline constexpr char kFindOptionsSection[] = "FindOptions";
inline constexpr char kReplaceOptionsSection[] = "ReplaceOptions";
inline constexpr char kFindHistorySection[] = "FINDTXT";
inline constexpr char kReplaceFindHistorySection[] = "FIND";
inline constexpr char kReplaceWithHistorySection[] = "REPLACE";
inline constexpr char kStringNotFound[] = "string not found ";

// What the two dialogs share: the find box, the option, direction, scope and
// position groups, and their storage.
class TSearchDialogBase : public QDialog {
    Q_OBJECT

  public:
    TMIRTComboBox* find_box() const { return find_box_; }
    QString find_text() const;
    void set_find_text(const QString& text);
    // The flags of the checked boxes: match case, whole word, backwards, selected
    // only, entire scope (and prompt in the replace dialog).
    virtual unsigned options() const;

    QCheckBox* cbMatchCase = nullptr;
    QCheckBox* cbWholeWord = nullptr;
    QRadioButton* rbForward = nullptr;
    QRadioButton* rbBackward = nullptr;
    QRadioButton* rbGlobal = nullptr;
    QRadioButton* rbSelectedOnly = nullptr;
    QRadioButton* rbFromCursor = nullptr;
    QRadioButton* rbEntireScope = nullptr;

    // Closing the dialog, however it ends, saves its histories and options.
    void done(int result) override;

  protected:
    struct Captions {
        const char* title;
        const char* match_case;
        const char* entire_scope;
        const char* find_section;
        const char* options_section;
    };
    TSearchDialogBase(const QString& ini_file, const Captions& captions, QWidget* parent);

    // Builds the common part; `rows` is where the boxes go, `options` the
    // option group's layout for extra check boxes.
    void build(QGridLayout* rows, QLayout*& options_layout);
    void finish(QLayout* buttons);
    // A named check box or radio button of the stored state.
    struct Stored {
        QString name;
        QAbstractButton* button;
    };
    virtual std::vector<Stored> stored_buttons() const;
    void restore_options();
    void save_options();
    virtual void save_histories();

    QString ini_file_;
    Captions captions_;
    TMIRTComboBox* find_box_ = nullptr;
};

class TFindDialog : public TSearchDialogBase {
    Q_OBJECT
  public:
    explicit TFindDialog(const QString& ini_file, QWidget* parent = nullptr);
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

  private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class TReplaceDialog : public TSearchDialogBase {
    Q_OBJECT
  public:
    // The result of a dialog ended with "Replace &All".
    static constexpr int kReplaceAllResult = 2;

    explicit TReplaceDialog(const QString& ini_file, QWidget* parent = nullptr);
    TMIRTComboBox* replace_box() const { return replace_box_; }
    QString replace_text() const;
    unsigned options() const override;
    QPushButton* ok_button() const { return ok_; }
    QPushButton* replace_all_button() const { return replace_all_; }
    QPushButton* cancel_button() const { return cancel_; }

    QCheckBox* cbPrompt = nullptr;

  protected:
    std::vector<Stored> stored_buttons() const override;
    void save_histories() override;

  private:
    TMIRTComboBox* replace_box_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* replace_all_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Asked before each replacement when the prompt flag is set. Made once and
// reused; its result is a ReplaceAnswer (closing it cancels).
class TReplacePromptDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TReplacePromptDialog(QWidget* parent = nullptr);
    static ReplaceAnswer answer_of(int result);
    QPushButton* button(ReplaceAnswer answer) const;

  private:
    std::array<QPushButton*, 4> buttons_{};
};

// The look all dialogs of the program share: the window colour, a fixed border
// and a place in the middle of the screen.
void style_fixed_dialog(QDialog& dialog);

} // namespace corvanta::app
