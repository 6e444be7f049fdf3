// TPageSetupDlg: edits the print settings. The first page holds the margins in
// a chosen unit and the printout's options; the second the header and the
// footer: three boxes each (left, centre, right; one line of a box is one item
// with its own font), their frames and colours, and a tool bar that inserts
// the macros and sets the font of a line.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/printsettings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace corvanta::app {

class TDialogs;

inline constexpr char kInvalidNumber[] = "Invalid number!";

// A colour inside a dotted rectangle, beside the button that chooses it.
class TColourSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit TColourSwatch(QWidget* parent = nullptr);
    QColor colour() const { return colour_; }
    void set_colour(const QColor& colour);
    QSize sizeHint() const override { return {24, 18}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

class TPageSetupDlg : public QDialog {
    Q_OBJECT

  public:
    // A settings check made when OK is pressed: a message when they cannot be
    // used (margins that leave no room on the paper).
    using Check = std::function<std::optional<QString>(const TPrintSettings&)>;

    TPageSetupDlg(TDialogs& dialogs, QWidget* parent = nullptr);

    void set_check(Check check) { check_ = std::move(check); }

    // Shows `settings`, on the first page.
    void fill(const TPrintSettings& settings);
    // The margin boxes read in the current unit; on a box that holds no number
    // "Invalid number!" is shown, the box gets the focus and the rest are not
    // read. The mirror flag is read in any case.
    bool read_margins();
    // Margins, options, frames, colours and the items rebuilt from the boxes
    // (the margins as last read).
    void write_back(TPrintSettings& settings) const;

    const PrintMargins& margins() const { return margins_; }
    MarginUnits units() const;
    void set_units(MarginUnits units);

    // --- parts, for the tool bar and for tests ---------------------------------------
    QTabWidget* pages() const { return pages_; }
    QLineEdit* margin_box(std::size_t field) const { return margin_boxes_[field]; }
    QComboBox* units_box() const { return units_; }
    QCheckBox* option_box(std::string_view caption) const;
    QTextEdit* text_box(bool header, HFAlign align) const;
    QAction* tool(std::string_view caption) const;
    QTextEdit* current_box() const { return current_; }
    void set_current_box(QTextEdit* box);

    // The tool bar's work on the current box.
    void insert_macro(const QString& macro);
    void choose_font();
    void toggle_bold();
    void toggle_italic();
    void toggle_underline();

  public slots:
    void accept() override;

  private:
    struct Part {
        std::array<QTextEdit*, 3> boxes{};
        QCheckBox* mirror = nullptr;
        QCheckBox* line = nullptr;
        QCheckBox* box = nullptr;
        QCheckBox* shadow = nullptr;
        TColourSwatch* line_swatch = nullptr;
        TColourSwatch* shadow_swatch = nullptr;
        QFont default_font;
    };

    QWidget* build_margins_page();
    QWidget* build_header_footer_page();
    QWidget* build_part(Part& part, const char* title, const char* line_caption);
    void build_tool_bar();
    void show_margins();
    void units_changed(int index);
    void fill_part(Part& part, const THeaderFooter& settings);
    void write_part(const Part& part, THeaderFooter& settings) const;
    void choose_colour(TColourSwatch* swatch);
    void focus_changed(QWidget* now);
    void format_line(const std::function<void(QTextCharFormat&, const QTextCharFormat&)>& change);

    TDialogs& dialogs_;
    Check check_;
    TPrintSettings base_; // what the dialog was filled from
    PrintMargins margins_;
    MarginUnits shown_units_ = MarginUnits::mm;
    std::array<QString, kMarginFields.size()> shown_{}; // the box texts as filled

    QTabWidget* pages_ = nullptr;
    std::array<QLineEdit*, kMarginFields.size()> margin_boxes_{};
    QComboBox* units_ = nullptr;
    QCheckBox* mirror_margins_ = nullptr;
    std::vector<QCheckBox*> option_boxes_;
    Part header_;
    Part footer_;
    QToolBar* tool_bar_ = nullptr;
    QTextEdit* current_ = nullptr;
};

} // namespace corvanta::app
