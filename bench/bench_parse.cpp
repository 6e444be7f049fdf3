// Parsing speed of the flow parsers on generated function bodies that mix
// every construct of their language, beside each other in one run.
// Throughput is reported as bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "flow/op2xmls.h"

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

// A Delphi routine body with every statement form of the Pascal parser.
const char* const kPascalChunk =
    "  { block comment with begin and end; } (* another; until *)\r\n"
    "  Total := Compute(A, B.Next, 'text; with end', #13#10) + $FF;\r\n"
    "  if (Total > Limit) and Check(F(G(H(X)))) then\r\n"
    "  begin\r\n"
    "    for I := 0 to N - 1 do\r\n"
    "    begin\r\n"
    "      while P <> nil do begin P := P^.Next; if P.V then Continue; end;\r\n"
    "      repeat Dec(N) until N <= 0;\r\n"
    "    end;\r\n"
    "  end\r\n"
    "  else if Total < 0 then\r\n"
    "    case Mode of\r\n"
    "      1, 2: Handle(Mode);\r\n"
    "      3: begin Nested; More; end;\r\n"
    "    else\r\n"
    "      Fallback;\r\n"
    "    end\r\n"
    "  else\r\n"
    "    with Form do Caption := 'x';\r\n"
    "  try\r\n"
    "    Risky;\r\n"
    "  except\r\n"
    "    on E: Exception do Log(E.Message);\r\n"
    "  end;\r\n"
    "  {$IFDEF DEBUG} Trace(Total); {$ELSE} Quiet; {$ENDIF}\r\n"
    "  List.Sort(function(const L, R: Integer): Integer begin Result := L - R; end);\r\n"
    "  if Done then Exit(Total);\r\n"
    "again: X := Y;\r\n"
    "  if X > 0 then goto again else Break;\r\n";

std::string make_body(std::size_t bytes, const char* chunk, const char* open, const char* close) {
    std::string body = open;
    while (body.size() < bytes) body += chunk;
    body += close;
    return body;
}

template <class Parser> void measure(benchmark::State& state, const std::string& body) {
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

template <class Parser> void parse_body(benchmark::State& state) {
    measure<Parser>(state,
                    make_body(static_cast<std::size_t>(state.range(0)), kChunk, "{\r\n", "}\r\n"));
}

void parse_pascal_body(benchmark::State& state) {
    measure<corvanta::flow::Topsparser>(state, make_body(static_cast<std::size_t>(state.range(0)),
                                                         kPascalChunk, "begin\r\n", "end;\r\n"));
}

BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcppsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

// One case statement whose arms fill the body: time per byte stays flat as
// the arms grow in number.
void parse_pascal_case_arms(benchmark::State& state) {
    measure<corvanta::flow::Topsparser>(
        state, make_body(static_cast<std::size_t>(state.range(0)),
                         "  1, 2: Handle(Mode);\r\n  3: begin A; if B then C; end;\r\n",
                         "case Mode of\r\n", "else\r\n  D;\r\nend;\r\n"));
}

BENCHMARK(parse_pascal_body)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(parse_pascal_case_arms)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
