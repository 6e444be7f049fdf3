// The Corvanta program: the data module first, then the main window, then the
// event loop until the window closes.
#include <QApplication>

#include "app/datamod.h"
#include "app/dialogs.h"
#include "app/mainform.h"
#include "app/settings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    corvanta::app::TeditorDataModule data;
    corvanta::app::TQtDialogs dialogs;
    corvanta::app::TMainform form(data, dialogs, corvanta::app::program_paths());
    form.show();
    return QApplication::exec();
}
