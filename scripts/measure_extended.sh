#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The software extended type against the x87 long double on this x86-64 machine, in one run:
# two release builds of the core and the command line (build-measure/x87 and
# build-measure/soft, the second with -DVARNHOLT_SOFT_EXTENDED=ON), each measured by
# callgrind's instruction counts (stable on a busy machine) and by the clock:
#   - one page calculation: the steel page's worked example (10 l/s, DN 100, 1000 m), the
#     counts of 2000 and of 1000 calculations apart, divided by 1000;
#   - one batch row: `batch --jobs 1` on the corpus's first batch file repeated 8 and 4
#     times, apart, divided by the rows between;
#   - the elementary functions' first use: one call of each from cold, less a run that does
#     nothing.
# The ratios are soft / x87.
#
#   scripts/measure_extended.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$root/build-measure"
mkdir -p "$work"

for kind in x87 soft; do
  soft=OFF
  [[ $kind == soft ]] && soft=ON
  cmake -S "$root" -B "$work/$kind" -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_WINDOW=OFF \
    -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCHMARKS=ON -DVARNHOLT_SOFT_EXTENDED=$soft \
    >"$work/$kind-configure.log"
  cmake --build "$work/$kind" -j "${JOBS:-4}" --target cost_extended varnholt-calc \
    >"$work/$kind-build.log"
done

# Batch files of 4 and 8 copies of the corpus's first file (150 rows each).
source_file="$root/tests/corpus/batch-00.csv"
rows=$(($(wc -l <"$source_file") - 1))
for copies in 4 8; do
  {
    head -1 "$source_file"
    for ((k = 0; k < copies; ++k)); do tail -n +2 "$source_file"; done
  } >"$work/batch-$copies.csv"
done

instructions() { # the program's instruction count under callgrind (whatever its exit status)
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    awk '/Collected :/ { print $NF }'
}

declare -A count
for kind in x87 soft; do
  bin="$work/$kind"
  cost="$bin/bench/cost_extended"
  count[$kind,page]=$((($(instructions "$cost" page 2000) - $(instructions "$cost" page 1000)) / 1000))
  count[$kind,first]=$(($(instructions "$cost" first) - $(instructions "$cost" none)))
  a=$(instructions "$bin/varnholt-calc" batch "$work/batch-4.csv" --jobs 1)
  b=$(instructions "$bin/varnholt-calc" batch "$work/batch-8.csv" --jobs 1)
  count[$kind,row]=$(((b - a) / (4 * rows)))
  # The clock: the page in a loop of 20000, the batch of 8 copies (best of 5).
  count[$kind,page_us]=$("$cost" page 20000 | awk '{ print $3 }')
  best=""
  for ((k = 0; k < 5; ++k)); do
    start=$(date +%s%N)
    "$bin/varnholt-calc" batch "$work/batch-8.csv" --jobs 1 >/dev/null 2>&1 || true
    took=$((($(date +%s%N) - start) / 1000))
    [[ -z $best || $took -lt $best ]] && best=$took
  done
  count[$kind,row_us]=$(awk -v t="$best" -v n="$((8 * rows))" 'BEGIN { printf "%.2f", t / n }')
done

printf '%-44s %12s %12s %7s\n' "instructions (callgrind)" "x87" "soft" "ratio"
for what in page row first; do
  case $what in
    page) label="one page calculation (steel worked example)" ;;
    row) label="one batch row (corpus batch-00.csv)" ;;
    first) label="elementary functions' first use" ;;
  esac
  printf '%-44s %12d %12d %7.2f\n' "$label" "${count[x87,$what]}" "${count[soft,$what]}" \
    "$(awk -v a="${count[soft,$what]}" -v b="${count[x87,$what]}" 'BEGIN { print a / b }')"
done
printf '%-44s %12s %12s %7s\n' "time (us)" "x87" "soft" "ratio"
for what in page_us row_us; do
  label="one page calculation"
  [[ $what == row_us ]] && label="one batch row (whole run, best of 5)"
  printf '%-44s %12s %12s %7.2f\n' "$label" "${count[x87,$what]}" "${count[soft,$what]}" \
    "$(awk -v a="${count[soft,$what]}" -v b="${count[x87,$what]}" 'BEGIN { print a / b }')"
done
