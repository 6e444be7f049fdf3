/*
 * Charts the routines of one source document. find_routines locates them, select narrows them to
 * the routine at a line, those of a name, or the first. chart_routine then cuts each body out of
 * the text and runs it through the shared ChartPipeline and the chosen emitter. One chart goes to
 * standard output or a file; with the all option each chart is written into a folder with an HTML
 * index that links or embeds it; with the list option only a tab-separated table is written. Parse
 * errors are reported as FILE:LINE:COL in the whole document and give status 1; drawing, writing
 * and lookup failures give 2.
 */
#include "cli/routine_charts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <set>

#include "chart/pipeline.h"
#include "cli/cli_io.h"
#include "common/doctext.h"
#include "common/textfile.h"
#include "flow/languages.h"

namespace corvanta::cli {

namespace {

using routines::Routine;

// Formats a browser shows as a picture.
constexpr std::array<std::string_view, 7> kPictureFormats = {"png", "bmp",  "svg", "gif",
                                                             "jpg", "jpeg", "webp"};
// A text chart larger than this is linked, not shown in place.
constexpr std::size_t kMaxInlineText = 64 * 1024;
// Limit on the cleaned-up name part of a chart file, before the line number and extension are
// appended.
constexpr std::size_t kMaxFileStem = 100;

// Decides whether the index shows an img element or embeds and links the chart text.
bool is_picture(std::string_view format) {
    return std::find(kPictureFormats.begin(), kPictureFormats.end(), format) !=
           kPictureFormats.end();
}

// Escapes text for element content and quoted attributes alike. Byte 0x01 is dropped without
// trace, other control bytes except newline, tab and carriage return become '?', and bytes at or
// above 0x80 pass unchanged, so UTF-8 text survives.
void append_html(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\x01':
            break;
        default:
            // Other control characters have no place in a page.
            out += static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r' ? '?'
                                                                                               : c;
        }
    }
}

std::string html(std::string_view text) {
    std::string out;
    append_html(out, text);
    return out;
}

// A relative address: everything but unreserved characters percent-encoded.
std::string url(std::string_view file) {
    // Each escaped byte gives two uppercase hex digits: a space becomes %20 and '/' becomes %2F.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : file) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

std::string lines_text(int first, int last) {
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + "\xE2\x80\x93" + std::to_string(last);
}

// Result of charting one routine. bytes holds the emitter's output. A parse error still leaves
// usable bytes, while an emit error means there are none.
struct Charted {
    std::string bytes;
    std::string error; // the parse error as FILE:LINE:COL: MESSAGE
    std::string emit_error;
};

Charted chart_routine(const Routine& r, std::string_view doc, int language,
                      const RoutineOptions& opt, const Emitter& emitter,
                      chart::ChartPipeline& pipeline) {
    Charted c;
    std::optional<LineCut> cut;
    // inline_end must lie past inline_begin and inside doc, because the cut includes inline_end;
    // for example, begin 10 and end 24 copy 15 bytes with offset 10. Otherwise whole lines
    // body_first..body_last are cut.
    if (r.inline_end > r.inline_begin && r.inline_end < doc.size()) {
        // A body on its header's line is charted without the header.
        cut = LineCut{std::string(doc.substr(r.inline_begin, r.inline_end - r.inline_begin + 1)),
                      static_cast<std::int32_t>(r.inline_begin)};
    } else {
        cut = cut_lines(doc, r.body_first, r.body_last);
    }
    // When cut_lines finds nothing, an empty cut is used, so the pipeline still runs on empty code
    // with offset 0.
    if (!cut) cut = LineCut{};
    chart::Chart chart = pipeline.chart(cut->code, language, opt.level_index);
    const flow::parser_result& result = chart.parse;
    const ChartInput input{cut->code,   result.xmls,       std::move(chart.layout.script),
                           chart.parser_slot, opt.level_index, opt.mode,
                           std::string(doc), cut->offset, opt.stencil,
                           opt.template_file};
    // An emitter may fail without a message; a generic one is filled in so callers need to test
    // emit_error alone.
    if (!emitter.emit(input, c.bytes, c.emit_error) && c.emit_error.empty())
        c.emit_error = "cannot draw the chart";
    // err_pos counts from the start of the cut, so adding the cut's offset places it in the whole
    // document before it becomes a line and column.
    if (!result.success) {
        const LineColumn lc =
            line_column(doc, static_cast<std::int64_t>(result.err_pos) + cut->offset);
        c.error = opt.file + ":" + std::to_string(lc.line) + ":" + std::to_string(lc.column) +
                  ": " + result.message;
    }
    return c;
}

std::vector<const Routine*> select(const std::vector<Routine>& all, const RoutineOptions& opt,
                                   int language) {
    std::vector<const Routine*> out;
    // A line number overrides the name, all and list options: the result is at most the one
    // routine that routine_at finds.
    if (opt.at) {
        if (const Routine* r = routines::routine_at(all, *opt.at)) out.push_back(r);
        return out;
    }
    for (const Routine& r : all) {
        if (!opt.function.empty() && !routines::names_routine(r, opt.function, language)) continue;
        out.push_back(&r);
        // Without all or list, only the first match is kept; with no options at all, that is the
        // file's first routine.
        if (!opt.all && !opt.list) break;
    }
    return out;
}

int write_all(const RoutineOptions& opt, std::span<const Routine* const> chosen,
              std::string_view doc, int language, const Emitter& emitter,
              chart::ChartPipeline& pipeline, std::ostream& err) {
    namespace fs = std::filesystem;
    const fs::path dir(opt.output);
    std::error_code ec;
    // A failure to create is not checked directly; is_directory decides, so a folder that already
    // exists passes.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        err << "corvanta-chart: cannot make the folder '" << opt.output << "'\n";
        return 2;
    }
    int status = 0;
    // index.html is reserved from the start, so no chart file can take its name.
    std::set<std::string> used{"index.html"};
    std::vector<IndexEntry> entries;
    const bool picture = is_picture(emitter.name);
    for (const Routine* r : chosen) {
        // Two routines of one name on one line still get a file each.
        std::string name = chart_file_name(*r, emitter.name);
        for (int n = 2; used.count(name) != 0; ++n)
            name = chart_file_name(*r, std::to_string(n) + "." + emitter.name);
        used.insert(name);
        Charted c = chart_routine(*r, doc, language, opt, emitter, pipeline);
        // A chart that cannot be drawn or written is left out of the index and sets status 2; the
        // loop goes on with the rest.
        if (!c.emit_error.empty()) {
            err << "corvanta-chart: " << r->name << ": " << c.emit_error << "\n";
            status = 2;
            continue;
        }
        std::string why;
        if (!write_file_atomically(dir / name, c.bytes, why)) {
            err << "corvanta-chart: cannot write '" << (dir / name).string() << "'\n";
            status = 2;
            continue;
        }
        if (!c.error.empty()) {
            err << c.error << "\n";
            // A parse error raises the status to 1 only if nothing worse happened; a status of 2
            // stays.
            if (status == 0) status = 1;
        }
        IndexEntry e;
        e.routine = r;
        e.file = name;
        // Text charts up to kMaxInlineText bytes are embedded in the index; larger ones and all
        // pictures are only linked.
        if (!picture && c.bytes.size() <= kMaxInlineText) e.content = std::move(c.bytes);
        e.error = c.error;
        entries.push_back(std::move(e));
    }
    const std::string title = fs::path(opt.file).filename().string();
    std::string why;
    // The index is written even after some charts failed, and it lists only those that were
    // written.
    if (!write_file_atomically(dir / "index.html", routine_index_html(title, emitter.name, entries),
                               why)) {
        err << "corvanta-chart: cannot write '" << (dir / "index.html").string() << "'\n";
        return 2;
    }
    return status;
}

} // namespace

// One line per routine: name, header line, last line and charted body range, e.g.
// "main\t3\t20\t4-19".
std::string routine_list(std::span<const Routine> routines) {
    std::string out;
    for (const Routine& r : routines) {
        out += r.name;
        out += '\t' + std::to_string(r.name_line) + '\t' + std::to_string(r.last_line) + '\t' +
               std::to_string(r.body_first) + '-' + std::to_string(r.body_last) + '\n';
    }
    return out;
}

std::string chart_file_name(const Routine& routine, std::string_view extension) {
    std::string stem;
    for (const char c : routine.name) {
        const auto b = static_cast<unsigned char>(c);
        // Letters, digits, '_', '-', '.' and bytes at or above 0x80 are kept, so UTF-8 names stay
        // readable; every other byte, path separators included, becomes '_'.
        const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || b == '_' || b == '-' || b == '.' || b >= 0x80;
        stem += keep ? c : '_';
    }
    if (stem.size() > kMaxFileStem) stem.resize(kMaxFileStem);
    // A name must not hide the file or climb out of the folder.
    if (stem.empty() || stem.front() == '.') stem.insert(0, "_");
    return stem + "." + std::to_string(routine.name_line) + "." + std::string(extension);
}

std::string routine_index_html(std::string_view title, std::string_view format,
                               std::span<const IndexEntry> entries) {
    const bool picture = is_picture(format);
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Flowcharts "
        "of ";
    append_html(out, title);
    out += "</title>\n<style>\n"
           "body{font-family:sans-serif;margin:2em;line-height:1.4;color:#222}\n"
           "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:2em;border-bottom:1px solid #ccc}\n"
           "code,pre{font-family:monospace}\n"
           "pre{background:#f6f6f6;padding:.6em;overflow:auto;max-height:30em}\n"
           "img{max-width:100%;border:1px solid #ddd}\n"
           ".lines{color:#555}.error{color:#a00}\n"
           "</style>\n</head>\n<body>\n<h1>Flowcharts of <code>";
    append_html(out, title);
    out += "</code></h1>\n";
    // An empty selection gives a page with a note instead of a table of contents.
    if (entries.empty()) {
        out += "<p>No routines were found in this file.</p>\n";
    } else {
        out += "<p>" + std::to_string(entries.size()) +
               (entries.size() == 1 ? " routine" : " routines") + ".</p>\n<ul>\n";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Routine& r = *entries[i].routine;
            // The anchors r1, r2, ... number the entries from 1 in list order; each section below
            // carries the same id.
            out += "<li><a href=\"#r" + std::to_string(i + 1) + "\"><code>";
            append_html(out, r.name);
            out += "</code></a> <span class=\"lines\">" + lines_text(r.name_line, r.last_line) +
                   "</span></li>\n";
        }
        out += "</ul>\n";
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IndexEntry& e = entries[i];
        const Routine& r = *e.routine;
        out += "<section id=\"r" + std::to_string(i + 1) + "\">\n<h2><code>";
        append_html(out, r.name);
        out += "</code></h2>\n<p class=\"lines\">" + lines_text(r.name_line, r.last_line) +
               "; charted: " + lines_text(r.body_first, r.body_last) + "</p>\n";
        // The error text comes from the file's content, so it is escaped like every other text.
        if (!e.error.empty()) out += "<p class=\"error\">Parse error: " + html(e.error) + "</p>\n";
        if (picture) {
            out += "<p><img src=\"" + url(e.file) + "\" alt=\"Flowchart of " + html(r.name) +
                   "\"></p>\n";
        } else {
            // content is empty for texts above the inline limit, so those get only the link.
            if (!e.content.empty()) out += "<pre>" + html(e.content) + "</pre>\n";
            out += "<p><a href=\"" + url(e.file) + "\">" + html(e.file) + "</a></p>\n";
        }
        out += "</section>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

int run_routines(const RoutineOptions& opt, std::string_view doc, int language,
                 const Emitter& emitter, chart::ChartPipeline& pipeline, std::ostream& out,
                 std::ostream& err) {
    // select returns pointers into this vector, so it must stay alive as long as chosen is used.
    const std::vector<Routine> all = routines::find_routines(doc, language);
    const std::vector<const Routine*> chosen = select(all, opt, language);
    if (opt.list) {
        std::vector<Routine> listed;
        for (const Routine* r : chosen) listed.push_back(*r);
        std::string error;
        // The list is written before the name check, so an unknown name still produces an empty
        // list on the output, together with status 2.
        if (!write_output(opt.output, routine_list(listed), out, error)) {
            err << "corvanta-chart: " << error << "\n";
            return 2;
        }
        if (!opt.function.empty() && chosen.empty()) {
            err << "corvanta-chart: no routine named '" << opt.function << "' in " << opt.file
                << "\n";
            return 2;
        }
        return 0;
    }
    // Only a requested line or name that matches nothing is an error here; with the all option, a
    // file without routines gives an index saying so.
    if (chosen.empty() && (opt.at || !opt.function.empty())) {
        if (opt.at)
            err << "corvanta-chart: no routine holds line " << *opt.at << " of " << opt.file
                << "\n";
        else
            err << "corvanta-chart: no routine named '" << opt.function << "' in " << opt.file
                << "\n";
        return 2;
    }
    // Checked after the selection, so a missing routine is reported first; a language without a
    // flow parser cannot be charted at all.
    if (!pipeline.parser(flow::chart_slot_of(language))) {
        err << "corvanta-chart: the flow parser for " << flow::language_name(language)
            << " is not available yet\n";
        return 2;
    }
    if (opt.all) return write_all(opt, chosen, doc, language, emitter, pipeline, err);

    // Without all, only the first chosen routine is charted: the one at the line, the first of the
    // name, or the file's first.
    const Charted c = chart_routine(*chosen.front(), doc, language, opt, emitter, pipeline);
    if (!c.emit_error.empty()) {
        err << "corvanta-chart: " << c.emit_error << "\n";
        return 2;
    }
    std::string error;
    // The chart is written before its parse error is reported, so output with a parse error still
    // lands, with status 1.
    if (!write_output(opt.output, c.bytes, out, error)) {
        err << "corvanta-chart: " << error << "\n";
        return 2;
    }
    if (!c.error.empty()) {
        err << c.error << "\n";
        return 1;
    }
    return 0;
}

} // namespace corvanta::cli
