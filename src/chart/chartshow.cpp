#include "chart/chartshow.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <memory>

#include "chart/mirtgrid.h"
#include "chart/script.h"

namespace corvanta::chart {

bool show_script(tmirtgrid& grid, std::string_view script, std::string_view code) {
    grid.enable_painting(false, false);
    grid.reset_cells(grid.col_count(), grid.row_count());
    // Without code there is nothing the cells could stand for.
    if (script.empty() || code.empty()) return false;
    const std::optional<ScriptHeader> header = read_script_header(script);
    if (!header || header->colcount < 1 || header->rowcount < 1) return false;
    grid.reset_cells(header->colcount, header->rowcount);
    grid.centre_on(2, 1);
    for (const ScriptEntry& entry : read_script_entries(script)) {
        // Computed wide: a hostile offset must not overflow into a valid column.
        const long long column = static_cast<long long>(entry.col) - header->offset;
        if (column < 0 || column >= grid.col_count()) continue;
        grid.set_cell(int(column), entry.row, QString::fromStdString(entry.shape));
    }
    grid.set_script(QString::fromStdString(build_label_list(script, code)));
    grid.enable_painting(true, true);
    return true;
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
