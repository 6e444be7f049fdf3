// Everything the main window asks the user or hands to the desktop goes through
// TDialogs: message boxes, questions, the file dialogs and opening a help page
// or web address. The program uses the Qt dialogs; tests answer in their place,
// so no test ever waits for a person.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QUrl;
class QWidget;

namespace corvanta::app {

enum class Answer { yes, no, cancel };

struct OpenChoice {
    QStringList files;    // in the order the dialog lists them
    int filter_index = 1; // the chosen filter entry, numbered from 1
};

class TDialogs {
  public:
    virtual ~TDialogs() = default;

    // A modal message with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A confirmation with Yes, No and Cancel.
    virtual Answer confirm(QWidget* parent, const QString& text) = 0;
    // A Yes/No warning; true only on Yes.
    virtual bool warn_yes_no(QWidget* parent, const QString& caption, const QString& text) = 0;

    // The open dialog: several files at once, starting in `folder`. `filter` is
    // the filter text in its "description|masks|..." form.
    virtual std::optional<OpenChoice> open_files(QWidget* parent, const QString& folder,
                                                 const QString& filter) = 0;
    // A save dialog proposing `file_name`. It asks nothing about an existing
    // file: the caller does.
    virtual std::optional<QString> save_file(QWidget* parent, const QString& caption,
                                             const QString& file_name, const QString& filter) = 0;

    // Hands a page or address to the desktop; false when nothing could open it.
    virtual bool open_url(const QUrl& url) = 0;

    // Shows one of the program's modal dialogs (find, replace, page setup, the
    // print dialog, ...) and gives its result code.
    virtual int exec(QDialog& dialog) = 0;
};

// The Qt dialogs and the desktop's opener.
class TQtDialogs : public TDialogs {
  public:
    void message(QWidget* parent, const QString& text) override;
    Answer confirm(QWidget* parent, const QString& text) override;
    bool warn_yes_no(QWidget* parent, const QString& caption, const QString& text) override;
    std::optional<OpenChoice> open_files(QWidget* parent, const QString& folder,
                                         const QString& filter) override;
    std::optional<QString> save_file(QWidget* parent, const QString& caption,
                                     const QString& file_name, const QString& filter) override;
    bool open_url(const QUrl& url) override;
    int exec(QDialog& dialog) override;
};

// The filter text "description|masks|description|masks..." as Qt's file
// dialogs take it: one "description (mask mask ...)" item per entry, in order.
QStringList qt_name_filters(const QString& filter);

} // namespace corvanta::app
