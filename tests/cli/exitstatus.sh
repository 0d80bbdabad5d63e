#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The exit statuses of varnholt-calc are given alike by its --help, its manual page and the
# README: every status, read and write errors, the signals and the order when kinds mix.
#   exitstatus.sh PROGRAM README [MANUAL_PAGE]
set -euo pipefail
program=$1
readme=$2
manual=${3:-}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# A text on one line, blanks and list marks folded, markup and backquotes dropped.
flat() { tr '\n\t' '  ' | sed -e 's/`//g' -e 's/ - / /g' -e 's/  */ /g'; }

help=$("$program" --help | sed -n '/^Exit status:/,/^$/p' | flat)
docs=$(sed -n '/^Exit status (/,/^```sh/p' "$readme" | flat)
texts=("help" "README")
sources=("$help" "$docs")
if [ -n "$manual" ] && [ -f "$manual" ] && command -v man >/dev/null; then
  man_text=$(MANWIDTH=200 man --nh --nj -l "$manual" 2>/dev/null | col -b | sed -n '/^EXIT STATUS/,/^EXAMPLES/p' | flat)
  [ -n "$man_text" ] || man_text=$(MANWIDTH=200 man --nh --nj -l "$manual" 2>/dev/null | col -b | flat)
  texts+=("manual page")
  sources+=("$man_text")
fi
for phrase in "0 everything was computed" "1 a calculation failed or was refused" \
  "2 the command line or the input file could not be used" "read error" "write error" \
  "3 everything was computed but a design check failed" "141 SIGPIPE" "130 SIGINT" \
  "143 SIGTERM" "129 SIGHUP" "2 goes before 1 and 1 before 3"; do
  for k in "${!texts[@]}"; do
    grep -qF -- "$phrase" <<<"${sources[$k]}" || fail "${texts[$k]} lacks '$phrase'"
  done
done
[ "$failures" -eq 0 ] && echo "exit statuses: help, manual page and README agree"
exit "$((failures > 0))"
