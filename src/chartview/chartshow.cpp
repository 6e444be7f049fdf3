#include "chartview/chartshow.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <memory>

#include "chartview/mirtgrid.h"
#include "chart/script.h"

namespace corvanta::chart {

bool show_script(tmirtgrid& grid, const ScriptModel& script, std::string_view label_text,
                 std::int64_t label_offset, bool labels_need_end_mark) {
    grid.enable_painting(false, false);
    grid.reset_cells(grid.col_count(), grid.row_count());
    // Without code there is nothing the cells could stand for.
    if (label_text.empty()) return false;
    const std::optional<ScriptHeader>& header = script.header();
    if (!header || header->colcount < 1 || header->rowcount < 1) return false;
    grid.reset_cells(header->colcount, header->rowcount);
    grid.centre_on(2, 1);
    for (const ScriptEntry& entry : script.entries())
        grid.set_cell(entry.gcol, entry.row, QString::fromStdString(entry.shape));
    if (!labels_need_end_mark || script.reached_end_mark())
        grid.set_script(QString::fromStdString(script.label_list(label_text, label_offset)));
    grid.enable_painting(true, true);
    return true;
}

bool show_script(tmirtgrid& grid, std::string_view script, std::string_view code) {
    if (script.empty()) {
        grid.enable_painting(false, false);
        grid.reset_cells(grid.col_count(), grid.row_count());
        return false;
    }
    return show_script(grid, ScriptModel(script), code);
}

namespace {

// A QApplication for as long as one call needs it, when the program has none: the
// command-line charter has no window but the grid is a widget.
class HeadlessApplication {
  public:
    HeadlessApplication() {
        if (QCoreApplication::instance()) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // A QCoreApplication or QGuiApplication of the caller cannot host a widget.
    bool usable() const { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

  private:
    int argc_ = 1;
    char name_[16] = "corvanta-chart";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

bool encode_chart_picture(std::string_view script, std::string_view code, DisplayMode mode,
                          PictureFormat format, std::string& bytes, std::string& error) {
    HeadlessApplication app;
    if (!app.usable()) {
        error = "drawing a chart needs a QApplication";
        return false;
    }
    tmirtgrid grid;
    grid.set_display_mode(mode);
    if (!show_script(grid, script, code)) {
        error = "the script holds no chart";
        return false;
    }
    QString why;
    const QImage image = grid.render_chart(&why);
    if (image.isNull()) {
        error = why.toStdString();
        return false;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::bmp ? "BMP" : "PNG");
    if (!writer.write(to_indexed8(image))) {
        error = writer.errorString().toStdString();
        return false;
    }
    bytes.assign(encoded.constData(), std::size_t(encoded.size()));
    return true;
}

} // namespace corvanta::chart
