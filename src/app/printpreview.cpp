/*
 * Shows a QPrintPreviewWidget between a tool bar of text-only actions and a status bar with a hint
 * panel and a page panel. add_tool creates the actions, keeps them in tools_, and tool() later
 * finds them by object name to connect them; hovering an action shows the long half of its
 * "short|long" hint. Mouse presses on the preview's page views are caught by eventFilter and
 * turned into zoom steps by zoom_after_click. prepare() sets the Print hint for the current
 * printer, renders the pages, goes to page 1 and maximises the window.
 */
#include "app/printpreview.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace corvanta::app {

namespace {

constexpr int kHintPanelWidth = 400;
constexpr int kPagePanelWidth = 100;

// Hints are written "short|long". The part before the first '|' becomes the tool tip; a hint
// without '|' is used whole.
QString short_part(const QString& hint) {
    return hint.section(QLatin1Char('|'), 0, 0);
}
QString long_part(const QString& hint) {
    // Returns everything after the first '|', including any further '|'. A hint without one is its
    // own long part.
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

// The zoom button's drop-down: a fixed scale, or 0 for the two fitting ones.
struct ZoomItem {
    const char* caption;
    double percent;
    QPrintPreviewWidget::ZoomMode mode;
};
// The entries are listed in menu order. The two fitting entries leave percent unused and only set
// their mode.
constexpr std::array<ZoomItem, 7> kZoomItems = {{
    {"Whole page", 0, QPrintPreviewWidget::FitInView},
    {"Page width", 0, QPrintPreviewWidget::FitToWidth},
    {"25%", 25, QPrintPreviewWidget::CustomZoom},
    {"50%", 50, QPrintPreviewWidget::CustomZoom},
    {"100%", 100, QPrintPreviewWidget::CustomZoom},
    {"200%", 200, QPrintPreviewWidget::CustomZoom},
    {"400%", 400, QPrintPreviewWidget::CustomZoom},
}};

} // namespace

// A left click from the whole-page view goes to 100%; otherwise it doubles, capped at
// kMaxZoomPercent. A right click halves the current percent, down to kMinZoomPercent, e.g. 100
// becomes 50. It also halves the factor a fit view was showing, as zoom() reports it.
PreviewZoom zoom_after_click(PreviewZoom now, bool left_button) {
    if (left_button) {
        if (now.whole_page) return {false, 100};
        return {false, std::min(now.percent * 2, kMaxZoomPercent)};
    }
    return {false, std::max(now.percent / 2, kMinZoomPercent)};
}

TTestPrintPreviewDlg::TTestPrintPreviewDlg(QPrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer) {
    setObjectName(QStringLiteral("TestPrintPreviewDlg"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(add_tool("First", "First", "Alt+F", "First|Go to first page"));
    bar->addAction(add_tool("Previous", "Previous", "Alt+P", "Previous|Go to previous page"));
    bar->addAction(add_tool("Next", "Next", "Alt+N", "Next|Go to next page"));
    bar->addAction(add_tool("Last", "Last", "Alt+L", "Last|Go to last page"));
    bar->addSeparator();
    QAction* zoom = add_tool("Zoom", "Zoom", "Alt+Z", "Zoom|Zoom In/Out");
    auto* menu = new QMenu(this);
    for (const ZoomItem& item : kZoomItems) {
        menu->addAction(QString::fromLatin1(item.caption), this, [this, item] {
            // Fixed scales go through set_zoom; the fitting entries switch the preview's zoom
            // mode, which picks its own factor.
            if (item.mode == QPrintPreviewWidget::CustomZoom) {
                set_zoom({false, item.percent});
            } else {
                preview_->setZoomMode(item.mode);
            }
        });
    }
    zoom_button_ = new QToolButton;
    zoom_button_->setDefaultAction(zoom);
    zoom_button_->setMenu(menu);
    // With MenuButtonPopup, pressing the button itself triggers the Zoom action (fit the whole
    // page), while its arrow opens the scale list.
    zoom_button_->setPopupMode(QToolButton::MenuButtonPopup);
    zoom_button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(zoom_button_);
    bar->addSeparator();
    bar->addAction(add_tool("Print", "Print", "Ctrl+P", "Print|Print the document"));
    bar->addAction(add_tool("Close", "Close", "Alt+C", "Close|Close Print Preview"));

    // The preview lays out pages for printer_, the printer passed in and held by reference.
    preview_ = new QPrintPreviewWidget(&printer_, this);
    // The preview widget asks for its pages through paintRequested, and that request is passed on
    // to this dialog's own paintRequested.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            &TTestPrintPreviewDlg::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this,
            &TTestPrintPreviewDlg::update_page);
    // The preview shows its pages in QGraphicsView children. Filtering their viewports sends page
    // clicks to eventFilter. Only views that exist at this point are covered.
    for (QGraphicsView* view : preview_->findChildren<QGraphicsView*>())
        view->viewport()->installEventFilter(this);

    // tool() finds actions by the names given to add_tool and gives nullptr for any name that was
    // not added.
    connect(tool("First"), &QAction::triggered, this, [this] { go_to(1); });
    // go_to clamps, so Previous on the first page and Next on the last page stay where they are.
    connect(tool("Previous"), &QAction::triggered, this, [this] { go_to(current_page() - 1); });
    connect(tool("Next"), &QAction::triggered, this, [this] { go_to(current_page() + 1); });
    connect(tool("Last"), &QAction::triggered, this, [this] { go_to(page_count()); });
    connect(zoom, &QAction::triggered, this,
            [this] { preview_->setZoomMode(QPrintPreviewWidget::FitInView); });
    connect(tool("Print"), &QAction::triggered, this, &TTestPrintPreviewDlg::printRequested);
    connect(tool("Close"), &QAction::triggered, this, &QDialog::reject);

    auto* status = new QStatusBar;
    status->setSizeGripEnabled(false);
    hint_panel_ = new QLabel;
    hint_panel_->setFixedWidth(kHintPanelWidth);
    page_panel_ = new QLabel;
    page_panel_->setFixedWidth(kPagePanelWidth);
    for (QLabel* panel : {hint_panel_, page_panel_}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panel);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(preview_, 1);
    column->addWidget(status);
}

QAction* TTestPrintPreviewDlg::add_tool(const char* name, const char* caption, const char* shortcut,
                                        const char* hint) {
    // Each action is a child of the dialog and is listed in tools_ for tool(). The full hint is
    // kept in the "hint" property and read on each hover, so a later change, such as the one
    // prepare makes for Print, also changes what the panel shows.
    auto* a = new QAction(QString::fromLatin1(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setProperty("hint", QString::fromLatin1(hint));
    a->setToolTip(short_part(QString::fromLatin1(hint)));
    connect(a, &QAction::hovered, this, [this, a] { show_hint(a->property("hint").toString()); });
    tools_ << a;
    return a;
}

QAction* TTestPrintPreviewDlg::tool(std::string_view name) const {
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (QAction* a : tools_)
        if (a->objectName() == wanted) return a;
    return nullptr;
}

void TTestPrintPreviewDlg::show_hint(const QString& hint) {
    hint_panel_->setText(QStringLiteral("  ") + long_part(hint));
}

QString TTestPrintPreviewDlg::hint_text() const {
    return hint_panel_->text();
}

QString TTestPrintPreviewDlg::page_text() const {
    return page_panel_->text();
}

void TTestPrintPreviewDlg::prepare() {
    QAction* print = tool("Print");
    // The printer's name appears only for native output; other output formats get the plain hint.
    const QString printer =
        printer_.outputFormat() == QPrinter::NativeFormat ? printer_.printerName() : QString();
    const QString hint = printer.isEmpty()
                             ? QStringLiteral("Print|Print the document")
                             : QStringLiteral("Print (%1)|Print the document on %1").arg(printer);
    print->setProperty("hint", hint);
    print->setToolTip(short_part(hint));
    // Rendering comes before go_to, so page_count(), which go_to clamps against, counts the new
    // pages.
    preview_->updatePreview();
    go_to(1);
    // Maximised is added to the current state flags, and the other flags are kept.
    setWindowState(windowState() | Qt::WindowMaximized);
}

int TTestPrintPreviewDlg::current_page() const {
    return preview_->currentPage();
}

int TTestPrintPreviewDlg::page_count() const {
    return preview_->pageCount();
}

void TTestPrintPreviewDlg::go_to(int page) {
    // max(1, page_count()) keeps the range valid when there are no pages. With 5 pages, page 0
    // becomes 1 and page 9 becomes 5.
    preview_->setCurrentPage(std::clamp(page, 1, std::max(1, page_count())));
    // The page panel is updated here as well as on previewChanged.
    update_page();
}

void TTestPrintPreviewDlg::update_page() {
    page_panel_->setText(QStringLiteral(" Page: ") + QString::number(current_page()));
}

PreviewZoom TTestPrintPreviewDlg::zoom() const {
    // Only FitInView counts as the whole page. Page width reports its current factor times 100,
    // e.g. 0.5 gives 50.
    return {preview_->zoomMode() == QPrintPreviewWidget::FitInView, preview_->zoomFactor() * 100};
}

void TTestPrintPreviewDlg::set_zoom(PreviewZoom zoom) {
    if (zoom.whole_page) {
        preview_->setZoomMode(QPrintPreviewWidget::FitInView);
        return;
    }
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // The factor is percent / 100, so 200 gives 2.0.
    preview_->setZoomFactor(zoom.percent / 100);
}

void TTestPrintPreviewDlg::page_clicked(bool left_button) {
    set_zoom(zoom_after_click(zoom(), left_button));
}

bool TTestPrintPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Left and right presses are consumed so the view does not act on them. Other buttons and
        // all other events go on to QDialog's filter.
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            page_clicked(button == Qt::LeftButton);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvanta::app
