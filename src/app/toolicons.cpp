/*
 * Draws the tool bar pictures and the program emblem with QPainter instead of loading image files.
 * Each picture is a function that paints on a 16-unit grid, built from shared helpers for pages,
 * floppies, clipboards, magnifiers and arrows, and kIcons ties command names to these functions.
 * command_icon looks the name up and renders its function into transparent pixmaps at 16, 24 and
 * 32 pixels, scaling the grid to each size. program_emblem works the same way on a 32-unit grid
 * and reuses the chart picture.
 */
#include "app/toolicons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace corvanta::app {

namespace {

// Every picture is drawn on a 16 × 16 grid and scaled to the pixmap's size.
using Draw = void (*)(QPainter&);

const QColor kInk(0x30, 0x30, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2A, 0x5C, 0xB8);
const QColor kGreen(0x2E, 0x8B, 0x3A);
const QColor kRed(0xC0, 0x30, 0x28);
const QColor kYellow(0xF2, 0xC2, 0x4A);
const QColor kBrown(0x9A, 0x6A, 0x3A);

// Round caps and joins give thick strokes rounded ends; the pen stays set for every shape drawn
// after it until the next call.
void pen(QPainter& p, const QColor& colour, qreal width = 1.0) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A sheet with a folded corner and a few lines of text.
void page(QPainter& p, qreal x, qreal y, qreal w, qreal h, bool lines = true) {
    // The top edge stops 3 units short of the right side and a diagonal cuts the corner; the two
    // lines after the path draw the fold's crease.
    QPainterPath sheet;
    sheet.moveTo(x, y);
    sheet.lineTo(x + w - 3, y);
    sheet.lineTo(x + w, y + 3);
    sheet.lineTo(x + w, y + h);
    sheet.lineTo(x, y + h);
    sheet.closeSubpath();
    p.setBrush(kPaper);
    pen(p, kInk);
    p.drawPath(sheet);
    p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
    if (!lines) return;
    pen(p, QColor(0x90, 0x98, 0xA8));
    // A text line every 2 units from y + 5 while it stays above the bottom margin; for y 1.5 and h
    // 13 that gives lines at 6.5, 8.5, 10.5 and 12.5.
    for (qreal ly = y + 5; ly < y + h - 1; ly += 2)
        p.drawLine(QPointF(x + 2, ly), QPointF(x + w - 2, ly));
}

// A square body with a white label across its top 45% and a grey slot in its lower 35%; with s 11
// the label is 7 by 4.95 units.
void floppy(QPainter& p, qreal x, qreal y, qreal s) {
    p.setBrush(kBlue);
    pen(p, kInk);
    p.drawRect(QRectF(x, y, s, s));
    p.setBrush(kPaper);
    p.drawRect(QRectF(x + 2, y, s - 4, s * 0.45));
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    p.drawRect(QRectF(x + 3, y + s * 0.65, s - 6, s * 0.35));
}

void clipboard(QPainter& p) {
    p.setBrush(kBrown);
    pen(p, kInk);
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 4.5, 7, 9));
    p.setBrush(QColor(0xB0, 0xB4, 0xBC));
    p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
}

void magnifier(QPainter& p, qreal x, qreal y) {
    p.setBrush(QColor(0xD8, 0xEC, 0xFF));
    pen(p, kInk, 1.4);
    // The handle starts at x + 7.3, just past where the rim of the 3.8-unit lens meets the
    // diagonal, so it seems to grow out of the glass.
    p.drawEllipse(QPointF(x + 4.5, y + 4.5), 3.8, 3.8);
    pen(p, kBrown, 2.4);
    p.drawLine(QPointF(x + 7.3, y + 7.3), QPointF(x + 10.5, y + 10.5));
}

// The curve rises from one side and drops into a downward triangle at the other: redo goes from x
// 3 to 12, undo mirrors it from 13 to 4.
void curved_arrow(QPainter& p, bool to_right) {
    pen(p, kBlue, 1.8);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    const qreal sx = to_right ? 3 : 13, ex = to_right ? 12 : 4;
    arc.moveTo(sx, 12);
    arc.cubicTo(sx, 4, ex, 3, ex, 7);
    p.drawPath(arc);
    p.setBrush(kBlue);
    pen(p, kBlue, 1);
    QPainterPath head;
    head.moveTo(ex - 3, 6.5);
    head.lineTo(ex + 3, 6.5);
    head.lineTo(ex, 10.5);
    head.closeSubpath();
    p.drawPath(head);
}

void draw_open(QPainter& p) {
    p.setBrush(kYellow.darker(115));
    pen(p, kInk);
    // The back of the folder is the darker rectangle; the slanted front path is drawn over it in
    // the lighter yellow.
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.setBrush(kYellow);
    p.drawPath(front);
}

void draw_save(QPainter& p) {
    floppy(p, 2.5, 2.5, 11);
}

void draw_save_all(QPainter& p) {
    // The second floppy, 4 units down and right, is painted over the first.
    floppy(p, 1.5, 1.5, 9);
    floppy(p, 5.5, 5.5, 9);
}

void draw_new(QPainter& p) {
    page(p, 3.5, 1.5, 9, 13, false);
    p.setBrush(kYellow);
    pen(p, kBrown);
    // A yellow spot over the sheet's lower right corner, which is otherwise blank.
    p.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5);
}

void draw_close(QPainter& p) {
    page(p, 2.5, 1.5, 9, 13);
    pen(p, kRed, 2.0);
    // A red cross over the lower right, reaching past the sheet's edge.
    p.drawLine(QPointF(8.5, 8.5), QPointF(14, 14));
    p.drawLine(QPointF(14, 8.5), QPointF(8.5, 14));
}

void draw_paste_new(QPainter& p) {
    clipboard(p);
    // A small blank sheet on the clipboard with a green plus centred on it.
    page(p, 8.5, 7.5, 6, 8, false);
    pen(p, kGreen, 1.6);
    p.drawLine(QPointF(11.5, 9.5), QPointF(11.5, 13.5));
    p.drawLine(QPointF(9.5, 11.5), QPointF(13.5, 11.5));
}

void draw_copy_all(QPainter& p) {
    page(p, 1.5, 1.5, 8, 10);
    page(p, 6.5, 4.5, 8, 10);
    // A blue patch over the front sheet, inside its outline.
    p.fillRect(QRectF(8, 8, 5, 5), QColor(0x9C, 0xC4, 0xF4));
}

void draw_cut(QPainter& p) {
    pen(p, kInk, 1.2);
    p.setBrush(Qt::NoBrush);
    // Two finger rings at the bottom, with blades that cross above them.
    p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
    pen(p, QColor(0x60, 0x68, 0x78), 1.3);
    p.drawLine(QPointF(6, 10.2), QPointF(11.5, 1.5));
    p.drawLine(QPointF(10, 10.2), QPointF(4.5, 1.5));
}

void draw_copy(QPainter& p) {
    page(p, 1.5, 1.5, 8, 10);
    page(p, 6.5, 4.5, 8, 10);
}

void draw_paste(QPainter& p) {
    clipboard(p);
}

void draw_redo(QPainter& p) {
    curved_arrow(p, true);
}

void draw_undo(QPainter& p) {
    curved_arrow(p, false);
}

void draw_find(QPainter& p) {
    magnifier(p, 2, 2);
}

void draw_find_next(QPainter& p) {
    magnifier(p, 0.5, 0.5);
    p.setBrush(kGreen);
    pen(p, kGreen);
    QPainterPath head;
    // A green triangle pointing right, beside the lens.
    head.moveTo(10.5, 9.5);
    head.lineTo(15.5, 12.5);
    head.lineTo(10.5, 15.5);
    head.closeSubpath();
    p.drawPath(head);
}

void draw_replace(QPainter& p) {
    magnifier(p, 0.5, 0.5);
    pen(p, kRed, 1.6);
    // A red arrow to the right beside the lens: a shaft and two strokes meeting at its tip.
    p.drawLine(QPointF(9.5, 12.5), QPointF(15, 12.5));
    pen(p, kRed, 1);
    p.drawLine(QPointF(13, 10.5), QPointF(15, 12.5));
    p.drawLine(QPointF(13, 14.5), QPointF(15, 12.5));
}

void lettered_page(QPainter& p, const QString& letters, const QColor& colour) {
    page(p, 2.5, 1.5, 11, 13, false);
    QFont font;
    // Several letters get a 5-pixel font so they fit the sheet, a single letter gets 8; both are
    // in grid units, scaled with the rest.
    font.setPixelSize(letters.size() > 1 ? 5 : 8);
    font.setBold(true);
    p.setFont(font);
    // A plain colour pen here replaces the wider rounded pen the sheet left set.
    p.setPen(colour);
    p.drawText(QRectF(2.5, 4, 11, 9), Qt::AlignCenter, letters);
}

void draw_html(QPainter& p) {
    lettered_page(p, QStringLiteral("</>"), kBlue);
}

void draw_rtf(QPainter& p) {
    lettered_page(p, QStringLiteral("R"), kRed);
}

void draw_bitmap(QPainter& p) {
    p.setBrush(QColor(0xD8, 0xEC, 0xFF));
    pen(p, kInk);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    QPainterPath hill;
    hill.moveTo(2, 13);
    hill.lineTo(6.5, 7);
    hill.lineTo(9.5, 10.5);
    hill.lineTo(11, 9);
    hill.lineTo(14, 13);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
}

// A box and an ellipse joined by an elbow line from the box's bottom down to y 12.5 and across to
// the ellipse's left edge.
void draw_visio(QPainter& p) {
    pen(p, kInk);
    p.setBrush(QColor(0x9C, 0xC4, 0xF4));
    p.drawRect(QRectF(1.5, 1.5, 6, 4));
    p.setBrush(QColor(0xB8, 0xE0, 0xA8));
    p.drawEllipse(QRectF(8.5, 10.5, 6, 4));
    pen(p, kBlue, 1.2);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 12.5));
    p.drawLine(QPointF(4.5, 12.5), QPointF(8.5, 12.5));
}

// A small flowchart: a box, a decision and two branches joining again.
void draw_chart(QPainter& p) {
    // From the top box a line falls to the diamond, its left and right corners branch out to x 2.5
    // and 13.5 and down to two boxes, and lines under those boxes meet at y 15.5.
    pen(p, kInk);
    p.setBrush(QColor(0x9C, 0xC4, 0xF4));
    p.drawRect(QRectF(5.5, 0.5, 5, 3));
    p.drawLine(QPointF(8, 3.5), QPointF(8, 5));
    QPainterPath diamond;
    diamond.moveTo(8, 5);
    diamond.lineTo(11, 7.5);
    diamond.lineTo(8, 10);
    diamond.lineTo(5, 7.5);
    diamond.closeSubpath();
    p.setBrush(kYellow);
    p.drawPath(diamond);
    p.drawLine(QPointF(5, 7.5), QPointF(2.5, 7.5));
    p.drawLine(QPointF(2.5, 7.5), QPointF(2.5, 11));
    p.drawLine(QPointF(11, 7.5), QPointF(13.5, 7.5));
    p.drawLine(QPointF(13.5, 7.5), QPointF(13.5, 11));
    p.setBrush(QColor(0xB8, 0xE0, 0xA8));
    p.drawRect(QRectF(0.5, 11, 4, 3));
    p.drawRect(QRectF(11.5, 11, 4, 3));
    p.drawLine(QPointF(2.5, 14), QPointF(2.5, 15.5));
    p.drawLine(QPointF(13.5, 14), QPointF(13.5, 15.5));
    p.drawLine(QPointF(2.5, 15.5), QPointF(13.5, 15.5));
}

struct IconOf {
    std::string_view action;
    Draw draw;
};

// Names are matched exactly and with case, so "fileopen" and "FileOpen" are different entries.
constexpr std::array<IconOf, 20> kIcons = {{
    {"fileopen", draw_open},        {"filesave", draw_save},
    {"filesaveall", draw_save_all}, {"FileNew", draw_new},
    {"FileClose", draw_close},      {"EditPasteNew", draw_paste_new},
    {"EditCopyAll", draw_copy_all}, {"EditCut", draw_cut},
    {"EditCopy", draw_copy},        {"EditPaste", draw_paste},
    {"EditRedo", draw_redo},        {"EditUndo", draw_undo},
    {"EditFind", draw_find},        {"EditFindNext", draw_find_next},
    {"EditReplace", draw_replace},  {"ac_htm", draw_html},
    {"ac_rtf", draw_rtf},           {"ac_bmp", draw_bitmap},
    {"ac_visio", draw_visio},       {"ac_layer", draw_chart},
}};

QPixmap render(Draw draw, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 16-unit grid to the pixmap: at 24 pixels one unit is 1.5 pixels.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pixmap;
}

} // namespace

QIcon command_icon(std::string_view action) {
    for (const IconOf& icon : kIcons) {
        if (icon.action != action) continue;
        QIcon out;
        // Three sizes in one icon, so Qt can take the pixmap nearest to the size it shows; a name
        // not in the table gives a null icon.
        for (int size : {16, 24, 32}) out.addPixmap(render(icon.draw, size));
        return out;
    }
    return {};
}

QPixmap program_emblem(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Here the grid is 32 units, so the same drawings come out half as large in units as the tool
    // bar pictures.
    p.scale(size / 32.0, size / 32.0);
    // Code on the left, its chart on the right.
    p.setBrush(kPaper);
    pen(p, kInk, 1.2);
    p.drawRoundedRect(QRectF(1, 3, 14, 26), 2, 2);
    pen(p, kBlue, 1.4);
    for (int i = 0; i < 6; ++i) {
        const qreal indent = (i == 2 || i == 3) ? 6 : 3.5;
        p.drawLine(QPointF(indent, 8 + i * 3.6), QPointF(indent + 6 - (i % 2) * 2, 8 + i * 3.6));
    }
    p.save();
    // The 16-unit chart is moved to the right half and stretched to about 16.8 by 24 units, so it
    // spans x 15 to 31.8 and y 4 to 28; save and restore keep that transform to the chart.
    p.translate(15, 4);
    p.scale(1.05, 1.5);
    draw_chart(p);
    p.restore();
    return pixmap;
}

} // namespace corvanta::app
