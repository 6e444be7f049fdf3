// The Visio export's timings beside the grid layout of the same function,
// measured in the same run: the lists alone, and the whole drawing (lists,
// texts, masters, connectors, the package written) of long functions and of
// deep else-if chains. The grid layout is the reference: the lists should
// cost about what it costs, and both should grow linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/pipeline.h"
#include "chart/xmls2script.h"
#include "flow/languages.h"
#include "visio/stencilgen.h"
#include "visio/visio1.h"
#include "visio/vsdx.h"

namespace {

using namespace corvanta;

// A C function of `statements` statements, a mix of plain ones, branches
// and loops; each line ends with CR LF as in the editor.
std::string long_function(int statements) {
    std::string code = "{\r\n";
    for (int i = 0; i < statements; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0:
            code += "  x" + n + " = f(" + n + ");\r\n";
            break;
        case 1:
            code += "  if (x" + n + ") y(); else z();\r\n";
            break;
        case 2:
            code += "  for (i = 0; i < " + n + "; i++) g(i);\r\n";
            break;
        case 3:
            code += "  if (q" + n + ") return;\r\n";
            break;
        default:
            code += "  while (w" + n + ") w" + n + "--;\r\n";
        }
    }
    return code + "}";
}

// else-if chains nest a branch in every second body.
std::string else_if_chain(int depth) {
    std::string code = "{\r\n";
    for (int i = 0; i < depth; ++i) code += "  if (a" + std::to_string(i) + ") b(); else\r\n";
    return code + "  c();\r\n}";
}

struct Prepared {
    std::string code;
    std::string xmls;
};

Prepared prepare(std::string code) {
    static chart::ChartPipeline pipeline;
    const chart::Chart c = pipeline.chart(code, flow::lang::cpp, 0);
    return {std::move(code), c.parse.xmls};
}

void grid_layout(benchmark::State& state, const Prepared& p) {
    chart::txml2script layout;
    layout.data = p.xmls;
    layout.lang_slot = 3;
    for (auto _ : state) {
        layout.make_script(0);
        benchmark::DoNotOptimize(layout.script_text.data());
    }
    state.SetComplexityN(state.range(0));
}

void lists(benchmark::State& state, const Prepared& p) {
    visio::VisioLists l;
    for (auto _ : state) {
        visio::make_visio_lists(p.xmls, 3, 0, l);
        benchmark::DoNotOptimize(l.shapes.data());
    }
    state.counters["shapes"] = static_cast<double>(l.shapes.size());
    state.SetComplexityN(state.range(0));
}

void drawing(benchmark::State& state, const Prepared& p) {
    const visio::Package stencil = visio::make_stencil();
    const visio::Package drawing = visio::make_template();
    std::size_t bytes_out = 0;
    for (auto _ : state) {
        visio::VsdxDrawing d;
        std::string error, bytes;
        d.open_drawing(drawing, error);
        d.open_stencil(stencil, error);
        visio::DrawInput in;
        in.xmls = p.xmls;
        in.source = {p.code, 0};
        in.options.fit_height = true;
        visio::draw_visio(d, in);
        d.save(bytes, error);
        bytes_out = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["vsdx_kB"] = static_cast<double>(bytes_out) / 1024.0;
    state.SetComplexityN(state.range(0));
}

void BM_GridLayout_LongFunction(benchmark::State& state) {
    grid_layout(state, prepare(long_function(static_cast<int>(state.range(0)))));
}
void BM_VisioLists_LongFunction(benchmark::State& state) {
    lists(state, prepare(long_function(static_cast<int>(state.range(0)))));
}
void BM_VisioDrawing_LongFunction(benchmark::State& state) {
    drawing(state, prepare(long_function(static_cast<int>(state.range(0)))));
}
void BM_GridLayout_ElseIfChain(benchmark::State& state) {
    grid_layout(state, prepare(else_if_chain(static_cast<int>(state.range(0)))));
}
void BM_VisioLists_ElseIfChain(benchmark::State& state) {
    lists(state, prepare(else_if_chain(static_cast<int>(state.range(0)))));
}

BENCHMARK(BM_GridLayout_LongFunction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisioLists_LongFunction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisioDrawing_LongFunction)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridLayout_ElseIfChain)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisioLists_ElseIfChain)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace
