/*
 * Connects the flowchart grid with the active editor document, working through the TDeal chart
 * driver and the ChartWindow. A cell click finds the cell's script entry, parses its range text,
 * shifts it by the document's code offset, and then highlights and remembers that text. The
 * commands place the begin and end bookmarks, from the caret, the selection or the highlight
 * block, and ask the deal to chart what they enclose. The constructor registers the linker as the
 * deal's cell clicker and the destructor unregisters it, so the deal must outlive the linker.
 */
#include "app/linking.h"

#include <QApplication>
#include <QClipboard>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/positions.h"
#include "chartview/mirtgrid.h"
#include "chart/script.h"

namespace corvanta::app {

namespace {

// Formats two numbers for a status panel, e.g. column 3 and row 7 give "3:7".
QString pair_text(std::int64_t a, std::int64_t b) {
    return QString::number(a) + QLatin1Char(':') + QString::number(b);
}

} // namespace

TChartLinker::TChartLinker(TDeal& deal, ChartWindow& window) : deal_(deal), window_(window) {
    deal_.set_cell_clicker(this);
}

TChartLinker::~TChartLinker() {
    deal_.set_cell_clicker(nullptr);
}

TMySynEdit* TChartLinker::document() {
    return window_.active_document();
}

// ---------------------------------------------------------------------------
// Cells

std::optional<TChartLinker::CodeRange> TChartLinker::cell_range(TMySynEdit& doc, int column,
                                                                int row) const {
    // The grid column is shifted by the document's scriptOrigin, so with origin 2 a click in
    // column 3 looks up script column 5. The sum is widened to 64 bits before adding.
    const std::optional<chart::ScriptEntry> entry =
        chart::find_script_entry(doc.script, std::int64_t{doc.scriptOrigin} + column, row);
    if (!entry) return std::nullopt;
    const std::string_view range_text = entry->text;
    // selectedRange is stored before parsing, so it holds the entry's text even when parse_range
    // rejects it and no range is returned.
    doc.selectedRange = std::string(range_text);
    const std::optional<chart::SourceRange> range = chart::parse_range(range_text);
    if (!range) return std::nullopt;
    // Parsed positions count from the start of the charted code, and the offset turns them into
    // document positions: range 10..25 with offset 100 gives 110..125.
    const std::int64_t offset = TDeal::code_offset(doc);
    return CodeRange{range->start + offset, range->end + offset};
}

void TChartLinker::cell_click(int column, int row) {
    // Negative coordinates mean no cell, and they change nothing.
    if (column < 0 || row < 0) return;
    TMySynEdit* doc = document();
    if (!doc) return;
    // The cell panel is filled before the lookup, so it shows the clicked cell even when the cell
    // has no code range.
    window_.set_status_text(kStatusCell, pair_text(column, row));
    const std::optional<CodeRange> range = cell_range(*doc, column, row);
    if (!range) return;
    window_.set_status_text(kStatusCode, pair_text(range->start, range->end));
    chart::tmirtgrid& grid = window_.flowchart_grid();
    grid.set_x(column);
    grid.set_y(row);
    // Both ends are included, hence the +1: start 110 and end 125 take 16 characters.
    highlighted_code_ =
        std::string(text_at(doc->document_text(), range->start, range->end - range->start + 1));
    doc->set_highlight_block(range->start, range->end);
    grid.setFocus();
}

// ---------------------------------------------------------------------------
// Commands

bool TChartLinker::can_highlight_related() {
    TMySynEdit* doc = document();
    return doc && TDeal::marks_enclose(*doc, doc->caret_y());
}

void TChartLinker::highlight_related() {
    TMySynEdit* doc = document();
    if (!doc) return;
    window_.show_flowchart_panel();
    // The caret becomes an offset into the charted code, the same base the script ranges use.
    const std::int64_t n = caret_position(doc->document_text(), doc->caret_x(), doc->caret_y()) -
                           TDeal::code_offset(*doc);
    // A one-character selection: the redisplay picks the first cell containing it.
    doc->selectedRange = std::to_string(n) + '-' + std::to_string(n);
    deal_.generate(kLevelRedisplay);
}

bool TChartLinker::can_parse_code(int tag) {
    TMySynEdit* doc = document();
    if (!doc) return false;
    // Tag 1 tests the highlight block and any other tag tests the selection. A block or selection
    // within one line gives false.
    if (tag == 1) return doc->highlightStartLine != doc->highlightEndLine;
    return doc->selection_begin().line != doc->selection_end().line;
}

void TChartLinker::parse_code(int tag) {
    TMySynEdit* doc = document();
    if (!doc) return;
    if (tag == 1)
        mark_and_chart(*doc, doc->highlightStartLine, doc->highlightEndLine);
    else
        mark_and_chart(*doc, doc->selection_begin().line, doc->selection_end().line);
}

void TChartLinker::mark_and_chart(TMySynEdit& doc, int first, int last) {
    // Both marks go at column 1, so the marked code spans whole lines from first to last.
    doc.set_bookmark(kBeginMark, 1, first);
    doc.set_bookmark(kEndMark, 1, last);
    chart_marked_code(doc);
}

void TChartLinker::chart_marked_code(TMySynEdit& doc) {
    // When the marks enclose no code, doc.code keeps its previous text and no chart is requested.
    std::optional<std::string> code = TDeal::marked_code(doc);
    if (!code) return;
    doc.code = std::move(*code);
    deal_.chart_request(kLevelRefresh);
}

bool TChartLinker::is_marked(int k) {
    TMySynEdit* doc = document();
    // Lines count from 1, so a bookmark line above 0 means the mark is set.
    return doc && doc->bookmark_line(k) > 0;
}

void TChartLinker::mark_line(int k) {
    TMySynEdit* doc = document();
    if (!doc) return;
    chart::tmirtgrid& grid = window_.flowchart_grid();
    if (doc->bookmark_line(k) == doc->caret_y()) {
        // Pressed again on its own line: the mark goes, and the chart with it.
        doc->clear_bookmark(k);
        // Resetting to the current column and row counts empties the grid without resizing it.
        grid.reset_cells(grid.col_count(), grid.row_count());
        return;
    }
    doc->set_bookmark(k, doc->caret_x(), doc->caret_y());
    // The chart is requested only when both marks now enclose code. Otherwise the grid is emptied,
    // so it does not keep showing the chart of the old marks.
    if (TDeal::marked_code(*doc))
        deal_.chart_request();
    else
        grid.reset_cells(grid.col_count(), grid.row_count());
}

void TChartLinker::goto_mark(int k) {
    if (TMySynEdit* doc = document()) doc->goto_bookmark(k);
}

void TChartLinker::copy_highlighted_code() {
    // Before the first cell click there is nothing to copy, and the clipboard is left as it was.
    if (highlighted_code_.empty()) return;
    QApplication::clipboard()->setText(QString::fromStdString(highlighted_code_));
}

void TChartLinker::rechart_if_stale() {
    // The grid takes the focus even when the chart is current.
    window_.flowchart_grid().setFocus();
    TMySynEdit* doc = document();
    if (doc && doc->chartStale) deal_.chart_request();
}

void TChartLinker::flowchart_entered() {
    rechart_if_stale();
}

void TChartLinker::grid_mouse_pressed() {
    rechart_if_stale();
}

// ---------------------------------------------------------------------------
// Class browser

void TChartLinker::function_detection() {
    TMySynEdit* doc = document();
    if (!doc) return;
    const int line = doc->caret_y();
    // The class browser is asked only when a locator is set and the caret line lies outside the
    // marks. Inside the marks the current chart stands. A found function returns early, so
    // charting on click does not also run.
    if (locator_ && !TDeal::marks_enclose(*doc, line)) {
        if (const std::optional<FunctionBody> body = locator_->function_at(doc->fileName, line)) {
            locator_->select_function(*body);
            select_member(body->file_name, body->line, body->body_start, body->body_end);
            return;
        }
    }
    // follow_caret decides whether there is marked code to chart for the caret. Only then is it
    // stored and charted.
    if (chart_on_click_ && deal_.follow_caret(*doc)) chart_marked_code(*doc);
}

void TChartLinker::select_member(const QString& file_name, int line, int body_start, int body_end) {
    TMySynEdit* doc = window_.open_document(file_name);
    if (!doc) return;
    // A line of 0 or less leaves the caret where the document opened.
    if (line > 0) doc->go_to_line(line);
    if (body_start >= 1 && body_end >= 1) {
        // A body that opens on the declaration line starts charting on the next one.
        const int first = body_start == line ? body_start + 1 : body_start;
        doc->set_bookmark(kBeginMark, 1, first);
        doc->set_bookmark(kEndMark, 1, body_end);
    }
    chart_marked_code(*doc);
}

} // namespace corvanta::app
