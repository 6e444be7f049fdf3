#!/usr/bin/env bash
# A short, bounded fuzzing run, seeded with the golden inputs. A fixed seed and
# run count make it repeatable; FUZZ_SEED and FUZZ_RUNS explore further. The
# inputs kept under tests/regressions/ are replayed by the tests instead: they
# are large on purpose and would slow every mutation down.
set -euo pipefail
bin=${1:?usage: run.sh BIN_DIR}
runs=${FUZZ_RUNS:-250000}
seed=${FUZZ_SEED:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Each input keeps its language and case in its name so that inputs with the
# same base name do not collide. The first byte of a fuzz input picks the level.
for f in "$root"/tests/flow/*/*/input.*; do
  [ -f "$f" ] || continue
  name=$(echo "${f#"$root"/tests/}" | tr '/' '_')
  { printf '\0'; cat "$f"; } > "$corpus/$name"
done
"$bin"/fuzz_flow -artifact_prefix="$bin/" -seed="$seed" -runs="$runs" -max_total_time=600 -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
echo "fuzz_flow: no crash or mismatch (seed $seed, at most $runs runs)"

# The routine finder, seeded with its golden inputs.
rcorpus=$(mktemp -d)
browser_corpus=$(mktemp -d)
vcorpus=$(mktemp -d)
trap 'rm -rf "$corpus" "$rcorpus" "$browser_corpus" "$vcorpus"' EXIT
for f in "$root"/tests/routines/*/*/input.*; do
  [ -f "$f" ] || continue
  cp "$f" "$rcorpus/$(echo "${f#"$root"/tests/}" | tr '/' '_')"
done
"$bin"/fuzz_routines -artifact_prefix="$bin/" -seed="$seed" -runs="${FUZZ_ROUTINE_RUNS:-50000}" -max_total_time=300 -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$rcorpus" 2>&1 | tail -n 8
echo "fuzz_routines: no crash or mismatch (seed $seed)"

# The class browser's tokenizer and parser, seeded with its golden inputs. Each
# run parses the input four times (as a header, a source and a pair), so it
# gets fewer runs.
browser_runs=${FUZZ_BROWSER_RUNS:-50000}
for f in "$root"/tests/browser/cases/*/input.* "$root"/tests/browser/cases/*/pair; do
  cp "$f" "$browser_corpus/$(basename "$(dirname "$f")")_$(basename "$f")"
done
"$bin"/fuzz_browser -artifact_prefix="$bin/" -seed="$seed" -runs="$browser_runs" -max_total_time=300 -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$browser_corpus" 2>&1 | tail -n 25
echo "fuzz_browser: no crash (seed $seed, at most $browser_runs runs)"

# The Visio export, seeded with the flow structures the parsers' golden cases
# expect and the Visio golden cases.
for f in "$root"/tests/flow/*/*/expected.xmls "$root"/tests/visio/lists/*/input.xmls; do
  [ -f "$f" ] || continue
  name=$(echo "${f#"$root"/tests/}" | tr '/' '_')
  { printf '\0'; head -n 1 "$f"; } > "$vcorpus/$name"
done
"$bin"/fuzz_visio -artifact_prefix="$bin/" -seed="$seed" -runs="${VISIO_FUZZ_RUNS:-50000}" -max_total_time=60 -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$vcorpus" 2>&1 | tail -n 12
echo "fuzz_visio: no crash (seed $seed, at most ${VISIO_FUZZ_RUNS:-50000} runs)"
