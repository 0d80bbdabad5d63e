#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up cost of the calculator beside the floors that the project builds (tools/startup):
#   floor a: an empty window of the calculator's size;
#   floor b: floor a plus one Chinese label in the window's embedded font;
#   floor c: floor b plus 8 tabs holding as many plain controls of each class as the form;
#   floor d: the form itself (tform1.ui, copied at configure time) as plain widgets: every
#   control with its class, geometry, page, caption, list items and notice text, in the
#   window font set up as the calculator sets it up, without logic, pictures or aids;
#   floors b' and c': b and c in the desktop's Noto Sans CJK SC (fonts-noto-cjk), the font the
#   window used before it carried its own subset (left out when that font is not installed).
# Floor d is the yardstick; a to c and b', c' are context.
# Each start is timed from process start to the end of the first paint of the first exposed
# window, with the peak resident memory up to then, by a preloaded hook that then ends the
# process (the programs themselves read no environment for this). The four programs run in
# rounds, each round in a new random order, and the figures are the medians of the per-round
# ratios (with their quartiles), so that drift of a busy machine falls on both sides of a
# ratio alike.
# Runs under the offscreen platform, and under xcb when a display is there (or xvfb-run is
# installed); with valgrind installed it also counts the user-space instructions of one start
# of each program under callgrind (offscreen), a figure that does not drift, and where the
# calculator's and floor d's instructions go, phase by phase (inclusive).
# Beside Debian's desktop calculators (speedcrunch, kcalc, galculator, gnome-calculator,
# installed for the run when missing and the script runs as root): under one Xvfb of their
# own, interleaved rounds of each start from its exec to its first drawing (the first damage
# that the X server reports on its window, tools/startup/firstdrawing.cpp) with its peak
# resident memory then, and per round the ratio of each peer's time to the calculator's.
# The xcb part and the peers' part each run under a session bus of their own (dbus-run-session),
# every program alike, as on a desktop: without one, Qt's D-Bus library starts dbus-launch for
# the accessibility bridge, which no desktop session does.
#
#   scripts/measure_startup.sh [build folder, default build] [rounds, default 31]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
rounds=${2:-31}

if [ -n "${MEASURE_STARTUP_XCB_ONLY:-}${MEASURE_STARTUP_PEERS_ONLY:-}" ] &&
  [ -z "${MEASURE_STARTUP_OWN_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null ||
    { echo "no dbus-run-session (apt-get install dbus)" >&2; exit 1; }
  MEASURE_STARTUP_OWN_BUS=1 exec dbus-run-session -- "$0" "$build_dir" "$rounds"
fi

if [ -z "${MEASURE_STARTUP_XCB_ONLY:-}${MEASURE_STARTUP_PEERS_ONLY:-}" ]; then
  cmake --build "$build_dir" --target varnholt startup_probe startup_floor2 startup_floor3 \
    startup_floor4 startup_floor2_noto startup_floor3_noto startup_hook >/dev/null
  cmake --build "$build_dir" --target startup_firstdrawing >/dev/null 2>&1 || true
fi
hook=$(find "$build_dir" -name 'libstartup_hook.so' -print -quit)
program() { find "$build_dir" -name "$1" -type f -perm -u+x -print -quit; }
names=(a b c)
declare -A binary=(
  [a]=$(program startup_probe)
  [b]=$(program startup_floor2)
  [c]=$(program startup_floor3)
  [d]=$(program startup_floor4)
  [b_noto]=$(program startup_floor2_noto)
  [c_noto]=$(program startup_floor3_noto)
  [varnholt]="$build_dir/varnholt"
)
if fc-list : family | grep -c "Noto Sans CJK SC" >/dev/null; then
  names+=(b_noto c_noto)
fi
names+=(d varnholt)
declare -A title=(
  [a]="floor a: empty window"
  [b]="floor b: + Chinese label"
  [c]="floor c: + 8 tabs, controls"
  [b_noto]="floor b': b in Noto CJK"
  [c_noto]="floor c': c in Noto CJK"
  [d]="floor d: the form, plain"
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
# "Q1-Q3" of the numbers on standard input (nearest rank).
quartiles() {
  sort -g | awk '{ v[NR] = $1 } END {
    q1 = int((NR + 3) / 4); q3 = int((3 * NR + 3) / 4); printf "%.2f-%.2f", v[q1], v[q3] }'
}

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
  awk -v platform="$platform" -v rounds="$rounds" -v list="${names[*]}" '
    { ms[$1, $2] = $3; kib[$1, $2] = $4 }
    END {
      count = split(list, names, " ")
      for (r = 1; r <= rounds; ++r)
        for (i = 1; i <= count; ++i) {
          n = names[i]
          print "ms", n, ms[r, n]; print "kib", n, kib[r, n]
          print "tr", n, ms[r, "varnholt"] / ms[r, n]; print "mr", n, kib[r, "varnholt"] / kib[r, n]
        }
    }' "$samples" >"$samples.values"
  printf '%s%s, %d interleaved rounds (medians; ratios are varnholt / floor, per round)\n' \
    "$platform" "${MEASURE_STARTUP_OWN_BUS:+ under one session bus of their own}" "$rounds"
  printf '  %-28s %10s %10s %17s %17s\n' "" "start (ms)" "peak (MiB)" "time ratio (Q1-Q3)" \
    "memory ratio (Q1-Q3)"
  for name in "${names[@]}"; do
    local m k tr mr tq mq values
    values() { awk -v kind="$1" -v n="$name" '$1 == kind && $2 == n { print $3 }' "$samples.values"; }
    m=$(values ms | median)
    k=$(values kib | median)
    tr=$(values tr | median)
    mr=$(values mr | median)
    tq=$(values tr | quartiles)
    mq=$(values mr | quartiles)
    if [ "$name" = varnholt ]; then tr=-; mr=-; fi
    awk -v t="${title[$name]}" -v m="$m" -v k="$k" -v tr="$tr" -v mr="$mr" -v tq="$tq" -v mq="$mq" '
      BEGIN {
        printf "  %-28s %10.1f %10.1f %17s %17s\n", t, m, k / 1024,
          tr == "-" ? "" : sprintf("%.2f (%s)", tr, tq), mr == "-" ? "" : sprintf("%.2f (%s)", mr, mq) }'
  done
  rm -f "$samples" "$samples.values"
}

# Inclusive instructions of the phases of a start of program $2, from callgrind output file
# $1: loading and relocating the libraries, the application object, the fonts (and for the
# calculator the font configuration read on a thread of its own), building the
# window, showing it and the event loop up to the end of the first paint.
phases() {
  local annotated
  annotated=$(callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null)
  phase() { # title, pattern of the function's name after "file:"
    # The pattern through the environment, which no awk reads escape sequences from.
    PHASE="$2" awk -v t="$1" '$0 ~ ENVIRON["PHASE"] {
      gsub(",", "", $1); printf "    %-34s %8.1f M\n", t, $1 / 1e6; exit }' <<<"$annotated"
  }
  phase "loading and relocation" ":_dl_start "
  phase "QApplication" ":QApplication::QApplication\\(int&"
  phase "fonts (setProgramFonts)" ":(varnholt::)?setProgramFonts\\(\\)"
  if [ "$2" = varnholt ]; then
    phase "  read ahead on a thread (StartAhead)" "StartAhead.*::_M_run\\(\\)"
    phase "building the window (TForm1)" ":varnholt::TForm1::TForm1\\("
    phase "  of which the form (setupUi)" ":Ui_TForm1::setupUi\\("
    phase "  of which the tab bar's size" ":QTabBar::sizeHint\\(\\) const "
    phase "  of which glyphs and icon" ":varnholt::setGlyphs\\("
    phase "  of which the first picture" ":varnholt::decodePicturesWhenShown\\("
    phase "  of which the window aids" ":varnholt::installWindowAids\\("
  else
    phase "building the window (setupUi)" ":Ui_TForm1::setupUi\\("
  fi
  phase "showing it (show)" ":QWidget::show\\(\\) "
  phase "event loop to the first paint" ":QApplication::exec\\(\\) "
}

# User-space instructions of one offscreen start of each program.
count_instructions() {
  local name out collected
  declare -A count
  echo "instructions of one start (callgrind, offscreen)"
  for name in "${names[@]}"; do
    out=$(mktemp)
    collected=$(QT_QPA_PLATFORM=offscreen STARTUP_T0_NS=$(date +%s%N) LD_PRELOAD=$hook \
      valgrind --tool=callgrind --callgrind-out-file="$out" "${binary[$name]}" 2>&1 |
      sed -n -E 's/.*Collected : ([0-9]+).*/\1/p')
    count[$name]=$collected
    printf '  %-28s %14s\n' "${title[$name]}" "$collected"
    if [ "$name" = d ] || [ "$name" = varnholt ]; then phases "$out" "$name"; fi
    rm -f "$out"
  done
  awk -v v="${count[varnholt]}" -v d="${count[d]}" \
    'BEGIN { printf "  varnholt / floor d: %.3f\n", v / d }'
}

# The calculator and its peers, each from its exec to its first drawing, on this display.
peers=(speedcrunch kcalc galculator gnome-calculator)
measure_peers() {
  local drawing samples round name line
  drawing=$(program startup_firstdrawing)
  samples=$(mktemp)
  local all=(varnholt "${peers[@]}")
  declare -A command=([varnholt]="${binary[varnholt]}")
  for name in "${peers[@]}"; do command[$name]=$(command -v "$name"); done
  for name in "${all[@]}"; do "$drawing" "${command[$name]}" >/dev/null 2>&1 || true; done # warm caches
  for round in $(seq "$rounds"); do
    for name in $(printf '%s\n' "${all[@]}" | shuf); do
      line=$("$drawing" "${command[$name]}" 2>/dev/null | grep '^startup_ms=' || true)
      [ -n "$line" ] || { echo "no first drawing from $name" >&2; continue; }
      echo "$round $name $(sed -E 's/startup_ms=([0-9.]+) peak_rss_kib=([0-9]+)/\1 \2/' <<<"$line")" \
        >>"$samples"
    done
  done
  printf 'first drawing under Xvfb (XDamage) and one session bus of their own, %d interleaved rounds (medians; ratio: its time / varnholt'"'"'s, per round)\n' \
    "$rounds"
  printf '  %-20s %14s %10s %22s\n' "" "drawn at (ms)" "peak (MiB)" "ratio to varnholt (Q1-Q3)"
  for name in "${all[@]}"; do
    local m k r q
    m=$(awk -v n="$name" '$2 == n { print $3 }' "$samples" | median)
    k=$(awk -v n="$name" '$2 == n { print $4 }' "$samples" | median)
    r=$(awk -v n="$name" '{ t[$1, $2] = $3 } END { for (key in t) { split(key, p, SUBSEP)
          if (p[2] == n && (p[1], "varnholt") in t) print t[key] / t[p[1], "varnholt"] } }' "$samples")
    q=$(quartiles <<<"$r")
    r=$(median <<<"$r")
    awk -v n="$name" -v m="$m" -v k="$k" -v r="$r" -v q="$q" 'BEGIN {
      printf "  %-20s %14.1f %10.1f %22s\n", n, m, k / 1024, n == "varnholt" ? "" : sprintf("%.2f (%s)", r, q) }'
  done
  rm -f "$samples"
}

if [ -n "${MEASURE_STARTUP_XCB_ONLY:-}" ]; then
  measure_platform xcb
  exit 0
fi
if [ -n "${MEASURE_STARTUP_PEERS_ONLY:-}" ]; then
  measure_peers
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
if [ -n "$(program startup_firstdrawing)" ] && command -v xvfb-run >/dev/null; then
  missing=()
  for name in "${peers[@]}"; do command -v "$name" >/dev/null || missing+=("$name"); done
  if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
      >/dev/null
  fi
  if [ ${#missing[@]} -eq 0 ] || [ "$(id -u)" = 0 ]; then
    MEASURE_STARTUP_PEERS_ONLY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir" "$rounds"
  else
    echo "peers: not installed (apt-get install ${missing[*]}), skipped"
  fi
else
  echo "peers: no startup_firstdrawing (libxdamage-dev) or no xvfb-run, skipped"
fi
if command -v valgrind >/dev/null; then
  count_instructions
else
  echo "instructions: valgrind not installed, skipped"
fi
