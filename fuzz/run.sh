#!/usr/bin/env bash
# A short, bounded fuzzing run, seeded with the golden inputs.
set -euo pipefail
bin=${1:?usage: run.sh BIN_DIR}
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Each case keeps its own name so inputs with the same base name do not collide.
for f in "$root"/tests/flow/cases/*/input.*; do cp "$f" "$corpus/$(basename "$(dirname "$f")")"; done
"$bin"/fuzz_cparsers -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
echo "fuzz_cparsers: no crash in ${seconds}s"
