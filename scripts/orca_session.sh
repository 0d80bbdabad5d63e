#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The part of scripts/orca_check.sh that runs inside its session bus: program, work folder,
# then --words-only and --bus as orca_check.sh takes them.
set -euo pipefail
program=$1
work=$2
shift 2
log=$work/orca.log
drive_options=()
record_bus=
for option in "$@"; do
  case $option in
    --bus) record_bus=1 ;;
    *) drive_options+=("$option") ;;
  esac
done

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
atspi_pid=$!
speech-dispatcher --spawn --timeout 0 >"$work/speechd.log" 2>&1 || true
sleep 1
orca --replace --debug-file="$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 100); do grep -q "ORCA: Orca is ready\|Loading default settings\|SPEECH OUTPUT" "$log" 2>/dev/null && break; sleep 0.2; done
sleep 3

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$program" >"$work/window.log" 2>&1 &
window_pid=$!
for _ in $(seq 100); do window=$(xdotool search --onlyvisible --pid "$window_pid" 2>/dev/null | head -1) && [ -n "$window" ] && break; sleep 0.1; done
xdotool windowfocus --sync "$window"
monitor_pid=
if [ -n "$record_bus" ]; then
  bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
  dbus-monitor --address "$bus" >"$work/bus.log" 2>&1 &
  monitor_pid=$!
  drive_options+=(--bus "$work/bus.log")
  sleep 0.5
fi
status=0
/usr/bin/python3 "$(dirname "$0")/orca_drive.py" "$log" "$window" "${drive_options[@]}" || status=$?
kill $window_pid $orca_pid $atspi_pid $monitor_pid 2>/dev/null || true
wait 2>/dev/null || true
exit $status
