/*
 * Builds the find, replace and replace-prompt dialogs. The base constructor creates the shared
 * check boxes, radio pairs and find history box. Each subclass constructor then calls build to lay
 * out the find row and the four groups, adds its own controls, and calls finish. finish appends
 * the button row, restores the saved check states from the ini file, applies the shared style and
 * focuses the find box. Every close goes through done, which writes the states and histories back,
 * keyed by the names that stored_buttons lists. The prompt dialog ends with its button's position
 * plus one.
 */
#include "app/finddialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include "app/highlighters.h"
#include "app/mirtcombobox.h"

namespace corvanta::app {

namespace {

// Qt radio buttons are exclusive only among siblings of one parent widget, so each group box keeps
// its pair independent of the other pairs. The box owns its column layout, and adding a button to
// it reparents the button into the box.
QGroupBox* group(const char* title, std::initializer_list<QAbstractButton*> buttons) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* column = new QVBoxLayout(box);
    for (QAbstractButton* b : buttons) column->addWidget(b);
    return box;
}

// The combo box keeps its history under `section` of the given ini file; the minimum width keeps
// the row wide even when the history is empty.
TMIRTComboBox* history_box(const QString& ini_file, const char* section) {
    auto* box = new TMIRTComboBox;
    box->setIniSection(QString::fromLatin1(section));
    box->setIniFile(ini_file);
    box->setMinimumWidth(260);
    return box;
}

// For example "cbMatchCase" gives "cbMatchCase.Checked", a key inside the dialog's options
// section.
QString checked_key(const QString& name) {
    return name + QStringLiteral(".Checked");
}

} // namespace

// adjustSize runs after the fixed-size constraint and before the frame is measured, so centring
// uses the final size. Without a primary screen the dialog keeps its position.
void style_fixed_dialog(QDialog& dialog) {
    QPalette pal = dialog.palette();
    pal.setColor(QPalette::Window, QColor(bgr(kWindowColour)));
    pal.setColor(QPalette::Button, QColor(bgr(kWindowColour)));
    dialog.setPalette(pal);
    dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
}

// ---------------------------------------------------------------------------
// Common part

TSearchDialogBase::TSearchDialogBase(const QString& ini_file, const Captions& captions,
                                     QWidget* parent)
    : QDialog(parent), ini_file_(ini_file), captions_(captions) {
    // The controls are created without a parent; the layouts made in build give them the dialog as
    // parent.
    setWindowTitle(QString::fromUtf8(captions.title));
    cbMatchCase = new QCheckBox(QString::fromUtf8(captions.match_case));
    cbWholeWord = new QCheckBox(QStringLiteral("&Whole Word"));
    rbForward = new QRadioButton(QStringLiteral("Forwar&d"));
    rbBackward = new QRadioButton(QStringLiteral("&Backward"));
    rbGlobal = new QRadioButton(QStringLiteral("&Globle"));
    rbSelectedOnly = new QRadioButton(QStringLiteral("&Selection Text"));
    rbFromCursor = new QRadioButton(QStringLiteral("&From Cursor"));
    rbEntireScope = new QRadioButton(QString::fromUtf8(captions.entire_scope));
    // These defaults last only until finish calls restore_options, which replaces them with any
    // saved state.
    rbForward->setChecked(true);
    rbGlobal->setChecked(true);
    rbFromCursor->setChecked(true);
    // The find box is made here so that build can make it the buddy of the "F&ind:" label.
    find_box_ = history_box(ini_file, captions.find_section);
}

// Must run once, before finish: it installs the dialog's QVBoxLayout, which finish later casts to.
// options_layout returns the Option group's column so a subclass can add check boxes to it.
void TSearchDialogBase::build(QGridLayout* rows, QLayout*& options_layout) {
    auto* find_label = new QLabel(QStringLiteral("F&ind:"));
    find_label->setBuddy(find_box_);
    rows->addWidget(find_label, 0, 0);
    rows->addWidget(find_box_, 0, 1);

    // Each radio pair is a group of its own.
    QGroupBox* option = group(" Option ", {cbMatchCase, cbWholeWord});
    options_layout = option->layout();
    auto* groups = new QGridLayout;
    groups->addWidget(option, 0, 0);
    groups->addWidget(group(" Direction ", {rbForward, rbBackward}), 0, 1);
    groups->addWidget(group(" Scope ", {rbGlobal, rbSelectedOnly}), 1, 0);
    groups->addWidget(group(" Position ", {rbFromCursor, rbEntireScope}), 1, 1);

    // Passing `this` makes this column the dialog's layout; the row grid and the group grid both
    // end up owned by it.
    auto* column = new QVBoxLayout(this);
    column->addLayout(rows);
    column->addLayout(groups);
}

void TSearchDialogBase::finish(QLayout* buttons) {
    // Relies on build having installed a QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    // Runs after every stored button exists, so the saved states reach subclass buttons too.
    restore_options();
    style_fixed_dialog(*this);
    find_box_->setFocus();
}

QString TSearchDialogBase::find_text() const {
    return find_box_->currentText();
}

void TSearchDialogBase::set_find_text(const QString& text) {
    find_box_->setEditText(text);
}

// Forward, global and from-cursor add no flag; they are the zero state. For example, match case
// with backward gives kMatchCase | kBackwards.
unsigned TSearchDialogBase::options() const {
    unsigned flags = 0;
    if (cbMatchCase->isChecked()) flags |= kMatchCase;
    if (cbWholeWord->isChecked()) flags |= kWholeWord;
    if (rbBackward->isChecked()) flags |= kBackwards;
    if (rbSelectedOnly->isChecked()) flags |= kSelectedOnly;
    if (rbEntireScope->isChecked()) flags |= kEntireScope;
    return flags;
}

// The names are the ini key stems. Both buttons of each radio pair are listed, so each side's
// state is saved.
std::vector<TSearchDialogBase::Stored> TSearchDialogBase::stored_buttons() const {
    return {
        {QStringLiteral("cbMatchCase"), cbMatchCase},
        {QStringLiteral("cbWholeWord"), cbWholeWord},
        {QStringLiteral("rbBackward"), rbBackward},
        {QStringLiteral("rbEntireScope"), rbEntireScope},
        {QStringLiteral("rbForward"), rbForward},
        {QStringLiteral("rbFromCursor"), rbFromCursor},
        {QStringLiteral("rbGlobal"), rbGlobal},
        {QStringLiteral("rbSelectedOnly"), rbSelectedOnly},
    };
}

void TSearchDialogBase::restore_options() {
    QSettings ini(ini_file_, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(captions_.options_section));
    for (const Stored& s : stored_buttons()) {
        const QVariant value = ini.value(checked_key(s.name));
        // A missing key gives an invalid QVariant and leaves the constructor's default in place.
        if (value.isValid()) s.button->setChecked(value.toBool());
    }
}

void TSearchDialogBase::save_options() {
    QSettings ini(ini_file_, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(captions_.options_section));
    for (const Stored& s : stored_buttons())
        ini.setValue(checked_key(s.name), s.button->isChecked());
    ini.endGroup();
    // sync writes the file now instead of waiting until the QSettings object is destroyed.
    ini.sync();
}

void TSearchDialogBase::save_histories() {
    find_box_->save_history();
}

// accept, reject, the replace-all result and window closing all reach this override, so every way
// out saves first and only then ends the dialog.
void TSearchDialogBase::done(int result) {
    save_options();
    save_histories();
    QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Find

TFindDialog::TFindDialog(const QString& ini_file, QWidget* parent)
    : TSearchDialogBase(
          ini_file,
          {"Find", "C&ase sensetive", "&Entire document", kFindHistorySection, kFindOptionsSection},
          parent) {
    setObjectName(QStringLiteral("FindDialog"));
    QLayout* options_layout = nullptr;
    // The grid passed here holds only the find row; the dialog's column layout takes ownership of
    // it.
    build(new QGridLayout, options_layout);
    ok_ = new QPushButton(QStringLiteral("&OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    finish(buttons);
}

// ---------------------------------------------------------------------------
// Replace

TReplaceDialog::TReplaceDialog(const QString& ini_file, QWidget* parent)
    : TSearchDialogBase(ini_file,
                        {"Replace", "Case Sense&tive", "&Entire Document",
                         kReplaceFindHistorySection, kReplaceOptionsSection},
                        parent) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    // cbPrompt exists before finish runs, so restore_options, through the overridden
    // stored_buttons, restores its saved state.
    cbPrompt = new QCheckBox(QStringLiteral("&Prompt when Replace"));
    replace_box_ = history_box(ini_file, kReplaceWithHistorySection);

    auto* rows = new QGridLayout;
    QLayout* options_layout = nullptr;
    build(rows, options_layout);
    // Not null after build: it is the Option group's column, so cbPrompt appears under Whole Word.
    options_layout->addWidget(cbPrompt);
    auto* replace_label = new QLabel(QStringLiteral("&Replace with:"));
    replace_label->setBuddy(replace_box_);
    // Row 1, directly under the find row that build put in row 0.
    rows->addWidget(replace_label, 1, 0);
    rows->addWidget(replace_box_, 1, 1);

    replace_all_ = new QPushButton(QStringLiteral("Replace &All"));
    cancel_ = new QPushButton(QStringLiteral("&Cancel"));
    ok_ = new QPushButton(QStringLiteral("&OK"));
    ok_->setDefault(true);
    // kReplaceAllResult is 2, distinct from QDialog's Rejected (0) and Accepted (1). Going through
    // done still saves the options and histories.
    connect(replace_all_, &QPushButton::clicked, this, [this] { done(kReplaceAllResult); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(replace_all_);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    // finish is called from this constructor's body, so its virtual calls already dispatch to the
    // TReplaceDialog overrides.
    finish(buttons);
}

QString TReplaceDialog::replace_text() const {
    return replace_box_->currentText();
}

// Adds kPrompt on top of the common flags.
unsigned TReplaceDialog::options() const {
    unsigned flags = TSearchDialogBase::options();
    if (cbPrompt->isChecked()) flags |= kPrompt;
    return flags;
}

std::vector<TSearchDialogBase::Stored> TReplaceDialog::stored_buttons() const {
    std::vector<Stored> buttons = TSearchDialogBase::stored_buttons();
    buttons.push_back({QStringLiteral("cbPrompt"), cbPrompt});
    return buttons;
}

// Saves the find history first, then the replace-with history.
void TReplaceDialog::save_histories() {
    TSearchDialogBase::save_histories();
    replace_box_->save_history();
}

// ---------------------------------------------------------------------------
// Replace prompt

namespace {

// One button of the prompt row: its caption and the answer it stands for.
struct PromptButton {
    const char* caption;
    ReplaceAnswer answer;
};
// In their row, left to right. The results count from 1: 0 is a closed prompt.
constexpr std::array<PromptButton, 4> kPromptButtons = {{
    {"&Replace", ReplaceAnswer::replace},
    {"&Skip", ReplaceAnswer::skip},
    {"Replace &All", ReplaceAnswer::replace_all},
    {"&Cancel", ReplaceAnswer::cancel},
}};

} // namespace

// Each button ends the dialog with its index plus one: Replace 1, Skip 2, Replace All 3, Cancel 4.
// No state is restored or saved.
TReplacePromptDialog::TReplacePromptDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplacePromptDialog"));
    setWindowTitle(QStringLiteral("Replace Prompt"));
    auto* row = new QHBoxLayout(this);
    for (std::size_t i = 0; i < kPromptButtons.size(); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kPromptButtons[i].caption));
        const int result = static_cast<int>(i) + 1;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(b);
        buttons_[i] = b;
    }
    // Makes Enter mean Replace.
    buttons_[0]->setDefault(true);
    style_fixed_dialog(*this);
}

// Any result outside 1..4, including 0 from closing the window or pressing Escape, counts as
// cancel. For example, 3 gives replace_all.
ReplaceAnswer TReplacePromptDialog::answer_of(int result) {
    if (result < 1 || result > static_cast<int>(kPromptButtons.size()))
        return ReplaceAnswer::cancel;
    return kPromptButtons[static_cast<std::size_t>(result - 1)].answer;
}

// Linear search of the table; returns nullptr for an answer that has no button.
QPushButton* TReplacePromptDialog::button(ReplaceAnswer answer) const {
    for (std::size_t i = 0; i < kPromptButtons.size(); ++i)
        if (kPromptButtons[i].answer == answer) return buttons_[i];
    return nullptr;
}

} // namespace corvanta::app
