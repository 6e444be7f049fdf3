// Speed of the routine finder on generated files that mix every kind of
// routine, comment and string of a language, against a reference pass over the
// same bytes (counting line ends) measured in the same run. The ratio of the
// two, at two sizes, shows the finder is linear in the size of the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "flow/languages.h"
#include "routines/routines.h"

namespace {

namespace lang = corvanta::flow::lang;

// The chunk puts braces inside a line comment, a block comment, a string and a member-initialiser
// list, adds a mutable lambda and a template member, and gives trace two headers under
// #ifdef/#else that share one body. Every repetition of the text carries each of these cases.
const char* const kCppChunk = "// a comment with { braces\n"
                              "namespace ns {\n"
                              "class Widget : public Base {\n"
                              "public:\n"
                              "    Widget(int a) : a_(a), b_{2} {\n"
                              "        auto lambda = [&](int x) mutable {\n"
                              "            return x + a_; /* } */\n"
                              "        };\n"
                              "        const char* s = \"}{\";\n"
                              "        if (a_ > 0) { run(lambda(1)); } else { stop(); }\n"
                              "    }\n"
                              "    template <typename T> T get(T t) const noexcept { return t; }\n"
                              "};\n"
                              "}\n"
                              "#ifdef DEBUG\n"
                              "static void trace(void) {\n"
                              "#else\n"
                              "static void trace(int level) {\n"
                              "#endif\n"
                              "    for (int i = 0; i < 10; ++i) { log(i); }\n"
                              "}\n";

// Block ends appear where they must not count: "End Sub" in a comment, "End Function" in a string,
// and "Sub nested()" after Rem. Compute's header is split over two lines by the " _" continuation.
const char* const kVbChunk = "' a comment: End Sub\n"
                             "Public Function Compute(ByVal a As Long, _\n"
                             "                        ByVal b As Long) As Long\n"
                             "    Dim s As String: s = \"End Function\"\n"
                             "    If a > b Then Compute = a Else Compute = b\n"
                             "End Function\n"
                             "Private Sub Handler()\n"
                             "    Rem Sub nested()\n"
                             "    Call Compute(1, 2)\n"
                             "End Sub\n";

// The outer procedure holds a nested procedure and a case...end, and its body has
// try...finally...end. A braces comment and a string both contain the words begin and end.
const char* const kPascalChunk = "procedure TForm1.Button1Click(Sender: TObject);\n"
                                 "var\n"
                                 "  i: Integer;\n"
                                 "  procedure Nested;\n"
                                 "  begin\n"
                                 "    case i of 1: Inc(i); end;\n"
                                 "  end;\n"
                                 "begin\n"
                                 "  { begin } try Nested; finally Free; end; // end\n"
                                 "  s := 'end;';\n"
                                 "end;\n";

// Whole chunks are appended until the size reaches `bytes`, so every routine in the text is
// complete. The text can overshoot `bytes` by less than one chunk, which is why the byte counts
// below use text.size().
std::string make_text(const char* chunk, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += chunk;
    return text;
}

// BENCHMARK_CAPTURE supplies `chunk` and `language` after the state. The text is built once,
// outside the timed loop, so only find_routines is measured.
void find(benchmark::State& state, const char* chunk, int language) {
    const std::string text = make_text(chunk, static_cast<std::size_t>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto routines = corvanta::routines::find_routines(text, language);
        found = routines.size();
        benchmark::DoNotOptimize(routines.data());
    }
    // The text is the same on every iteration, so the last iteration's count stands for all of
    // them. The "routines" counter shows how many the finder reported at each size.
    state.counters["routines"] = static_cast<double>(found);
    // Counted from the real text length rather than state.range(0), so bytes per second can be
    // compared directly with count_lines at the same argument.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

// The reference: one plain pass over the same bytes.
void count_lines(benchmark::State& state) {
    // It uses the C++ chunk, so its text is the same bytes that find/cpp reads at the same
    // argument.
    const std::string text = make_text(kCppChunk, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // std::count makes a single linear pass, the cheapest possible read of every byte.
        auto n = std::count(text.begin(), text.end(), '\n');
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

// The two sizes are 1 MiB and 8 MiB. If the finder is linear, its bytes per second stay about the
// same at both sizes, just as this pass's do.
BENCHMARK(count_lines)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
// Registered as find/cpp with the C++ chunk and language; the two registrations below do the same
// for Visual Basic and Pascal.
BENCHMARK_CAPTURE(find, cpp, kCppChunk, lang::cpp)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(find, visual_basic, kVbChunk, lang::visual_basic)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(find, pascal, kPascalChunk, lang::pascal)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
