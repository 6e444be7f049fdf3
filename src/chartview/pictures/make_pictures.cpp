// Writes the shape pictures of both display modes as 8-bit bitmaps:
//
//   make_pictures OUTPUT_DIR [--sheet SHEET.png]
//
// OUTPUT_DIR/photo1/<shape>.bmp (large mode) and OUTPUT_DIR/photo2/<shape>.bmp
// (small mode), one per shape of the shape table. With --sheet it also writes a
// contact sheet of every shape in both sizes with its name, read back from the
// written files, so that what a person checks is what the grid will load.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>

#include "chartview/chartpaint.h"
#include "chartview/pictures/shape_pictures.h"
#include "chart/shapes.h"

namespace {

using namespace corvanta::chart;

QString shape_name(const ShapeInfo& shape) {
    return QString::fromLatin1(shape.name.data(), qsizetype(shape.name.size()));
}

bool write_pictures(const QString& out_dir, DisplayMode mode) {
    const QString folder = picture_folder(out_dir, mode);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", qPrintable(folder));
        return false;
    }
    for (const ShapeInfo& shape : kShapes) {
        const QString file = folder + shape_name(shape) + QStringLiteral(".bmp");
        if (!to_indexed8(draw_shape_picture(shape, mode)).save(file, "BMP")) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

// Each entry: the large picture at twice its size (joints are easier to judge),
// the large and the small picture at their own size, and the name.
bool write_contact_sheet(const QString& out_dir, const QString& sheet_file) {
    constexpr int kColumns = 4, kEntryW = 330, kEntryH = 84;
    const int rows = (int(std::size(kShapes)) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kEntryW, rows * kEntryH, QImage::Format_RGB32);
    sheet.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    int i = 0;
    for (const ShapeInfo& shape : kShapes) {
        const int x = (i % kColumns) * kEntryW + 6, y = (i / kColumns) * kEntryH + 6;
        const QImage large(picture_folder(out_dir, DisplayMode::large) + shape_name(shape) +
                           ".bmp");
        const QImage small(picture_folder(out_dir, DisplayMode::small) + shape_name(shape) +
                           ".bmp");
        if (large.isNull() || small.isNull()) return false;
        p.drawImage(QRect(x, y, large.width() * 2, large.height() * 2), large);
        p.drawImage(x + 140, y, large);
        p.drawImage(x + 215, y, small);
        p.setPen(Qt::black);
        p.drawText(QRect(x + 140, y + 40, kEntryW - 146, 20), Qt::AlignLeft, shape_name(shape));
        ++i;
    }
    p.end();
    return sheet.save(sheet_file);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 && !(args.size() == 4 && args[2] == QLatin1String("--sheet"))) {
        std::fprintf(stderr, "usage: make_pictures OUTPUT_DIR [--sheet SHEET.png]\n");
        return 2;
    }
    const QString out_dir = args[1];
    if (!write_pictures(out_dir, DisplayMode::large) ||
        !write_pictures(out_dir, DisplayMode::small))
        return 1;
    if (args.size() == 4 && !write_contact_sheet(out_dir, args[3])) {
        std::fprintf(stderr, "make_pictures: cannot write the contact sheet\n");
        return 1;
    }
    return 0;
}
