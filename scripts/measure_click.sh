#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's calculation click (bench/window_bench_click: the steel page's OK, from the
# click to the last signal handler's return: the calculation, the record of the page menu
# and the screen-reader notice) beside the program of a baseline revision built in the same
# run (default bb4cd89, before the catalogue):
#  - median nanoseconds per click, ROUNDS interleaved rounds of both benchmarks (each
#    round's own median of 9 repetitions), and the ratio;
#  - instructions per click under callgrind (the inclusive count of QAbstractButton::click
#    over its calls), which a busy machine does not move.
# Targets: <= 5 us median, <= 40,000 instructions a click.
#
#   scripts/measure_click.sh [build folder, default build] [baseline revision] [rounds, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
baseline_rev=${2:-bb4cd89}
rounds=${3:-5}
cmake --build "$build_dir" --target window_bench_click >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "== machine: $(nproc) cores usable; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== building the baseline $baseline_rev"
mkdir -p "$work/base-src"
git archive "$baseline_rev" | tar -x -C "$work/base-src"
cmake -S "$work/base-src" -B "$work/base-build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_BENCHMARKS=ON -DVARNHOLT_TOOLS=OFF >/dev/null
cmake --build "$work/base-build" --target window_bench_click -j "$(($(nproc) < 6 ? $(nproc) : 6))" >/dev/null

declare -A bench=([ours]="$build_dir/bench/window_bench_click"
  [baseline]="$work/base-build/bench/window_bench_click")
cases="BM_SteelClickDn80 BM_SteelClickDn200Wall8"

# median ns of each case, one line "case ns" each, appended to $work/NAME.times
for ((r = 0; r < rounds; r++)); do
  for name in baseline ours; do
    "${bench[$name]}" --benchmark_filter=BM_SteelClickDn 2>/dev/null | awk '$1 ~ /_median$/ { split($1, p, "/"); print p[1], $2 }' \
      >>"$work/$name.times"
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "== median ns per click, $rounds interleaved rounds"
printf "%-26s %10s %10s %7s\n" "" "ours" "baseline" "ratio"
for c in $cases; do
  a=$(awk -v c="$c" '$1 == c { print $2 }' "$work/ours.times" | median)
  b=$(awk -v c="$c" '$1 == c { print $2 }' "$work/baseline.times" | median)
  awk -v c="$c" -v a="$a" -v b="$b" 'BEGIN { printf "%-26s %10.0f %10.0f %7.2f\n", c, a, b, a / b }'
done

if command -v valgrind >/dev/null; then
  echo "== instructions per click (callgrind)"
  printf "%-26s %10s %10s %7s\n" "" "ours" "baseline" "ratio"
  for c in $cases; do
    for name in ours baseline; do
      valgrind --tool=callgrind --collect-atstart=no --toggle-collect='QAbstractButton::click()' \
        --callgrind-out-file="$work/$name.cg" "${bench[$name]}" --benchmark_filter="$c/" \
        --benchmark_min_time=0.3 >/dev/null 2>&1
      # The clicks of the benchmark's loop: the calls of click() from runClicks.
      callgrind_annotate --tree=caller --inclusive=yes "$work/$name.cg" 2>/dev/null |
        awk '!done && /< .*runClicks.*\([0-9,]+x\)/ {
               n = $0; sub(/.*\(/, "", n); sub(/x\).*/, "", n); gsub(",", "", n)
               ir = $1; gsub(",", "", ir); print int(ir / n); done = 1 }' >"$work/$name.ir"
    done
    awk -v c="$c" -v a="$(cat "$work/ours.ir")" -v b="$(cat "$work/baseline.ir")" \
      'BEGIN { printf "%-26s %10d %10d %7.2f\n", c, a, b, a / b }'
  done
fi
