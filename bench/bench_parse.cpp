// Parsing speed of the flow parsers on generated procedure bodies that mix
// every construct of their language. Throughput is reported as bytes per
// second; each parser's figures stand beside the C family's of the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/cpp2xmls.h"
#include "flow/cs2xmls.h"
#include "flow/op2xmls.h"
#include "flow/perl2xmls.h"
#include "flow/php2xmls.h"
#include "flow/foxpro2xmls.h"
#include "flow/pbtoxmls.h"
#include "flow/vb2xmls.h"
#include "flow/vs2xmls.h"

namespace {

using corvanta::flow::parser_result;

// The C-family body that the C++ and C# parsers share through make_body, so both sets of figures
// come from the same bytes. Each copy puts braces and parens inside a block comment, a string and
// a character literal, and nests calls four deep. It also mixes for, while and do loops and an
// else-if. It has a switch whose default sits between cases and whose third case holds a braced
// block. It ends with a try and catch, preprocessor lines, and a label with a goto to it.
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

// PHP forms beside the C-like ones: $ variables, elseif and a hash comment. It has foreach and if
// in the colon form, closed by endif and endforeach. It adds a closure with use and a heredoc
// whose body holds quotes and braces.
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

// Perl forms: brace subscripts and statement modifiers with if and unless. It has a match pattern
// holding a hash sign and a brace-delimited substitution with a semicolon inside. It adds a
// heredoc, a POD block between =pod and =cut, map with a block, a qw list, and a slash used as
// division on the labelled line.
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

// Classic VB: an apostrophe comment naming If, Then and Else, and doubled quotes in a string. It
// has a one-line If with Else and colon-separated statements, and a one-line For loop. It adds an
// underscore continuation, Select Case with Case Is, a one-line With, Do ... Loop Until, While ...
// Wend and a date literal. The chunk holds no Failed label; the tail supplies it.
const char* const kVbChunk =
    "  ' Move the rows that are due; comment with If, Then and Else in it\r\n"
    "  On Error GoTo Failed\r\n"
    "  Set rs = db.OpenRecordset(\"SELECT * FROM t WHERE a = 'x' AND b = \"\"y\"\"\")\r\n"
    "  If rs.EOF Then Exit Sub Else total = total + rs!Amount: n = n + 1\r\n"
    "  If total > limit Then\r\n"
    "    For i = LBound(a) To UBound(a): a(i) = 0: Next i\r\n"
    "  ElseIf total < 0 Then\r\n"
    "    Do While Not rs.EOF\r\n"
    "      rs.MoveNext\r\n"
    "      If rs!Flag Then Exit Do\r\n"
    "    Loop\r\n"
    "  Else\r\n"
    "    Select Case mode\r\n"
    "      Case 1, 2: handle mode, _\r\n"
    "                    \"continued\"\r\n"
    "      Case Is > 10\r\n"
    "        With frm: .Caption = \"Big\": End With\r\n"
    "      Case Else\r\n"
    "        Do\r\n"
    "          k = k + 1\r\n"
    "        Loop Until k > 3\r\n"
    "    End Select\r\n"
    "  End If\r\n"
    "  While busy: DoEvents: Wend\r\n"
    "Again:\r\n"
    "  If d < #1/31/2000# Then GoTo Again\r\n";

// VB.NET forms: a Try with a filtered Catch and a Finally, and a query and a call that run across
// lines without an underscore. It has For Each with Continue For, Exit While inside a Case Else
// arm, and a one-line If with Return and Else.
const char* const kVbNetChunk =
    "  ' Move the rows that are due\r\n"
    "  Try\r\n"
    "    Dim rows = From r In table\r\n"
    "               Where r.Due AndAlso\r\n"
    "                     r.Amount > 0\r\n"
    "               Select r\r\n"
    "    For Each r In rows\r\n"
    "      If r Is Nothing Then Continue For\r\n"
    "      total += r.Amount\r\n"
    "    Next\r\n"
    "  Catch ex As InvalidOperationException When ex.Data IsNot Nothing\r\n"
    "    Log(ex,\r\n"
    "        \"move\")\r\n"
    "  Finally\r\n"
    "    Close()\r\n"
    "  End Try\r\n"
    "  Select Case mode\r\n"
    "    Case 1 : Handle(mode)\r\n"
    "    Case Else\r\n"
    "      While busy\r\n"
    "        If Done() Then Exit While\r\n"
    "      End While\r\n"
    "  End Select\r\n"
    "  If total > limit Then Return total Else total = 0\r\n";

// FoxPro forms: a star comment naming IF, ENDIF and DO CASE, an && trailing comment, and a
// bracketed string holding a semicolon. It has a semicolon line continuation, SCAN with DO CASE,
// LOOP and OTHERWISE, and FOR ... NEXT around DO WHILE ... ENDDO. It ends with a TEXT ... ENDTEXT
// block whose text holds IF.
const char* const kFoxproChunk =
    "  * Post the rows that are due; a comment with IF, ENDIF and DO CASE in it\r\n"
    "  lnTotal = lnNet * (1 + lnRate / 100) && gross\r\n"
    "  IF EMPTY(tcFile) OR !FILE(tcFile)\r\n"
    "    = MESSAGEBOX(\"Missing file: \" + tcFile, 48, [Post; check])\r\n"
    "    RETURN .F.\r\n"
    "  ELSE\r\n"
    "    SCAN FOR status = \"A\" AND BETWEEN(invdate, tdFrom, tdTo)\r\n"
    "      DO CASE\r\n"
    "      CASE type = \"C\"\r\n"
    "        lnTotal = lnTotal - amount\r\n"
    "      CASE INLIST(type, \"X\", \"V\")\r\n"
    "        LOOP\r\n"
    "      OTHERWISE\r\n"
    "        INSERT INTO ledger (account, amount) ;\r\n"
    "          VALUES (invoice.account, lnTotal)\r\n"
    "      ENDCASE\r\n"
    "    ENDSCAN\r\n"
    "  ENDIF\r\n"
    "  FOR lnI = 1 TO ALEN(laTotals)\r\n"
    "    DO WHILE lnI > 0\r\n"
    "      IF laTotals[lnI] = 0\r\n"
    "        EXIT\r\n"
    "      ENDIF\r\n"
    "      lnI = lnI - 1\r\n"
    "    ENDDO\r\n"
    "  NEXT\r\n"
    "  TEXT TO lcLog NOSHOW\r\n"
    "    Posted <<lnTotal>>; IF this were code\r\n"
    "  ENDTEXT\r\n"
    "  DO LogLine WITH lcLog\r\n";

// PowerScript forms: a one-line IF with ELSE, FOR with STEP, an & continuation inside a call, and
// tilde escapes in strings. It has ELSEIF, DO WHILE ... LOOP with EXIT, and CHOOSE CASE with CASE
// IS and a semicolon after case values. It also has DO ... LOOP UNTIL, embedded SQL over two lines
// ending in a semicolon, and TRY ... CATCH.
const char* const kPowerScriptChunk =
    "// Save the rows that are due; comment with IF, THEN and END IF in it\r\n"
    "IF dw_1.AcceptText() <> 1 THEN RETURN -1 ELSE ll_rows = dw_1.RowCount()\r\n"
    "IF ll_rows > il_limit THEN\r\n"
    "  FOR ll_row = 1 TO ll_rows STEP 1\r\n"
    "    ls_msg = \"Row ~\"\" + String(ll_row, &\r\n"
    "             \"#,##0\") + \"~\" of \" + String(ll_rows) /* count */\r\n"
    "    IF la_flags[ll_row] THEN CONTINUE\r\n"
    "  NEXT\r\n"
    "ELSEIF ll_rows < 0 THEN\r\n"
    "  DO WHILE ii_retries < 3\r\n"
    "    ii_retries ++\r\n"
    "    IF Open(w_retry) = 1 THEN EXIT\r\n"
    "  LOOP\r\n"
    "ELSE\r\n"
    "  CHOOSE CASE is_mode\r\n"
    "    CASE \"new\", \"copy\"; ll_row = dw_1.InsertRow(0)\r\n"
    "    CASE IS > \"x\"\r\n"
    "      la_values[ll_row, 2] = {1, 2, 3}\r\n"
    "    CASE ELSE\r\n"
    "      DO\r\n"
    "        ll_row++\r\n"
    "      LOOP UNTIL ll_row > 3\r\n"
    "  END CHOOSE\r\n"
    "END IF\r\n"
    "UPDATE orders SET status = 'P'\r\n"
    " WHERE order_no = :il_order USING SQLCA;\r\n"
    "TRY\r\n"
    "  super::ue_save()\r\n"
    "CATCH (RuntimeError re)\r\n"
    "  ROLLBACK USING SQLCA;\r\n"
    "END TRY\r\n";

// Head, then whole copies of chunk until the size reaches bytes, then tail, so no construct is cut
// and the result passes bytes by less than one chunk plus the tail.
std::string make_text(std::string_view head, std::string_view chunk, std::string_view tail,
                      std::size_t bytes) {
    std::string body(head);
    while (body.size() < bytes) body += chunk;
    body += tail;
    return body;
}

std::string make_body(std::size_t bytes) {
    return make_text("{\r\n", kChunk, "}\r\n", bytes);
}

// Left undefined, so only parsers with a specialization below can be measured; registering another
// one fails to compile.
template <class Parser> struct Body;
template <> struct Body<corvanta::flow::Tcppsparser> {
    static std::string make(std::size_t bytes) { return make_body(bytes); }
};
template <> struct Body<corvanta::flow::Tcsparser> {
    static std::string make(std::size_t bytes) { return make_body(bytes); }
};
template <> struct Body<corvanta::flow::Tvbsparser> {
    static std::string make(std::size_t bytes) {
        // Each copy's On Error GoTo Failed jumps to the one Failed label, which the tail places
        // before End Sub.
        return make_text("Private Sub Work()\r\n", kVbChunk, "Failed:\r\nEnd Sub\r\n", bytes);
    }
};
template <> struct Body<corvanta::flow::Tvsparser> {
    static std::string make(std::size_t bytes) {
        return make_text("Private Sub Work()\r\n", kVbNetChunk, "End Sub\r\n", bytes);
    }
};
template <> struct Body<corvanta::flow::Tphpparser> {
    static std::string make(std::size_t bytes) {
        return make_text("{\r\n", kPhpChunk, "}\r\n", bytes);
    }
};
template <> struct Body<corvanta::flow::Tperlparser> {
    static std::string make(std::size_t bytes) {
        return make_text("{\r\n", kPerlChunk, "}\r\n", bytes);
    }
};
template <> struct Body<corvanta::flow::Topsparser> {
    static std::string make(std::size_t bytes) {
        return make_text("begin\r\n", kPascalChunk, "end;\r\n", bytes);
    }
};

template <> struct Body<corvanta::flow::Tfoxproparser> {
    static std::string make(std::size_t bytes) {
        return make_text("PROCEDURE Post(tdFrom, tdTo)\r\n", kFoxproChunk, "ENDPROC\r\n", bytes);
    }
};
template <> struct Body<corvanta::flow::Tpbsparser> {
    static std::string make(std::size_t bytes) {
        // After the semicolon, the head line also declares the local ll_row that every copy of the
        // chunk uses.
        return make_text("public function long of_save ();long ll_row\r\n", kPowerScriptChunk,
                         "RETURN 1\r\nend function\r\n", bytes);
    }
};

// Parses `text` again and again and reports bytes per second.
template <class Parser> void measure(benchmark::State& state, const std::string& text) {
    // Parser and result are made once and reused by every iteration's parse.
    Parser parser;
    parser_result result;
    for (auto _ : state) {
        parser.parse(result, text);
        benchmark::DoNotOptimize(result.xmls.data());
    }
    // Checked once, on the last parse; a failure turns the run into an error that carries the
    // parser's message.
    if (!result.success) state.SkipWithError(result.message.c_str());
    // Counts input bytes, so parsers compare by source size whatever they produce.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

template <class Parser> void parse_body(benchmark::State& state) {
    measure<Parser>(state, Body<Parser>::make(static_cast<std::size_t>(state.range(0))));
}

// Each parser runs at 1 MB and 10 MB; equal rates at both sizes mean its time grows linearly with
// its input.
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcppsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tcsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tvbsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tvsparser)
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
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Topsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tfoxproparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(parse_body, corvanta::flow::Tpbsparser)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);

// One block If with N ElseIf arms, and one Select Case with N Case arms,
// repeated to about 1 MB: the time per byte stays the same as N grows.
std::string arms_text(bool elseif, int arms) {
    // With elseif and 2 arms the unit is If k = 0 Then, x = 0, ElseIf k = 1 Then, x = 1, ElseIf k
    // = 2 Then, x = 2, End If; otherwise it is Select Case k, Case 1: x = 1, Case 2: x = 2, End
    // Select.
    std::string unit = elseif ? "If k = 0 Then\r\n  x = 0\r\n" : "Select Case k\r\n";
    for (int i = 1; i <= arms; ++i) {
        const std::string n = std::to_string(i);
        unit += elseif ? "ElseIf k = " + n + " Then\r\n  x = " + n + "\r\n"
                       : "Case " + n + ": x = " + n + "\r\n";
    }
    unit += elseif ? "End If\r\n" : "End Select\r\n";
    // Whole units repeat to at least 1 MB, so more arms give fewer, longer units and not less
    // text.
    return make_text("", unit, "", 1 << 20);
}

void parse_elseif_arms(benchmark::State& state) {
    // Here range(0) is the arm count, not a byte size.
    measure<corvanta::flow::Tvbsparser>(state, arms_text(true, static_cast<int>(state.range(0))));
}
void parse_case_arms(benchmark::State& state) {
    measure<corvanta::flow::Tvbsparser>(state, arms_text(false, static_cast<int>(state.range(0))));
}
// ElseIf arms nest, so their chain stays below the nesting bound.
BENCHMARK(parse_elseif_arms)->Arg(10)->Arg(100)->Arg(900)->Unit(benchmark::kMillisecond);
// Case arms do not nest, so they go to 20,000, far beyond the largest ElseIf count.
BENCHMARK(parse_case_arms)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One Pascal case statement whose arms fill the body: time per byte stays flat
// as the arms grow in number.
void parse_pascal_case_arms(benchmark::State& state) {
    // Here range(0) is bytes: the head opens one case statement, each copy adds arms, and the tail
    // closes it with else, so 10 MB holds about ten times the arms of 1 MB.
    measure<corvanta::flow::Topsparser>(
        state, make_text("case Mode of\r\n",
                         "  1, 2: Handle(Mode);\r\n  3: begin A; if B then C; end;\r\n",
                         "else\r\n  D;\r\nend;\r\n", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(parse_pascal_case_arms)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
