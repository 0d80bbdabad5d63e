#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Throughput and peak memory of `varnholt-calc batch` and `table`, as ratios against
# baselines measured in the same run:
#  - the program of a baseline revision (default: the one before the threaded batch), built
#    beside this one, on the same file of 10^6 mixed rows: rows per second with 1, 2, 4
#    and 8 workers (--jobs), and the ratio of one worker to the baseline;
#  - JSON against CSV on the same rows, with 1 and 8 workers;
#  - peak resident memory for 10^4 to 10^6 rows and for a table of 10^6 flows, beside that
#    of `varnholt-calc --version`;
#  - the output of 8 workers against that of one, byte for byte, in CSV and JSON;
#  - in process (bench/cli_bench_batch, 10^5 rows, one worker): the batch command beside
#    the page procedures alone and the pattern formatter alone;
#  - the CPU that --jobs 8 uses against one worker (user + system time over the wall time,
#    for each), and its rows per second against one worker's;
#  - with valgrind: instructions a row under callgrind (10^4 of the same rows less the header
#    alone, one worker), CSV and JSON beside the baseline's CSV, and the share of a row that
#    runs serially (the reader cutting the input into chunks, BatchReader::next, and the
#    writing of the computed blocks, BlockEmitter::emit, which the workers take turns at),
#    with the speed-up that this share allows 2, 4 and 8 workers (Amdahl's law), also for the
#    rows with their text cells quoted and CR LF line ends: the figures that a busy machine
#    does not move.
# Each timing is the median of ROUNDS interleaved rounds. The load average is printed at
# the start and the end: on a shared machine the figures are only as good as the cores that
# were free.
# Targets: 1 worker >= 1.3 x the baseline; >= 600,000 rows/s with 2 and >= 2,000,000 with
# 8; JSON <= 1.2 x CSV; peak memory < 20 MiB at any row count, for table too; 8 workers'
# output identical to one's; the serial share <= 5 % of a row; --jobs 8 >= 6 x the CPU of one
# worker on a free machine (or, on a busy one, >= 6 x from the serial share).
#
#   scripts/measure_batch.sh [build folder, default build] [baseline revision] [rounds, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
baseline_rev=${2:-bb4cd89}
rounds=${3:-3}
cmake --build "$build_dir" --target varnholt-calc cli_bench_batch >/dev/null
program="$build_dir/varnholt-calc"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== machine: $(nproc) cores usable; load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== building the baseline $baseline_rev"
mkdir -p "$work/base-src"
git archive "$baseline_rev" | tar -x -C "$work/base-src"
cmake -S "$work/base-src" -B "$work/base-build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_WINDOW=OFF -DVARNHOLT_BENCHMARKS=OFF -DVARNHOLT_TOOLS=OFF >/dev/null
cmake --build "$work/base-build" --target varnholt-calc -j "$(($(nproc) < 6 ? $(nproc) : 6))" >/dev/null
baseline="$work/base-build/varnholt-calc"

# The segments: six pages in turn, flows 1.0 to 40.9 l/s, lengths 10 to 999 m.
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
generate 1000000 >"$work/rows.csv"
rows=1000000

# run NAME COMMAND...: one timed run into $work/NAME.out; appends "seconds kib cpu-seconds"
# to NAME.times.
run() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >"$work/$name.out" 2>/dev/null || true
  # The last line: time puts "Command exited with non-zero status 3" (rows whose design
  # checks failed) before its figures.
  tail -n 1 "$work/time" | awk '{ print $1, $2, $3 + $4 }' >>"$work/$name.times"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { cut -d' ' -f1 "$work/$1.times" | median; }
peak() { cut -d' ' -f2 "$work/$1.times" | sort -n | tail -1; }
cpu() { cut -d' ' -f3 "$work/$1.times" | median; }

echo "== 10^6 rows, $rounds interleaved rounds; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 0; r < rounds; r++)); do
  run baseline "$baseline" batch "$work/rows.csv"
  for jobs in 1 2 4 8; do
    run "csv$jobs" "$program" batch "$work/rows.csv" --jobs "$jobs"
  done
  run json1 "$program" --format json batch "$work/rows.csv" --jobs 1
  run json8 "$program" --format json batch "$work/rows.csv" --jobs 8
done
echo "load average after the timed runs: $(cut -d' ' -f1-3 /proc/loadavg)"
base_s=$(seconds baseline)
# cores used: CPU seconds over wall seconds, which on a busy machine shows how many of the
# workers really ran.
printf "%-22s %9s %12s %16s %14s %11s\n" "" "seconds" "rows/s" "peak RSS (MiB)" "ratio to base" "cores used"
for name in baseline csv1 csv2 csv4 csv8 json1 json8; do
  s=$(seconds "$name")
  awk -v n="$name" -v s="$s" -v k="$(peak "$name")" -v r="$rows" -v b="$base_s" -v c="$(cpu "$name")" 'BEGIN {
    label = n == "baseline" ? "baseline, 1 core" : n ~ /^csv/ ? "csv, --jobs " substr(n, 4) : "json, --jobs " substr(n, 5)
    printf "%-22s %9.2f %12.0f %16.1f %14.2f %11.2f\n", label, s, r / s, k / 1024, b / s, c / s }'
done
awk -v c1="$(seconds csv1)" -v j1="$(seconds json1)" -v c8="$(seconds csv8)" -v j8="$(seconds json8)" \
  'BEGIN { printf "json / csv time: %.2f with 1 worker, %.2f with 8\n", j1 / c1, j8 / c8 }'
# The CPU that 8 workers keep busy against one: on a free machine with 8 cores or more, how
# far the work spreads; on a busy one, capped by the cores that were free.
awk -v c1="$(seconds csv1)" -v c8="$(seconds csv8)" -v u1="$(cpu csv1)" -v u8="$(cpu csv8)" 'BEGIN {
  printf "--jobs 8 against --jobs 1: CPU used %.2f / %.2f cores = %.2f x; rows/s %.2f x\n",
    u8 / c8, u1 / c1, (u8 / c8) / (u1 / c1), c1 / c8 }'
for format in csv json; do
  if cmp -s "$work/${format}1.out" "$work/${format}8.out"; then
    echo "$format: 8 workers' output identical to one's ($(wc -c <"$work/${format}1.out") bytes)"
  else
    echo "$format: 8 workers' output DIFFERS from one's"
  fi
done

echo
echo "== peak memory (default workers: $(nproc))"
floor=$(/usr/bin/time -f '%M' "$program" --version 2>&1 >/dev/null)
printf "%-30s %16s %12s\n" "" "peak RSS (MiB)" "over floor"
for count in 10000 100000 1000000; do
  head -n $((count + 1)) "$work/rows.csv" >"$work/part.csv"
  kib=$({ /usr/bin/time -f '%M' "$program" batch "$work/part.csv" 2>&1 >/dev/null || true; } | tail -1)
  awk -v c="$count" -v k="$kib" -v f="$floor" 'BEGIN {
    printf "%-30s %16.1f %12.2f\n", "batch, " c " rows", k / 1024, k / f }'
done
kib=$({ /usr/bin/time -f '%M' "$program" table steel --flows 0.001:1000:0.001 --sizes 100 \
  --format csv 2>&1 >/dev/null || true; } | tail -1)
awk -v k="$kib" -v f="$floor" 'BEGIN {
  printf "%-30s %16.1f %12.2f\n", "table, 10^6 flows", k / 1024, k / f }'
awk -v f="$floor" 'BEGIN { printf "floor: varnholt-calc --version, %.1f MiB\n", f / 1024 }'

echo
echo "== in process, 10^5 rows, one worker (median of 3)"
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
if command -v valgrind >/dev/null; then
  echo
  echo "== instructions a row (callgrind, 10^4 rows less the header alone, one worker)"
  head -n 10001 "$work/rows.csv" >"$work/ten.csv"
  head -n 1 "$work/rows.csv" >"$work/none.csv"
  collected() { { valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" 2>&1 >/dev/null ||
    true; } | sed -n -E 's/.*Collected : ([0-9]+).*/\1/p'; }
  per_row() { # program, options before the command word, options after it (split on blanks)
    local a b
    # shellcheck disable=SC2086
    a=$(collected "$1" $2 batch "$work/ten.csv" $3)
    cp "$work/cg.out" "$work/cg.rows"
    # shellcheck disable=SC2086
    b=$(collected "$1" $2 batch "$work/none.csv" $3)
    echo $(((a - b) / 10000))
  }
  base_ir=$(per_row "$baseline" "" "")
  csv_ir=$(per_row "$program" "" "--jobs 1")
  serial_of() { # the serial part of a row in the callgrind output $1
    callgrind_annotate --inclusive=yes "$1" 2>/dev/null | awk '
      /varnholt::cli::BatchReader::next\(/ && !r { v = $1; gsub(",", "", v); r = v }
      /varnholt::cli::BlockEmitter::emit\(/ && !e { v = $1; gsub(",", "", v); e = v }
      END { printf "%.0f", (r + e) / 10000 }'
  }
  serial=$(serial_of "$work/cg.rows")
  json_ir=$(per_row "$program" "--format json" "--jobs 1")
  # The same rows with every text cell quoted and CR LF line ends, as some spreadsheets write
  # them: the reader's scan then follows the quotes byte by byte.
  awk -F, 'NR == 1 { print; next } { printf "\"%s\",\"%s\",%s,\"%s\",%s\r\n", $1, $2, $3, $4, $5 }' \
    "$work/ten.csv" >"$work/quoted.csv"
  quoted_all=$(collected "$program" batch "$work/quoted.csv" --jobs 1)
  quoted_serial=$(serial_of "$work/cg.out")
  quoted_ir=$(((quoted_all - $(collected "$program" batch "$work/none.csv" --jobs 1)) / 10000))
  printf "%-34s %12s %14s\n" "" "per row" "ratio"
  printf "%-34s %12d %14s\n" "baseline, CSV" "$base_ir" "1.00"
  awk -v b="$base_ir" -v c="$csv_ir" -v j="$json_ir" -v s="$serial" -v q="$quoted_ir" \
    -v qs="$quoted_serial" 'BEGIN {
    printf "%-34s %12d %14.2f\n", "csv, --jobs 1", c, c / b
    printf "%-34s %12d %14.2f\n", "json, --jobs 1", j, j / b
    printf "json / csv: %.2f\n", j / c
    printf "serial part of a csv row (cutting the input into chunks, writing the blocks): %d, %.2f %%\n", s, 100 * s / c
    f = s / c
    printf "speed-up that it allows (Amdahl): %.2f x with 2 workers, %.2f x with 4, %.2f x with 8; at most %.0f x\n",
      1 / (f + (1 - f) / 2), 1 / (f + (1 - f) / 4), 1 / (f + (1 - f) / 8), c / s
    f = qs / q
    printf "text cells quoted, CR LF: %d a row, serial %d, %.2f %%; %.2f x with 8 workers\n",
      q, qs, 100 * f, 1 / (f + (1 - f) / 8) }'
fi
echo "== load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
