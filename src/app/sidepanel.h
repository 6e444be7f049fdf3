// Tmirtpanel: a side panel of the main window that the user sizes by dragging
// its size bar and collapses or expands with a click on the bar's hot spot.
// Collapsed, only the size bar stays, so the panel can always be brought back.
#pragma once

#include <QWidget>

class QEnterEvent;
class QHBoxLayout;

namespace corvanta::app {

class TSizeBar;

class Tmirtpanel : public QWidget {
    Q_OBJECT

  public:
    // The edge of the panel that carries the size bar: the left edge for a
    // panel on the right of the window, and the other way round.
    enum class Edge { left, right };
    static constexpr int kSizeBarWidth = 7;
    static constexpr int kMinimumWidth = 24;

    explicit Tmirtpanel(Edge edge, QWidget* parent = nullptr);

    void set_content(QWidget* content);
    QWidget* content() const { return content_; }

    // The width of the panel's content while it is expanded; it is kept while
    // the panel is collapsed.
    int panel_width() const { return width_; }
    void set_panel_width(int width);
    // Widens the panel to at least `width`; a wider panel stays as it is.
    void ensure_width(int width);

    bool expanded() const { return expanded_; }
    void set_expanded(bool expanded);
    void toggle() { set_expanded(!expanded_); }

    Edge edge() const { return edge_; }

  signals:
    void expandedChanged(bool expanded);
    void widthChanged(int width);
    // The pointer entered the panel.
    void entered();

  protected:
    void enterEvent(QEnterEvent* event) override;

  private:
    void apply();
    // The widest the panel may grow while dragging: the window keeps some room.
    int widest() const;
    friend class TSizeBar;
    void drag_to(int width);

    Edge edge_;
    QHBoxLayout* layout_;
    TSizeBar* bar_;
    QWidget* content_ = nullptr;
    int width_ = 200;
    bool expanded_ = true;
};

// The 7-pixel bar beside the panel: drag it to size the panel, click its hot
// spot to collapse or expand it.
class TSizeBar : public QWidget {
    Q_OBJECT

  public:
    explicit TSizeBar(Tmirtpanel& panel);
    // The hot spot in bar coordinates.
    QRect hot_spot() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Tmirtpanel& panel_;
    bool pressed_ = false;
    bool on_hot_spot_ = false;
    bool dragged_ = false;
    int press_x_ = 0;
    int press_width_ = 0;
};

} // namespace corvanta::app
