// What showing a chart adds for the text mode and the tool tips: the text of
// every shape and the numbered excerpt of its code. Timed beside the reference
// that a chart costs anyway, charting the same code (parse and layout), so that
// the ratio between them is what matters, and at three sizes, so that growth
// that is not linear shows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chart/celltext.h"
#include "chart/pipeline.h"
#include "chart/script.h"
#include "flow/languages.h"

namespace {

using namespace corvanta;

const char* const kChunk = "  total = compute(a, b->next, \"text\");\r\n"
                           "  if (total > limit && check(x)) {\r\n"
                           "    for (i = 0; i < n; i++) {\r\n"
                           "      while (p != NULL) { p = p->next; if (p->v) continue; }\r\n"
                           "    }\r\n"
                           "  } else {\r\n"
                           "    switch (mode) { case 1: handle(mode); break; default: f(); }\r\n"
                           "  }\r\n"
                           "again: x = y ? a : b;\r\n"
                           "  if (x) goto again; else return x;\r\n";

std::string body_of(int chunks) {
    std::string body = "{\r\n";
    for (int i = 0; i < chunks; ++i) body += kChunk;
    return body + "}";
}

void BM_ChartReference(benchmark::State& state) {
    const std::string code = body_of(static_cast<int>(state.range(0)));
    chart::ChartPipeline pipeline;
    for (auto _ : state) {
        const chart::Chart c = pipeline.chart(code, flow::lang::cpp, 0);
        benchmark::DoNotOptimize(c.layout.script.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(code.size()));
}
BENCHMARK(BM_ChartReference)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CellTexts(benchmark::State& state) {
    const std::string code = body_of(static_cast<int>(state.range(0)));
    chart::ChartPipeline pipeline;
    const chart::Chart c = pipeline.chart(code, flow::lang::cpp, 0);
    const std::vector<chart::ScriptEntry> entries = chart::read_script_entries(c.layout.script);
    std::size_t lines = 0;
    for (auto _ : state) {
        const chart::LineIndex index(code);
        for (const chart::ScriptEntry& entry : entries) {
            const std::optional<chart::ShapeInfo> shape = chart::find_shape(entry.shape);
            const std::optional<chart::SourceRange> range = chart::parse_range(entry.text);
            if (!shape || !range || shape->symbol == chart::ShapeSymbol::none) continue;
            const std::size_t from =
                std::min<std::size_t>(std::size_t(range->start - 1), code.size());
            const std::string_view slice =
                std::string_view(code).substr(from, std::size_t(range->end - range->start + 1));
            lines += chart::cell_text(*shape, slice).lines.size();
            lines += chart::code_excerpt(code, index, range->start, range->end, 12).lines.size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["shapes"] = double(entries.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(code.size()));
}
BENCHMARK(BM_CellTexts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
