/*
 * Paints chart cells and prepares their pictures. paint_chart_cell draws a named shape either as
 * vector geometry or as a bitmap that PictureStore loads from the folder picture_folder gives for
 * the display mode. For caption shapes in large mode it draws the text find_caption reads from the
 * label list, framed by paint_cell_frame. to_indexed8 turns a picture into an 8-bit image whose
 * palette holds its most frequent colours and whose row padding is zeroed.
 */
#include "chartview/chartpaint.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImageReader>
#include <QPainter>

#include "chartview/pictures/shape_pictures.h"
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace corvanta::chart {

QString picture_folder(const QString& app_dir, DisplayMode mode) {
    const char* name = mode == DisplayMode::small ? kSmallFolder : kLargeFolder;
    QString dir = app_dir;
    // Adding the separator only when it is missing makes a directory given with or without a
    // trailing slash yield the same folder.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QLatin1String(name) + QLatin1Char('/');
}

QString picture_folder(DisplayMode mode) {
    return picture_folder(QCoreApplication::applicationDirPath(), mode);
}

bool is_small_folder(const QString& folder) {
    const QString name = QLatin1String(kSmallFolder);
    // The folder must end in a separator of either kind and, before it, in the small folder's
    // name; the length test leaves room for that separator.
    return folder.size() > name.size() &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) &&
           QStringView(folder).chopped(1).endsWith(name);
}

const QImage* PictureStore::picture(const QString& folder, const QString& shape) {
    const QString file = folder + shape + QStringLiteral(".bmp");
    if (auto it = loaded_.constFind(file); it != loaded_.constEnd()) return &it.value();
    // Failed paths are remembered, so a missing file is read and warned about only once, and later
    // calls return null at once.
    if (missing_.contains(file)) return nullptr;
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull()) {
        last_error_ = QStringLiteral("cannot read picture %1: %2").arg(file, reader.errorString());
        qWarning().noquote() << last_error_;
        missing_.insert(file);
        return nullptr;
    }
    // The returned pointer refers to the image held in the cache.
    return &loaded_.insert(file, std::move(image)).value();
}

std::optional<QString> find_caption(const QString& label_list, int column, int row) {
    // The leading '(' keeps column 3 from matching the tail of an item for column 13.
    const QString key = QStringLiteral("(%1,%2,").arg(column).arg(row);
    const qsizetype at = label_list.indexOf(key);
    if (at < 0) return std::nullopt;
    // For "(3,7,Start)(13,7,End)" and cell (3, 7) the key is found at 0, from is 5 and the next
    // ')' is at 10, giving "Start"; without a ')' the rest of the list is returned.
    const qsizetype from = at + key.size();
    const qsizetype close = label_list.indexOf(QLatin1Char(')'), from);
    return label_list.mid(from, close < 0 ? -1 : close - from);
}

void paint_cell_frame(QPainter& painter, const QRect& rect, const QColor& colour, int thin,
                      int thick) {
    // Frame lines are filled rectangles inside the cell, so that a neighbour painted
    // later cannot cover them and the frame never spills into the neighbour.
    const int w = rect.width(), h = rect.height();
    thin = std::min({thin, w, h});
    // Clamping to the cell size keeps each bar inside the cell; in a 20-pixel-high cell with thick
    // 2 the bottom bar covers rows top + 18 and top + 19.
    thick = std::min({thick, w, h});
    painter.fillRect(QRect(rect.left(), rect.top(), thin, h), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), w, thin), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - thick + 1, w, thick), colour);
    painter.fillRect(QRect(rect.right() - thick + 1, rect.top(), thick, h), colour);
}

bool is_caption_shape(const QString& shape) {
    return shape == QLatin1String("p_label") || shape == QLatin1String("p_goto");
}

namespace {

void paint_caption(QPainter& painter, const QRect& rect, const QString& text,
                   const CaptionStyle& style) {
    painter.save();
    painter.setFont(style.font);
    painter.setPen(style.colour);
    painter.setClipRect(rect);
    // Word-wrapped and centred across; '&' stays itself since no mnemonic flag is set.
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
    paint_cell_frame(painter, rect, QColor(0x00, 0x80, 0x00), 1, 2);
}

} // namespace

bool paint_chart_cell(QPainter& painter, const QRect& rect, int column, int row,
                      const QString& shape, const CellPainting& how) {
    // An empty shape name paints nothing and still counts as success; false comes only from an
    // unknown shape or an unreadable picture.
    if (shape.isEmpty()) return true;
    // Small mode draws caption shapes as symbols too; only in large mode do they show their text.
    if ((how.small || !is_caption_shape(shape)) && how.vector) {
        const QByteArray name = shape.toLatin1();
        const std::optional<ShapeInfo> info =
            find_shape(std::string_view(name.data(), name.size()));
        if (!info) return false;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect.topLeft());
        paint_shape(painter, picture_geometry(how.small ? DisplayMode::small : DisplayMode::large),
                    *info, {info->arms});
        painter.restore();
        return true;
    }
    if (how.small || !is_caption_shape(shape)) {
        const QImage* image = how.pictures ? how.pictures->picture(how.folder, shape) : nullptr;
        if (!image) return false;
        painter.drawImage(rect, *image);
        return true;
    }
    // A caption cell with no entry in the label list stays blank.
    if (const std::optional<QString> caption = find_caption(how.label_list, column, row)) {
        paint_caption(painter, rect, *caption, how.caption);
    }
    return true;
}

namespace {

std::vector<QRgb> most_frequent_colours(const QImage& image, std::size_t limit) {
    std::unordered_map<QRgb, std::size_t> counts;
    for (int y = 0; y < image.height(); ++y) {
        // Reading each row as QRgb values relies on a 32-bit format, which to_indexed8 ensures by
        // converting first.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
    }
    std::vector<std::pair<QRgb, std::size_t>> sorted(counts.begin(), counts.end());
    // Ties broken by colour value so that the palette does not depend on hash order.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::vector<QRgb> palette;
    for (std::size_t i = 0; i < sorted.size() && i < limit; ++i) palette.push_back(sorted[i].first);
    return palette;
}

} // namespace

QImage to_indexed8(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Pixels whose colour is not among the 256 most frequent are left to Qt's conversion to map
    // onto the table's entries.
    const std::vector<QRgb> palette = most_frequent_colours(rgb, 256);
    const QList<QRgb> table(palette.begin(), palette.end());
    QImage indexed =
        rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
    // The bytes that pad each row to four are written to the file as they are:
    // zeroed, the same picture always gives the same file.
    const qsizetype pad = indexed.bytesPerLine() - indexed.width();
    if (pad > 0)
        for (int y = 0; y < indexed.height(); ++y)
            std::memset(indexed.scanLine(y) + indexed.width(), 0, std::size_t(pad));
    return indexed;
}

} // namespace corvanta::chart
