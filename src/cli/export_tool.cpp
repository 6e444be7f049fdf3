/*
 * Turns one source file into a highlighted HTML or RTF document or a paged PDF. The command line
 * is read into Options, then the format name and language are resolved, and the decoded text is
 * loaded into an editor set to that language. export_bytes hands that editor either to the
 * document exporter or to the page printer. The result goes to standard output or a file through
 * write_output. Every failure after --help and parsing returns 2, with a message prefixed by the
 * tool's name.
 */
#include "cli/export_tool.h"

#include <QString>
#include <array>
#include <iostream>
#include <string_view>

#include "app/codeprinter.h"
#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/printsettings.h"
#include "app/styledtext.h"
#include "cli/cli_io.h"
#include "common/textfile.h"
#include "flow/registry.h"

namespace corvanta::cli {

namespace {

// Printed after each usage error, and alone for --help.
constexpr std::string_view kUsage =
    "usage: corvanta-export [--language NAME] --emit html|rtf|pdf [-o FILE] FILE\n"
    "                                     (FILE '-' reads standard input)\n"
    "  --language NAME   language name (\"C/C++\", \"Java\", \"Visual C#\", ...) or index 0..13;\n"
    "                    default: guessed from the file name (standard input: C/C++)\n"
    "  --emit FORMAT     html or rtf: the highlighted code as a document;\n"
    "                    pdf: the printout, with the program's header and footer\n"
    "  -o FILE           write to FILE instead of standard output\n";

enum class Format { html, rtf, pdf };
struct FormatName {
    std::string_view name;
    Format format;
};
// Searched by exact name in run_export; its order is also the order of the list printed for an
// unknown format.
constexpr std::array<FormatName, 3> kFormats = {{
    {"html", Format::html},
    {"rtf", Format::rtf},
    {"pdf", Format::pdf},
}};

// Raw strings from the command line: parse_options rejects only malformed shapes, and run_export
// checks the format and language names later.
struct Options {
    std::string file;
    std::string language_name;
    std::string format;
    std::string output;
};

// Throws UsageError on a malformed command line.
Options parse_options(const std::vector<std::string>& args) {
    Options o;
    bool have_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value by advancing i, so the loop does not see
        // it again; any string, even one starting with '-', is accepted as a value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{"option " + a + " needs a value"};
            return args[++i];
        };
        if (a == "--language") {
            o.language_name = value();
        } else if (a == "--emit") {
            o.format = value();
        } else if (a == "-o") {
            o.output = value();
        } else if (a == "-h" || a == "--help") {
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
    // Only the presence of --emit is checked here, so "--emit foo" passes parsing and fails later
    // with the list of formats.
    if (o.format.empty()) throw UsageError{"--emit is needed: html, rtf or pdf"};
    return o;
}

// The document's name, as a tab would show it.
std::string title_of(const std::string& file) {
    if (file == "-") return "stdin";
    // Both separators count, so "src\\a.cpp" and "src/a.cpp" both give "a.cpp".
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

bool export_bytes(Format format, app::TMySynEdit& editor, const app::TeditorDataModule& data,
                  const std::string& title, std::string& bytes, std::string& error) {
    const QString name = QString::fromStdString(title);
    // HTML and RTF come from the editor's styled text; PDF instead goes through print settings and
    // the page printer, which also need the data module.
    if (format != Format::pdf) {
        bytes = app::export_document(app::styled_text(editor, name), format == Format::html
                                                                         ? app::ExportFormat::html
                                                                         : app::ExportFormat::rtf);
        return true;
    }
    app::TPrintSettings settings = app::default_print_settings();
    settings.set_source(editor, name);
    app::TCodePrinter printer;
    QByteArray pdf;
    QString why;
    if (!printer.print_pdf(settings, data, pdf, why)) {
        error = why.toStdString();
        return false;
    }
    // The PDF may hold zero bytes, so the length is passed explicitly rather than relying on a
    // terminator.
    bytes.assign(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    return true;
}

} // namespace

int run_export(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    Options opt;
    try {
        opt = parse_options(args);
    } catch (const UsageError& e) {
        if (!e.message.empty()) err << "corvanta-export: " << e.message << "\n";
        err << kUsage;
        // An empty message is --help: the usage text goes to err and the status is 0.
        return e.message.empty() ? 0 : 2;
    }

    const FormatName* format = nullptr;
    // Names in kFormats are distinct, so at most one entry matches.
    for (const FormatName& f : kFormats)
        if (f.name == opt.format) format = &f;
    if (!format) {
        err << "corvanta-export: unknown output format '" << opt.format << "' (available:";
        for (const FormatName& f : kFormats) err << " " << f.name;
        err << ")\n";
        return 2;
    }

    // Standard input defaults to C/C++, the same choice language_for makes; doing it here lets an
    // unknown name get its own message.
    int language = flow::lang::cpp;
    if (!opt.language_name.empty()) {
        language = flow::language_from_name(opt.language_name);
        if (language < 0) {
            err << "corvanta-export: unknown language '" << opt.language_name << "'\n";
            return 2;
        }
    } else if (opt.file != "-") {
        language = flow::language_of_file(opt.file);
    }

    std::string bytes;
    if (!read_input(opt.file, in, bytes)) {
        err << "corvanta-export: cannot read '" << opt.file << "'\n";
        return 2;
    }

    // The file read as the window reads it: its encoding, lines joined with CR LF.
    const app::TeditorDataModule data;
    app::TMySynEdit editor(data);
    editor.set_language(language);
    editor.load_text(decode_text_file(bytes).text);

    std::string produced;
    std::string error;
    // The document is named by its title, not its path: "dir/x.cpp" gives "x.cpp", and "-" gives
    // "stdin".
    if (!export_bytes(format->format, editor, data, title_of(opt.file), produced, error)) {
        err << "corvanta-export: " << error << "\n";
        return 2;
    }
    // The output is written only after the export succeeded, so a failed export leaves an earlier
    // output file untouched.
    if (!write_output(opt.output, produced, out, error)) {
        err << "corvanta-export: " << error << "\n";
        return 2;
    }
    return 0;
}

} // namespace corvanta::cli
