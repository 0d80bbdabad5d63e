#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of the calculator against the smallest Widgets program with one window:
# time from process start to the first exposed window, and peak resident memory up to then.
# Both run under the offscreen platform with a preloaded hook that measures and then ends the
# process (tools/startup). The program itself reads no environment for this.
#
#   scripts/measure_startup.sh [build folder, default build] [runs, default 9]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
runs=${2:-9}

cmake --build "$build_dir" --target varnholt startup_probe startup_hook >/dev/null
hook=$(find "$build_dir" -name 'libstartup_hook.so' -print -quit)
probe=$(find "$build_dir" -name 'startup_probe' -type f -perm -u+x -print -quit)
program="$build_dir/varnholt"

# One run: prints "<ms> <KiB>".
measure_once() {
  local t0 line
  t0=$(date +%s%N)
  line=$(QT_QPA_PLATFORM=offscreen STARTUP_T0_NS=$t0 LD_PRELOAD=$hook "$1" 2>&1 >/dev/null |
    grep '^startup_ms=' || true)
  [ -n "$line" ] || { echo "no measurement from $1" >&2; exit 1; }
  sed -E 's/startup_ms=([0-9.]+) peak_rss_kib=([0-9]+)/\1 \2/' <<<"$line"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A ms rss
for name in probe program; do
  binary=$([ "$name" = probe ] && echo "$probe" || echo "$program")
  measure_once "$binary" >/dev/null # warm the file cache
  samples=$(for _ in $(seq "$runs"); do measure_once "$binary"; done)
  ms[$name]=$(cut -d' ' -f1 <<<"$samples" | median)
  rss[$name]=$(cut -d' ' -f2 <<<"$samples" | median)
done

awk -v pm="${ms[probe]}" -v pr="${rss[probe]}" -v vm="${ms[program]}" -v vr="${rss[program]}" \
  -v runs="$runs" 'BEGIN {
  printf "median of %d runs        first window (ms)   peak RSS (MiB)\n", runs
  printf "minimal Widgets program  %17.1f   %14.1f\n", pm, pr / 1024
  printf "varnholt                 %17.1f   %14.1f\n", vm, vr / 1024
  printf "ratio                    %17.2f   %14.2f\n", vm / pm, vr / pr
}'
