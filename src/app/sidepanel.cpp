/*
 * A side panel beside the window with a narrow bar along one edge for sizing it. Tmirtpanel keeps
 * the width and the expanded flag and turns them into a fixed widget width in apply. TSizeBar
 * handles the mouse: a press records where it began, moves beyond a small threshold resize the
 * panel through drag_to, and a release without a drag may toggle it.
 */
#include "app/sidepanel.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>

namespace corvanta::app {

namespace {

// Height of the middle strip of the bar that a click toggles.
constexpr int kHotSpotHeight = 64;
// A press that moves fewer pixels than this is a click, not a drag.
constexpr int kDragThreshold = 3;
// Room the window keeps beside a panel being dragged wider.
constexpr int kWindowRoom = 120;

} // namespace

Tmirtpanel::Tmirtpanel(Edge edge, QWidget* parent)
    : QWidget(parent), edge_(edge), layout_(new QHBoxLayout(this)), bar_(new TSizeBar(*this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(bar_);
    // Fixed horizontally, because the width is set only through setFixedWidth in apply.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    apply();
}

void Tmirtpanel::set_content(QWidget* content) {
    content_ = content;
    content->setParent(this);
    // With Edge::left the content goes after the bar, so the bar lies on the panel's left side;
    // otherwise the content is put before it.
    if (edge_ == Edge::left)
        layout_->addWidget(content, 1);
    else
        layout_->insertWidget(0, content, 1);
    apply();
}

void Tmirtpanel::set_panel_width(int width) {
    // Never narrower than kMinimumWidth; an unchanged width emits no signal.
    const int clamped = std::max(width, kMinimumWidth);
    if (clamped == width_) return;
    width_ = clamped;
    apply();
    emit widthChanged(width_);
}

void Tmirtpanel::ensure_width(int width) {
    if (width_ < width) set_panel_width(width);
}

void Tmirtpanel::set_expanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    apply();
    emit expandedChanged(expanded_);
}

void Tmirtpanel::apply() {
    if (content_) content_->setVisible(expanded_);
    // Collapsed, only the bar remains; expanded, the bar plus width_.
    setFixedWidth(expanded_ ? width_ + kSizeBarWidth : kSizeBarWidth);
    bar_->update();
}

int Tmirtpanel::widest() const {
    const QWidget* window = parentWidget();
    if (!window) return width_;
    // A window 800 wide allows up to 680; a narrow window still allows kMinimumWidth.
    return std::max(kMinimumWidth, window->width() - kWindowRoom);
}

void Tmirtpanel::drag_to(int width) {
    // The max keeps clamp's upper bound from falling below its lower bound.
    set_panel_width(std::clamp(width, kMinimumWidth, std::max(kMinimumWidth, widest())));
}

void Tmirtpanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit entered();
}

// ---------------------------------------------------------------------------

TSizeBar::TSizeBar(Tmirtpanel& panel) : QWidget(&panel), panel_(panel) {
    setFixedWidth(Tmirtpanel::kSizeBarWidth);
    setMouseTracking(true);
    setCursor(Qt::SplitHCursor);
    setToolTip(QStringLiteral("Drag to size, click the middle to open or close"));
}

QRect TSizeBar::hot_spot() const {
    const int h = std::min(kHotSpotHeight, height());
    // Centred vertically: in a bar 400 high the strip starts at y 168 and runs 64 pixels; a
    // shorter bar is strip throughout.
    return QRect(0, (height() - h) / 2, width(), h);
}

void TSizeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Window);
    p.fillRect(rect(), face);
    p.setPen(face.lighter(115));
    p.drawLine(0, 0, 0, height());
    p.setPen(face.darker(125));
    p.drawLine(width() - 1, 0, width() - 1, height());

    // The hot spot: a darker strip with two arrows that point the way a click
    // moves the panel's edge.
    const QRect spot = hot_spot().adjusted(1, 0, -1, 0);
    p.fillRect(spot, face.darker(118));
    // The arrows point left for a bar on the left edge of a collapsed panel or on the right edge
    // of an expanded one.
    const bool points_left = (panel_.edge() == Tmirtpanel::Edge::left) != panel_.expanded();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().color(QPalette::WindowText));
    p.setPen(Qt::NoPen);
    for (int centre : {spot.top() + 12, spot.bottom() - 12}) {
        const qreal l = spot.left() + 0.5, r = spot.right() + 0.5;
        QPainterPath arrow;
        if (points_left) {
            arrow.moveTo(r, centre - 3.5);
            arrow.lineTo(l, centre);
            arrow.lineTo(r, centre + 3.5);
        } else {
            arrow.moveTo(l, centre - 3.5);
            arrow.lineTo(r, centre);
            arrow.lineTo(l, centre + 3.5);
        }
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
}

void TSizeBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragged_ = false;
    on_hot_spot_ = hot_spot().contains(event->position().toPoint());
    // Global coordinates, because the bar itself moves with the panel's edge during a drag.
    press_x_ = static_cast<int>(event->globalPosition().x());
    press_width_ = panel_.panel_width();
}

void TSizeBar::mouseMoveEvent(QMouseEvent* event) {
    setCursor(hot_spot().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                               : Qt::SplitHCursor);
    if (!pressed_ || !panel_.expanded()) return;
    const int dx = static_cast<int>(event->globalPosition().x()) - press_x_;
    // A 2-pixel move is ignored until the threshold is first passed; after that every move
    // resizes.
    if (!dragged_ && std::abs(dx) < kDragThreshold) return;
    dragged_ = true;
    // A bar on the left edge grows the panel when dragged to the left.
    const int delta = panel_.edge() == Tmirtpanel::Edge::left ? -dx : dx;
    panel_.drag_to(press_width_ + delta);
}

void TSizeBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    // Without a drag, toggle is called on a release anywhere on a collapsed bar, or on the hot
    // spot of an expanded one.
    if (!dragged_ && (on_hot_spot_ || !panel_.expanded())) panel_.toggle();
    update();
}

} // namespace corvanta::app
