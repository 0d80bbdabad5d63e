#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Throughput and peak memory of `varnholt-calc batch`, beside baselines measured in the same
# run:
#  - in-process (bench/cli_bench_batch, 10^5 rows): the batch command, the page procedures
#    alone on the same segments, and the pattern formatter alone on the numbers they print;
#  - the program on generated files of 10^4, 10^5 and 10^6 rows: rows per second and peak
#    resident memory, beside the peak memory of `varnholt-calc --version`.
# Targets: at least 300,000 rows/s on one core, peak memory under 20 MiB at any row count.
#
#   scripts/measure_batch.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cmake --build "$build_dir" --target varnholt-calc cli_bench_batch >/dev/null
program="$build_dir/varnholt-calc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== in process, 10^5 rows (median of 3)"
"$build_dir/bench/cli_bench_batch" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/bench.json" 2>/dev/null
awk -F'[:,]' '
  /"name": "BM_.*_median"/ { name = $2; gsub(/[" ]|BM_|_median/, "", name) }
  /"items_per_second"/ && name != "" { rate[name] = $2 + 0; name = "" }
  END {
    printf "%-20s %14s %22s\n", "", "rows/s", "ratio to the formatter"
    n = split("BatchCommand ProceduresAlone FormattingAlone", order, " ")
    for (i = 1; i <= n; i++)
      printf "%-20s %14.0f %22.2f\n", order[i], rate[order[i]], rate[order[i]] / rate["FormattingAlone"]
  }' "$work/bench.json"

# The segments of the benchmark: six pages in turn, flows 1.0 to 40.9 l/s, lengths 10 to 999 m.
generate() {
  awk -v rows="$1" 'BEGIN {
    print "material,size,flow,unit,length"
    split("steel cast-iron asbestos-cement plastic upvc concrete-full", m, " ")
    split("100 100 100 100 110 600", s, " ")
    for (i = 0; i < rows; i++) {
      k = i % 6 + 1
      printf "%s,%s,%d.%d,l/s,%d\n", m[k], s[k], 1 + i % 40, i % 10, 10 + i % 990
    }
  }'
}

echo
echo "== the program, one process per file"
floor=$(/usr/bin/time -f '%M' "$program" --version 2>&1 >/dev/null)
printf "%-12s %10s %12s %16s %12s\n" "rows" "seconds" "rows/s" "peak RSS (MiB)" "over floor"
for rows in 10000 100000 1000000; do
  generate "$rows" >"$work/rows.csv"
  read -r seconds kib < <(/usr/bin/time -f '%e %M' "$program" batch "$work/rows.csv" 2>&1 >/dev/null)
  awk -v r="$rows" -v s="$seconds" -v k="$kib" -v f="$floor" 'BEGIN {
    printf "%-12d %10.2f %12.0f %16.1f %12.2f\n", r, s, (s > 0 ? r / s : 0), k / 1024, k / f }'
done
awk -v f="$floor" 'BEGIN { printf "floor: varnholt-calc --version, %.1f MiB\n", f / 1024 }'
