#include "app/deal.h"

#include <QGuiApplication>
#include <algorithm>
#include <limits>
#include <string_view>

#include "app/busycursor.h"
#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/positions.h"
#include "chart/mirtgrid.h"
#include "chart/script.h"
#include "chart/xmls2script.h"
#include "flow/registry.h"
#include "flow/xmls.h"

namespace corvanta::app {

namespace {

QString no_parser_message(const TMySynEdit& doc) {
    const int language = doc.languageIndex;
    const bool known = language >= 0 && language < static_cast<int>(flow::kLanguages.size());
    const std::string_view name =
        known ? flow::kLanguages[static_cast<std::size_t>(language)].name : "this language";
    return QStringLiteral("Flowcharts of %1 code are not available yet: there is no flow parser "
                          "for %1.")
        .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// The integer between two header keywords; nothing when it is not a whole number
// that fits an int.
std::optional<int> header_number(std::string_view script, std::size_t from, std::size_t to) {
    if (to < from) return std::nullopt;
    const std::optional<std::int64_t> n = parse_decimal(script.substr(from, to - from));
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

struct CellEntry {
    std::int64_t col = 0;
    std::int64_t row = 0;
    std::string_view shape;
    std::string_view text;
};

// One entry "(" col "," row "," shape "," text ")" at `pos`; a field that runs
// into the end mark or the end of the script, or a number that is not one, fails
// it. On success `pos` moves past the ")".
std::optional<CellEntry> read_entry(std::string_view script, std::size_t& pos) {
    if (pos >= script.size() || script[pos] != '(') return std::nullopt;
    std::size_t p = pos + 1;
    auto field = [&](char stop) -> std::optional<std::string_view> {
        const char stops[] = {stop, flow::kEndMark, '\0'};
        const std::size_t end = script.find_first_of(stops, p);
        if (end == std::string_view::npos || script[end] != stop) return std::nullopt;
        const std::string_view f = script.substr(p, end - p);
        p = end + 1;
        return f;
    };
    const auto col = field(',');
    const auto row = col ? field(',') : std::nullopt;
    const auto shape = row ? field(',') : std::nullopt;
    const auto text = shape ? field(')') : std::nullopt;
    if (!text) return std::nullopt;
    const auto c = parse_decimal(*col);
    const auto r = parse_decimal(*row);
    if (!c || !r) return std::nullopt;
    pos = p;
    return CellEntry{*c, *r, *shape, *text};
}

bool fits_int(std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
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
    if (!result.success) {
        const QString message = QString::fromStdString(result.message);
        window_.show_message(QString::fromLatin1(kErrorsMessage) + message);
        window_.set_status_text(kStatusMessage, QStringLiteral(" ") + message);
        const std::int64_t offset = code_offset(*doc);
        doc->set_highlight_block(offset + result.err_pos, offset + result.err_pos + result.err_len);
    }
    update_level_controls(*doc);
}

bool TDeal::generate_for_level(TMySynEdit& doc, int level_index, flow::parser_result& result) {
    if (level_index == kLevelRefresh || doc.xmls.size() < 10) {
        flow::tsparser* parser = data_.parser(doc.parserSlot);
        if (!parser) {
            window_.show_message(no_parser_message(doc));
            clear_grid();
            return false;
        }
        parser->parse(result, doc.code);
        // A failed parse is laid out all the same: it shows how far the code went.
        doc.xmls = result.xmls;
    }
    chart::txml2script& converter = data_.converter();
    converter.lang_slot = doc.parserSlot;
    converter.data = doc.xmls;
    doc.deepestLevel = converter.deepest_level();

    const int current = doc.level;
    int level = level_index;
    bool expanding = true;
    if (level == kLevelRefresh) {
        // Keep the level, unless the new code is not that deep.
        level = std::min(current, doc.deepestLevel + 1);
        expanding = false;
    }
    if (level < 0) level = 2;
    if (expanding) expanding = level == kLevelAll || (current != kLevelAll && current < level);

    doc.level = level;
    // The generator is shared: a text it refuses must not leave another
    // document's script behind.
    converter.script_text.clear();
    converter.make_script(level);
    doc.script = converter.script_text;
    const std::size_t word = doc.script.find("script");
    const std::size_t open = doc.script.find('(');
    if (word != std::string::npos && open != std::string::npos && open >= word + 6) {
        const std::optional<int> origin = header_number(doc.script, word + 6, open);
        if (origin) doc.scriptOrigin = *origin;
    }
    show_script(doc, expanding);
    return true;
}

bool TDeal::show_script(TMySynEdit& doc, bool expanding) {
    chart::tmirtgrid& grid = window_.flowchart_grid();
    grid.enable_painting(false, false);
    grid.reset_cells(grid.col_count(), grid.row_count());
    // Read from a copy: the cell clicks below act on the document while it is read.
    const std::string script = doc.script;
    const std::string text = doc.document_text();
    if (script.empty() || text.empty()) return false;
    const std::size_t cc = script.find("colcount");
    const std::size_t rc = script.find("rowcount");
    const std::size_t sc = script.find("script");
    const std::size_t open = script.find('(');
    if (cc == std::string::npos || rc == std::string::npos || sc == std::string::npos ||
        open == std::string::npos)
        return false;
    const std::optional<int> columns = header_number(script, cc + 8, rc);
    const std::optional<int> rows = header_number(script, rc + 8, sc);
    if (!columns || !rows || *columns < 1 || *rows < 1) return false;

    grid.reset_cells(*columns, *rows);
    grid.centre_on(2, 1);

    const std::optional<chart::SourceRange> selected = chart::parse_range(doc.selectedRange);
    bool searching = selected.has_value();
    const std::int64_t offset = code_offset(doc);
    const std::int64_t origin = doc.scriptOrigin;
    std::string labels;
    std::size_t pos = open;
    while (true) {
        if (pos < script.size() && script[pos] == flow::kEndMark) {
            grid.set_script(QString::fromStdString(labels));
            break;
        }
        const std::optional<CellEntry> entry = read_entry(script, pos);
        if (!entry) break;
        const std::int64_t column = entry->col - origin;
        if (!fits_int(column) || !fits_int(entry->row)) continue;
        const int c = static_cast<int>(column), r = static_cast<int>(entry->row);
        grid.set_cell(
            c, r,
            QString::fromUtf8(entry->shape.data(), static_cast<qsizetype>(entry->shape.size())));
        const std::optional<chart::SourceRange> range = chart::parse_range(entry->text);
        if (!range) continue;
        if (entry->shape == "p_label" || entry->shape == "p_goto") {
            const std::string_view caption = trim_blanks(
                text_at(text, offset + range->start, std::int64_t{range->end} - range->start + 1));
            labels += '(' + std::to_string(c) + ',' + std::to_string(r) + ',';
            labels += caption;
            labels += ')';
        }
        if (!searching) continue;
        const bool chosen = expanding
                                ? selected->start <= range->start && range->end <= selected->end
                                : range->start <= selected->start && selected->end <= range->end;
        if (!chosen) continue;
        if (clicker_) clicker_->cell_click(c, r);
        grid.centre_on(c, r);
        doc.selectedRange = std::string(entry->text);
        searching = false;
    }
    grid.enable_painting(true, true);
    return true;
}

void TDeal::update_level_controls(const TMySynEdit& doc) {
    const int deepest = doc.deepestLevel <= 0 ? 1 : doc.deepestLevel;
    QStringList items{QStringLiteral("All"), QStringLiteral("Refresh")};
    for (int n = 1; n <= deepest; ++n) items << QString::number(n);
    window_.set_level_box(items, doc.level);
    for (int position = kFirstLevelEntry; position <= kLastLevelEntry; ++position)
        window_.set_level_entry(position, position - 10 <= deepest,
                                position == kFirstLevelEntry + doc.level);
}

} // namespace corvanta::app
