// Speed of the class browser's parser: tokenize and parse real C/C++ (the
// headers installed on this machine, concatenated), beside ctags on the same
// bytes where ctags is installed; re-parsing an edited 5,000-line pair as the
// browser does while the user types; and growth with file size and with the
// member count of one class (both should be linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "browser/CppParser.h"
#include "browser/CppTokenizer.h"

namespace {

namespace fs = std::filesystem;
using corvanta::browser::TCppParser;
using corvanta::browser::TCppTokenizer;

constexpr std::size_t kCorpusBytes = 24u << 20;

// Real code: Qt's and the C++ library's headers and the C headers, in a
// fixed order, up to kCorpusBytes.
const std::string& real_code() {
    static const std::string corpus = [] {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const char* root : {"/usr/include/x86_64-linux-gnu/qt6", "/usr/include/c++",
                                 "/usr/include/boost", "/usr/include"}) {
            for (auto it = fs::recursive_directory_iterator(root, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (ec) break;
                const fs::path& p = it->path();
                const std::string ext = p.extension().string();
                if (it->is_regular_file(ec) && (ext == ".h" || ext == ".hpp" || ext == ".cpp"))
                    files.push_back(p);
            }
        }
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        std::string text;
        for (const fs::path& p : files) {
            if (text.size() >= kCorpusBytes) break;
            std::ifstream in(p, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            text += s.str();
            text += '\n';
        }
        return text;
    }();
    return corpus;
}

std::string corpus_file() {
    const fs::path path = fs::temp_directory_path() / "corvanta_bench_corpus.h";
    static const bool written = [&] {
        std::ofstream(path, std::ios::binary) << real_code();
        return true;
    }();
    (void)written;
    return path.string();
}

void parse_real_code(benchmark::State& state) {
    const std::string& text = real_code();
    if (text.empty()) state.SkipWithError("no C/C++ headers found on this machine");
    std::size_t statements = 0;
    for (auto _ : state) {
        TCppTokenizer tokenizer;
        TCppParser parser;
        parser.Tokenizer = &tokenizer;
        parser.ParseText("corpus.h", text, true, true, true);
        statements = parser.Statements().size();
        benchmark::DoNotOptimize(statements);
    }
    state.counters["statements"] = static_cast<double>(statements);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parse_real_code)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void tokenize_real_code(benchmark::State& state) {
    const std::string& text = real_code();
    TCppTokenizer tokenizer;
    for (auto _ : state) {
        tokenizer.TokenizeStream(text);
        benchmark::DoNotOptimize(tokenizer.Tokens().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(tokenize_real_code)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The processor time of the children waited for so far.
double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The reference: ctags indexing the same bytes, timed by the processor time
// of its process, as the parser's own figures are.
void ctags_real_code(benchmark::State& state) {
    if (std::system("command -v ctags > /dev/null 2>&1") != 0) {
        state.SkipWithError("ctags is not installed (Debian package universal-ctags)");
        return;
    }
    const std::string command = "ctags --language-force=C++ --kinds-c++=+p --fields=+ne -o - " +
                                corpus_file() + " > /dev/null";
    for (auto _ : state) {
        const double before = children_cpu_seconds();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ctags failed");
        state.SetIterationTime(children_cpu_seconds() - before);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(real_code().size()));
}
BENCHMARK(ctags_real_code)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

// A header declaring `members` functions of one class and a source defining
// them, each body a few lines long.
struct Pair {
    std::string header;
    std::string source;
};

Pair make_pair(int members) {
    Pair p;
    p.header = "#pragma once\n#include <string>\n\nclass Widget : public Base {\npublic:\n";
    p.source = "#include \"widget.h\"\n\n";
    for (int i = 0; i < members; ++i) {
        const std::string n = std::to_string(i);
        p.header += "  int member_" + n + "(int a, const std::string& s) const;\n";
        p.source += "int Widget::member_" + n +
                    "(int a, const std::string& s) const\n{\n  if (a > 0) { return s.size(); }\n"
                    "  return a; // " +
                    n + "\n}\n\n";
    }
    p.header += "private:\n  int value_ = 0;\n};\n";
    return p;
}

// The browser follows typing: every keystroke re-parses the pair.
void reparse_edited_pair(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "corvanta_bench_pair";
    fs::create_directories(dir);
    const int members = 800; // about 5,000 source lines
    Pair p = make_pair(members);
    std::ofstream(dir / "widget.h", std::ios::binary) << p.header;
    const std::string source_name = (dir / "widget.cpp").string();
    TCppTokenizer tokenizer;
    TCppParser parser;
    parser.Tokenizer = &tokenizer;
    parser.ReparsePair(source_name, p.source, "", true);
    const std::size_t lines =
        static_cast<std::size_t>(std::count(p.source.begin(), p.source.end(), '\n'));
    std::size_t edit = p.source.size() / 2;
    for (auto _ : state) {
        p.source.insert(edit++, "x");
        parser.ReparsePair(source_name, p.source, "", true);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["statements"] = static_cast<double>(parser.Statements().size());
    fs::remove_all(dir);
}
BENCHMARK(reparse_edited_pair)->Unit(benchmark::kMillisecond);

// Growth with the file size: generated functions.
void parse_by_size(benchmark::State& state) {
    std::string text;
    for (int i = 0; text.size() < static_cast<std::size_t>(state.range(0)); ++i)
        text += "static int function_" + std::to_string(i) +
                "(int a, const char *b /* note */)\n{\n  if (a) { return b[a]; }\n  return 0;\n}\n"
                "struct record_" +
                std::to_string(i) + " { int x; char *name; };\n";
    for (auto _ : state) {
        TCppTokenizer tokenizer;
        TCppParser parser;
        parser.Tokenizer = &tokenizer;
        parser.ParseText("generated.c", text, true, true, true);
        benchmark::DoNotOptimize(parser.Statements().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(parse_by_size)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Growth with the member count of one class, declared in a header and
// implemented in its source.
void parse_by_members(benchmark::State& state) {
    const Pair p = make_pair(static_cast<int>(state.range(0)));
    const fs::path dir = fs::temp_directory_path() / "corvanta_bench_members";
    fs::create_directories(dir);
    std::ofstream(dir / "widget.h", std::ios::binary) << p.header;
    const std::string source_name = (dir / "widget.cpp").string();
    for (auto _ : state) {
        TCppTokenizer tokenizer;
        TCppParser parser;
        parser.Tokenizer = &tokenizer;
        parser.ReparsePair(source_name, p.source, "", false);
        benchmark::DoNotOptimize(parser.Statements().size());
    }
    state.SetComplexityN(state.range(0));
    fs::remove_all(dir);
}
BENCHMARK(parse_by_members)
    ->RangeMultiplier(4)
    ->Range(1250, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
