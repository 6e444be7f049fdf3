// Shared helpers of the Qt chart tests.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QString>

#include "chartview/chartpaint.h"

namespace corvanta::chart::testing {

// The folder the build writes the pictures into, with the mode's picture folder.
inline QString pictures_dir() {
    return QStringLiteral(CORVANTA_PICTURES_DIR);
}
inline QString folder_of(DisplayMode mode) {
    return picture_folder(pictures_dir(), mode);
}

inline QImage load_picture(DisplayMode mode, const QString& shape) {
    return QImage(folder_of(mode) + shape + QStringLiteral(".bmp"));
}

// Drawn on, as opposed to the white background (antialiased fringes count when
// they are at least a third as dark as the line).
inline bool is_ink(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c) < 3 * 255 - 120;
}
inline bool is_white(QRgb c) {
    return (c & 0xFFFFFF) == 0xFFFFFF;
}

// Colour tests for the frames and labels, tolerant of antialiasing.
inline bool is_pure(QRgb c, int r, int g, int b) {
    return qRed(c) == r && qGreen(c) == g && qBlue(c) == b;
}
inline bool is_greenish(QRgb c) {
    return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}
inline bool is_reddish(QRgb c) {
    return qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40;
}

// Counts the paint events of the widget it is installed on: what must be
// painted again is seen to be.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace corvanta::chart::testing
