/*
 * Finds the program's folders and reads and writes the two ini settings files. program_paths picks
 * the settings folder by trying to create a file in the application folder. TSettings opens both
 * files there in ini format, and its getters read keys of the main section, with defaults for
 * values never stored.
 */
#include "app/settings.h"

#include "app/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace corvanta::app {

namespace {

QString key(const char* name) {
    return QLatin1String(kMainSection) + QLatin1Char('/') + QLatin1String(name);
}

QString recent_key(int i) {
    // Slots are counted from 1: index 0 gives "main/RecentFile1".
    return key("RecentFile") + QString::number(i + 1);
}

} // namespace

QString with_separator(const QString& folder) {
    QString out = folder;
    while (out.endsWith(QLatin1Char('/')) && out.size() > 1) out.chop(1);
    return out + QLatin1Char('/');
}

bool folder_writable(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    // The Xs become a unique name; the probe file is removed again when probe goes out of scope.
    QTemporaryFile probe(with_separator(folder) + QStringLiteral(".corvanta-probe-XXXXXX"));
    return probe.open();
}

QString settings_folder(const QString& app_dir, const QString& fallback, bool* moved) {
    const bool use_app = folder_writable(app_dir);
    if (moved) *moved = !use_app;
    if (use_app) return with_separator(app_dir);
    QDir().mkpath(fallback);
    return with_separator(fallback);
}

AppPaths program_paths() {
    AppPaths paths;
    paths.app_dir = with_separator(QCoreApplication::applicationDirPath());
    const QString user_dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    paths.settings_dir = settings_folder(paths.app_dir, user_dir, &paths.settings_moved);
    return paths;
}

TSettings::TSettings(const QString& settings_dir)
    : dir_(with_separator(settings_dir)),
      main_(std::make_unique<QSettings>(main_path(), QSettings::IniFormat)),
      input_(std::make_unique<QSettings>(input_path(), QSettings::IniFormat)) {}

TSettings::~TSettings() = default;

QString TSettings::main_path() const {
    return dir_ + QLatin1String(kMainSettingsFile);
}

QString TSettings::input_path() const {
    return dir_ + QLatin1String(kInputSettingsFile);
}

QSettings& TSettings::main() {
    return *main_;
}

QSettings& TSettings::input() {
    return *input_;
}

WindowPlacement TSettings::placement() {
    WindowPlacement p;
    // The default "Maximized" means a file without this key gives a maximized window.
    p.maximized = main_->value(key("State"), QStringLiteral("Maximized")).toString() ==
                  QStringLiteral("Maximized");
    const int width = main_->value(key("Width"), 0).toInt();
    const int height = main_->value(key("Height"), 0).toInt();
    // A missing or zero width or height leaves the geometry a null rectangle.
    if (width > 0 && height > 0)
        p.geometry = QRect(main_->value(key("Left"), 0).toInt(),
                           main_->value(key("Top"), 0).toInt(), width, height);
    return p;
}

void TSettings::set_placement(const WindowPlacement& p) {
    // The normal geometry is written whether or not the window is maximized.
    main_->setValue(key("State"),
                    p.maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    main_->setValue(key("Left"), p.geometry.left());
    main_->setValue(key("Top"), p.geometry.top());
    main_->setValue(key("Width"), p.geometry.width());
    main_->setValue(key("Height"), p.geometry.height());
}

int TSettings::panel_width(int fallback) {
    bool ok = false;
    const int width = main_->value(key(kPanelWidthKey)).toInt(&ok);
    // A missing, non-numeric, zero or negative value gives the fallback.
    return ok && width > 0 ? width : fallback;
}

void TSettings::set_panel_width(int width) {
    main_->setValue(key(kPanelWidthKey), width);
}

QStringList TSettings::recent_files() {
    QStringList files;
    for (int i = 0; i < kRecentFilesCapacity; ++i) {
        const QString name = main_->value(recent_key(i)).toString();
        // Empty slots are skipped, so a gap in the file closes up in the list.
        if (!name.isEmpty()) files << name;
    }
    return files;
}

void TSettings::set_recent_files(const QStringList& files) {
    for (int i = 0; i < kRecentFilesCapacity; ++i) {
        // Slots past the list are removed and files past the capacity are dropped; the file is
        // written at once.
        if (i < files.size())
            main_->setValue(recent_key(i), files[i]);
        else
            main_->remove(recent_key(i));
    }
    main_->sync();
}

void TSettings::sync() {
    main_->sync();
    input_->sync();
}

} // namespace corvanta::app
