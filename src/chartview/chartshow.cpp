#include "chartview/chartshow.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <algorithm>
#include <memory>

#include "chart/celltext.h"
#include "chart/script.h"
#include "chart/shapes.h"
#include "chartview/mirtgrid.h"

namespace corvanta::chart {

namespace {

// Lines of code a tool tip shows at most.
constexpr int kTipLines = 12;

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The code excerpt as rich text: numbered lines in a fixed font, so that a
// tool tip shows the code as the editor does, '<' and '&' included.
QString tip_text(const CodeExcerpt& excerpt) {
    if (excerpt.lines.empty()) return {};
    const int digits = int(QString::number(excerpt.lines.back().number).size());
    QString html = QStringLiteral("<pre style=\"margin:0\">");
    for (std::size_t i = 0; i < excerpt.lines.size(); ++i) {
        if (i > 0) html += QLatin1Char('\n');
        html += QStringLiteral("<span style=\"color:#808080\">%1</span>  ")
                    .arg(excerpt.lines[i].number, digits);
        html += from_utf8(excerpt.lines[i].text).toHtmlEscaped();
    }
    html += QStringLiteral("</pre>");
    if (excerpt.lines_left > 0)
        html += QStringLiteral("<i>\u2026 %1 more line%2</i>")
                    .arg(excerpt.lines_left)
                    .arg(excerpt.lines_left == 1 ? QString() : QStringLiteral("s"));
    return html;
}

// What a cell's shape shows of its code in the text mode, and its tool tip.
// The start and end terminals stand for no code of their own.
std::optional<CellCode> code_of(const ScriptEntry& entry, std::string_view text,
                                std::int64_t offset, const LineIndex& lines) {
    const std::optional<ShapeInfo> shape = find_shape(entry.shape);
    if (!shape || shape->symbol == ShapeSymbol::none) return std::nullopt;
    CellCode code;
    std::string_view slice;
    const std::optional<SourceRange> range = parse_range(entry.text);
    const bool own_code = range && cell_text_role(*shape) != CellTextRole::caption;
    if (own_code) {
        const std::int64_t size = std::int64_t(text.size());
        const std::int64_t from = std::clamp<std::int64_t>(offset + range->start, 1, size + 1);
        const std::int64_t to = std::clamp<std::int64_t>(offset + range->end, from - 1, size);
        slice = text.substr(std::size_t(from - 1), std::size_t(to - from + 1));
        code.tip = tip_text(code_excerpt(text, lines, from, to, kTipLines));
    }
    const CellText shown = cell_text(*shape, slice);
    for (const std::string& line : shown.lines) code.lines << from_utf8(line);
    code.more = shown.more;
    return code;
}

} // namespace

bool show_script(tmirtgrid& grid, const ScriptModel& script, std::string_view label_text,
                 std::int64_t label_offset, bool labels_need_end_mark) {
    grid.enable_painting(false, false);
    grid.reset_cells(grid.col_count(), grid.row_count());
    // Without code there is nothing the cells could stand for.
    if (label_text.empty()) return false;
    const std::optional<ScriptHeader>& header = script.header();
    if (!header || header->colcount < 1 || header->rowcount < 1) return false;
    grid.reset_cells(header->colcount, header->rowcount);
    const LineIndex lines(label_text);
    for (const ScriptEntry& entry : script.entries()) {
        grid.set_cell(entry.gcol, entry.row, QString::fromStdString(entry.shape));
        if (const std::optional<CellCode> code = code_of(entry, label_text, label_offset, lines))
            grid.set_cell_code(entry.gcol, entry.row, *code);
    }
    if (!labels_need_end_mark || script.reached_end_mark())
        grid.set_script(QString::fromStdString(script.label_list(label_text, label_offset)));
    grid.enable_painting(true, true);
    // Once the cells have their sizes, as the text mode sizes them to their
    // code. Its wide columns would hide the start from a narrow view that shows
    // column 2, so there the view goes to the start shape's column.
    int column = 2;
    if (grid.display_mode() == DisplayMode::text && !script.entries().empty())
        column = script.entries().front().gcol;
    grid.centre_on(column, 1);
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
    if (format == PictureFormat::svg) {
        const QByteArray svg = grid.render_svg(&why);
        if (svg.isEmpty()) {
            error = why.toStdString();
            return false;
        }
        bytes.assign(svg.constData(), std::size_t(svg.size()));
        return true;
    }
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
