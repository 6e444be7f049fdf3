// The text of a PDF as a reader extracts it (pdftotext, keeping the layout).
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <string>

namespace corvanta::app::testing {

inline std::string pdf_text(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return "<pdftotext (poppler-utils) is needed for this test>";
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return "<pdftotext did not finish>";
    return p.readAllStandardOutput().toStdString();
}

} // namespace corvanta::app::testing
