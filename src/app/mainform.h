// TMainform: the application's only top-level window. The class panel on the
// left, the editor tabs with their status bar in the middle, the flowchart on
// the right; above them the tool bar with the level and display-mode boxes.
// Every command is an action of the window's action list, enabled by the idle
// update; the window wires the editors, the chart driver and the linking
// together and owns the documents' tabs.
//
// The code is split by feature: construction and panels (mainform.cpp), the
// action list (mainform_actions.cpp), menus and tool bar (mainform_menus.cpp),
// the idle update (mainform_idle.cpp), the file commands (mainform_files.cpp),
// find and replace (mainform_search.cpp), printing and the code export
// (mainform_print.cpp) and the other commands (mainform_commands.cpp).
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/actions.h"
#include "app/deal.h"
#include "app/dialogs.h"
#include "app/files.h"
#include "app/settings.h"
#include "app/styledtext.h"
#include "common/textfile.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace corvanta::chart {
class tmirtgrid;
enum class PictureFormat;
} // namespace corvanta::chart

namespace corvanta::app {

class TAboutBox;
class TChartLinker;
class TCodePrinter;
class TPageSetupDlg;
class TReplacePromptDialog;
class TTestPrintPreviewDlg;
class Tfmvisio;
struct TPrintSettings;
class TMySynEdit;
class Tmirtpanel;
class TeditorDataModule;

inline constexpr char kTitleText[] = "Corvanta V2.2 Build 0330";
inline constexpr char kDesignCaption[] = "Corvanta V2.12";
inline constexpr char kHomePage[] = "https://corvanta.example/";

// Display modes: the items of the display-mode box.
inline constexpr int kModeBig = 0;
inline constexpr int kModeSmall = 1;
inline constexpr int kModeText = 2;

// Widths the flowchart panel is given when it is shown.
inline constexpr int kSmallModeMinWidth = 150;
inline constexpr int kBigModeMinWidth = 200;
// The text mode's shapes hold a line of code each.
inline constexpr int kTextModeMinWidth = 360;
inline constexpr int kSampleSmallWidth = 150;
inline constexpr int kSampleBigWidth = 250;
inline constexpr int kClassPanelMinWidth = 150;

struct StatusPanelInfo {
    int width;
    std::string_view hint;
};
inline constexpr std::array<StatusPanelInfo, 5> kStatusPanels = {{
    {50, "Total lines"},
    {80, "Cursor position"},
    {80, "Highlighted flowchart  position"},
    {100, "Start and End char position of Highlighted code"},
    {50, ""},
}};

class TMainform : public QMainWindow, public ChartWindow {
    Q_OBJECT

  public:
    TMainform(TeditorDataModule& data_module, TDialogs& dialogs, const AppPaths& paths,
              QWidget* parent = nullptr);
    ~TMainform() override;

    // --- ChartWindow ---------------------------------------------------------------
    // With no tab open this creates an empty document.
    TMySynEdit* active_document() override;
    chart::tmirtgrid& flowchart_grid() override;
    void show_flowchart_panel() override;
    void set_status_text(int panel, const QString& text) override;
    void show_message(const QString& text) override;
    void set_level_box(const QStringList& items, int current) override;
    void set_level_entry(int position, bool visible, bool checked) override;
    TMySynEdit* open_document(const QString& file_name) override;

    // --- parts ---------------------------------------------------------------------
    TDeal& deal() { return *deal_; }
    TChartLinker& linker() { return *linker_; }
    const AppPaths& paths() const { return paths_; }
    TSettings& settings() { return *settings_; }
    // An action of the action list, by name; nullptr for an unknown name.
    QAction* action(std::string_view name) const;
    // Every QAction that runs a command (the list's and the menu entries' own).
    QList<QAction*> command_actions() const;
    QMenu* editor_menu() const { return editor_menu_; }
    QMenu* flowchart_menu() const { return flowchart_menu_; }
    QMenu* browser_menu() const { return browser_menu_; }
    QMenu* recent_menu() const { return recent_menu_; }
    QToolBar* tool_bar() const { return tool_bar_; }
    QComboBox* level_box() const { return cbxlayer_; }
    QComboBox* zoom_box() const { return cbxzoom_; }
    QComboBox* language_box() const { return cbxHighlighter_; }
    Tmirtpanel* flowchart_panel() const { return mirtpanel1_; }
    Tmirtpanel* class_panel() const { return mirtpanel3_; }
    QString status_text(int panel) const;
    int display_mode() const { return display_mode_; }

    // --- documents -----------------------------------------------------------------
    int document_count() const;
    TMySynEdit* document_at(int index) const;
    // The editor of the active tab; nullptr when no tab is open.
    TMySynEdit* current_document() const;
    QString tab_caption(const TMySynEdit* doc) const;
    void activate(TMySynEdit* doc);
    // How the document's file was written (encoding, line endings).
    TextFileFormat file_format(const TMySynEdit* doc) const;

    // --- files -----------------------------------------------------------------------
    TMySynEdit* new_document();
    void paste_in_new_editor();
    void open_command();
    // `choice` 1 guesses the language from the name; k > 1 gives language k - 1.
    TMySynEdit* open_file(const QString& file_name, int choice);
    bool save(TMySynEdit* doc);
    bool save_as(TMySynEdit* doc);
    void save_all();
    void close_document();
    Answer save_question(TMySynEdit* doc);
    void display_sample();
    const QStringList& recent_files() const { return recent_.files(); }

    // --- commands ----------------------------------------------------------------------
    // Runs a command as its action or menu entry would, with `tag`.
    void run_command(std::string_view name, int tag);
    bool has_command(std::string_view name) const;
    void idle_update();
    void tab_changed();
    void set_display_mode(int mode);
    void language_changed(int language);
    void toggle_flowchart_panel();
    void toggle_bookmark(int k);
    void goto_bookmark(int k);
    void gutter_clicked(int line);
    void update_bookmark_checks(QMenu* menu);
    void show_line_numbers(bool on);
    void insert_date();
    void export_bitmap();
    void export_svg();
    // Moves the grid's top row by `rows`, never past the chart.
    void wheel_over_grid(int rows);
    void about();
    // Asks before a file is overwritten; yes without asking for a new name.
    bool overwrite_question(const QString& file_name);

    // --- find and replace (mainform_search.cpp) ----------------------------------------
    void find();
    void find_next();
    void replace();
    unsigned search_options() const { return search_options_; }
    const QString& last_search_text() const { return last_search_text_; }
    TReplacePromptDialog* replace_prompt() const { return replace_prompt_; }

    // --- printing and code export (mainform_print.cpp) ---------------------------------
    void page_setup();
    void printer_setup();
    void print_preview();
    void print_code();
    void export_code(ExportFormat format);
    TPrintSettings& print_settings() { return *print_settings_; }
    TCodePrinter& printer() { return *printer_; }
    TPageSetupDlg* page_setup_dialog() const { return page_setup_; }
    TTestPrintPreviewDlg* preview_dialog() const { return preview_; }

    // --- Visio export (mainform_visio.cpp) ----------------------------------------------
    void export_visio();
    Tfmvisio* visio_form() const { return visio_form_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Link {
        QAction* action;
        QString source; // the command it runs
        int tag;
    };

    // construction (mainform.cpp)
    void build_panels();
    void build_status_bar(QWidget* parent);
    void build_tool_bar();
    void restore_settings();
    void save_settings();
    void first_show();

    // action list (mainform_actions.cpp)
    void create_actions();
    void install_handlers();
    QAction* entry_action(const MenuEntry& entry, bool in_tool_bar);
    void unbind_editor_keys(TMySynEdit& doc) const;

    // menus and tool bar (mainform_menus.cpp)
    void build_menus();
    QMenu* build_menu(QMenu* menu, std::span<const MenuEntry> entries);
    void fill_recent_menu();

    // idle update (mainform_idle.cpp)
    void schedule_idle_update();
    void enable(std::string_view name, bool on);
    void update_status_panels(TMySynEdit* doc);

    // documents (mainform_files.cpp)
    TMySynEdit* create_document_editor();
    TMySynEdit* open_file(const QString& file_name, int choice, bool remember);
    void classify_document(TMySynEdit& doc, bool stale);
    void mark_tab_changed(TMySynEdit* doc);
    void modification_changed(TMySynEdit* doc, bool modified);
    bool any_document_modified() const;
    void set_tab_caption(TMySynEdit* doc, const QString& caption);
    void add_recent_file(const QString& file_name);
    void close_tab(TMySynEdit* doc);
    std::optional<QString> ask_save_name(TMySynEdit* doc);

    // Asks for a file name (proposing the chart's with `extension`) and writes
    // the chart there in the format `format_of` picks for the chosen name.
    void export_chart(const QString& caption, const QString& extension, const QString& filter,
                      chart::PictureFormat (*format_of)(const QString&));

    void open_help_page(const QString& page);
    QString dialog_filter() const;

    // find, replace and printing (mainform_search.cpp, mainform_print.cpp)
    void create_search_and_print();
    void create_visio_export();
    void set_print_source(TMySynEdit* doc);

    TeditorDataModule& data_;
    TDialogs& dialogs_;
    AppPaths paths_;
    std::unique_ptr<TSettings> settings_;
    std::unique_ptr<TDeal> deal_;
    std::unique_ptr<TChartLinker> linker_;

    // widgets
    QToolBar* tool_bar_ = nullptr;
    QComboBox* cbxlayer_ = nullptr;
    QComboBox* cbxzoom_ = nullptr;
    QComboBox* cbxHighlighter_ = nullptr;
    Tmirtpanel* mirtpanel1_ = nullptr; // flowchart
    QWidget* mirtpanel2_ = nullptr;    // centre
    Tmirtpanel* mirtpanel3_ = nullptr; // class panel
    QWidget* editor_panel_ = nullptr;
    QWidget* class_browser_ = nullptr;
    chart::tmirtgrid* mirtgrid1_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QStatusBar* status_bar_ = nullptr;
    std::array<QLabel*, 5> status_panels_{};
    TAboutBox* about_box_ = nullptr;

    // menus and commands
    QMenu* editor_menu_ = nullptr;
    QMenu* flowchart_menu_ = nullptr;
    QMenu* browser_menu_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    QHash<QString, QAction*> actions_;
    std::vector<Link> links_;
    QHash<QString, QAction*> links_by_key_;
    QHash<QString, std::function<void(int)>> handlers_;
    QList<int> live_keys_; // the shortcuts the actions hold, as key combinations

    // state
    TRecentFiles recent_;
    std::unordered_map<const TMySynEdit*, TextFileFormat> formats_;
    QString last_search_text_;
    unsigned search_options_ = 0;
    std::unique_ptr<TPrintSettings> print_settings_;
    std::unique_ptr<TCodePrinter> printer_;
    TReplacePromptDialog* replace_prompt_ = nullptr;
    TPageSetupDlg* page_setup_ = nullptr;
    TTestPrintPreviewDlg* preview_ = nullptr;
    Tfmvisio* visio_form_ = nullptr;
    int display_mode_ = kModeBig;
    int building_ = 0; // > 0 while tabs are added or removed by the window itself
    bool first_shown_ = false;
    bool idle_pending_ = false;
    int wheel_delta_ = 0; // wheel turns of less than a notch, kept until they add up
};

} // namespace corvanta::app
