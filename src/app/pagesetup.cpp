/*
 * Builds and runs the Page Setup dialog, with one tab for margins and options and one for the
 * header and footer. fill copies a TPrintSettings into the widgets and keeps it as base_, and
 * write_back copies the widgets into a settings object. Margins are held exactly in margins_ and
 * shown rounded in the chosen unit; read_margins parses only the boxes whose text changed. Each
 * header or footer box holds one printed line per text line, and the tool bar acts on the box that
 * last had focus, tracked through the application's focusChanged signal. accept closes only once
 * the margins parse and the optional check_ raises no problem.
 */
#include "app/pagesetup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/finddialog.h"

namespace corvanta::app {

namespace {

// Reads the view's bytes as UTF-8.
QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The printout's options, as check boxes of the margins page.
struct OptionBox {
    std::string_view caption;
    // A member pointer, so fill and write_back read and set every option box by looping over the
    // table; its order matches option_boxes_.
    bool TPrintSettings::*field;
};
constexpr std::array<OptionBox, 5> kOptionBoxes = {{
    {"Line numbers", &TPrintSettings::line_numbers},
    {"Print line numbers in margin", &TPrintSettings::line_numbers_in_margin},
    {"Syntax print", &TPrintSettings::syntax_print},
    {"Use colors", &TPrintSettings::use_colours},
    {"Wrap lines", &TPrintSettings::wrap_lines},
}};

// The tool bar's macro buttons.
struct MacroTool {
    std::string_view caption;
    std::string_view macro;
};
// Each button inserts its macro text as it stands into the current box; the tool tip shows that
// text.
constexpr std::array<MacroTool, 5> kMacroTools = {{
    {"Page number", "$PAGENUM$"},
    {"Num. pages", "$PAGECOUNT$"},
    {"Time", "$TIME$"},
    {"Date", "$DATE$"},
    {"Title", "$TITLE$"},
}};

// The boxes of a part, by HFAlign.
constexpr std::array<const char*, 3> kBoxCaptions = {"Left", "Center", "Right"};

// The font of a box's line: its first character's, over the box's font.
QFont line_font(const QTextBlock& block, const QFont& box_font) {
    // An empty line has no fragment, so the block's char format is used instead. resolve fills any
    // attributes the format leaves unset from box_font.
    const QTextCharFormat format =
        block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
    return format.font().resolve(box_font);
}

} // namespace

// ---------------------------------------------------------------------------
// Swatch

TColourSwatch::TColourSwatch(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
}

void TColourSwatch::set_colour(const QColor& colour) {
    colour_ = colour;
    update();
}

void TColourSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    // The 1-pixel dotted frame sits on the last row and column inside the widget, and the colour
    // is inset within it.
    p.fillRect(outer.adjusted(3, 3, -2, -2), colour_);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(outer);
}

// ---------------------------------------------------------------------------
// Building

TPageSetupDlg::TPageSetupDlg(TDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), base_(default_print_settings()) {
    setObjectName(QStringLiteral("PageSetupDlg"));
    setWindowTitle(QStringLiteral("Page Setup"));
    pages_ = new QTabWidget;
    // "&&" shows a literal ampersand instead of marking a shortcut.
    pages_->addTab(build_margins_page(), QStringLiteral("Margins && Options"));
    pages_->addTab(build_header_footer_page(), QStringLiteral("Header && Footer"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TPageSetupDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(pages_);
    column->addLayout(buttons);
    style_fixed_dialog(*this);

    // Every focus change in the application goes through focus_changed, so current_ follows
    // whichever header or footer box the user is in.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focus_changed(now); });
    // No box has focus yet, so every tool starts disabled.
    focus_changed(nullptr);
    fill(base_);
}

QWidget* TPageSetupDlg::build_margins_page() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kMarginFields.size(); ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(text_of(kMarginFields[i].caption));
        box->setMaximumWidth(90);
        auto* label = new QLabel(text_of(kMarginFields[i].caption));
        label->setBuddy(box);
        // Two columns: the page margins, then the header and footer ones.
        const int row = static_cast<int>(i % 5);
        const int col = static_cast<int>(i / 5) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(box, row, col + 1);
        margin_boxes_[i] = box;
    }
    units_ = new QComboBox;
    for (const UnitInfo& unit : kMarginUnits) units_->addItem(text_of(unit.name));
    // Changing the unit converts the values shown in the boxes, through units_changed.
    connect(units_, &QComboBox::currentIndexChanged, this, &TPageSetupDlg::units_changed);
    auto* units_label = new QLabel(QStringLiteral("Units:"));
    units_label->setBuddy(units_);
    grid->addWidget(units_label, 5, 0);
    grid->addWidget(units_, 5, 1, 1, 3);

    auto* options = new QVBoxLayout;
    mirror_margins_ = new QCheckBox(QStringLiteral("Mirror margins"));
    options->addWidget(mirror_margins_);
    for (const OptionBox& option : kOptionBoxes) {
        auto* box = new QCheckBox(text_of(option.caption));
        options->addWidget(box);
        option_boxes_.push_back(box);
    }
    options->addStretch(1);

    auto* row = new QHBoxLayout(page);
    row->addLayout(grid);
    row->addSpacing(24);
    row->addLayout(options);
    row->addStretch(1);
    return page;
}

QWidget* TPageSetupDlg::build_part(Part& part, const char* title, const char* line_caption) {
    auto* group = new QGroupBox(QString::fromLatin1(title));
    auto* column = new QVBoxLayout(group);
    auto* boxes = new QGridLayout;
    for (std::size_t i = 0; i < part.boxes.size(); ++i) {
        auto* box = new QTextEdit;
        // The object name joins part and alignment, for example "HeaderLeft".
        box->setObjectName(QString::fromLatin1(title) + QString::fromLatin1(kBoxCaptions[i]));
        box->setAcceptRichText(false);
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setFixedSize(180, 64);
        boxes->addWidget(new QLabel(QString::fromLatin1(kBoxCaptions[i])), 0, static_cast<int>(i));
        boxes->addWidget(box, 1, static_cast<int>(i));
        part.boxes[i] = box;
    }
    part.mirror = new QCheckBox(QStringLiteral("Mirror position"));
    boxes->addWidget(part.mirror, 2, 0, 1, 3);
    auto* appearance = new QGroupBox(QStringLiteral("Appearance"));
    auto* grid = new QGridLayout(appearance);
    part.line = new QCheckBox(QString::fromLatin1(line_caption));
    part.box = new QCheckBox(QStringLiteral("Box"));
    part.shadow = new QCheckBox(QStringLiteral("Shadow"));
    grid->addWidget(part.line, 0, 0);
    grid->addWidget(part.box, 1, 0);
    grid->addWidget(part.shadow, 2, 0);
    auto* line_colour = new QPushButton(QStringLiteral("Line color"));
    auto* shadow_colour = new QPushButton(QStringLiteral("Shadow color"));
    part.line_swatch = new TColourSwatch;
    part.shadow_swatch = new TColourSwatch;
    grid->addWidget(line_colour, 0, 1);
    grid->addWidget(part.line_swatch, 0, 2);
    grid->addWidget(shadow_colour, 1, 1);
    grid->addWidget(part.shadow_swatch, 1, 2);
    connect(line_colour, &QPushButton::clicked, this,
            [this, swatch = part.line_swatch] { choose_colour(swatch); });
    connect(shadow_colour, &QPushButton::clicked, this,
            [this, swatch = part.shadow_swatch] { choose_colour(swatch); });
    // The boxes, and beside them how the part looks.
    auto* row = new QHBoxLayout;
    row->addLayout(boxes);
    row->addWidget(appearance);
    column->addLayout(row);
    return group;
}

QWidget* TPageSetupDlg::build_header_footer_page() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    build_tool_bar();
    column->addWidget(tool_bar_);
    auto* parts = new QVBoxLayout;
    parts->addWidget(build_part(header_, "Header", "Line under"));
    parts->addWidget(build_part(footer_, "Footer", "Line above"));
    column->addLayout(parts);
    return page;
}

void TPageSetupDlg::build_tool_bar() {
    tool_bar_ = new QToolBar;
    tool_bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const MacroTool& tool : kMacroTools) {
        const QString macro = text_of(tool.macro);
        tool_bar_->addAction(text_of(tool.caption), this, [this, macro] { insert_macro(macro); })
            ->setToolTip(macro);
    }
    tool_bar_->addSeparator();
    tool_bar_->addAction(QStringLiteral("Font"), this, &TPageSetupDlg::choose_font);
    tool_bar_->addAction(QStringLiteral("Bold"), this, &TPageSetupDlg::toggle_bold);
    tool_bar_->addAction(QStringLiteral("Italic"), this, &TPageSetupDlg::toggle_italic);
    tool_bar_->addAction(QStringLiteral("Underline"), this, &TPageSetupDlg::toggle_underline);
    // Clicking a tool must leave the focus in the box it works on.
    for (QWidget* button : tool_bar_->findChildren<QWidget*>()) button->setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// Filling and reading

MarginUnits TPageSetupDlg::units() const {
    return shown_units_;
}

void TPageSetupDlg::set_units(MarginUnits units) {
    // Goes through currentIndexChanged, so units_changed converts the boxes or puts the old unit
    // back.
    units_->setCurrentIndex(static_cast<int>(units));
}

void TPageSetupDlg::show_margins() {
    for (std::size_t i = 0; i < kMarginFields.size(); ++i) {
        // shown_ keeps the exact text written into each box, which read_margins compares against
        // to tell an edited box from an untouched one.
        shown_[i] = format_margin(to_units(margins_.*kMarginFields[i].field, shown_units_));
        margin_boxes_[i]->setText(shown_[i]);
    }
    mirror_margins_->setChecked(margins_.mirror);
}

void TPageSetupDlg::units_changed(int index) {
    // Ignores -1, which the combo reports when it has no current item.
    if (index < 0 || index >= static_cast<int>(kMarginUnits.size())) return;
    // The boxes hold numbers in the old unit: read them first. A box that does
    // not keeps the old unit, so nothing is converted from a wrong number.
    if (!read_margins()) {
        // The blocker keeps the reset from calling units_changed again.
        const QSignalBlocker quiet(units_);
        units_->setCurrentIndex(static_cast<int>(shown_units_));
        return;
    }
    shown_units_ = static_cast<MarginUnits>(index);
    margins_.units = shown_units_;
    show_margins();
}

bool TPageSetupDlg::read_margins() {
    margins_.mirror = mirror_margins_->isChecked();
    for (std::size_t i = 0; i < kMarginFields.size(); ++i) {
        const QString text = margin_boxes_[i]->text();
        // An untouched box keeps its exact value, not the rounded one it shows.
        if (text == shown_[i]) continue;
        const std::optional<double> value = read_margin(text);
        if (!value) {
            // The user is taken to the margins tab and to the box that failed, and reading stops
            // there.
            dialogs_.message(this, QLatin1String(kInvalidNumber));
            pages_->setCurrentIndex(0);
            margin_boxes_[i]->setFocus();
            return false;
        }
        // Stored in the internal unit; remembering the text as shown_ stops later reads from
        // parsing it again.
        margins_.*kMarginFields[i].field = from_units(*value, shown_units_);
        shown_[i] = text;
    }
    return true;
}

void TPageSetupDlg::fill(const TPrintSettings& settings) {
    base_ = settings;
    margins_ = settings.margins;
    shown_units_ = settings.margins.units;
    {
        // Signals are blocked because units_changed would otherwise read the boxes, which still
        // hold text in the previous unit.
        const QSignalBlocker quiet(units_);
        units_->setCurrentIndex(static_cast<int>(shown_units_));
    }
    show_margins();
    for (std::size_t i = 0; i < kOptionBoxes.size(); ++i)
        option_boxes_[i]->setChecked(settings.*kOptionBoxes[i].field);
    fill_part(header_, settings.header);
    fill_part(footer_, settings.footer);
    pages_->setCurrentIndex(0);
}

void TPageSetupDlg::fill_part(Part& part, const THeaderFooter& settings) {
    part.default_font = settings.default_font;
    for (QTextEdit* box : part.boxes) {
        box->clear();
        // The default font goes both on the document and on the current format, so cleared boxes
        // and newly typed text use the part's font.
        box->document()->setDefaultFont(settings.default_font);
        box->setCurrentFont(settings.default_font);
    }
    // frame is a set of bit flags; each check box shows one bit.
    part.line->setChecked(settings.frame & kFrameLine);
    part.box->setChecked(settings.frame & kFrameBox);
    part.shadow->setChecked(settings.frame & kFrameShadow);
    part.line_swatch->set_colour(settings.line_colour);
    part.shadow_swatch->set_colour(settings.shadow_colour);
    part.mirror->setChecked(settings.mirror_position);
    // Each item, in order, a new line of its alignment's box.
    std::array<bool, 3> started{};
    for (const HFItem& item : settings.items) {
        const auto a = static_cast<std::size_t>(item.align);
        QTextCursor cursor(part.boxes[a]->document());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat format;
        format.setFont(item.font);
        if (started[a]) cursor.insertBlock(QTextBlockFormat(), format);
        cursor.setBlockCharFormat(format);
        cursor.insertText(item.text, format);
        started[a] = true;
    }
}

void TPageSetupDlg::write_part(const Part& part, THeaderFooter& settings) const {
    // The three check boxes are combined back into the frame bits.
    settings.frame = (part.line->isChecked() ? kFrameLine : 0u) |
                     (part.box->isChecked() ? kFrameBox : 0u) |
                     (part.shadow->isChecked() ? kFrameShadow : 0u);
    settings.line_colour = part.line_swatch->colour();
    settings.shadow_colour = part.shadow_swatch->colour();
    settings.mirror_position = part.mirror->isChecked();
    // Items are rebuilt box by box (left, then center, then right), in line order within each box.
    settings.items.clear();
    for (std::size_t a = 0; a < part.boxes.size(); ++a) {
        const QTextDocument* doc = part.boxes[a]->document();
        int line = 1;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++line) {
            // An empty line prints nothing; the lines below it keep their numbers.
            if (block.text().isEmpty()) continue;
            settings.add(block.text(), line_font(block, doc->defaultFont()),
                         static_cast<HFAlign>(a), line);
        }
    }
}

void TPageSetupDlg::write_back(TPrintSettings& settings) const {
    settings.margins = margins_;
    settings.margins.units = shown_units_;
    for (std::size_t i = 0; i < kOptionBoxes.size(); ++i)
        settings.*kOptionBoxes[i].field = option_boxes_[i]->isChecked();
    write_part(header_, settings.header);
    write_part(footer_, settings.footer);
}

void TPageSetupDlg::accept() {
    // A margin that does not parse keeps the dialog open, with the message already shown by
    // read_margins.
    if (!read_margins()) return;
    if (check_) {
        // check_ sees a complete settings object, the stored base_ with the dialog's values
        // written over it. Any problem it returns is shown, and the dialog stays open on the first
        // margin box.
        TPrintSettings wanted = base_;
        write_back(wanted);
        if (const std::optional<QString> problem = check_(wanted)) {
            dialogs_.message(this, *problem);
            pages_->setCurrentIndex(0);
            margin_boxes_[0]->setFocus();
            return;
        }
    }
    QDialog::accept();
}

QCheckBox* TPageSetupDlg::option_box(std::string_view caption) const {
    // The mirror check box is not in kOptionBoxes, so its caption is checked separately; an
    // unknown caption gives nullptr.
    if (caption == "Mirror margins") return mirror_margins_;
    for (std::size_t i = 0; i < kOptionBoxes.size(); ++i)
        if (kOptionBoxes[i].caption == caption) return option_boxes_[i];
    return nullptr;
}

QTextEdit* TPageSetupDlg::text_box(bool header, HFAlign align) const {
    return (header ? header_ : footer_).boxes[static_cast<std::size_t>(align)];
}

QAction* TPageSetupDlg::tool(std::string_view caption) const {
    // Matches on the action's visible text, which for the macro tools is the caption, not the
    // macro.
    for (QAction* a : tool_bar_->actions())
        if (a->text() == text_of(caption)) return a;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The header and footer tool bar

void TPageSetupDlg::focus_changed(QWidget* now) {
    bool in_box = false;
    // current_ is left on the last box when focus moves elsewhere; only the tools are disabled. A
    // null widget enables nothing.
    for (const Part* part : {&header_, &footer_})
        for (QTextEdit* box : part->boxes)
            if (now && (now == box || box->isAncestorOf(now))) {
                current_ = box;
                in_box = true;
            }
    for (QAction* a : tool_bar_->actions()) a->setEnabled(in_box);
}

void TPageSetupDlg::set_current_box(QTextEdit* box) {
    box->setFocus();
    // Calls focus_changed directly, so current_ and the tools update without relying on the
    // application signal.
    focus_changed(box);
}

void TPageSetupDlg::insert_macro(const QString& macro) {
    if (current_) current_->insertPlainText(macro);
}

void TPageSetupDlg::format_line(
    const std::function<void(QTextCharFormat&, const QTextCharFormat&)>& change) {
    if (!current_) return;
    QTextCursor cursor = current_->textCursor();
    // change sets only the properties it changes in format, working them out from the format at
    // the cursor. The merge then leaves the line's other properties as they are.
    const QTextCharFormat now = cursor.charFormat();
    QTextCharFormat format;
    change(format, now);
    // Applies to the whole line, to the block's char format so an empty line keeps it, and to the
    // current format so text typed next uses it too.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
    cursor.mergeBlockCharFormat(format);
    current_->mergeCurrentCharFormat(format);
}

void TPageSetupDlg::choose_font() {
    if (!current_) return;
    QTextEdit* box = current_;
    // The caret's format resolved against the box's default font, so the dialog opens on the font
    // actually shown.
    const QFont now = box->currentCharFormat().font().resolve(box->document()->defaultFont());
    QFontDialog dialog(now, this);
    if (dialogs_.exec(dialog) != QDialog::Accepted) return;
    // current_ is set back to the box read before the modal dialog, in case focus changes while it
    // was open moved it.
    current_ = box;
    const QFont chosen = dialog.selectedFont();
    format_line([&](QTextCharFormat& f, const QTextCharFormat&) { f.setFont(chosen); });
}

void TPageSetupDlg::toggle_bold() {
    format_line([](QTextCharFormat& f, const QTextCharFormat& now) {
        // A weight at or above bold turns normal, and anything lighter turns bold.
        f.setFontWeight(now.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    });
}

void TPageSetupDlg::toggle_italic() {
    format_line(
        [](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); });
}

void TPageSetupDlg::toggle_underline() {
    format_line([](QTextCharFormat& f, const QTextCharFormat& now) {
        f.setFontUnderline(!now.fontUnderline());
    });
}

void TPageSetupDlg::choose_colour(TColourSwatch* swatch) {
    QColorDialog dialog(swatch->colour(), this);
    // A cancelled dialog leaves the swatch colour unchanged.
    if (dialogs_.exec(dialog) == QDialog::Accepted) swatch->set_colour(dialog.selectedColor());
}

} // namespace corvanta::app
