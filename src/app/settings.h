// Where the program finds its files and keeps its settings. The sample, the help
// pages and the shape pictures lie in the application folder (the folder of the
// executable). The settings files "qlx.ini" and "input.ini" lie there too,
// unless the program is installed where it cannot write: then they go to the
// user's configuration folder.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace corvanta::app {

inline constexpr char kMainSettingsFile[] = "qlx.ini";
inline constexpr char kInputSettingsFile[] = "input.ini";
inline constexpr char kMainSection[] = "main";
inline constexpr char kPanelWidthKey[] = "mirtpanel1.Width";
// Whether a click inside a routine charts it (Flowchart menu).
inline constexpr char kChartOnClickKey[] = "main/ChartRoutineOnClick";

struct AppPaths {
    QString app_dir;             // the application folder, ending with '/'
    QString settings_dir;        // where the ini files are kept, ending with '/'
    bool settings_moved = false; // the application folder was not writable
};

// True when files can be created in `folder` (tried, not guessed from the
// permission bits, which say nothing for some users and file systems).
bool folder_writable(const QString& folder);

// The folder for the settings: `app_dir` when it is writable, otherwise
// `fallback` (created when missing). `moved` tells which.
QString settings_folder(const QString& app_dir, const QString& fallback, bool* moved = nullptr);

// The paths of the running program: its folder and the settings folder, with
// the user's configuration folder as the fallback.
AppPaths program_paths();

// A folder name with exactly one trailing '/'.
QString with_separator(const QString& folder);

// The window's placement as it is kept in "qlx.ini".
struct WindowPlacement {
    QRect geometry; // the normal (not maximized) geometry
    bool maximized = true;
};

// The two settings files.
class TSettings {
  public:
    explicit TSettings(const QString& settings_dir);
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    QString main_path() const;
    QString input_path() const;
    // "qlx.ini": window placement, flowchart panel width, recent files.
    QSettings& main();
    // "input.ini": text histories and check boxes of the dialogs.
    QSettings& input();

    // Window placement; none stored yet gives an empty geometry, maximized.
    WindowPlacement placement();
    void set_placement(const WindowPlacement& placement);

    // "mirtpanel1.Width"; `fallback` when none is stored.
    int panel_width(int fallback);
    void set_panel_width(int width);

    QStringList recent_files();
    void set_recent_files(const QStringList& files);

    // Writes everything changed to disk.
    void sync();

  private:
    QString dir_;
    std::unique_ptr<QSettings> main_;
    std::unique_ptr<QSettings> input_;
};

} // namespace corvanta::app
