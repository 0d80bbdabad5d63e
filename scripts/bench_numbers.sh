#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The number code beside the standard library, as ratios measured in one run: each formatter
# case against to_chars at the same precision plus building the std::string, the reader
# against from_chars. Repetitions of all benchmarks are interleaved in random order and the
# ratios are those of the medians, so that a busy machine weighs on both sides alike.
# Beside the times, the instructions per number of each case and its yardstick under
# callgrind (bench/count_numbers, 10240 numbers each), the figure a busy machine does not move.
#
#   scripts/bench_numbers.sh [build folder, default build] [repetitions, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
repetitions=${2:-15}
cmake --build "$build_dir" --target bench_numbers count_numbers >/dev/null

"$build_dir/bench/bench_numbers" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.05 2>/dev/null |
  awk '$1 ~ /_median$/ { name = $1; sub(/^BM_/, "", name); sub(/_median$/, "", name); ns[name] = $2 }
  END {
    split("FormatFloat_4Decimals:ToChars_Fixed4:\"0.####\" (parsed once)|" \
          "FormatFloat_4Decimals_Extended:ToChars_Fixed4_Extended:\"0.####\", long doubles (parsed once)|" \
          "FormatFloat_10FixedDecimals:ToChars_Fixed10:\"0.0000000000\" (parsed once)|" \
          "FormatFloat_Accounting:ToChars_Fixed2:\"#,##0.00;(#,##0.00);'"'"'zero'"'"'\" (parsed once)|" \
          "FormatFloat_4Decimals_OneCall:ToChars_Fixed4:\"0.####\", formatFloat, same pattern|" \
          "FormatFloat_4Decimals_ParsingEachTime:ToChars_Fixed4:\"0.####\", formatFloat, patterns alternating|" \
          "FormatFloat_General:ToChars_General15:general format (15 digits)|" \
          "ReadFloat_Short:FromChars_Short:reader, up to 4 decimals|" \
          "ReadFloat_17Digits:FromChars_17Digits:reader, 17 digits", rows, "|")
    printf "%-48s %9s %9s %7s\n", "median ns per number", "ours", "baseline", "ratio"
    for (i = 1; i in rows; ++i) {
      split(rows[i], f, ":")
      printf "%-48s %9.1f %9.1f %7.2f\n", f[3], ns[f[1]], ns[f[2]], ns[f[1]] / ns[f[2]]
    }
  }'

if command -v valgrind >/dev/null; then
  count=10240
  instructions() {
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runCase*' \
      --callgrind-out-file=/dev/null "$build_dir/bench/count_numbers" "$1" "$count" 2>&1 |
      awk -v n="$count" '/Collected :/ { printf "%.0f", $NF / n }'
  }
  echo
  printf "%-48s %9s %9s %7s\n" "instructions per number (callgrind)" "ours" "baseline" "ratio"
  for pair in "FormatFloat_4Decimals:ToChars_Fixed4:\"0.####\"" \
    "FormatFloat_10FixedDecimals:ToChars_Fixed10:\"0.0000000000\"" \
    "FormatFloat_Accounting:ToChars_Fixed2:\"#,##0.00;(#,##0.00);'zero'\"" \
    "FormatFloat_General:ToChars_General15:general format (15 digits)" \
    "ReadFloat_Short:FromChars_Short:reader, up to 4 decimals" \
    "ReadFloat_17Digits:FromChars_17Digits:reader, 17 digits"; do
    IFS=: read -r ours theirs label <<<"$pair"
    a=$(instructions "$ours")
    b=$(instructions "$theirs")
    awk -v l="$label" -v a="$a" -v b="$b" 'BEGIN { printf "%-48s %9d %9d %7.2f\n", l, a, b, a / b }'
  done
fi
