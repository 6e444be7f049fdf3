#include "app/deal.h"

#include <QGuiApplication>
#include <algorithm>
#include <string_view>

#include "app/busycursor.h"
#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/positions.h"
#include "app/routinemarks.h"
#include "chartview/chartshow.h"
#include "chartview/mirtgrid.h"
#include "chart/pipeline.h"
#include "chart/script.h"
#include "chartview/chartshow.h"
#include "chartview/mirtgrid.h"
#include "common/doctext.h"
#include "flow/languages.h"
#include "flow/tsparser.h"

namespace corvanta::app {

namespace {

QString no_parser_message(const TMySynEdit& doc) {
    std::string_view name = flow::language_name(doc.languageIndex);
    if (name.empty()) name = "this language";
    return QStringLiteral("Flowcharts of %1 code are not available yet: there is no flow parser "
                          "for %1.")
        .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace

TDeal::TDeal(TeditorDataModule& data, ChartWindow& window) : data_(data), window_(window) {}

std::optional<std::string> TDeal::marked_code(const TMySynEdit& doc) {
    const int begin = doc.bookmark_line(kBeginMark);
    const int end = doc.bookmark_line(kEndMark);
    if (!app::marks_enclose(begin, end, begin)) return std::nullopt;
    return app::marked_code(doc.document_text(), begin, end);
}

bool TDeal::marks_enclose(const TMySynEdit& doc, int line) {
    return app::marks_enclose(doc.bookmark_line(kBeginMark), doc.bookmark_line(kEndMark), line);
}

std::int64_t TDeal::code_offset(const TMySynEdit& doc) {
    const int begin = doc.bookmark_line(kBeginMark);
    const int end = doc.bookmark_line(kEndMark);
    if (begin <= 0 || end <= 0) return 0;
    return app::code_offset(doc.document_text(), begin, end);
}

void TDeal::clear_grid() {
    chart::tmirtgrid& grid = window_.flowchart_grid();
    grid.reset_cells(grid.col_count(), grid.row_count());
}

void TDeal::chart_request(int level_index) {
    TMySynEdit* doc = window_.active_document();
    if (!doc) return;
    window_.show_flowchart_panel();
    window_.set_status_text(kStatusMessage, QStringLiteral(" "));
    doc->chartStale = false;
    std::optional<std::string> code = marked_code(*doc);
    if (!code) {
        window_.show_message(QString::fromLatin1(kMarkingMessage));
        clear_grid();
        return;
    }
    if (*code != doc->code) {
        doc->xmls.clear();
        doc->code = std::move(*code);
    }
    const BusyCursor busy;
    generate(level_index);
    doc->setFocus();
    const chart::tmirtgrid& grid = window_.flowchart_grid();
    if (clicker_) clicker_->cell_click(grid.x(), grid.y());
}

bool TDeal::follow_caret(TMySynEdit& doc) {
    if (!mark_routine_at_caret(doc)) return false;
    // The old chart's selected cell says nothing about the new routine: no cell
    // is clicked, so the caret stays where the user put it.
    doc.selectedRange.clear();
    chart::tmirtgrid& grid = window_.flowchart_grid();
    grid.set_x(-1);
    grid.set_y(-1);
    return true;
}

void TDeal::chart_request_at_caret(int level_index) {
    if (TMySynEdit* doc = window_.active_document()) follow_caret(*doc);
    chart_request(level_index);
}

void TDeal::generate(int level_index) {
    TMySynEdit* doc = window_.active_document();
    if (!doc) return;
    // General documents are charted with the C-family parser and keep it.
    if (doc->parserSlot == 0) doc->parserSlot = flow::kFallbackParserSlot;
    if (level_index == kLevelRedisplay) {
        show_script(*doc, false);
        update_level_controls(*doc);
        return;
    }
    flow::parser_result result;
    result.success = 1;
    if (!generate_for_level(*doc, level_index, result)) return;
    if (!result.success) report_parse_error(*doc, result);
    update_level_controls(*doc);
}

void TDeal::report_parse_error(TMySynEdit& doc, const flow::parser_result& result) {
    // The block lies on the code even when the parser stopped at its end, and
    // the message names the place the block marks.
    const ErrorBlock block = error_block(doc.code, result.err_pos, result.err_len);
    const std::int64_t offset = code_offset(doc);
    const std::string text = doc.document_text();
    const LineColumn at = line_column(text, offset + block.start);
    const QString message = QString::fromStdString(result.message) +
                            QStringLiteral(" (line %1, column %2)").arg(at.line).arg(at.column);
    window_.show_message(QString::fromLatin1(kErrorsMessage) + message);
    window_.set_status_text(kStatusMessage, QStringLiteral(" ") + message);
    doc.set_highlight_block(offset + block.start, offset + block.end);
}

bool TDeal::generate_for_level(TMySynEdit& doc, int level_index, flow::parser_result& result) {
    chart::ChartPipeline& pipeline = data_.pipeline();
    if (level_index == kLevelRefresh || doc.xmls.size() < 10) {
        if (!pipeline.parse(doc.parserSlot, doc.code, result)) {
            window_.show_message(no_parser_message(doc));
            clear_grid();
            return false;
        }
        // A failed parse is laid out all the same: it shows how far the code went,
        // with every level open as the command-line charter draws it.
        doc.xmls = result.xmls;
        level_index = chart::level_after_parse(result.success != 0, level_index);
    }

    const int current = doc.level;
    bool expanding = true;
    const auto choose_level = [&](int deepest) {
        int level = level_index;
        if (level == kLevelRefresh) {
            // Keep the level, unless the new code is not that deep.
            level = std::min(current, deepest + 1);
            expanding = false;
        }
        if (level < 0) level = 2;
        return level;
    };
    chart::Layout layout = pipeline.lay_out(doc.xmls, doc.parserSlot, choose_level);
    const int level = layout.level_index;
    if (expanding) expanding = level == kLevelAll || (current != kLevelAll && current < level);

    doc.deepestLevel = layout.deepest_level;
    doc.level = level;
    doc.script = std::move(layout.script);
    if (const std::optional<chart::ScriptHeader> header = chart::read_script_header(doc.script))
        doc.scriptOrigin = header->offset;
    show_script(doc, expanding);
    return true;
}

bool TDeal::show_script(TMySynEdit& doc, bool expanding) {
    chart::tmirtgrid& grid = window_.flowchart_grid();
    // Read from a copy: the cell clicks below act on the document.
    const std::string script = doc.script;
    const std::string text = doc.document_text();
    const std::int64_t offset = code_offset(doc);
    // An entry that does not fit the grid is passed over; the label list is only
    // replaced when the whole script was read.
    const chart::ScriptModel model(script, {.skip_unfit_entries = true});
    if (!chart::show_script(grid, model, text, offset, true)) return false;
    // Follow the selected code: the first cell inside the old selection when the
    // chart shows more detail than before, else the first one containing it.
    const std::optional<chart::SourceRange> selected = chart::parse_range(doc.selectedRange);
    if (!selected) return true;
    for (const chart::ScriptEntry& entry : model.entries()) {
        const std::optional<chart::SourceRange> range = chart::parse_range(entry.text);
        if (!range) continue;
        const bool chosen = expanding
                                ? selected->start <= range->start && range->end <= selected->end
                                : range->start <= selected->start && selected->end <= range->end;
        if (!chosen) continue;
        if (clicker_) clicker_->cell_click(entry.gcol, entry.row);
        grid.centre_on(entry.gcol, entry.row);
        doc.selectedRange = entry.text;
        break;
    }
    return true;
}

void TDeal::update_level_controls(const TMySynEdit& doc) {
    const int deepest = doc.deepestLevel <= 0 ? 1 : doc.deepestLevel;
    QStringList items{QStringLiteral("All"), QStringLiteral("Refresh")};
    for (int n = 1; n <= deepest; ++n) items << QString::number(n);
    window_.set_level_box(items, doc.level);
    for (int position = kFirstLevelEntry; position <= kLastLevelEntry; ++position)
        window_.set_level_entry(position, position - kFirstLevelEntry - 1 <= deepest,
                                position == kFirstLevelEntry + doc.level);
}

} // namespace corvanta::app
