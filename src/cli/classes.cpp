/*
 * Implements the corvanta-classes command. Each FILE is read and either the tokenizer's tokens are
 * dumped, or the C++ parser runs and one tab-separated line is printed per statement. Without
 * --pair every file gets its own parser and its statements are printed at once. With --pair one
 * shared parser takes the files in argument order, and its statements are printed after the loop.
 * --at keeps only the statement at a line of the first file. A file that cannot be read sets exit
 * status 1 while the other files go on; usage and write errors give 2.
 */
#include "cli/classes.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "browser/CppParser.h"
#include "browser/CppTokenizer.h"
#include "cli/cli_io.h"

namespace corvanta::cli {

namespace {

using browser::TCppParser;
using browser::TCppTokenizer;
using browser::TStatement;

constexpr std::string_view kUsage =
    "usage: corvanta-classes [options] FILE...   (FILE '-' reads standard input)\n"
    "  --pair            parse each file together with its header or source, as the\n"
    "                    window does (one parser for all files, in argument order)\n"
    "  --include-local   also parse the files that #include \"...\" lines name\n"
    "  --include-global  also parse the system headers that #include lines name\n"
    "  --emit KIND       statements (default): one line per statement;\n"
    "                    tokens: the tokenizer's tokens; tree: not available yet\n"
    "  --at LINE         only the function whose body holds LINE of the first FILE\n"
    "  -o FILE           write to FILE instead of standard output\n";

// Where system headers live; those that exist are searched for <...> includes.
constexpr std::array<std::string_view, 3> kSystemIncludeDirs = {
    "/usr/local/include", "/usr/include/x86_64-linux-gnu", "/usr/include"};

enum class Emit { statements, tokens };

struct Options {
    std::vector<std::string> files;
    bool pair = false;
    bool include_local = false;
    bool include_global = false;
    Emit emit = Emit::statements;
    // Set only by --at; parse_options rejects values below 1.
    std::optional<int> at;
    std::string output;
};

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{"option " + a + " needs a value"};
            return args[++i];
        };
        if (a == "--pair") {
            o.pair = true;
        } else if (a == "--include-local") {
            o.include_local = true;
        } else if (a == "--include-global") {
            o.include_global = true;
        } else if (a == "--emit") {
            const std::string& v = value();
            if (v == "statements")
                o.emit = Emit::statements;
            else if (v == "tokens")
                o.emit = Emit::tokens;
            else if (v == "tree")
                throw UsageError{"--emit tree is not available yet (it comes with the class "
                                 "browser window)"};
            else
                throw UsageError{"unknown --emit kind '" + v + "' (statements, tokens)"};
        } else if (a == "--at") {
            // When to_int fails, at is left empty and the check below reports it.
            o.at = to_int(value());
            if (!o.at || *o.at < 1) throw UsageError{"--at takes a line number >= 1"};
        } else if (a == "-o") {
            o.output = value();
        } else if (a == "-h" || a == "--help") {
            throw UsageError{};
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else {
            o.files.push_back(a);
        }
    }
    if (o.files.empty()) throw UsageError{"no FILE given"};
    // --at looks a statement up through the parser, so it cannot be combined with the token dump.
    if (o.at && o.emit == Emit::tokens) throw UsageError{"--at lists a statement, not tokens"};
    return o;
}

// Keeps a field on one output line and free of tabs: a tab becomes \t, and CR, LF or a CR LF pair
// each become a single \n. That way tabs only ever separate fields.
void append_escaped(std::string& out, std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
}

// Returns the existing directories of kSystemIncludeDirs in their order, with the greatest-named
// directory under /usr/include/c++ put in front. The name comparison is plain string ordering of
// the full paths.
std::vector<std::string> system_include_dirs() {
    std::vector<std::string> dirs;
    std::error_code ec;
    for (std::string_view d : kSystemIncludeDirs)
        if (std::filesystem::is_directory(d, ec)) dirs.emplace_back(d);
    // The newest C++ library headers.
    std::string newest;
    // This uses the error_code overloads, so a missing /usr/include/c++ just adds no library
    // directory instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator("/usr/include/c++", ec))
        if (e.is_directory(ec) && e.path().string() > newest) newest = e.path().string();
    if (!newest.empty()) dirs.insert(dirs.begin(), newest);
    return dirs;
}

// State shared by all files. It holds the tokenizer that every parser points at, and status, which
// becomes the exit code once a read fails.
struct Session {
    const Options& opt;
    std::istream& in;
    std::ostream& err;
    TCppTokenizer tokenizer;
    int status = 0;

    // Each parser keeps a pointer to the session's tokenizer, so the Session must outlive every
    // parser. System directories are only collected when some include parsing is on.
    std::unique_ptr<TCppParser> make_parser() {
        auto p = std::make_unique<TCppParser>();
        p->Tokenizer = &tokenizer;
        p->ParseLocalHeaders = opt.include_local;
        p->ParseGlobalHeaders = opt.include_global;
        if (opt.include_local || opt.include_global) p->SystemIncludeDirs = system_include_dirs();
        return p;
    }

    std::optional<std::string> read(const std::string& file) {
        std::string bytes;
        // errno is cleared first so that the message reflects this read and not an earlier
        // failure.
        errno = 0;
        if (!read_input(file, in, bytes)) {
            err << file << ": " << (errno ? std::strerror(errno) : "cannot read the file") << "\n";
            status = 1;
            return std::nullopt;
        }
        // Standard input skips the check; named files need a source or header extension.
        if (file != "-" && !TCppParser::IsSourceFile(file) &&
            !TCppParser::IsHeaderFile(file, true)) {
            err << file << ": not a C or C++ source or header (by its extension)\n";
            status = 1;
            return std::nullopt;
        }
        return bytes;
    }

    // With --pair, the file's bytes go into the source or header argument of ReparsePair, chosen
    // by the file's extension.
    void parse_file(TCppParser& parser, const std::string& file, const std::string& bytes) {
        if (!opt.pair) {
            parser.ParseText(file, bytes, true, true, true, true);
            parser.ScanScheduledFiles();
        } else if (TCppParser::IsSourceFile(file)) {
            parser.ReparsePair(file, bytes, {}, false, true);
        } else {
            parser.ReparsePair(file, {}, bytes, false, true);
        }
    }
};

} // namespace

// Formats one statement as eleven tab-separated fields: kind, command, full text, type, args, the
// parent's command or -, class scope, declaration and implementation as file:line, the body range
// B-E or -, and visibility as 1 or 0.
std::string statement_line(const TCppParser& parser, const TStatement& s) {
    std::string line;
    bool first = true;
    auto field = [&line, &first](std::string_view f) {
        if (!first) line += '\t';
        first = false;
        append_escaped(line, f);
    };
    auto position = [](const std::string& file, int n) { return file + ":" + std::to_string(n); };
    field(TCppParser::KindName(s.Kind));
    field(s.Command);
    field(s.FullText);
    field(s.Type);
    field(s.Args);
    // The parent is found by its id. A ParentID of -1, or an id the parser does not find, prints
    // -.
    const int parent = s.ParentID == -1 ? -1 : parser.IndexOfStatementID(s.ParentID);
    field(parent < 0 ? std::string("-")
                     : parser.Statements()[static_cast<std::size_t>(parent)]->Command);
    field(TCppParser::ScopeName(s.ClassScope));
    field(position(TCppParser::GetDeclarationFileName(s), TCppParser::GetDeclarationLine(s)));
    field(position(TCppParser::GetImplementationFileName(s), TCppParser::GetImplementationLine(s)));
    // A body range of 0-0 counts as no body and prints -.
    field(s.BodyStart == 0 && s.BodyEnd == 0
              ? std::string("-")
              : std::to_string(s.BodyStart) + "-" + std::to_string(s.BodyEnd));
    field(s.Visible ? "1" : "0");
    return line;
}

int run_classes(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    Options opt;
    try {
        opt = parse_options(args);
    } catch (const UsageError& e) {
        if (!e.message.empty()) err << "corvanta-classes: " << e.message << "\n";
        err << kUsage;
        return e.message.empty() ? 0 : 2;
    }

    Session session{opt, in, err, {}, 0};
    std::string produced;
    // Only --pair creates a shared parser; otherwise shared stays null and each file gets its own
    // parser.
    std::unique_ptr<TCppParser> shared = opt.pair ? session.make_parser() : nullptr;
    std::unique_ptr<TCppParser> first_parser;
    for (std::size_t i = 0; i < opt.files.size(); ++i) {
        const std::string& file = opt.files[i];
        const std::optional<std::string> bytes = session.read(file);
        if (!bytes) continue;
        // Token mode never builds a parser. The one tokenizer is reused, and each file's tokens
        // are numbered from 0.
        if (opt.emit == Emit::tokens) {
            session.tokenizer.TokenizeStream(*bytes);
            const auto& tokens = session.tokenizer.Tokens();
            for (std::size_t k = 0; k < tokens.size(); ++k)
                (produced += TCppTokenizer::FormatToken(k, tokens[k])) += '\n';
            continue;
        }
        if (opt.pair) {
            session.parse_file(*shared, file, *bytes);
            continue;
        }
        // Only the first file matters for --at.
        if (opt.at && i > 0) break;
        auto parser = session.make_parser();
        session.parse_file(*parser, file, *bytes);
        // The first file's parser is kept for the --at lookup after the loop.
        if (opt.at) {
            first_parser = std::move(parser);
            break;
        }
        for (const auto& s : parser->Statements())
            (produced += statement_line(*parser, *s)) += '\n';
    }
    // With --pair the statements are printed once, after every file has gone into the shared
    // parser.
    if (opt.pair && opt.emit == Emit::statements && !opt.at)
        for (const auto& s : shared->Statements())
            (produced += statement_line(*shared, *s)) += '\n';
    if (opt.at) {
        // first_parser stays null when the first file could not be read, and then nothing is
        // printed.
        const TCppParser* parser = opt.pair ? shared.get() : first_parser.get();
        if (parser)
            if (const TStatement* s = parser->FindStatementAtLine(opt.files.front(), *opt.at))
                (produced += statement_line(*parser, *s)) += '\n';
    }

    std::string error;
    if (!write_output(opt.output, produced, out, error)) {
        err << "corvanta-classes: " << error << "\n";
        return 2;
    }
    // 1 if any file failed to read or had the wrong extension, else 0.
    return session.status;
}

} // namespace corvanta::cli
