// Parsing speed of the C-family parsers on generated function bodies that mix
// every construct. Throughput is reported as bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"

namespace {

using corvanta::flow::parser_result;

const char* const kChunk =
    "  /* block comment with { braces } and ( parens */\r\n"
    "  int total = compute(a, b->next, \"text; with } braces\", 'c');\r\n"
    "  if (total > limit && check(f(g(h(x))))) {\r\n"
    "    for (i = 0; i < n; i++) {\r\n"
    "      while (p != NULL) { p = p->next; if (p->v) continue; }\r\n"
    "      do { --n; } while (n > 0);\r\n"
    "    }\r\n"
    "  } else if (total < 0) {\r\n"
    "    switch (mode) {\r\n"
    "      case 1: case 2: handle(mode); break;\r\n"
    "      default: fallback();\r\n"
    "      case 3: { nested(); } more(); break;\r\n"
    "    }\r\n"
    "  } else {\r\n"
    "    try { risky(); } catch (const std::exception& e) { log(e.what()); }\r\n"
    "  }\r\n"
    "#ifdef DEBUG\r\n"
    "  trace(__LINE__); // line comment\r\n"
    "#endif\r\n"
    "again: x = y ? a : b;\r\n"
    "  if (x) goto again; else return x;\r\n";

std::string make_body(std::size_t bytes) {
    std::string body = "{\r\n";
    while (body.size() < bytes) body += kChunk;
    body += "}\r\n";
    return body;
}

template <class Parser> void parse_body(benchmark::State& state) {
    const std::string body = make_body(static_cast<std::size_t>(state.range(0)));
    Parser parser;
    parser_result result;
    for (auto _ : state) {
        parser.parse(result, body);
        benchmark::DoNotOptimize(result.xmls.data());
    }
    if (!result.success) state.SkipWithError(result.message.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body.size()));
}

BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcppsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
