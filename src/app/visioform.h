// Tfmvisio: the options of the Visio export. Where the stencil, the template
// and the output are, the geometry of the drawing, what the shapes show and
// the keyword of every shape and connector type. "Start" checks the values,
// draws the flowchart of the active document twice (with and without its
// source code) and writes both drawings; the values are kept in "qlx.ini",
// section "visio", the paths' histories in "input.ini".
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "visio/keywords.h"
#include "visio/visio1.h"

class QCheckBox;
class QDateTime;
class QLineEdit;
class QPushButton;
class QSettings;
class QTabWidget;

namespace corvanta::app {

class TDialogs;
class TMIRTComboBox;

inline constexpr char kVisioSection[] = "visio";
inline constexpr char kVisioCaption[] = "Options of Microsoft Visio output";
inline constexpr char kStencilHistory[] = "STENPATH";
inline constexpr char kTemplateHistory[] = "TEMLPATH";
inline constexpr char kOutputHistory[] = "OUTPATH";
inline constexpr char kOutputNameHistory[] = "OUTNAME";
// The folder beside the program the drawings go to by default.
inline constexpr char kVisioOutputFolder[] = "visio/";

// The messages of Start.
inline constexpr char kNoStencil[] = "stencil does not exist, use default stencil";
inline constexpr char kNoTemplate[] = "template does not exist, use default template ";
inline constexpr char kNoOutputFolder[] = "Output path does not exist, please reset it";
inline constexpr char kBadMaxWidth[] =
    "Max width of visio master shape in current stencil error, please reset it";
inline constexpr char kBadMaxHeight[] =
    "Max height of visio master shape in current stencil error, please reset it";
inline constexpr char kBadDistance[] = "Vertical space between two shapes error, please reset it";
inline constexpr char kBadHDistance[] =
    "Horizontal space between two shapes error, please reset it";
inline constexpr char kBadHeader[] = "Height of header area of page error, please reset it";
inline constexpr char kBadHFont[] = "Height of font in text shape error, please reset it";
inline constexpr char kBadWFont[] = "Width of font in text shape error, please reset it";
inline constexpr char kBadCharLimit[] = "Maximal code text limit error, please reset it";
inline constexpr char kNoOutputName[] = "please input output file name ";
inline constexpr char kOutputNameLeavesFolder[] =
    "The output file name may not contain \"/\" or be \"..\": it names a file in the output folder";
inline constexpr char kOldOutputFormat[] =
    "Drawings are written in the .vsdx format: please name the output file .vsdx";
inline constexpr char kOverwriteOutput[] =
    "the output file already exists, Do you want to overwrite it? ";
inline constexpr char kOpenDrawingCaption[] = "Export flowchart to Visio";
inline constexpr char kOpenDrawingQuestion[] = "The drawing is written:\n%1\nOpen it now?";

// The flowchart to draw: the active document's flow structure and the text
// its positions point into.
struct VisioSource {
    std::string xmls;
    int parser_slot = 3;
    int level = 0; // level index
    std::string text;
    std::int64_t code_offset = 0;
};

class Tfmvisio : public QDialog {
    Q_OBJECT

  public:
    // `app_dir` ends with '/': our stencil and template lie there. The
    // history boxes keep their lists in `input_ini`.
    Tfmvisio(TDialogs& dialogs, const QString& app_dir, const QString& input_ini,
             QWidget* parent = nullptr);

    // The settings of section "visio" into the controls, and back.
    void load_settings(QSettings& qlx);
    void save_settings(QSettings& qlx) const;

    // Before each showing: the General tab, a fresh output name, its focus.
    void prepare(const VisioSource& source);

    // The table of keywords the drawings show, as "Start" last filled it.
    const visio::Keywords& keywords() const { return keywords_; }
    // The files the last "Start" wrote.
    const QString& output_file() const { return output_file_; }
    const QString& companion_file() const { return companion_file_; }

    // --- controls, named as their object names ------------------------------------
    QTabWidget* tabs = nullptr;
    TMIRTComboBox* fe_stenpath = nullptr;
    QLineEdit* fe_maxwidth = nullptr;
    QLineEdit* fe_maxheight = nullptr;
    QPushButton* default1 = nullptr;
    TMIRTComboBox* fe_temlpath = nullptr;
    QLineEdit* fe_distance = nullptr;
    QLineEdit* fe_hdistance = nullptr;
    QLineEdit* fe_hfont = nullptr;
    QLineEdit* fe_wfont = nullptr;
    QLineEdit* fe_cheight = nullptr;
    QPushButton* default2 = nullptr;
    QCheckBox* cb_centerdraw = nullptr;
    QCheckBox* cb_setpheight = nullptr;
    QCheckBox* cb_onlyheight = nullptr;
    QCheckBox* cb_setpwidth = nullptr;
    QCheckBox* cb_onlywidth = nullptr;
    TMIRTComboBox* fe_outpath = nullptr;
    TMIRTComboBox* fe_outname = nullptr;
    QCheckBox* cb_keyword = nullptr;
    QCheckBox* cb_lineno = nullptr;
    QCheckBox* cb_statement = nullptr;
    QCheckBox* cb_charlimit = nullptr;
    QLineEdit* fe_charlimit = nullptr;
    QPushButton* start = nullptr;
    QPushButton* Cancel = nullptr;
    std::array<QLineEdit*, visio::kEditableTypes> FlatEdit{};
    std::array<QPushButton*, visio::kEditableTypes> keyword_buttons{};

    // The buttons' work.
    void set_default_stencil();  // default1
    void set_default_template(); // default2
    void start_clicked();

    // Closing, however it happens, keeps the four histories.
    void done(int result) override;

  private:
    QWidget* build_general();
    QWidget* build_keywords();
    // The checks of Start; the options and files on success.
    bool check(visio::DrawOptions& options, QString& stencil, QString& drawing, QString& output,
               QString& companion);
    bool refuse(const char* message, QWidget* focus);
    bool draw(const QString& stencil, const QString& drawing, const visio::DrawOptions& options,
              std::string& bytes);
    QString default_stencil() const;
    QString default_template() const;

    TDialogs& dialogs_;
    QString app_dir_;
    VisioSource source_;
    visio::Keywords keywords_ = visio::default_keywords();
    QString output_file_;
    QString companion_file_;
};

// A number as the options take it: decimal with a point, whatever the
// desktop's locale, blanks around it ignored; nothing for any other text and
// for infinities and NaN.
std::optional<double> options_number(const QString& text);

// "rvk" + the time as yy-m-d-h-n-s (no leading zeros) + ".vsdx".
QString visio_output_name(const QDateTime& when);

} // namespace corvanta::app
