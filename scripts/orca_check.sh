#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Listens to the window with the Orca screen reader. Starts a private X server (Xvfb), a
# session bus with the accessibility bus, speech-dispatcher with espeak-ng on a null audio
# output, Orca with its debug log and the window; then does one calculation per calculator
# page from the keyboard (xdotool) and checks Orca's spoken output: each field's caption as
# it gets the focus, and the results with their captions after OK; each field's whole value as
# it gets the focus; what Orca says after moving by word in a field and asking for the current
# line and word (scripts/orca_drive.py tells what is expected).
#
#   scripts/orca_check.sh [build folder, default build] [--keep DIR] [--words-only] [--bus]
#
# --words-only skips the pages and checks the word and line moves alone; --bus records the
# accessibility bus (dbus-monitor, into DIR/bus.log with --keep) and prints the text calls
# that Orca made after each of those keys with the window's answers.
#
# Prints what Orca said on each page and a line per missing phrase; exits 1 if any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build_dir=build
keep=
drive_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=$2; shift 2 ;;
    --words-only) drive_options+=(--words-only); shift ;;
    --bus) drive_options+=(--bus); shift ;;
    *) build_dir=$1; shift ;;
  esac
done
program=$(readlink -f "$build_dir/varnholt")
[ -x "$program" ] || { echo "no $build_dir/varnholt: build first" >&2; exit 2; }
install_missing_packages "${orca_packages[@]}"

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; [ -n "$keep" ] || rm -rf "$work"' EXIT
if [ -n "$keep" ]; then mkdir -p "$keep"; work=$(readlink -f "$keep"); fi

# A home of its own: Orca's and speech-dispatcher's settings, libao's null driver.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
echo "default_driver=null" >"$HOME/.libao"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "zh"
LogLevel 1
CONF

display=:$((RANDOM % 400 + 200))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

status=0
dbus-run-session -- bash scripts/orca_session.sh "$program" "$work" "${drive_options[@]}" || status=$?
exit $status
