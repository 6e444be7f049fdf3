/*
 * Builds and runs the main window: the class panel, the editor tabs above the status bar, and the
 * flowchart panel, laid out left to right, with the tool bar, the menus and the actions. The
 * window serves as the ChartWindow of the TDeal driver and of the TChartLinker, so the constructor
 * builds the panels before creating them and creates them before the actions and handlers that
 * call into them. The destructor tears these down in the reverse order. An application-wide event
 * filter schedules the idle update of command enabling, turns wheel events over the grid into
 * zooming or scrolling, and routes the context menus. Placement, the flowchart width, the recent
 * files and the chart-on-click option are restored at construction and saved on close.
 */
#include "app/mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/aboutbox.h"
#include "app/codeprinter.h"
#include "app/datamod.h"
#include "app/highlighters.h"
#include "app/linking.h"
#include "app/mysynedit.h"
#include "app/printpreview.h"
#include "app/printsettings.h"
#include "app/sidepanel.h"
#include "app/toolicons.h"
#include "app/visioform.h"
#include "chartview/mirtgrid.h"
#include "flow/languages.h"

namespace corvanta::app {

namespace {

// Initial window size in pixels. The constructor centres a window of this size on the primary
// screen before any saved placement is applied.
constexpr int kDesignWidth = 798;
constexpr int kDesignHeight = 514;
// Side panel widths in pixels. The flowchart width is also the default and the lower bound for the
// stored width.
constexpr int kFlowchartPanelWidth = 206;
constexpr int kClassPanelWidth = 231;
constexpr int kTopPanelHeight = 28;
constexpr int kLevelBoxWidth = 65;
constexpr int kZoomBoxWidth = 57;
constexpr int kLanguageBoxWidth = 11;
// Rows the chart scrolls per notch of the mouse wheel.
constexpr int kWheelRows = 3;

// The length is passed explicitly, so the view need not end in a null character.
QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Events after which the enabling of the commands may have changed.
bool wakes_idle_update(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

TMainform::TMainform(TeditorDataModule& data_module, TDialogs& dialogs, const AppPaths& paths,
                     QWidget* parent)
    : QMainWindow(parent), data_(data_module), dialogs_(dialogs), paths_(paths),
      settings_(std::make_unique<TSettings>(paths.settings_dir)) {
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QLatin1String(kDesignCaption));
    setWindowIcon(QIcon(program_emblem(32)));
    QPalette pal = palette();
    // The window and button roles both take the scheme's window colour, converted from its BGR
    // form.
    pal.setColor(QPalette::Window, QColor(bgr(kWindowColour)));
    pal.setColor(QPalette::Button, QColor(bgr(kWindowColour)));
    setPalette(pal);

    // The deal and the linker take the window itself, so the panels and the grid they reach must
    // exist first. The linker needs the deal, and the actions built next call into both.
    build_panels();
    deal_ = std::make_unique<TDeal>(data_, *this);
    linker_ = std::make_unique<TChartLinker>(*deal_, *this);
    create_actions();
    install_handlers();
    create_search_and_print();
    create_visio_export();
    build_menus();
    build_tool_bar();

    // The grid: large pictures from the application folder, cells linked to the code.
    mirtgrid1_->set_display_mode(chart::DisplayMode::large);
    mirtgrid1_->set_path(chart::picture_folder(paths_.app_dir, chart::DisplayMode::large));
    connect(mirtgrid1_, &chart::tmirtgrid::Oncellclick, this,
            [this](chart::tmirtgrid*, int column, int row) { linker_->cell_click(column, row); });
    connect(mirtpanel1_, &Tmirtpanel::entered, this, [this] {
        // A chart that went stale while the code was edited is redrawn when the
        // pointer comes back to it; without marks there is nothing to redraw,
        // and a message popping up on a mere pointer move would be a nuisance.
        TMySynEdit* doc = current_document();
        if (doc && doc->chartStale && !TDeal::marked_code(*doc)) {
            mirtgrid1_->setFocus();
            return;
        }
        if (doc) linker_->flowchart_entered();
    });

    // setCurrentIndex does not emit activated, so language_changed does not run here.
    cbxHighlighter_->setCurrentIndex(0);
    // This replaces the design caption set earlier. Each tab change later adds the document's file
    // name.
    setWindowTitle(QLatin1String(kTitleText));
    about_box_ = new TAboutBox(paths_.app_dir, this);
    connect(about_box_, &TAboutBox::sampleRequested, this, &TMainform::display_sample);

    // Resizing must come before centring, so that the centred frame has the design size. A valid
    // saved placement restored next overrides both.
    resize(kDesignWidth, kDesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    restore_settings();
    // The filter is installed last, so the grid, the linker and the menus it uses exist before any
    // event reaches it.
    qApp->installEventFilter(this);
}

TMainform::~TMainform() {
    // The filter goes first, so the events of the teardown never reach a half-destroyed window.
    qApp->removeEventFilter(this);
    // The editors go while the window they signal is still whole; then the
    // linking and the driver, which reach into them.
    while (pages_->count() > 0) delete pages_->widget(0);
    // The preview draws on the printer: it goes first.
    delete preview_;
    linker_.reset();
    deal_.reset();
}

// ---------------------------------------------------------------------------
// Panels

void TMainform::build_panels() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Holds the class panel and the editors. The flowchart panel sits beside it in the outer row.
    mirtpanel2_ = new QWidget(central);
    mirtpanel2_->setObjectName(QStringLiteral("mirtpanel2"));
    auto* centre = new QHBoxLayout(mirtpanel2_);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);

    // Left: the class panel with its one tab.
    mirtpanel3_ = new Tmirtpanel(Tmirtpanel::Edge::right, mirtpanel2_);
    mirtpanel3_->setObjectName(QStringLiteral("mirtpanel3"));
    mirtpanel3_->set_panel_width(kClassPanelWidth);
    auto* browser_tabs = new QTabWidget;
    browser_tabs->setDocumentMode(true);
    auto* tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("ClassBrowser1"));
    tree->header()->hide();
    tree->setIndentation(19);
    class_browser_ = tree;
    browser_tabs->addTab(class_browser_, QStringLiteral("Class"));
    mirtpanel3_->set_content(browser_tabs);

    // Middle: the editor tabs above the status bar.
    editor_panel_ = new QWidget(mirtpanel2_);
    auto* column = new QVBoxLayout(editor_panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pages_ = new QTabWidget(editor_panel_);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setDocumentMode(true);
    pages_->setMovable(false);
    pages_->setUsesScrollButtons(true);
    column->addWidget(pages_, 1);
    build_status_bar(editor_panel_);
    column->addWidget(status_bar_);
    // tab_changed is skipped while building_ is not zero.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (building_ == 0) tab_changed();
    });

    centre->addWidget(mirtpanel3_);
    centre->addWidget(editor_panel_, 1);

    // Right: the flowchart.
    mirtpanel1_ = new Tmirtpanel(Tmirtpanel::Edge::left, central);
    mirtpanel1_->setObjectName(QStringLiteral("mirtpanel1"));
    mirtpanel1_->set_panel_width(kFlowchartPanelWidth);
    mirtgrid1_ = new chart::tmirtgrid;
    mirtgrid1_->setObjectName(QStringLiteral("mirtgrid1"));
    mirtpanel1_->set_content(mirtgrid1_);

    row->addWidget(mirtpanel2_, 1);
    row->addWidget(mirtpanel1_);
    setCentralWidget(central);
}

void TMainform::build_status_bar(QWidget* parent) {
    status_bar_ = new QStatusBar(parent);
    status_bar_->setObjectName(QStringLiteral("StatusBar1"));
    status_bar_->setSizeGripEnabled(false);
    // The index into kStatusPanels is the panel number that set_status_text and status_text take.
    for (std::size_t i = 0; i < kStatusPanels.size(); ++i) {
        auto* label = new QLabel(status_bar_);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setToolTip(text_of(kStatusPanels[i].hint));
        const bool last = i + 1 == kStatusPanels.size();
        // The message panel takes what is left of the bar.
        if (last)
            label->setMinimumWidth(kStatusPanels[i].width);
        else
            label->setFixedWidth(kStatusPanels[i].width);
        // Only the last panel gets stretch 1.
        status_bar_->addWidget(label, last ? 1 : 0);
        status_panels_[i] = label;
    }
}

void TMainform::build_tool_bar() {
    tool_bar_ = new QToolBar(QStringLiteral("Tools"), this);
    tool_bar_->setObjectName(QStringLiteral("ToolBar1"));
    tool_bar_->setMovable(false);
    tool_bar_->setFloatable(false);
    tool_bar_->setIconSize(QSize(16, 16));
    tool_bar_->setMinimumHeight(kTopPanelHeight);
    tool_bar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The tool bar follows the kToolBar table in order: separators as they are, every other entry
    // as its shared action.
    for (const MenuEntry& entry : menu_entries::kToolBar) {
        if (entry.kind == EntryKind::separator)
            tool_bar_->addSeparator();
        else
            tool_bar_->addAction(entry_action(entry, true));
    }

    cbxlayer_ = new QComboBox(tool_bar_);
    cbxlayer_->setObjectName(QStringLiteral("cbxlayer"));
    cbxlayer_->setFixedWidth(kLevelBoxWidth);
    cbxlayer_->setToolTip(QStringLiteral("Flowchart Expand Level"));
    cbxlayer_->setFocusPolicy(Qt::ClickFocus);
    // activated fires only on a user's choice, not on the refills by set_level_box.
    connect(cbxlayer_, &QComboBox::activated, this,
            [this](int index) { deal_->chart_request_at_caret(index); });

    cbxzoom_ = new QComboBox(tool_bar_);
    cbxzoom_->setObjectName(QStringLiteral("cbxzoom"));
    cbxzoom_->setFixedWidth(kZoomBoxWidth);
    cbxzoom_->addItems({QStringLiteral("BIG"), QStringLiteral("SMALL"), QStringLiteral("TEXT")});
    // The index matches the item order BIG, SMALL, TEXT.
    cbxzoom_->setCurrentIndex(kModeBig);
    cbxzoom_->setToolTip(QStringLiteral("Display Mode"));
    cbxzoom_->setFocusPolicy(Qt::ClickFocus);
    connect(cbxzoom_, &QComboBox::activated, this, &TMainform::set_display_mode);

    // Present but hidden: it follows the active document's language.
    cbxHighlighter_ = new QComboBox(tool_bar_);
    cbxHighlighter_->setObjectName(QStringLiteral("cbxHighlighter"));
    for (int language = 0; language < flow::kLanguageCount; ++language)
        cbxHighlighter_->addItem(text_of(flow::language_name(language)));
    cbxHighlighter_->setToolTip(QStringLiteral("Select program language here"));
    cbxHighlighter_->setFixedWidth(kLanguageBoxWidth);
    connect(cbxHighlighter_, &QComboBox::activated, this, &TMainform::language_changed);

    // The design widths suit a small font; the boxes never cut their items.
    for (QComboBox* box : {cbxlayer_, cbxzoom_})
        box->setFixedWidth(std::max(box->width(), box->sizeHint().width()));

    tool_bar_->addSeparator();
    tool_bar_->addWidget(cbxlayer_);
    tool_bar_->addWidget(cbxzoom_);
    // addWidget returns the widget's action, and hiding that action hides the box.
    tool_bar_->addWidget(cbxHighlighter_)->setVisible(false);
    addToolBar(Qt::TopToolBarArea, tool_bar_);
}

// ---------------------------------------------------------------------------
// Settings

void TMainform::restore_settings() {
    const WindowPlacement placement = settings_->placement();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
    // A place on a screen that is no longer there is forgotten.
    if (placement.geometry.isValid() &&
        (desktop.isNull() || desktop.intersects(placement.geometry)))
        setGeometry(placement.geometry);
    setWindowState(placement.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    // A stored width the screen cannot hold beside the editor is cut down.
    const int widest =
        desktop.isNull() ? 4000 : std::max(kFlowchartPanelWidth, desktop.width() * 3 / 4);
    mirtpanel1_->set_panel_width(std::min(settings_->panel_width(kFlowchartPanelWidth), widest));
    recent_.set_files(settings_->recent_files());
    fill_recent_menu();
    // The option defaults to on when the key is absent. The action and the linker are given the
    // same value so they agree.
    const bool on_click = settings_->main().value(QLatin1String(kChartOnClickKey), true).toBool();
    action("ac_chartonclick")->setChecked(on_click);
    linker_->set_chart_on_click(on_click);
}

void TMainform::save_settings() {
    WindowPlacement placement;
    placement.maximized = isMaximized();
    placement.geometry = placement.maximized ? normalGeometry() : geometry();
    // A window that was never shown in its normal state has no normal geometry.
    if (!placement.geometry.isValid()) placement.geometry = geometry();
    settings_->set_placement(placement);
    settings_->set_panel_width(mirtpanel1_->panel_width());
    settings_->set_recent_files(recent_.files());
    settings_->main().setValue(QLatin1String(kChartOnClickKey),
                               action("ac_chartonclick")->isChecked());
    // The export form writes into the same main settings before sync stores everything.
    visio_form_->save_settings(settings_->main());
    settings_->sync();
}

// ---------------------------------------------------------------------------
// The window's life

void TMainform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent comes on every show, for example after a restore from minimised; first_show runs
    // only once.
    if (first_shown_) return;
    first_shown_ = true;
    first_show();
}

void TMainform::first_show() {
    // Clears every panel numbered from kStatusLines through kStatusCode. The message panel gets a
    // single blank.
    for (int panel = kStatusLines; panel <= kStatusCode; ++panel) set_status_text(panel, {});
    set_status_text(kStatusMessage, QStringLiteral(" "));
    display_sample();
    schedule_idle_update();
}

void TMainform::closeEvent(QCloseEvent* event) {
    // Documents are asked in tab order. The first cancel stops the close, and settings are saved
    // only when the close goes ahead.
    for (int i = 0; i < document_count(); ++i) {
        if (save_question(document_at(i)) == Answer::cancel) {
            event->ignore();
            return;
        }
    }
    save_settings();
    event->accept();
}

bool TMainform::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Scheduling comes before any event is consumed below, so wheel turns and presses over the
    // grid also wake the update.
    if (wakes_idle_update(type)) schedule_idle_update();
    if (mirtgrid1_ && watched == mirtgrid1_->viewport()) {
        if (type == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // Whole notches of 120; a fine-grained wheel adds up to them.
            wheel_delta_ += wheel->angleDelta().y();
            const int notches = wheel_delta_ / 120;
            wheel_delta_ -= notches * 120;
            // The event is consumed even with no whole notch, so the grid never scrolls by itself.
            if (notches == 0) return true;
            // With Control held, each notch zooms one step: in for a turn away from the user, out
            // for a turn back.
            if (wheel->modifiers() & Qt::ControlModifier) {
                for (int i = 0; i < std::abs(notches); ++i) {
                    if (notches > 0)
                        mirtgrid1_->zoom_in();
                    else
                        mirtgrid1_->zoom_out();
                }
            } else {
                // A positive notch scrolls up: one notch up gives -3 rows, and two notches down
                // give +6.
                wheel_over_grid(-notches * kWheelRows);
            }
            return true;
        }
        // The press is not consumed, so the grid still handles it after the linker's check.
        if (type == QEvent::MouseButtonPress) linker_->grid_mouse_pressed();
        if (type == QEvent::ContextMenu) {
            flowchart_menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // Other events on the grid's viewport pass on unchanged.
        return false;
    }
    if (type == QEvent::ContextMenu) {
        // The event's target is a child of the editor. Its parent must be one of the open tabs for
        // the editor menu to open.
        auto* doc = qobject_cast<TMySynEdit*>(watched->parent());
        if (doc && pages_->indexOf(doc) >= 0) {
            editor_menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        if (class_browser_ && watched == static_cast<QTreeWidget*>(class_browser_)->viewport()) {
            browser_menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    // Pointing at the editor panel hands the focus to the active document.
    if (type == QEvent::Enter && watched == editor_panel_) {
        if (TMySynEdit* doc = current_document()) doc->setFocus();
    }
    return false;
}

// ---------------------------------------------------------------------------
// What the chart driver and the linking need

TMySynEdit* TMainform::active_document() {
    // With no tab open, a new document is created, so the driver and the linker get a document as
    // long as new_document succeeds.
    if (TMySynEdit* doc = current_document()) return doc;
    return new_document();
}

chart::tmirtgrid& TMainform::flowchart_grid() {
    return *mirtgrid1_;
}

void TMainform::show_flowchart_panel() {
    mirtpanel1_->set_expanded(true);
    // The panel is widened to at least the minimum width of the current display mode.
    mirtpanel1_->ensure_width(display_mode_ == kModeSmall  ? kSmallModeMinWidth
                              : display_mode_ == kModeText ? kTextModeMinWidth
                                                           : kBigModeMinWidth);
}

void TMainform::set_status_text(int panel, const QString& text) {
    // Panel numbers outside the created panels are ignored.
    if (panel < 0 || panel >= static_cast<int>(status_panels_.size())) return;
    status_panels_[static_cast<std::size_t>(panel)]->setText(text);
}

QString TMainform::status_text(int panel) const {
    if (panel < 0 || panel >= static_cast<int>(status_panels_.size())) return {};
    return status_panels_[static_cast<std::size_t>(panel)]->text();
}

void TMainform::show_message(const QString& text) {
    dialogs_.message(this, text);
}

void TMainform::set_level_box(const QStringList& items, int current) {
    // The blocker keeps the refill from emitting signals.
    const QSignalBlocker quiet(cbxlayer_);
    cbxlayer_->clear();
    cbxlayer_->addItems(items);
    // A current index outside the new items selects nothing (-1).
    cbxlayer_->setCurrentIndex(current >= 0 && current < items.size() ? current : -1);
}

void TMainform::set_level_entry(int position, bool visible, bool checked) {
    const QList<QAction*> entries = flowchart_menu_->actions();
    // Positions outside the flowchart menu's action list are ignored.
    if (position < 0 || position >= entries.size()) return;
    entries[position]->setVisible(visible);
    entries[position]->setChecked(checked);
}

TMySynEdit* TMainform::open_document(const QString& file_name) {
    return open_file(file_name, 1);
}

// ---------------------------------------------------------------------------
// Documents

int TMainform::document_count() const {
    return pages_->count();
}

TMySynEdit* TMainform::document_at(int index) const {
    return qobject_cast<TMySynEdit*>(pages_->widget(index));
}

TMySynEdit* TMainform::current_document() const {
    return qobject_cast<TMySynEdit*>(pages_->currentWidget());
}

QString TMainform::tab_caption(const TMySynEdit* doc) const {
    // indexOf takes a non-const pointer. A document that is not in a tab gets an empty caption.
    const int index = pages_->indexOf(const_cast<TMySynEdit*>(doc));
    return index < 0 ? QString() : pages_->tabText(index);
}

void TMainform::set_tab_caption(TMySynEdit* doc, const QString& caption) {
    const int index = pages_->indexOf(doc);
    if (index < 0) return;
    pages_->setTabText(index, caption);
    // The tab's tooltip shows the document's file name, whatever caption the tab shows.
    pages_->setTabToolTip(index, doc->fileName);
}

void TMainform::activate(TMySynEdit* doc) {
    if (doc && pages_->indexOf(doc) >= 0) pages_->setCurrentWidget(doc);
}

TextFileFormat TMainform::file_format(const TMySynEdit* doc) const {
    // A document without a stored format gets a default TextFileFormat.
    const auto found = formats_.find(doc);
    return found == formats_.end() ? TextFileFormat{} : found->second;
}

void TMainform::tab_changed() {
    TMySynEdit* doc = current_document();
    if (!doc) return;
    {
        // The hidden language box follows the document without emitting signals, so the document's
        // language is not set again.
        const QSignalBlocker quiet(cbxHighlighter_);
        cbxHighlighter_->setCurrentIndex(doc->languageIndex);
    }
    // The class browser follows the active document; C/C++ files bring its
    // panel back.
    if (doc->isCppFile && !mirtpanel3_->expanded()) {
        mirtpanel3_->set_expanded(true);
        mirtpanel3_->ensure_width(kClassPanelMinWidth);
    }
    setWindowTitle(QLatin1String(kTitleText) + QStringLiteral(" - ") + doc->fileName);
    // The cell and code of the other tab's chart mean nothing here; the
    // redisplay shows this tab's selected cell again.
    set_status_text(kStatusCell, {});
    set_status_text(kStatusCode, {});
    deal_->generate(kLevelRedisplay);
    // The new tab may enable different commands, so their enabling is refreshed.
    schedule_idle_update();
}

} // namespace corvanta::app
