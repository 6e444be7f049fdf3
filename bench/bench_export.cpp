// Code export timings: the HTML and RTF writers over highlighted code of 1 and
// 10 MB, against copying the same text byte by byte into a string (the
// reference, measured in the same run). Equal bytes per second at both sizes
// show the writers are linear.
#include <benchmark/benchmark.h>

#include <string>

#include "export/codeexport.h"

namespace {

using namespace corvanta::codeexport;

// Code with a keyword, identifiers, a string with escapes, a comment and
// non-ASCII text on every few lines; a style change every few bytes.
StyledText make_text(std::size_t bytes) {
    const std::string chunk[][2] = {
        {"int", "\1"},
        {" total = ", "\0"},
        {"f(a, b)", "\2"},
        {";", "\3"},
        {"\r\n\t", "\0"},
        {"\"x < y && {z} \\\\\"", "\4"},
        {" // caf\xC3\xA9\r\n", "\5"},
    };
    StyledText t;
    t.title = "bench.cpp";
    t.styles = {{kBlack, kWhite},
                {colour_from_bgr(0xFF0000), kWhite, true},
                {colour_from_bgr(0x800000), kWhite},
                {colour_from_bgr(0xFF00FF), kWhite},
                {colour_from_bgr(0x800080), kWhite},
                {colour_from_bgr(0x808000), kWhite, false, true}};
    while (t.text.size() < bytes) {
        for (const auto& piece : chunk) {
            t.text += piece[0];
            add_run(t.runs, static_cast<std::uint16_t>(piece[1][0]), piece[0].size());
        }
    }
    return t;
}

void reference_copy(benchmark::State& state) {
    const StyledText t = make_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out;
        out.reserve(t.text.size());
        for (const char ch : t.text) out += ch;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(t.text.size()));
}

template <std::string (*Write)(const StyledText&)> void write(benchmark::State& state) {
    const StyledText t = make_text(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::string out = Write(t);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(t.text.size()));
}

BENCHMARK(reference_copy)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(write, to_html)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(write, to_rtf)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
