/*
 * A dialog that gathers the options for making a Visio drawing from source code, then makes and
 * writes it. The constructor builds two tabs and fills in defaults, load_settings and
 * save_settings move the box texts to and from one QSettings group, and prepare takes the source
 * and a fresh output name before each showing. Start runs check, which validates and collects
 * every option, then draw twice, once as set and once with source shown the other way, writes both
 * files and offers to open the main one. kNumberFields drives defaults, loading, saving and
 * validation of the seven number boxes through member pointers.
 */
#include "app/visioform.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "app/busycursor.h"
#include "app/dialogs.h"
#include "app/files.h"
#include "app/finddialog.h"
#include "app/mirtcombobox.h"
#include "visio/stencilgen.h"
#include "visio/vsdx.h"

namespace corvanta::app {

namespace {

QString text_of(std::string_view s) {
    // Built from pointer and length, so views that do not end in a zero are read correctly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::filesystem::path path_of(const QString& file) {
    // encodeName gives the name in the file system's local 8-bit encoding, which std::filesystem
    // then takes as it is.
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// The numbers of the options: the settings key, the default, the least value
// that is accepted, the largest, what counts for a text that is no number,
// and the message when the value is refused.
struct NumberField {
    // Pointers to members let one loop reach any dialog box and the matching option field.
    QLineEdit* Tfmvisio::*edit;
    const char* key;
    const char* fallback_text;
    double least;
    double most;
    // Stands in for a text that is no number. For the first four fields it is 0, below their least
    // of 0.01, and for the last three it is -1, below 0, so a blank or bad text is always refused,
    // while "0" passes in the last three.
    double not_a_number;
    const char* message;
    double visio::DrawOptions::*option;
};

// In the order Start checks them.
const NumberField kNumberFields[] = {
    {&Tfmvisio::fe_maxwidth, "width", "1", 0.01, 100, 0, kBadMaxWidth,
     &visio::DrawOptions::maxwidth},
    {&Tfmvisio::fe_maxheight, "height", "0.4", 0.01, 100, 0, kBadMaxHeight,
     &visio::DrawOptions::maxheight},
    {&Tfmvisio::fe_distance, "distance", "0.3", 0.01, 100, 0, kBadDistance,
     &visio::DrawOptions::distance},
    {&Tfmvisio::fe_hdistance, "hdistance", "0.8", 0.01, 100, 0, kBadHDistance,
     &visio::DrawOptions::hdistance},
    {&Tfmvisio::fe_cheight, "contentheight", "0.5", 0, 100, -1, kBadHeader,
     &visio::DrawOptions::cheight},
    {&Tfmvisio::fe_hfont, "hfont", "0.12", 0, 10, -1, kBadHFont, &visio::DrawOptions::hfont},
    {&Tfmvisio::fe_wfont, "wfont", "0.07", 0, 10, -1, kBadWFont, &visio::DrawOptions::wfont},
};

constexpr char kCharLimitDefault[] = "2000";
// The character limit is a whole number from 1 up to this.
constexpr int kMostCharLimit = 100000000;

QLineEdit* number_edit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(70);
    return e;
}

// Each box keeps its list of earlier entries in its own section of the given ini file.
TMIRTComboBox* history_box(const char* name, const char* section, const QString& ini) {
    auto* box = new TMIRTComboBox;
    box->setObjectName(QLatin1String(name));
    box->setIniSection(QLatin1String(section));
    box->setIniFile(ini);
    box->setMinimumWidth(330);
    return box;
}

QCheckBox* check_box(const char* name, const char* caption, bool checked) {
    auto* c = new QCheckBox(QString::fromUtf8(caption));
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

// A labelled row: the label, then a path box across the row, or a number
// with its unit beside it. The last column takes the room that is left.
void add_row(QGridLayout* grid, const char* label, QWidget* control, const char* unit = nullptr) {
    // Each call adds one row below those already in the grid.
    const int row = grid->rowCount();
    auto* l = new QLabel(QString::fromUtf8(label));
    l->setBuddy(control);
    grid->addWidget(l, row, 0);
    if (unit) {
        grid->addWidget(control, row, 1);
        grid->addWidget(new QLabel(QLatin1String(unit)), row, 2);
    } else {
        // A box without a unit spans columns 1 to 3.
        grid->addWidget(control, row, 1, 1, 3);
    }
    // Only the last column stretches, so number boxes and their units stay packed to the left.
    grid->setColumnStretch(3, 1);
}

// The Default button of a group, at the right end of its last row.
void add_default(QGridLayout* grid, QWidget* left, QPushButton* button) {
    const int row = grid->rowCount();
    if (left) grid->addWidget(left, row, 0, 1, 3);
    grid->addWidget(button, row, 3, Qt::AlignRight);
}

QPushButton* default_button(const char* name) {
    auto* b = new QPushButton(QStringLiteral("Default"));
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QStringLiteral("Set default value"));
    return b;
}

// Case matters: "a.VSD" is neither refused as old nor seen as .vsdx, and becomes "a.VSD.vsdx".
bool has_suffix(const QString& name, const char* suffix) {
    return name.endsWith(QLatin1String(suffix), Qt::CaseSensitive);
}

} // namespace

std::optional<double> options_number(const QString& text) {
    // A number must fill the whole trimmed text: " 0.4 " gives 0.4, while "1,5", "0.4in", "" and
    // anything not finite, such as "inf", give nothing; from_chars ignores the locale, so only a
    // dot marks decimals.
    const std::string s = text.trimmed().toStdString();
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString visio_output_name(const QDateTime& when) {
    // Month, day and time fields are not zero-padded, so names of different moments can differ in
    // length.
    return QStringLiteral("rvk") + when.toString(QStringLiteral("yy-M-d-H-m-s")) +
           QStringLiteral(".vsdx");
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

Tfmvisio::Tfmvisio(TDialogs& dialogs, const QString& app_dir, const QString& input_ini,
                   QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), app_dir_(app_dir) {
    setObjectName(QStringLiteral("fmvisio"));
    setWindowTitle(QLatin1String(kVisioCaption));
    // The history boxes must exist before build_general, whose rows place them.
    fe_stenpath = history_box("fe_stenpath", kStencilHistory, input_ini);
    fe_temlpath = history_box("fe_temlpath", kTemplateHistory, input_ini);
    fe_outpath = history_box("fe_outpath", kOutputHistory, input_ini);
    fe_outname = history_box("fe_outname", kOutputNameHistory, input_ini);

    tabs = new QTabWidget;
    tabs->addTab(build_general(), QStringLiteral("General"));
    tabs->addTab(build_keywords(), QStringLiteral("Keywords"));

    start = new QPushButton(QStringLiteral("Start"));
    start->setObjectName(QStringLiteral("start"));
    start->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    connect(start, &QPushButton::clicked, this, &Tfmvisio::start_clicked);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // default1 and default2 are made in build_general, so these connections must come after the
    // tabs are built.
    connect(default1, &QPushButton::clicked, this, &Tfmvisio::set_default_stencil);
    connect(default2, &QPushButton::clicked, this, &Tfmvisio::set_default_template);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(Cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs);
    column->addLayout(buttons);

    // Until settings are loaded, the defaults.
    set_default_stencil();
    set_default_template();
    fe_outpath->setEditText(app_dir_ + QLatin1String(kVisioOutputFolder));
    fe_charlimit->setText(QLatin1String(kCharLimitDefault));
    // Each keyword box starts with its type's default keyword.
    for (int t = 0; t < visio::kEditableTypes; ++t)
        FlatEdit[static_cast<std::size_t>(t)]->setText(
            text_of(visio::kTypeTexts[static_cast<std::size_t>(t)].keyword));
    style_fixed_dialog(*this);
}

QWidget* Tfmvisio::build_general() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    fe_maxwidth = number_edit("fe_maxwidth");
    fe_maxheight = number_edit("fe_maxheight");
    default1 = default_button("default1");
    auto* stencil = new QGroupBox(QStringLiteral("Set options of default Visio Stencil"));
    auto* sg = new QGridLayout(stencil);
    add_row(sg, "Current Stencil file path", fe_stenpath);
    add_row(sg, "Maximal width of visio master shape in current stencil", fe_maxwidth, "inch");
    add_row(sg, "Maximal height of visio master shape in current stencil", fe_maxheight, "inch");
    // The note goes in a new row over columns 0 and 1, and default1 into column 2 of that same
    // row, found as rowCount() - 1.
    sg->addWidget(
        new QLabel(QStringLiteral(
            "( If you use other stencil , please set maximal width and height accordingly  )")),
        sg->rowCount(), 0, 1, 2);
    sg->addWidget(default1, sg->rowCount() - 1, 2);
    column->addWidget(stencil);

    fe_distance = number_edit("fe_distance");
    fe_hdistance = number_edit("fe_hdistance");
    fe_hfont = number_edit("fe_hfont");
    fe_wfont = number_edit("fe_wfont");
    fe_cheight = number_edit("fe_cheight");
    default2 = default_button("default2");
    cb_centerdraw = check_box("cb_centerdraw", "Center Drawing", false);
    auto* templ = new QGroupBox(QStringLiteral("Set vsd template "));
    auto* tg = new QGridLayout(templ);
    add_row(tg, "Vsd template path", fe_temlpath);
    add_row(tg, "Vertical space between two shapes ", fe_distance, "inch");
    add_row(tg, "Horizontal space between two shapes ", fe_hdistance, "inch");
    add_row(tg, "Height of font in text shape", fe_hfont, "inch");
    add_row(tg, "Width of font in text shape", fe_wfont, "inch");
    add_row(tg, "Height of header area of template page ", fe_cheight, "inch");
    add_default(tg, cb_centerdraw, default2);
    column->addWidget(templ);

    cb_setpheight = check_box("cb_setpheight", "Reset Page height to fit content", false);
    cb_onlyheight = check_box("cb_onlyheight", "Only when Page height not enough", true);
    cb_setpwidth = check_box("cb_setpwidth", "Reset Page width to fit content", false);
    cb_onlywidth = check_box("cb_onlywidth", "Only when Page width not enough", true);
    auto* fit = new QGroupBox(QStringLiteral("Set Page size to fit contents"));
    auto* fg = new QGridLayout(fit);
    fg->addWidget(cb_setpheight, 0, 0);
    fg->addWidget(cb_onlyheight, 0, 1);
    fg->addWidget(cb_setpwidth, 1, 0);
    fg->addWidget(cb_onlywidth, 1, 1);
    column->addWidget(fit);

    auto* output = new QGroupBox(QStringLiteral("Set vsd file output path"));
    auto* og = new QGridLayout(output);
    add_row(og, "Vsd file output directory", fe_outpath);
    add_row(og, "Vsd file  output name", fe_outname);
    column->addWidget(output);

    cb_keyword = check_box("cb_keyword", "Display keyword", true);
    cb_lineno = check_box("cb_lineno", "Display line number", true);
    cb_statement = check_box("cb_statement", "Display source code", true);
    cb_charlimit = check_box("cb_charlimit", "Maximal code text limit ", true);
    cb_charlimit->setToolTip(
        QStringLiteral("Set maximal source code characters limit of a  shape"));
    fe_charlimit = number_edit("fe_charlimit");
    auto* display = new QGroupBox(QStringLiteral("Display in Flowchart"));
    auto* dg = new QHBoxLayout(display);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_keyword, cb_lineno, cb_statement,
                                                      cb_charlimit, fe_charlimit})
        dg->addWidget(w);
    dg->addWidget(new QLabel(QStringLiteral("characters")));
    dg->addStretch(1);
    column->addWidget(display);
    return page;
}

QWidget* Tfmvisio::build_keywords() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* all =
        new QGroupBox(QStringLiteral("Set keywords of Microsoft Visio shape and  connector"));
    auto* grid = new QGridLayout(all);
    // Type t sits at row t / 3, column t % 3: type 4 lands at row 1, column 1.
    constexpr int kColumns = 3;
    for (int t = 0; t < visio::kEditableTypes; ++t) {
        const auto k = static_cast<std::size_t>(t);
        auto* group = new QGroupBox(text_of(visio::kTypeTexts[k].caption));
        auto* row = new QHBoxLayout(group);
        auto* button = new QPushButton(QStringLiteral("Default"));
        button->setToolTip(QStringLiteral("Click to set default text"));
        button->setProperty("tag", t);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("FlatEdit") + QString::number(t));
        row->addWidget(button);
        row->addWidget(edit, 1);
        // Each button resets only its own box to its own type's default keyword.
        connect(button, &QPushButton::clicked, this,
                [edit, k] { edit->setText(text_of(visio::kTypeTexts[k].keyword)); });
        FlatEdit[k] = edit;
        keyword_buttons[k] = button;
        grid->addWidget(group, t / kColumns, t % kColumns);
    }
    outer->addWidget(all);
    return page;
}

// ---------------------------------------------------------------------------
// Settings and showing
// ---------------------------------------------------------------------------

QString Tfmvisio::default_stencil() const {
    return app_dir_ + QLatin1String(visio::kStencilFile);
}

QString Tfmvisio::default_template() const {
    return app_dir_ + QLatin1String(visio::kTemplateFile);
}

void Tfmvisio::set_default_stencil() {
    fe_stenpath->setEditText(default_stencil());
    // The same texts as the fallbacks of the width and height fields in kNumberFields.
    fe_maxwidth->setText(QStringLiteral("1"));
    fe_maxheight->setText(QStringLiteral("0.4"));
}

void Tfmvisio::set_default_template() {
    fe_temlpath->setEditText(default_template());
    for (const NumberField& f : kNumberFields)
        if (f.edit != &Tfmvisio::fe_maxwidth && f.edit != &Tfmvisio::fe_maxheight)
            (this->*f.edit)->setText(QLatin1String(f.fallback_text));
}

void Tfmvisio::load_settings(QSettings& qlx) {
    qlx.beginGroup(QLatin1String(kVisioSection));
    const auto value = [&qlx](const char* key, const QString& fallback) {
        // Keys missing from the group give the fallback, so a first run shows the defaults.
        return qlx.value(QLatin1String(key), fallback).toString();
    };
    for (int t = 0; t < visio::kEditableTypes; ++t) {
        const auto k = static_cast<std::size_t>(t);
        FlatEdit[k]->setText(
            value(std::to_string(t).c_str(), text_of(visio::kTypeTexts[k].keyword)));
    }
    fe_stenpath->setEditText(value("stencil", default_stencil()));
    fe_temlpath->setEditText(value("template", default_template()));
    fe_outpath->setEditText(value("output", app_dir_ + QLatin1String(kVisioOutputFolder)));
    fe_charlimit->setText(value("charlimit", QLatin1String(kCharLimitDefault)));
    for (const NumberField& f : kNumberFields)
        (this->*f.edit)->setText(value(f.key, QLatin1String(f.fallback_text)));
    qlx.endGroup();
}

void Tfmvisio::save_settings(QSettings& qlx) const {
    qlx.beginGroup(QLatin1String(kVisioSection));
    for (int t = 0; t < visio::kEditableTypes; ++t)
        qlx.setValue(QString::number(t), FlatEdit[static_cast<std::size_t>(t)]->text());
    qlx.setValue(QStringLiteral("30"), QString());
    qlx.setValue(QStringLiteral("stencil"), fe_stenpath->currentText());
    qlx.setValue(QStringLiteral("template"), fe_temlpath->currentText());
    qlx.setValue(QStringLiteral("output"), fe_outpath->currentText());
    qlx.setValue(QStringLiteral("charlimit"), fe_charlimit->text());
    for (const NumberField& f : kNumberFields)
        qlx.setValue(QLatin1String(f.key), (this->*f.edit)->text());
    qlx.endGroup();
}

void Tfmvisio::prepare(const VisioSource& source) {
    // Kept for draw; prepare must run before Start is clicked, and each call resets the tab and
    // offers a new time-stamped output name.
    source_ = source;
    tabs->setCurrentIndex(0);
    fe_outname->setEditText(visio_output_name(QDateTime::currentDateTime()));
    fe_outname->setFocus();
}

void Tfmvisio::done(int result) {
    for (TMIRTComboBox* box : {fe_stenpath, fe_temlpath, fe_outpath, fe_outname})
        box->save_history();
    QDialog::done(result);
}

// ---------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------

bool Tfmvisio::refuse(const char* message, QWidget* focus) {
    dialogs_.message(this, QString::fromUtf8(message));
    if (focus) focus->setFocus();
    // Always false, so a check can report and stop with "return refuse(...)".
    return false;
}

// Checks in order and stops at the first failure; texts corrected before that point stay written
// back into their boxes.
bool Tfmvisio::check(visio::DrawOptions& o, QString& stencil, QString& drawing, QString& output,
                     QString& companion) {
    // A stencil or template that is not there gives way to ours (and says so).
    stencil = fe_stenpath->currentText().trimmed();
    // A missing stencil is not a refusal: the user is told, and the default stencil is used
    // instead.
    if (!QFileInfo(stencil).isFile()) {
        dialogs_.message(this, QLatin1String(kNoStencil));
        fe_stenpath->setFocus();
        stencil = default_stencil();
    }
    fe_stenpath->setEditText(stencil);
    // A non-empty message from old_format_message refuses the file.
    if (const std::string old = visio::old_format_message(path_of(stencil)); !old.empty())
        return refuse(old.c_str(), fe_stenpath);

    drawing = fe_temlpath->currentText().trimmed();
    if (!QFileInfo(drawing).isFile()) {
        dialogs_.message(this, QLatin1String(kNoTemplate));
        fe_temlpath->setFocus();
        drawing = default_template();
    }
    fe_temlpath->setEditText(drawing);
    if (const std::string old = visio::old_format_message(path_of(drawing)); !old.empty())
        return refuse(old.c_str(), fe_temlpath);

    // An empty folder is not the root: it names no folder at all.
    QString folder = fe_outpath->currentText().trimmed();
    if (folder.isEmpty()) return refuse(kNoOutputFolder, fe_outpath);
    // The slash is added before the folder test, and the output names are built by appending to
    // it: "out" becomes "out/".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    fe_outpath->setEditText(folder);
    if (!QFileInfo(folder).isDir()) return refuse(kNoOutputFolder, fe_outpath);

    for (const NumberField& f : kNumberFields) {
        QLineEdit* edit = this->*f.edit;
        // Order follows kNumberFields: "abc" in fe_hfont becomes -1, below its least of 0, so
        // kBadHFont is shown and that box takes focus.
        const double v = options_number(edit->text()).value_or(f.not_a_number);
        if (v < f.least || v > f.most) return refuse(f.message, edit);
        o.*f.option = v;
    }

    // -1 when the limit box is unchecked.
    o.charlimit = -1;
    if (cb_charlimit->isChecked()) {
        const std::string s = fe_charlimit->text().trimmed().toStdString();
        int limit = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), limit);
        // Any text that is not a whole number, such as "2e3", is counted as 0 and so refused.
        if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) limit = 0;
        if (limit < 1 || limit > kMostCharLimit) return refuse(kBadCharLimit, fe_charlimit);
        o.charlimit = limit;
    }

    // The name stays in the output folder.
    QString name = fe_outname->currentText().trimmed();
    if (name.isEmpty()) return refuse(kNoOutputName, fe_outname);
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return refuse(kOutputNameLeavesFolder, fe_outname);
    if (has_suffix(name, ".vsd")) return refuse(kOldOutputFormat, fe_outname);
    // With folder "out/" and name "chart", the output is "out/chart.vsdx" and the companion
    // "out/demochart.vsdx".
    if (!has_suffix(name, ".vsdx")) name += QLatin1String(".vsdx");
    fe_outname->setEditText(name);
    output = folder + name;
    companion = folder + QStringLiteral("demo") + name;

    o.centre = cb_centerdraw->isChecked();
    o.fit_width = cb_setpwidth->isChecked();
    o.only_width = cb_onlywidth->isChecked();
    o.fit_height = cb_setpheight->isChecked();
    o.only_height = cb_onlyheight->isChecked();
    o.source = cb_statement->isChecked();
    o.line_numbers = cb_lineno->isChecked();
    o.keywords = cb_keyword->isChecked();
    return true;
}

bool Tfmvisio::draw(const QString& stencil, const QString& drawing,
                    const visio::DrawOptions& options, std::string& bytes) {
    visio::DrawInput in;
    // Everything but options and keywords comes from the source prepare stored.
    in.xmls = source_.xmls;
    in.lang_slot = source_.parser_slot;
    in.level = source_.level;
    in.source = {source_.text, source_.code_offset};
    in.options = options;
    in.keywords = keywords_;
    std::string error;
    if (visio::make_vsdx(path_of(drawing), path_of(stencil), in, bytes, error)) return true;
    // The box of the file the message is about.
    QWidget* focus = nullptr;
    // rfind with position 0 tests the start of the message: one starting "The template" focuses
    // the template box, "The stencil" or "stencil " the stencil box, and any other gets no focus.
    if (error.rfind("The template", 0) == 0)
        focus = fe_temlpath;
    else if (error.rfind("The stencil", 0) == 0 || error.rfind("stencil ", 0) == 0)
        focus = fe_stenpath;
    return refuse(error.c_str(), focus);
}

void Tfmvisio::start_clicked() {
    visio::DrawOptions options;
    QString stencil, drawing, output, companion;
    {
        // The busy cursor lives only through the checks, so it is gone before any question or
        // message waits for the user.
        const BusyCursor busy;
        if (!check(options, stencil, drawing, output, companion)) return;
    }
    // Both files are asked for before anything is written.
    for (const QString& file : {output, companion}) {
        if (!QFileInfo::exists(file)) continue;
        if (!dialogs_.warn_yes_no(this, QLatin1String(kOverwriteCaption),
                                  QLatin1String(kOverwriteOutput) + QLatin1Char('\n') + file)) {
            fe_outname->setFocus();
            return;
        }
    }
    for (int t = 0; t < visio::kEditableTypes; ++t)
        keywords_[static_cast<std::size_t>(t)] =
            FlatEdit[static_cast<std::size_t>(t)]->text().toStdString();
    // The keyword at visio::t_text is always passed empty, whatever was copied for it.
    keywords_[visio::t_text].clear();

    // The drawing, and its companion with the source code shown the other way.
    std::string main_bytes, companion_bytes;
    {
        const BusyCursor busy;
        visio::DrawOptions other = options;
        // The companion differs from the main drawing only in whether source code is shown.
        other.source = !options.source;
        // Both drawings are made before either file is written, so a failure in the second writes
        // nothing.
        if (!draw(stencil, drawing, options, main_bytes) ||
            !draw(stencil, drawing, other, companion_bytes))
            return;
        // Writes in turn; if the companion fails, the main file already written stays.
        for (const auto& [file, bytes] :
             {std::pair<const QString&, const std::string&>{output, main_bytes},
              {companion, companion_bytes}}) {
            QString error;
            if (!write_whole_file(
                    file,
                    QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
                    error)) {
                dialogs_.message(this, QStringLiteral("Cannot write %1: %2").arg(file, error));
                return;
            }
        }
    }
    // Kept so callers can read the written files' names after the dialog closes.
    output_file_ = output;
    companion_file_ = companion;
    // The dialog closes first, so the question and any failure message belong to its parent.
    accept();
    // Opening is tried only on Yes; a failure to open is reported with the file name.
    if (dialogs_.warn_yes_no(parentWidget(), QLatin1String(kOpenDrawingCaption),
                             QString::fromUtf8(kOpenDrawingQuestion).arg(output)) &&
        !dialogs_.open_url(QUrl::fromLocalFile(output)))
        dialogs_.message(parentWidget(), QStringLiteral("No application could open ") + output);
}

} // namespace corvanta::app
