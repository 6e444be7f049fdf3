#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli/export_tool.h"

namespace {

// Qt's own remarks (fonts, platform) are no errors of the export; only
// warnings the program would want shown go to standard error.
void quiet_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "corvanta-export: " << text.toStdString() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Headless: no display is needed, whatever the desktop says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet_messages);
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return corvanta::cli::run_export(args, std::cin, std::cout, std::cerr);
}
