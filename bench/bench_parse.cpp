// Parsing speed of the C-family parsers and of the PHP and Perl parsers built on
// them, on generated function bodies that mix every construct of the language.
// Throughput is reported as bytes per second.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "flow/perl2xmls.h"
#include "flow/php2xmls.h"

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

const char* const kPhpChunk =
    "  /* block comment with { braces } and ( parens */\r\n"
    "  $total = compute($a, $b->next, \"text; with } braces\", 'c');\r\n"
    "  if ($total > $limit && check(f(g(h($x))))) {\r\n"
    "    for ($i = 0; $i < $n; $i++) {\r\n"
    "      while ($p !== null) { $p = $p->next; if ($p->v) continue; }\r\n"
    "      do { --$n; } while ($n > 0);\r\n"
    "    }\r\n"
    "  } elseif ($total < 0) {\r\n"
    "    switch ($mode) {\r\n"
    "      case 1: case 2: handle($mode); break;\r\n"
    "      default: fallback();\r\n"
    "      case 3: { nested(); } more(); break;\r\n"
    "    }\r\n"
    "  } else {\r\n"
    "    try { risky(); } catch (Exception $e) { report($e->getMessage()); }\r\n"
    "  }\r\n"
    "  # hash comment\r\n"
    "  foreach ($rows as $key => $row):\r\n"
    "    $f = function ($x) use ($row) { return $x + $row; };\r\n"
    "    if ($row): echo $f(1); else: echo <<<EOT\r\n"
    "text with 'quotes' and { braces }\r\n"
    "EOT;\r\n"
    "    endif;\r\n"
    "  endforeach;\r\n"
    "again: $x = $y ? $a : $b; // line comment\r\n"
    "  if ($x) goto again; else return $x;\r\n";

const char* const kPerlChunk =
    "  # comment with { braces } and ( parens\r\n"
    "  my $total = compute($a, $b->{next}, \"text; with } braces\", 'c');\r\n"
    "  if ($total > $limit && check(f(g(h($x))))) {\r\n"
    "    for (my $i = 0; $i < $n; $i++) {\r\n"
    "      while (defined $p) { $p = $p->{next}; next if $p->{v}; }\r\n"
    "      do { --$n } while ($n > 0);\r\n"
    "    }\r\n"
    "  } elsif ($total < 0) {\r\n"
    "    foreach my $item (@list) { handle($item) unless $item =~ /^#/; }\r\n"
    "  } else {\r\n"
    "    my $ok = eval { risky(); 1 };\r\n"
    "    warn \"failed: $@\" unless $ok;\r\n"
    "  }\r\n"
    "  my @f = split /,/, $line;\r\n"
    "  $s =~ s{a;b}{c}g;\r\n"
    "  print <<EOT;\r\n"
    "text with 'quotes' and { braces }\r\n"
    "EOT\r\n"
    "=pod\r\n"
    "docs { here }\r\n"
    "=cut\r\n"
    "  my %h = map { ($_ => 1) } qw(a b c);\r\n"
    "AGAIN: $x = $y ? $a : $b / 2;\r\n"
    "  goto AGAIN if $x; return $x unless $y;\r\n";

// The chunk a parser's body repeats.
template <class Parser> const char* body_chunk() {
    return kChunk;
}
template <> const char* body_chunk<corvanta::flow::Tphpparser>() {
    return kPhpChunk;
}
template <> const char* body_chunk<corvanta::flow::Tperlparser>() {
    return kPerlChunk;
}

std::string make_body(std::size_t bytes, const char* chunk) {
    std::string body = "{\r\n";
    while (body.size() < bytes) body += chunk;
    body += "}\r\n";
    return body;
}

template <class Parser> void parse_body(benchmark::State& state) {
    const std::string body =
        make_body(static_cast<std::size_t>(state.range(0)), body_chunk<Parser>());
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

BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tphpparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tperlparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
