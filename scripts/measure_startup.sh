#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of the calculator beside three floors that the project builds (tools/startup):
#   floor a: an empty window of the calculator's size;
#   floor b: floor a plus one Chinese label in the window's embedded font;
#   floor c: floor b plus 8 tabs holding as many plain controls of each class as the form.
# Each start is timed from process start to the end of the first paint of the first exposed
# window, with the peak resident memory up to then, by a preloaded hook that then ends the
# process (the programs themselves read no environment for this). The four programs run in
# rounds, each round in a new random order, and the figures are the medians of the per-round
# ratios, so that drift of a busy machine falls on both sides of a ratio alike.
# Runs under the offscreen platform, and under xcb when a display is there (or xvfb-run is
# installed); with valgrind installed it also counts the user-space instructions of one start
# of each program under callgrind (offscreen), a figure that does not drift.
#
#   scripts/measure_startup.sh [build folder, default build] [rounds, default 31]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
rounds=${2:-31}

if [ -z "${MEASURE_STARTUP_XCB_ONLY:-}" ]; then
  cmake --build "$build_dir" --target varnholt startup_probe startup_floor2 startup_floor3 \
    startup_hook >/dev/null
fi
hook=$(find "$build_dir" -name 'libstartup_hook.so' -print -quit)
names=(a b c varnholt)
declare -A binary=(
  [a]=$(find "$build_dir" -name startup_probe -type f -perm -u+x -print -quit)
  [b]=$(find "$build_dir" -name startup_floor2 -type f -perm -u+x -print -quit)
  [c]=$(find "$build_dir" -name startup_floor3 -type f -perm -u+x -print -quit)
  [varnholt]="$build_dir/varnholt"
)
declare -A title=(
  [a]="floor a: empty window"
  [b]="floor b: + Chinese label"
  [c]="floor c: + 8 tabs, controls"
  [varnholt]="varnholt"
)

# One start on platform $1 of program $2: prints "<ms> <KiB>".
measure_once() {
  local t0 line
  t0=$(date +%s%N)
  line=$(QT_QPA_PLATFORM=$1 STARTUP_T0_NS=$t0 LD_PRELOAD=$hook "${binary[$2]}" 2>&1 >/dev/null |
    grep '^startup_ms=' || true)
  [ -n "$line" ] || { echo "no measurement from ${binary[$2]} on $1" >&2; exit 1; }
  sed -E 's/startup_ms=([0-9.]+) peak_rss_kib=([0-9]+)/\1 \2/' <<<"$line"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Interleaved rounds on platform $1; prints the table.
measure_platform() {
  local platform=$1 round name samples
  declare -A ms rss
  for name in "${names[@]}"; do measure_once "$platform" "$name" >/dev/null; done # warm caches
  samples=$(mktemp)
  for round in $(seq "$rounds"); do
    for name in $(printf '%s\n' "${names[@]}" | shuf); do
      echo "$round $name $(measure_once "$platform" "$name")" >>"$samples"
    done
  done
  awk -v platform="$platform" -v rounds="$rounds" '
    { ms[$1, $2] = $3; kib[$1, $2] = $4 }
    END {
      split("a b c varnholt", names, " ")
      for (r = 1; r <= rounds; ++r)
        for (i = 1; i <= 4; ++i) {
          n = names[i]
          print "ms", n, ms[r, n]; print "kib", n, kib[r, n]
          print "tr", n, ms[r, "varnholt"] / ms[r, n]; print "mr", n, kib[r, "varnholt"] / kib[r, n]
        }
    }' "$samples" >"$samples.values"
  printf '%s, %d interleaved rounds (medians; ratios are varnholt / floor, per round)\n' \
    "$platform" "$rounds"
  printf '  %-28s %10s %10s %11s %11s\n' "" "start (ms)" "peak (MiB)" "time ratio" "memory ratio"
  for name in "${names[@]}"; do
    local m k tr mr
    m=$(awk -v n="$name" '$1 == "ms" && $2 == n { print $3 }' "$samples.values" | median)
    k=$(awk -v n="$name" '$1 == "kib" && $2 == n { print $3 }' "$samples.values" | median)
    tr=$(awk -v n="$name" '$1 == "tr" && $2 == n { print $3 }' "$samples.values" | median)
    mr=$(awk -v n="$name" '$1 == "mr" && $2 == n { print $3 }' "$samples.values" | median)
    if [ "$name" = varnholt ]; then tr=-; mr=-; fi
    awk -v t="${title[$name]}" -v m="$m" -v k="$k" -v tr="$tr" -v mr="$mr" 'BEGIN {
      printf "  %-28s %10.1f %10.1f %11s %11s\n", t, m, k / 1024,
        tr == "-" ? "" : sprintf("%.2f", tr), mr == "-" ? "" : sprintf("%.2f", mr) }'
  done
  rm -f "$samples" "$samples.values"
}

# User-space instructions of one offscreen start of each program.
count_instructions() {
  local name out collected
  echo "instructions of one start (callgrind, offscreen)"
  for name in "${names[@]}"; do
    out=$(mktemp)
    collected=$(QT_QPA_PLATFORM=offscreen STARTUP_T0_NS=$(date +%s%N) LD_PRELOAD=$hook \
      valgrind --tool=callgrind --callgrind-out-file="$out" "${binary[$name]}" 2>&1 |
      sed -n -E 's/.*Collected : ([0-9]+).*/\1/p')
    rm -f "$out"
    printf '  %-28s %14s\n' "${title[$name]}" "$collected"
  done
}

if [ -n "${MEASURE_STARTUP_XCB_ONLY:-}" ]; then
  measure_platform xcb
  exit 0
fi

measure_platform offscreen
if [ -n "${DISPLAY:-}" ]; then
  measure_platform xcb
elif command -v xvfb-run >/dev/null; then
  MEASURE_STARTUP_XCB_ONLY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir" "$rounds"
else
  echo "xcb: no display and no xvfb-run, skipped"
fi
if command -v valgrind >/dev/null; then
  count_instructions
else
  echo "instructions: valgrind not installed, skipped"
fi
