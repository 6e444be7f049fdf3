/*
 * Implements the corvanta-chart command. parse_options turns the arguments into Options, and
 * run_charter picks an emitter by name from the script and xmls ones, the Visio ones and the
 * caller's extra ones. With routine options the document goes to run_routines; otherwise the whole
 * text, or a line range of it, is charted through one static ChartPipeline. The parse's xmls and
 * the layout's grid script go into a ChartInput, the emitter turns that into bytes, and
 * write_output writes them. A parse failure is reported only after the output is written, with the
 * document's line and column.
 */
#include "cli/charter.h"

#include <iostream>
#include <optional>

#include "chart/pipeline.h"
#include "cli/cli_io.h"
#include "cli/routine_charts.h"
#include "common/doctext.h"
#include "flow/languages.h"

namespace corvanta::cli {

namespace {

// Printed to err after every usage error, and on its own for -h or --help.
constexpr std::string_view kUsage =
    "usage: corvanta-chart [options] FILE   (FILE '-' reads standard input)\n"
    "  --language NAME   language name (\"C/C++\", \"Java\", \"Visual C#\", ...) or index 0..13;\n"
    "                    default: guessed from the file name (standard input: C/C++)\n"
    "  --lines B-E       chart whole lines B..E (1-based, inclusive); default: the whole text\n"
    "  --emit FORMAT     script (default), xmls, a picture: bmp, png, svg, or for Visio:\n"
    "                    vlists, vgeometry, vsdx\n"
    "  --level all|N     expansion level (default all)\n"
    "  --mode MODE       display mode of pictures: big (default), small, text\n"
    "  --small           the same as --mode small\n"
    "  --stencil FILE    the .vssx stencil of vsdx (default: rvk.vssx beside the program)\n"
    "  --template FILE   the .vsdx drawing vsdx starts from (default: rvk.vsdx there)\n"
    "  -o FILE           write to FILE instead of standard output\n"
    "  --at LINE         chart the routine that holds LINE\n"
    "  --function NAME   chart the routine named NAME (the first; every one with --all)\n"
    "  --list            list the routines: name, first line, last line, charted lines B-E\n"
    "  --all -o DIR      chart every routine into DIR as NAME.LINE.FORMAT, with an index.html\n";

// Settings from the command line. When parsing finishes, routines also gets copies of the file,
// output, level, mode, stencil and template.
struct Options {
    std::string file;
    std::string language_name;
    std::optional<std::pair<int, int>> lines;
    std::string emit = "script";
    // 0 means all levels; --level N stores N + 1.
    int level_index = 0;
    ChartMode mode = ChartMode::big;
    std::string output;
    RoutineOptions routines;
    std::string stencil;
    std::string template_file;
};

struct ModeName {
    std::string_view name;
    ChartMode mode;
};
constexpr ModeName kModes[] = {
    {"big", ChartMode::big},
    {"small", ChartMode::small},
    {"text", ChartMode::text},
};

std::optional<ChartMode> mode_from_name(std::string_view name) {
    for (const ModeName& m : kModes)
        if (m.name == name) return m.mode;
    return std::nullopt;
}

// Splits at the first dash: "3-7" gives {3, 7}. A string without a dash, a start below 1, an end
// before the start, or a side that to_int rejects gives nullopt; for example "7-3" and "0-2" both
// fail.
std::optional<std::pair<int, int>> parse_line_range(std::string_view s) {
    const std::size_t dash = s.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto b = to_int(s.substr(0, dash));
    const auto e = to_int(s.substr(dash + 1));
    if (!b || !e || *b < 1 || *e < *b) return std::nullopt;
    return std::pair{*b, *e};
}

// Throws UsageError on a malformed command line.
Options parse_options(const std::vector<std::string>& args) {
    Options o;
    bool have_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and advances i, so the outer loop does
        // not read it again as an option or FILE. It throws when the option is the last argument.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{"option " + a + " needs a value"};
            return args[++i];
        };
        if (a == "--language") {
            o.language_name = value();
        } else if (a == "--lines") {
            o.lines = parse_line_range(value());
            if (!o.lines) throw UsageError{"--lines takes B-E with 1 <= B <= E"};
        } else if (a == "--emit") {
            o.emit = value();
        } else if (a == "--level") {
            const std::string& v = value();
            if (v == "all") {
                o.level_index = 0;
            } else {
                const auto n = to_int(v);
                if (!n || *n < 1) throw UsageError{"--level takes 'all' or a number >= 1"};
                // For example, --level 2 stores 3, which keeps 0 free to mean all levels.
                o.level_index = *n + 1;
            }
        } else if (a == "--mode") {
            const std::optional<ChartMode> mode = mode_from_name(value());
            if (!mode) throw UsageError{"--mode takes big, small or text"};
            o.mode = *mode;
        } else if (a == "--small") {
            o.mode = ChartMode::small;
        } else if (a == "-o") {
            o.output = value();
        } else if (a == "--at") {
            const auto n = to_int(value());
            if (!n || *n < 1) throw UsageError{"--at takes a line number >= 1"};
            o.routines.at = *n;
        } else if (a == "--function") {
            o.routines.function = value();
            if (o.routines.function.empty()) throw UsageError{"--function takes a name"};
        } else if (a == "--list") {
            o.routines.list = true;
        } else if (a == "--all") {
            o.routines.all = true;
        } else if (a == "--stencil") {
            o.stencil = value();
        } else if (a == "--template") {
            o.template_file = value();
        } else if (a == "-h" || a == "--help") {
            // An empty message marks a help request: run_charter then prints only the usage and
            // returns 0.
            throw UsageError{};
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (have_file) {
            throw UsageError{"only one FILE may be given"};
        } else {
            o.file = a;
            have_file = true;
        }
    }
    if (!have_file) throw UsageError{"no FILE given"};
    const RoutineOptions& r = o.routines;
    // Routine selection and --lines both choose what to chart, so they are rejected together. --at
    // names a single routine and excludes the other routine options.
    if (wants_routines(r) && o.lines)
        throw UsageError{"--lines does not go with the routine options"};
    if (r.at && (!r.function.empty() || r.all || r.list))
        throw UsageError{"--at charts one routine: no --function, --all or --list with it"};
    if (r.list && r.all) throw UsageError{"--list and --all do not go together"};
    if (r.all && o.output.empty()) throw UsageError{"--all needs -o DIR"};
    // Copies the shared settings into the routine options so that run_routines can work from them
    // alone.
    o.routines.file = o.file;
    o.routines.output = o.output;
    o.routines.level_index = o.level_index;
    o.routines.mode = o.mode;
    o.routines.stencil = o.stencil;
    o.routines.template_file = o.template_file;
    return o;
}

// Texts end with the end mark; on a terminal it reads better as a newline.
std::string with_newline_end(std::string text) {
    // Only a final end mark is replaced; an empty text is returned as it is.
    if (!text.empty() && text.back() == flow::kEndMark) text.back() = '\n';
    return text;
}

// The two built-in emitters only hand back text the parser and layout already produced, so they
// always succeed.
bool emit_xmls(const ChartInput& input, std::string& bytes, std::string&) {
    bytes = with_newline_end(input.xmls);
    return true;
}

bool emit_script(const ChartInput& input, std::string& bytes, std::string&) {
    bytes = with_newline_end(input.script);
    return true;
}

} // namespace

int run_charter(const std::vector<std::string>& args, const std::vector<Emitter>& extra_emitters,
                std::istream& in, std::ostream& out, std::ostream& err) {
    Options opt;
    try {
        opt = parse_options(args);
    } catch (const UsageError& e) {
        if (!e.message.empty()) err << "corvanta-chart: " << e.message << "\n";
        err << kUsage;
        // Exit status 0 after help, 2 after a real usage error.
        return e.message.empty() ? 0 : 2;
    }

    std::vector<Emitter> emitters{{"script", emit_script}, {"xmls", emit_xmls}};
    for (Emitter& e : visio_emitters()) emitters.push_back(std::move(e));
    emitters.insert(emitters.end(), extra_emitters.begin(), extra_emitters.end());
    const Emitter* emitter = nullptr;
    // The loop keeps the last match, so a later emitter with the same name wins over an earlier
    // one.
    for (const Emitter& e : emitters)
        if (e.name == opt.emit) emitter = &e;
    if (!emitter) {
        err << "corvanta-chart: unknown output format '" << opt.emit << "' (available:";
        for (const Emitter& e : emitters) err << " " << e.name;
        err << ")\n";
        return 2;
    }

    const int language = language_for(opt.language_name, opt.file);
    if (language < 0) {
        err << "corvanta-chart: unknown language '" << opt.language_name << "'\n";
        return 2;
    }
    // Static, so the pipeline lasts for the whole process and is shared by every call of
    // run_charter.
    static chart::ChartPipeline pipeline;
    const int slot = flow::chart_slot_of(language);
    // The routine path reads the input itself and passes the language on without checking the
    // parser slot here.
    if (wants_routines(opt.routines)) {
        std::string bytes;
        if (!read_input(opt.file, in, bytes)) {
            err << "corvanta-chart: cannot read '" << opt.file << "'\n";
            return 2;
        }
        return run_routines(opt.routines, document_text(bytes), language, *emitter, pipeline, out,
                            err);
    }
    if (!pipeline.parser(slot)) {
        err << "corvanta-chart: the flow parser for " << flow::language_name(language)
            << " is not available yet\n";
        return 2;
    }

    std::string bytes;
    if (!read_input(opt.file, in, bytes)) {
        err << "corvanta-chart: cannot read '" << opt.file << "'\n";
        return 2;
    }
    const std::string doc = document_text(bytes);
    // Without --lines, the code is the whole document at offset 0. cut_lines gives the code of
    // lines B..E with its character offset, or nothing when the range is not inside the document.
    LineCut cut{doc, 0};
    if (opt.lines) {
        auto c = cut_lines(doc, opt.lines->first, opt.lines->second);
        if (!c) {
            err << "corvanta-chart: lines " << opt.lines->first << "-" << opt.lines->second
                << " are not inside " << opt.file << "\n";
            return 2;
        }
        cut = std::move(*c);
    }

    chart::Chart chart = pipeline.chart(cut.code, language, opt.level_index);
    const flow::parser_result& result = chart.parse;
    // The code is moved out of cut here, but cut.offset is still read further down for the error
    // position.
    ChartInput input{std::move(cut.code), result.xmls,  std::move(chart.layout.script),
                     slot,                opt.level_index, opt.mode,
                     doc,                 cut.offset,      opt.stencil,
                     opt.template_file};
    std::string produced;
    std::string error;
    // The output is written even when the parse failed, so a partial chart still appears before
    // the error is reported.
    if (!emitter->emit(input, produced, error)) {
        err << "corvanta-chart: " << error << "\n";
        return 2;
    }
    if (!write_output(opt.output, produced, out, error)) {
        err << "corvanta-chart: " << error << "\n";
        return 2;
    }

    if (!result.success) {
        // err_pos counts from the start of the cut code. Adding cut.offset places it in the whole
        // document, so the reported line and column are those of the file.
        const LineColumn lc =
            line_column(doc, static_cast<std::int64_t>(result.err_pos) + cut.offset);
        err << opt.file << ":" << lc.line << ":" << lc.column << ": " << result.message << "\n";
        return 1;
    }
    return 0;
}

} // namespace corvanta::cli
