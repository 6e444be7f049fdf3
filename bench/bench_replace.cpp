// Replace All in an editor, against loading the same text into it (the
// reference, measured in the same run), and collecting the styles for an
// export. Every hit is replaced in place as one undo step; hits per second
// stay the same at ten times the hits (the editor component's change handlers,
// which count the characters before each change, would make it quadratic).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>

#include "app/datamod.h"
#include "app/mysynedit.h"
#include "app/search.h"
#include "app/styledtext.h"

namespace {

using namespace corvanta::app;

const TeditorDataModule& data() {
    static const TeditorDataModule module;
    return module;
}

// `hits` lines, each with one "key" to replace among other words.
std::string make_text(int hits) {
    std::string text;
    for (int i = 0; i < hits; ++i) text += "int value = key + other; // note\r\n";
    return text;
}

void load_reference(benchmark::State& state) {
    const std::string text = make_text(static_cast<int>(state.range(0)));
    TMySynEdit editor(data());
    for (auto _ : state) editor.load_text(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void replace_all(benchmark::State& state) {
    const std::string text = make_text(static_cast<int>(state.range(0)));
    TMySynEdit editor(data());
    for (auto _ : state) {
        state.PauseTiming();
        editor.load_text(text);
        state.ResumeTiming();
        search_replace(editor, QStringLiteral("key"), QStringLiteral("the_key"),
                       kReplace | kReplaceAll | kEntireScope | kWholeWord);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void export_styled(benchmark::State& state) {
    TMySynEdit editor(data());
    editor.set_language(1);
    editor.load_text(make_text(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const auto t = styled_text(editor, QStringLiteral("b.cpp"));
        benchmark::DoNotOptimize(t.runs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(load_reference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(replace_all)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(export_styled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
