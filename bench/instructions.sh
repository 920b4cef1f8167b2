#!/usr/bin/env bash
# Counts the instructions each side of a paired benchmark runs, on a machine
# without hardware counters: the benchmark runs under callgrind, which counts
# only inside the named functions of each side (everything else, the account
# set's filling above all, runs uncounted), and the two totals are printed
# with their ratio. Each side runs the same number of times in a paired
# benchmark (its untimed first runs and warm-up included), so the ratio of
# the totals is the ratio per run.
#
#   bench/instructions.sh <benchmark program> <benchmark filter> <program functions> <hand functions> [args...]
#
# The functions are callgrind patterns separated by commas, for example
#   bench/instructions.sh build/bench/bench/bench_money 'BM_PaymentAudit/backend:0/documents:20/varying:0' \
#       '*program::save*,*program::audit*' '*hand::save*,*hand::audit*'
# Smaller account sets keep the run short: LEDGERDESK_BENCH_LEDGER=20000 for
# bench_family, LEDGERDESK_BENCH_DOCUMENTS=41000 for bench_money. The
# benchmarks are measured from an optimised build without sanitizers and
# tests, which CI does not make:
#   tools/build build/bench Release -DLEDGERDESK_TESTS=OFF
set -euo pipefail
[ $# -ge 4 ] || { sed -n 2,20p "$0"; exit 2; }
BENCH="$1" FILTER="$2" PROGRAM="$3" HAND="$4"
shift 4
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
toggles=()
IFS=, read -ra program <<<"$PROGRAM"
IFS=, read -ra hand <<<"$HAND"
for f in "${program[@]}" "${hand[@]}"; do toggles+=("--toggle-collect=$f"); done
LEDGERDESK_BENCH_REPETITIONS="${LEDGERDESK_BENCH_REPETITIONS:-1}" \
  valgrind --tool=callgrind --collect-atstart=no "${toggles[@]}" --callgrind-out-file="$OUT/cg.out" \
  "$BENCH" --benchmark_filter="$FILTER" --benchmark_repetitions=1 --benchmark_min_time=0.01s "$@" >"$OUT/bench.txt" 2>"$OUT/valgrind.txt" ||
  { cat "$OUT/valgrind.txt" >&2; exit 1; }
callgrind_annotate --inclusive=yes --threshold=100 "$OUT/cg.out" >"$OUT/annotated.txt"
# The inclusive count of the first function a pattern names (a shell pattern
# matched against the annotated lines, its stars as wildcards).
count() {
  local pattern="$1"
  local regex
  regex="$(printf '%s' "$pattern" | sed -e 's/[][().^$+?{}|\\]/\\&/g' -e 's/\*/.*/g')"
  grep -E "$regex" "$OUT/annotated.txt" | head -1 | awk '{gsub(",", "", $1); print $1 + 0}'
}
total() {
  local sum=0 n
  for f in "$@"; do
    n="$(count "$f")"
    sum=$((sum + ${n:-0}))
  done
  echo "$sum"
}
p="$(total "${program[@]}")"
h="$(total "${hand[@]}")"
grep -E "^(BM_|[-]+$|Benchmark)" "$OUT/bench.txt" | grep -v "^-" || true
printf '%-44s %16s %16s %7s\n' "instructions, program / hand-written" "program" "hand-written" "ratio"
if [ "$h" -gt 0 ]; then
  printf '%-44s %16d %16d %7.3f\n' "$FILTER" "$p" "$h" "$(echo "$p / $h" | bc -l)"
else
  printf '%-44s %16d %16d %7s\n' "$FILTER" "$p" "$h" "-"
fi
