// Layout generator timings: long function bodies, deep else-if chains and deep
// loop nests, laid out with every level open.
#include <benchmark/benchmark.h>

#include <string>

#include "chart/xmls2script.h"

namespace {

using corvanta::chart::txml2script;

// Builds the tag stream the layout generator reads: each tag is followed by a source range three
// positions wide, and pos moves past it, so no two ranges overlap; the first tag gets 1-3 and the
// second 4-6.
struct Writer {
    std::string out;
    int pos = 1;
    void tag(const char* t) {
        out += t;
        out += std::to_string(pos) + "-" + std::to_string(pos + 2);
        pos += 3;
    }
};

// One stretch of an ordinary function: ten statements, plain ones mixed with
// branches, loops and a multi-way branch.
void ten_statements(Writer& w) {
    // Thirty tags, each opening tag closed again before the stretch ends, so stretches can be laid
    // end to end at one nesting level.
    w.tag("<code/>");
    w.tag("<if>");
    w.tag("<statement>");
    w.tag("<code/>");
    w.tag("</statement>");
    w.tag("<statement>");
    w.tag("<code/>");
    w.tag("</statement>");
    w.tag("</if>");
    w.tag("<for>");
    w.tag("<statement>");
    w.tag("<code/>");
    w.tag("<if>");
    w.tag("<statement>");
    w.tag("<break/>");
    w.tag("</statement>");
    w.tag("</if>");
    w.tag("</statement>");
    w.tag("</for>");
    w.tag("<switch>");
    w.tag("<case/>");
    w.tag("<statement>");
    w.tag("<code/>");
    w.tag("</statement>");
    w.tag("<else/>");
    w.tag("<statement>");
    w.tag("<return/>");
    w.tag("</statement>");
    w.tag("</switch>");
    w.tag("<label/>");
}

std::string long_body(int statements) {
    Writer w;
    w.tag("<statement>");
    // Whole tens only: 1000 gives 100 stretches, and 1005 also gives 100.
    for (int i = 0; i < statements / 10; ++i) ten_statements(w);
    w.tag("</statement>");
    return w.out + '\x01';
}

std::string else_if_chain(int depth) {
    Writer w;
    w.tag("<statement>");
    for (int i = 0; i < depth; ++i) {
        w.tag("<if>");
        w.tag("<statement>");
        w.tag("<code/>");
        w.tag("</statement>");
        // Each level closes its then-branch and leaves an else statement open for the next if, so
        // depth 1000 nests 1000 ifs with one code tag in the innermost else.
        w.tag("<statement>");
    }
    w.tag("<code/>");
    // Closes the open statement and if of every level, innermost first.
    for (int i = 0; i < depth; ++i) {
        w.tag("</statement>");
        w.tag("</if>");
    }
    w.tag("</statement>");
    return w.out + '\x01';
}

std::string nested_loops(int depth) {
    Writer w;
    w.tag("<statement>");
    for (int i = 0; i < depth; ++i) {
        // Even levels are for loops and odd ones while loops, so depth 3 opens for, whiledo, for.
        w.tag(i % 2 ? "<whiledo>" : "<for>");
        w.tag("<statement>");
        w.tag("<code/>");
    }
    // Counts down so each closing tag matches its level's parity; depth 3 closes for, whiledo,
    // for.
    for (int i = depth - 1; i >= 0; --i) {
        w.tag("</statement>");
        w.tag(i % 2 ? "</whiledo>" : "</for>");
    }
    w.tag("</statement>");
    return w.out + '\x01';
}

void run(benchmark::State& state, const std::string& xmls) {
    txml2script layout;
    layout.data = xmls;
    layout.lang_slot = 3;
    std::size_t length = 0;
    for (auto _ : state) {
        // Each pass lays out the same data again, and only the last script's length is kept for
        // the counter.
        layout.make_script(0);
        length = layout.script_text.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["script_kB"] = static_cast<double>(length) / 1024.0;
    state.SetComplexityN(state.range(0));
}

void BM_LongBody(benchmark::State& state) {
    run(state, long_body(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LongBody)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ElseIfChain(benchmark::State& state) {
    run(state, else_if_chain(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ElseIfChain)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NestedLoops(benchmark::State& state) {
    run(state, nested_loops(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedLoops)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
