// The main window under test: a real TMainform over a temporary application
// folder (with the sample, the help pages and the shape pictures) and a
// temporary settings folder, and dialogs that answer from a script instead of
// waiting for a person.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/datamod.h"
#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/mysynedit.h"

namespace corvanta::app::testing {

class ScriptedDialogs : public TDialogs {
  public:
    void message(QWidget*, const QString& text) override { messages.push_back(text); }
    Answer confirm(QWidget*, const QString& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool warn_yes_no(QWidget*, const QString& caption, const QString& text) override {
        warnings.push_back(caption + QLatin1Char('|') + text);
        if (warning_answers.empty()) {
            ADD_FAILURE() << "unexpected warning: " << text.toStdString();
            return false;
        }
        const bool a = warning_answers.front();
        warning_answers.pop_front();
        return a;
    }
    std::optional<OpenChoice> open_files(QWidget*, const QString& folder, const QString&) override {
        open_folders.push_back(folder);
        // Nothing scripted, or no files: the dialog was cancelled.
        if (opens.empty()) return std::nullopt;
        OpenChoice c = opens.front();
        opens.pop_front();
        if (c.files.isEmpty()) return std::nullopt;
        return c;
    }
    std::optional<QString> save_file(QWidget*, const QString&, const QString& file_name,
                                     const QString& filter) override {
        proposed.push_back(file_name);
        save_filters.push_back(filter);
        // Nothing scripted, or an empty name: the dialog was cancelled.
        if (save_names.empty()) return std::nullopt;
        QString n = save_names.front();
        save_names.pop_front();
        if (n.isEmpty()) return std::nullopt;
        return n;
    }
    bool open_url(const QUrl& url) override {
        urls.push_back(url);
        return true;
    }
    // A scripted dialog sets its controls and presses a button, as the user
    // would; its result is the dialog's.
    int exec(QDialog& dialog) override {
        shown.push_back(dialog.windowTitle());
        if (scripts.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        const std::function<void(QDialog&)> script = std::move(scripts.front());
        scripts.pop_front();
        dialog.setResult(QDialog::Rejected);
        script(dialog);
        return dialog.result();
    }

    std::vector<QString> messages;
    std::vector<QString> questions;
    std::deque<Answer> answers;
    std::vector<QString> warnings;
    std::deque<bool> warning_answers;
    std::vector<QString> open_folders;
    std::deque<OpenChoice> opens;
    std::vector<QString> proposed;
    std::vector<QString> save_filters;
    std::deque<QString> save_names;
    std::vector<QUrl> urls;
    std::vector<QString> shown; // titles of the dialogs shown
    std::deque<std::function<void(QDialog&)>> scripts;
};

inline QByteArray read_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Lets queued work (the idle update, deferred deletes) run.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_dir.isValid() && settings_dir.isValid() && work.isValid());
        const QString app = app_dir.path() + QLatin1Char('/');
        QFile::copy(QStringLiteral(CORVANTA_SAMPLE_FILE), app + QStringLiteral("sample.cpp"));
        QDir().mkpath(app + QStringLiteral("help"));
        write_bytes(app + QStringLiteral("help/index.htm"), "<html>index</html>");
        write_bytes(app + QStringLiteral("help/support.htm"), "<html>support</html>");
        // The pictures the build drew, without copying them.
        for (const char* folder : {"photo1", "photo2"})
            QFile::link(QStringLiteral(CORVANTA_PICTURES_DIR "/") + QLatin1String(folder),
                        app + QLatin1String(folder));
        start();
    }

    void start() {
        form.reset();
        form = std::make_unique<TMainform>(
            data, dialogs,
            AppPaths{app_dir.path() + QLatin1Char('/'), settings_dir.path() + QLatin1Char('/')});
    }

    // A file in the work folder with `bytes`.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = work.path() + QLatin1Char('/') + name;
        write_bytes(path, bytes);
        return path;
    }
    QString sample_path() const { return app_dir.path() + QStringLiteral("/sample.cpp"); }

    // Types `text` at the caret, as the user would (the change handler runs).
    static void type(TMySynEdit& doc, const QString& text) { doc.insertAt(text, 0, 0); }

    QTemporaryDir app_dir;
    QTemporaryDir settings_dir;
    QTemporaryDir work;
    TeditorDataModule data;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainform> form;
};

} // namespace corvanta::app::testing
