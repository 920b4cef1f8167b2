#!/usr/bin/env bash
# Runs a paired benchmark twice in one go and prints, per benchmark, the
# times of both sides (medians, as the benchmark reports them) beside the
# instructions each side runs per run, with both ratios. The instructions
# come from a second run under callgrind, on a machine without hardware
# counters: counting is off except during each timed run of a side, which
# the benchmark's harness (CountedRun in timing.h) writes out by itself, so
# the filling of the account set, the untimed first runs and the comparison
# of stored rows count nothing; the median over a side's runs is printed.
#
#   bench/instructions.sh <benchmark program> <benchmark filter> [args...]
#
# for example
#   LEDGERDESK_BENCH_LEDGER=20000 bench/instructions.sh build/bench/bench/bench_family \
#       'BM_SaveAndAuditDelivery/0/'
# The callgrind run uses LEDGERDESK_BENCH_ROUNDS (default 5) rounds and one
# repetition; the timed run the benchmark's own defaults. Smaller account
# sets keep the callgrind run short: LEDGERDESK_BENCH_LEDGER=20000 for
# bench_family, LEDGERDESK_BENCH_DOCUMENTS=41000 for bench_money (both runs
# then use it). The benchmarks are measured from an optimised build without
# sanitizers and tests, which CI does not make:
#   tools/build build/bench Release -DLEDGERDESK_TESTS=OFF
# LEDGERDESK_BENCH_TIMES=0 skips the timed run; LEDGERDESK_BENCH_KEEP=1
# keeps the run's files (callgrind's dumps of each side's runs, for
# callgrind_annotate) and the SQLite account set.
set -euo pipefail
[ $# -ge 2 ] || { sed -n 2,26p "$0"; exit 2; }
BENCH="$1" FILTER="$2"
shift 2
OUT="$(mktemp -d)"
[ -n "${LEDGERDESK_BENCH_KEEP:-}" ] && echo "kept in $OUT" >&2 || trap 'rm -rf "$OUT"' EXIT
if [ "${LEDGERDESK_BENCH_TIMES:-1}" != 0 ]; then
  "$BENCH" --benchmark_filter="$FILTER" "$@" >"$OUT/times.txt"
  # The ratio table the benchmark prints last: name, program ms, hand ms, ratio, load.
  awk '/^program \/ hand-written .* ms /{on=1; next} on && NF==5 {print $1, $2, $3, $5} on && NF!=5 {on=0}' \
    "$OUT/times.txt" | sed -e 's#/manual_time##' -e 's#/repeats:[0-9]*##' >"$OUT/times.tab"
else
  : >"$OUT/times.tab"
fi
LEDGERDESK_BENCH_ROUNDS="${LEDGERDESK_BENCH_ROUNDS:-5}" LEDGERDESK_BENCH_REPETITIONS=1 \
  valgrind --tool=callgrind --collect-atstart=no --dump-instr=no --dump-line=no \
  --callgrind-out-file="$OUT/cg.out" \
  "$BENCH" --benchmark_filter="$FILTER" --benchmark_repetitions=1 "$@" >"$OUT/bench.txt" 2>"$OUT/valgrind.txt" ||
  { cat "$OUT/valgrind.txt" >&2; exit 1; }
# Each dump: its trigger (a side's run, or the end of a benchmark) and its count.
for f in $(ls "$OUT"/cg.out.* 2>/dev/null | awk -F. '{print $NF "\t" $0}' | sort -n | cut -f2); do
  awk '/^desc: Trigger: Client Request: /{sub(/^desc: Trigger: Client Request: /, ""); t=$0}
       /^(summary|totals):/{n=$2} END{print t "\t" n}' "$f"
done >"$OUT/dumps.tab"
# Runs are the benchmark's whose end mark follows them; the median per side.
awk -F'\t' '
  function median(list,   a, k, i, j, x) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return k == 0 ? 0 : (k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2)
  }
  $1 ~ /^ld-run / { split($1, w, " "); side = w[2]; runs[side] = runs[side] " " $2; next }
  $1 ~ /^ld-end / {
    name = substr($1, 8); sub(/\/manual_time$/, "", name); sub(/\/repeats:[0-9]+/, "", name)
    if (runs["program"] != "" && runs["hand"] != "") print name, median(runs["program"]), median(runs["hand"])
    delete runs
  }' "$OUT/dumps.tab" >"$OUT/instructions.tab"
printf '%-48s %10s %10s %6s %14s %14s %6s %5s\n' "program / hand-written" "program ms" "hand ms" "ratio" \
  "program Ir" "hand Ir" "ratio" "load"
awk 'FILENAME == ARGV[1] { t[$1] = $2 " " $3 " " $4; next }
     { split(t[$1], x, " "); pm = x[1]; hm = x[2]; ld = x[3]
       printf "%-48s %10s %10s %6s %14.0f %14.0f %6.3f %5s\n", $1,
         pm == "" ? "-" : sprintf("%.3f", pm), hm == "" ? "-" : sprintf("%.3f", hm),
         (pm == "" || hm == 0) ? "-" : sprintf("%.2f", pm / hm), $2, $3, ($3 > 0 ? $2 / $3 : 0), (ld == "" ? "-" : ld) }' \
  "$OUT/times.tab" "$OUT/instructions.tab"
