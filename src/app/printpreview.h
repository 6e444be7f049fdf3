// TTestPrintPreviewDlg: the printout page by page. A tool bar to page through
// it, zoom, print and close; a click on the page zooms in (left button) or out
// (right button); the status bar shows the hint of the tool under the mouse
// and the page shown.
#pragma once

#include <QDialog>
#include <string_view>

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

namespace corvanta::app {

inline constexpr double kMinZoomPercent = 25;
inline constexpr double kMaxZoomPercent = 400;

struct PreviewZoom {
    bool whole_page = true;
    double percent = 100;
};

// A click on the page. Left: the whole page goes to 100 %, any other scale
// doubles, to at most 400 %. Right: the scale halves, to at least 25 %.
PreviewZoom zoom_after_click(PreviewZoom now, bool left_button);

class TTestPrintPreviewDlg : public QDialog {
    Q_OBJECT

  public:
    TTestPrintPreviewDlg(QPrinter& printer, QWidget* parent = nullptr);

    // Before every showing: the printout drawn anew, the first page, and the
    // Print hint naming the printer when one is chosen.
    void prepare();

    QPrintPreviewWidget* preview() const { return preview_; }
    QAction* tool(std::string_view name) const;
    QToolButton* zoom_button() const { return zoom_button_; }
    PreviewZoom zoom() const;
    void set_zoom(PreviewZoom zoom);
    void page_clicked(bool left_button);
    int current_page() const;
    int page_count() const;
    QString hint_text() const;
    QString page_text() const;

  signals:
    // The printout is to be drawn on `printer`.
    void paintRequested(QPrinter* printer);
    void printRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* add_tool(const char* name, const char* caption, const char* shortcut,
                      const char* hint);
    void show_hint(const QString& hint);
    void go_to(int page);
    void update_page();

    QPrinter& printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QToolButton* zoom_button_ = nullptr;
    QLabel* hint_panel_ = nullptr;
    QLabel* page_panel_ = nullptr;
    QList<QAction*> tools_;
};

} // namespace corvanta::app
