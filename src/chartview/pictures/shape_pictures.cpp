#include "chartview/pictures/shape_pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "chart/script.h"

namespace corvanta::chart {
namespace {

using Geometry = ShapeGeometry;

// Both picture cell sizes are odd, so a one-pixel line on the middle pixel is
// centred exactly and meets the neighbouring cell's line without a step.
constexpr Geometry kLargeGeometry{65, 33, 32, 16, 7.0, 3.5, 4, 3, 10, 9, 7};
constexpr Geometry kSmallGeometry{27, 21, 13, 10, 5.0, 3.0, 2, 3, 0, 8, 4};

// Text mode cells: arrowheads, insets and labels a little larger than BIG's;
// the sizes themselves come from the text.
constexpr Geometry kTextGeometry{0, 0, 0, 0, 8.0, 4.0, 6, 4, 11, 10, 8};

// Room between a symbol's outline and its text.
constexpr qreal kTextPadX = 6;
constexpr qreal kTextPadY = 3;
// Decisions in the text mode are diamonds drawn out sideways: pointed ends this
// share of their height long, and a flat top and bottom for the text.
constexpr qreal kDecisionPoint = 0.45;
constexpr QRgb kCodeColour = 0x1E2329;
// Share of a text's width added to its symbol: room for a renderer that sets
// the font a little wider than this program measured it.
constexpr qreal kTextSlack = 0.08;

struct FamilyColours {
    QRgb fill;
    QRgb outline;
};

// Calm, clearly different colours per family, in the order of ShapeFamily.
constexpr FamilyColours kFamilyColours[] = {
    {0xE4DDF4, 0x5B4A9B}, // terminal: lavender
    {0xDCEAF7, 0x3D6A9E}, // statement: light blue
    {0xFBEFCB, 0x9C7A1C}, // decision: sand
    {0xDDF0E0, 0x3E7D4D}, // loop: light green
    {0xF6DCD9, 0xA24A43}, // jump: light rose
    {0xFFFFFF, 0x3C4650}, // connector
};

constexpr QRgb kLineColour = 0x3C4650;
constexpr QRgb kTrueColour = 0x2E7D32;
constexpr QRgb kFalseColour = 0xB23B3B;

const FamilyColours& colours(ShapeFamily family) {
    return kFamilyColours[static_cast<int>(family)];
}

// The straight part of each arm, from the cell's middle pixel to the edge, as whole
// pixels so that the joint with the neighbour is exact.
void draw_arms(QPainter& p, const Geometry& g, std::uint8_t arms) {
    const QColor ink(kLineColour);
    if (arms & edge_n) p.fillRect(QRect(g.cx, 0, 1, g.cy + 1), ink);
    if (arms & edge_s) p.fillRect(QRect(g.cx, g.cy, 1, g.h - g.cy), ink);
    if (arms & edge_w) p.fillRect(QRect(0, g.cy, g.cx + 1, 1), ink);
    if (arms & edge_e) p.fillRect(QRect(g.cx, g.cy, g.w - g.cx, 1), ink);
}

// An arrowhead whose tip touches the middle of `edge`: the flow leaves the cell there.
void draw_arrowhead(QPainter& p, const Geometry& g, Edge edge) {
    const qreal mx = g.cx + 0.5, my = g.cy + 0.5, len = g.arrow_len, half = g.arrow_half;
    QPolygonF head;
    switch (edge) {
    case edge_n:
        head << QPointF(mx, 0) << QPointF(mx - half, len) << QPointF(mx + half, len);
        break;
    case edge_s:
        head << QPointF(mx, g.h) << QPointF(mx - half, g.h - len) << QPointF(mx + half, g.h - len);
        break;
    case edge_w:
        head << QPointF(0, my) << QPointF(len, my - half) << QPointF(len, my + half);
        break;
    case edge_e:
        head << QPointF(g.w, my) << QPointF(g.w - len, my - half) << QPointF(g.w - len, my + half);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kLineColour));
    p.drawPolygon(head);
}

// The symbol's box in pixel-centre coordinates, so that a one-pixel outline is crisp.
QRectF symbol_box(const Geometry& g, int extra_x = 0) {
    const int x0 = g.inset_x + extra_x, y0 = g.inset_y;
    const int x1 = g.w - 1 - x0, y1 = g.h - 1 - y0;
    return QRectF(x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0);
}

QPolygonF diamond(const Geometry& g, const ShapeInfo& shape) {
    const qreal mx = g.cx + 0.5, my = g.cy + 0.5;
    // With side arms the corners touch the side edges themselves, so that a side
    // that nothing joins shows no stub; the selector has no side arms and stays
    // clear of the edges.
    const qreal side = (shape.arms & (edge_w | edge_e)) ? 0.5 : g.inset_x + 0.5;
    return QPolygonF() << QPointF(mx, 1.5) << QPointF(g.w - side, my) << QPointF(mx, g.h - 1.5)
                       << QPointF(side, my);
}

// A box with pointed sides whose tips lie at `left_tip` and `right_tip`.
QPolygonF hexagon(const QRectF& b, qreal bevel, qreal left_tip, qreal right_tip, qreal my) {
    return QPolygonF() << QPointF(left_tip, my) << QPointF(b.left() + bevel, b.top())
                       << QPointF(b.right() - bevel, b.top()) << QPointF(right_tip, my)
                       << QPointF(b.right() - bevel, b.bottom())
                       << QPointF(b.left() + bevel, b.bottom());
}

QPolygonF hexagon(const Geometry& g) {
    return hexagon(symbol_box(g), g.bevel, 0.5, g.w - 0.5, g.cy + 0.5);
}

// A box whose bottom comes to a point: nothing flows out below a jump.
QPolygonF jump_outline(const QRectF& b, qreal bevel, qreal mx) {
    return QPolygonF() << b.topLeft() << b.topRight() << QPointF(b.right(), b.bottom() - bevel)
                       << QPointF(mx, b.bottom()) << QPointF(b.left(), b.bottom() - bevel);
}

QPolygonF jump_outline(const Geometry& g) {
    return jump_outline(symbol_box(g), g.bevel * 0.8, g.cx + 0.5);
}

// A label: a box whose right side points right, like a tag on a line.
QPolygonF tag_outline(const QRectF& b, qreal bevel, qreal my) {
    return QPolygonF() << b.topLeft() << QPointF(b.right() - bevel, b.top())
                       << QPointF(b.right(), my) << QPointF(b.right() - bevel, b.bottom())
                       << b.bottomLeft();
}

QPolygonF tag_outline(const Geometry& g) {
    return tag_outline(symbol_box(g), g.bevel, g.cy + 0.5);
}

QPolygonF merge_marker(const Geometry& g) {
    const qreal mx = g.cx + 0.5, my = g.cy + 0.5;
    const qreal dx = g.w > 40 ? 8 : 5, dy = g.h > 30 ? 6 : 5;
    return QPolygonF() << QPointF(mx, my - dy) << QPointF(mx + dx, my) << QPointF(mx, my + dy)
                       << QPointF(mx - dx, my);
}

// The area a caption may use inside the symbol.
QRectF caption_area(const Geometry& g, const ShapeInfo& shape, const QRectF& box) {
    switch (shape.symbol) {
    case ShapeSymbol::collapsed:
        return box.adjusted(5, 1, -5, -1);
    case ShapeSymbol::jump:
        return box.adjusted(1, 0, -1, -g.bevel * 0.6);
    case ShapeSymbol::tag:
        return box.adjusted(1, 0, -g.bevel, 0);
    default:
        return box;
    }
}

void draw_caption(QPainter& p, const Geometry& g, const ShapeInfo& shape, const QRectF& area) {
    if (g.caption_px == 0 || shape.caption.empty()) return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(g.caption_px);
    // Long captions shrink a little, then narrow, so that they stay inside the symbol.
    const QString text = QString::fromUtf8(shape.caption.data(), qsizetype(shape.caption.size()));
    auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(text) <= area.width() - 4; };
    if (!fits()) font.setPixelSize(g.caption_px - 1);
    if (!fits()) font.setStretch(85);
    p.setFont(font);
    p.setPen(QColor(colours(shape.family).outline));
    p.drawText(area, Qt::AlignCenter, text);
}

void draw_symbol(QPainter& p, const Geometry& g, const ShapeInfo& shape) {
    const FamilyColours& c = colours(shape.family);
    p.setPen(QPen(QColor(c.outline), 1));
    p.setBrush(QColor(c.fill));
    QRectF box = symbol_box(g);
    switch (shape.symbol) {
    case ShapeSymbol::none:
        return;
    case ShapeSymbol::terminal: {
        box = symbol_box(g, g.w > 40 ? 4 : 1);
        const qreal radius = box.height() / 2;
        p.drawRoundedRect(box, radius, radius);
        break;
    }
    case ShapeSymbol::box:
        p.drawRect(box);
        break;
    case ShapeSymbol::collapsed: {
        p.drawRect(box);
        const qreal bar = g.w > 40 ? 4 : 2;
        p.drawLine(QPointF(box.left() + bar, box.top()), QPointF(box.left() + bar, box.bottom()));
        p.drawLine(QPointF(box.right() - bar, box.top()), QPointF(box.right() - bar, box.bottom()));
        break;
    }
    case ShapeSymbol::jump:
        p.drawPolygon(jump_outline(g));
        break;
    case ShapeSymbol::tag:
        p.drawPolygon(tag_outline(g));
        break;
    case ShapeSymbol::diamond:
        p.drawPolygon(diamond(g, shape));
        break;
    case ShapeSymbol::hexagon:
        p.drawPolygon(hexagon(g));
        break;
    case ShapeSymbol::selector: {
        box = symbol_box(g, g.w > 40 ? 6 : 2);
        p.drawRoundedRect(box, 4, 4);
        break;
    }
    case ShapeSymbol::merge:
        p.drawPolygon(merge_marker(g));
        break;
    }
    draw_caption(p, g, shape, caption_area(g, shape, box));
}

QRectF label_area(const Geometry& g, LabelSpot spot) {
    const qreal gap = g.w > 40 ? 3 : 2;
    switch (spot) {
    case LabelSpot::right_of_vertical:
        return QRectF(g.cx + 1 + gap, 0, g.w - g.cx - 1 - gap, g.h);
    case LabelSpot::left_of_vertical:
        return QRectF(0, 0, g.cx - gap, g.cy);
    case LabelSpot::above_middle:
        // A small cell's letter would sit on the middle of the top edge, where a
        // vertical line from the cell above would seem to join; keep it to the left.
        return g.caption_px > 0 ? QRectF(0, 0, g.w, g.cy - 1) : QRectF(0, 0, g.cx, g.cy - 1);
    case LabelSpot::above_east_arm:
        return QRectF(g.cx + 1, 0, g.w - g.cx - 1, g.cy - 1);
    case LabelSpot::above_west_arm:
        return QRectF(0, 0, g.cx, g.cy - 1);
    case LabelSpot::none:
        break;
    }
    return {};
}

Qt::Alignment label_alignment(LabelSpot spot) {
    switch (spot) {
    case LabelSpot::right_of_vertical:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case LabelSpot::left_of_vertical:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignHCenter | Qt::AlignBottom;
    }
}

// "true"/"false" where there is room for the words; the small cells only have
// room for the initial.
void draw_label(QPainter& p, const Geometry& g, const ShapeInfo& shape) {
    if (shape.label == BranchLabel::none) return;
    const bool yes = shape.label == BranchLabel::yes;
    const bool words = g.caption_px > 0;
    QString text = words ? (yes ? QStringLiteral("true") : QStringLiteral("false"))
                         : (yes ? QStringLiteral("T") : QStringLiteral("F"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(g.label_px);
    font.setBold(!words);
    p.setFont(font);
    p.setPen(QColor(yes ? kTrueColour : kFalseColour));
    p.drawText(label_area(g, shape.spot), label_alignment(shape.spot), text);
}

// The width of the widest line and the height of all lines of a text.
QSizeF text_extent(const SymbolText& text) {
    const QFontMetricsF metrics(text.font);
    qreal width = 0;
    for (const QString& line : text.lines) width = std::max(width, metrics.horizontalAdvance(line));
    return {width, text.lines.size() * metrics.lineSpacing()};
}

// A symbol's outline sized to its text, centred on the cell's middle pixel and
// in pixel-centre coordinates like symbol_box, never beyond the cell's insets.
QRectF fitted_box(const Geometry& g, const QSizeF& outline) {
    const int half_w = std::min(int(std::ceil(outline.width() / 2)), g.cx - g.inset_x);
    const int half_h = std::min(int(std::ceil(outline.height() / 2)), g.cy - g.inset_y);
    return QRectF(g.cx - half_w + 0.5, g.cy - half_h + 0.5, 2 * half_w, 2 * half_h);
}

void draw_text_lines(QPainter& p, const SymbolText& text, const QRectF& area, const QSizeF& size) {
    const QFontMetricsF metrics(text.font);
    p.setFont(text.font);
    p.setPen(QColor(kCodeColour));
    // Lines start below one another like code; the block sits in the middle.
    const qreal x = area.left() + std::max<qreal>(0, (area.width() - size.width()) / 2);
    qreal y = area.top() + (area.height() - size.height()) / 2 + metrics.ascent();
    for (const QString& line : text.lines) {
        p.drawText(QPointF(x, y), line);
        y += metrics.lineSpacing();
    }
}

// An arrowhead whose tip touches `tip` on the side `edge` of a symbol: the
// flow arrives there from the neighbour on that side.
void draw_arriving_arrow(QPainter& p, const Geometry& g, QPointF tip, Edge edge) {
    const qreal len = g.arrow_len, half = g.arrow_half;
    QPolygonF head;
    switch (edge) {
    case edge_n:
        head << tip << QPointF(tip.x() - half, tip.y() - len)
             << QPointF(tip.x() + half, tip.y() - len);
        break;
    case edge_s:
        head << tip << QPointF(tip.x() - half, tip.y() + len)
             << QPointF(tip.x() + half, tip.y() + len);
        break;
    case edge_w:
        head << tip << QPointF(tip.x() - len, tip.y() - half)
             << QPointF(tip.x() - len, tip.y() + half);
        break;
    case edge_e:
        head << tip << QPointF(tip.x() + len, tip.y() - half)
             << QPointF(tip.x() + len, tip.y() + half);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kLineColour));
    p.drawPolygon(head);
}

// A symbol as wide and high as its text needs, with the text in it, and the
// arrowheads of the lines that arrive at it.
void draw_text_symbol(QPainter& p, const Geometry& g, const ShapeInfo& shape,
                      const SymbolText& text, std::uint8_t arriving) {
    const FamilyColours& c = colours(shape.family);
    p.setPen(QPen(QColor(c.outline), 1));
    p.setBrush(QColor(c.fill));
    const QSizeF size = text_extent(text);
    const QMarginsF margins = text_margins(shape, size.height());
    const QRectF b = fitted_box(g, symbol_outline(shape, size));
    const qreal my = g.cy + 0.5;
    switch (shape.symbol) {
    case ShapeSymbol::none:
    case ShapeSymbol::merge:
        return;
    case ShapeSymbol::terminal:
        p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
        break;
    case ShapeSymbol::box:
        p.drawRect(b);
        break;
    case ShapeSymbol::collapsed: {
        p.drawRect(b);
        const qreal bar = 4;
        p.drawLine(QPointF(b.left() + bar, b.top()), QPointF(b.left() + bar, b.bottom()));
        p.drawLine(QPointF(b.right() - bar, b.top()), QPointF(b.right() - bar, b.bottom()));
        break;
    }
    case ShapeSymbol::jump:
        p.drawPolygon(jump_outline(b, g.bevel * 0.8, g.cx + 0.5));
        break;
    case ShapeSymbol::tag:
        p.drawPolygon(tag_outline(b, g.bevel, my));
        break;
    case ShapeSymbol::diamond:
        p.drawPolygon(hexagon(b, std::min(b.height() * kDecisionPoint, b.width() / 2), b.left(),
                              b.right(), my));
        break;
    case ShapeSymbol::hexagon:
        p.drawPolygon(hexagon(b, std::min<qreal>(g.bevel, b.width() / 2), b.left(), b.right(), my));
        break;
    case ShapeSymbol::selector:
        p.drawRoundedRect(b, 4, 4);
        break;
    }
    draw_text_lines(p, text, b.marginsRemoved(margins), size);
    const qreal mx = g.cx + 0.5;
    const QPointF tips[] = {{mx, b.top()}, {b.right(), my}, {mx, b.bottom()}, {b.left(), my}};
    for (std::size_t i = 0; i < std::size(kAllEdges); ++i)
        if (arriving & kAllEdges[i])
            draw_arriving_arrow(p, g, tips[i], static_cast<Edge>(kAllEdges[i]));
}

} // namespace

const ShapeGeometry& picture_geometry(DisplayMode mode) {
    return mode == DisplayMode::small ? kSmallGeometry : kLargeGeometry;
}

ShapeGeometry text_geometry(int width, int height) {
    ShapeGeometry g = kTextGeometry;
    g.w = width;
    g.h = height;
    g.cx = width / 2;
    g.cy = height / 2;
    return g;
}

QMarginsF text_margins(const ShapeInfo& shape, qreal text_height) {
    const qreal outline_height = text_height + 2 * kTextPadY;
    switch (shape.symbol) {
    case ShapeSymbol::none:
    case ShapeSymbol::merge:
        return {};
    case ShapeSymbol::terminal:
        return {outline_height / 2 + 2, kTextPadY, outline_height / 2 + 2, kTextPadY};
    case ShapeSymbol::collapsed:
        return {kTextPadX + 4, kTextPadY, kTextPadX + 4, kTextPadY};
    case ShapeSymbol::jump:
        return {kTextPadX, kTextPadY, kTextPadX, kTextPadY + kTextGeometry.bevel * 0.8};
    case ShapeSymbol::tag:
        return {kTextPadX, kTextPadY, kTextPadX + kTextGeometry.bevel, kTextPadY};
    case ShapeSymbol::diamond: {
        const qreal point = outline_height * kDecisionPoint + 2;
        return {point, kTextPadY, point, kTextPadY};
    }
    case ShapeSymbol::hexagon:
        return {kTextGeometry.bevel + 3.0, kTextPadY, kTextGeometry.bevel + 3.0, kTextPadY};
    case ShapeSymbol::box:
    case ShapeSymbol::selector:
        break;
    }
    return {kTextPadX, kTextPadY, kTextPadX, kTextPadY};
}

QSizeF symbol_outline(const ShapeInfo& shape, const QSizeF& text) {
    const QMarginsF m = text_margins(shape, text.height());
    return {text.width() * (1 + kTextSlack) + m.left() + m.right(),
            text.height() + m.top() + m.bottom()};
}

QRectF text_symbol_rect(const ShapeGeometry& g, const ShapeInfo& shape, const SymbolText& text) {
    return fitted_box(g, symbol_outline(shape, text_extent(text)));
}

qreal text_room(const ShapeInfo& shape, qreal outline_width, qreal text_height) {
    const QMarginsF m = text_margins(shape, text_height);
    return std::max<qreal>(0, (outline_width - m.left() - m.right()) / (1 + kTextSlack));
}

void paint_shape(QPainter& p, const ShapeGeometry& g, const ShapeInfo& shape, const ShapeEnds& ends,
                 const SymbolText* text) {
    const std::uint8_t arms = ends.arms & shape.arms;
    draw_arms(p, g, arms);
    for (std::uint8_t edge : kAllEdges) {
        if (shape.arrow & arms & ends.arrows & edge) draw_arrowhead(p, g, static_cast<Edge>(edge));
    }
    if (text && !text->lines.isEmpty())
        draw_text_symbol(p, g, shape, *text, ends.arriving & arms);
    else
        draw_symbol(p, g, shape);
    draw_label(p, g, shape);
}

QImage draw_shape_picture(const ShapeInfo& shape, DisplayMode mode) {
    const Geometry& g = picture_geometry(mode);
    QImage image(g.w, g.h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paint_shape(p, g, shape, {shape.arms});
    return image;
}

} // namespace corvanta::chart
