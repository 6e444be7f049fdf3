// The chart driver: turns a request to chart the active document into a
// flowchart on the grid. It takes the marked code of the document, has the
// language's flow parser write its xmls, has the layout generator lay that out
// for a level, copies the script into the grid and keeps the selected cell on
// the same code when the level changes. Everything it computes is kept on the
// document, so a tab switch redisplays a chart without parsing.
//
// The driver reaches the window only through ChartWindow, so the main window
// just wires its controls to it and tests can stand in for the window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

namespace corvanta::flow {
struct parser_result;
}
namespace corvanta::chart {
class tmirtgrid;
}

namespace corvanta::app {

class TMySynEdit;
class TeditorDataModule;

// Status bar panels.
inline constexpr int kStatusLines = 0;
inline constexpr int kStatusCaret = 1;
inline constexpr int kStatusCell = 2;
inline constexpr int kStatusCode = 3;
inline constexpr int kStatusMessage = 4;

// Level indexes: 0 all levels open, 1 re-parse and keep the level, n + 1
// expansion level n; 99 redisplays the stored script.
inline constexpr int kLevelAll = 0;
inline constexpr int kLevelRefresh = 1;
inline constexpr int kLevelRedisplay = 99;

// Positions of the level entries in the flowchart pop-up menu: "Expand &All
// levels" at 11 (level index 0), a separator at 12, then expansion levels 1..18
// at 13..30 (position 11 + k stands for level index k).
inline constexpr int kFirstLevelEntry = 11;
inline constexpr int kLastLevelEntry = 30;

// Shown when a chart is asked for while the caret is in no routine and no marks
// enclose code.
inline constexpr char kMarkingMessage[] =
    "The caret is in no routine. Put the caret inside a routine and press F2, or mark the code "
    "to chart: its first line with Alt+Q and its last line with Alt+W, or select its lines and "
    "press Ctrl+Q. Marked code must lie within one routine and must not include the routine's "
    "header line.";
inline constexpr char kErrorsMessage[] = "There are errors.\r\n";

// What the driver and the linking need of the main window.
class ChartWindow {
  public:
    virtual ~ChartWindow() = default;

    // The editor of the active tab (the window creates an empty document when no
    // tab is open, so this is never null).
    virtual TMySynEdit* active_document() = 0;
    // The flowchart grid.
    virtual chart::tmirtgrid& flowchart_grid() = 0;
    // Expands the flowchart panel if it is collapsed and gives it its minimum
    // width for the display mode.
    virtual void show_flowchart_panel() = 0;
    // The text of a status bar panel (kStatus...).
    virtual void set_status_text(int panel, const QString& text) = 0;
    // A modal message box with an OK button.
    virtual void show_message(const QString& text) = 0;
    // Refills the level box with `items` and selects `current` (-1 or an index
    // past the items selects nothing). Must not run a chart request itself.
    virtual void set_level_box(const QStringList& items, int current) = 0;
    // Visibility and check of the flowchart pop-up entry at `position`
    // (kFirstLevelEntry..kLastLevelEntry).
    virtual void set_level_entry(int position, bool visible, bool checked) = 0;
    // Opens a file with its language guessed from its name, or activates its tab
    // when it is open; its editor, or null when it cannot be opened.
    virtual TMySynEdit* open_document(const QString& file_name) = 0;
};

// The handler of a click on a grid cell; the driver clicks the cell it selects
// as the user would.
class CellClicker {
  public:
    virtual ~CellClicker() = default;
    virtual void cell_click(int column, int row) = 0;
};

class TDeal {
  public:
    TDeal(TeditorDataModule& data, ChartWindow& window);

    void set_cell_clicker(CellClicker* clicker) { clicker_ = clicker; }

    // The handler behind every control that creates, refreshes or changes the
    // level of a chart: the level box passes its item index, a menu entry or
    // button its tag, and a request without a source refreshes.
    void chart_request(int level_index = kLevelRefresh);

    // A chart request from the user (F2, the tool button, the level box): where
    // no marks set by hand enclose the caret, the marks first move to the routine
    // under the caret.
    void chart_request_at_caret(int level_index = kLevelRefresh);
    // Moves the marks to the routine under the caret when they do not hold it;
    // the selected cell of the old chart is forgotten then. True when they moved.
    bool follow_caret(TMySynEdit& doc);

    // Parses if needed, lays out for `level_index` and shows the chart; 99 only
    // redisplays the document's stored script.
    void generate(int level_index);

    // The lines between the begin and end marks of `doc`, as they stand now.
    static std::optional<std::string> marked_code(const TMySynEdit& doc);
    // True when `line` lies between the marks (both included).
    static bool marks_enclose(const TMySynEdit& doc, int line);
    // Characters of the document before the begin-mark line; 0 while a mark is
    // missing.
    static std::int64_t code_offset(const TMySynEdit& doc);

    // Fills the grid from the document's script. With `expanding` the first cell
    // lying inside the old selection is selected, otherwise the first containing
    // it. False when nothing is shown.
    bool show_script(TMySynEdit& doc, bool expanding);

    // Refills the level box and the pop-up entries for the document's levels.
    void update_level_controls(const TMySynEdit& doc);

  private:
    bool generate_for_level(TMySynEdit& doc, int level_index, flow::parser_result& result);
    // The message, the status text and the grey block of a failed parse.
    void report_parse_error(TMySynEdit& doc, const flow::parser_result& result);
    void clear_grid();

    TeditorDataModule& data_;
    ChartWindow& window_;
    CellClicker* clicker_ = nullptr;
};

} // namespace corvanta::app
