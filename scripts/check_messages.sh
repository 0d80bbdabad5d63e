#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line's catalogue is complete (a ctest, and so part of CI; well under a second):
# the template holds every marked text of the sources, each translation has every one of
# them translated (none missing, none fuzzy, none obsolete) and msgfmt --check finds no
# fault (the placeholders of each translation match its English text).
#   scripts/check_messages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/messages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
extract_messages "$work/sources.pot"
if ! msgcmp --use-untranslated po/varnholt-calc.pot "$work/sources.pot" 2>"$work/cmp" \
  || ! msgcmp --use-untranslated "$work/sources.pot" po/varnholt-calc.pot 2>>"$work/cmp"; then
  cat "$work/cmp" >&2
  echo "FAIL: po/varnholt-calc.pot is not the sources' texts; run scripts/update_messages.sh" >&2
  failures=$((failures + 1))
fi
for po in po/*.po; do
  if ! msgfmt --check --output-file=/dev/null "$po"; then
    echo "FAIL: msgfmt finds faults in $po" >&2
    failures=$((failures + 1))
  fi
  # Merged with the sources' texts: what the sources have and the translation lacks counts.
  msgmerge --quiet --no-fuzzy-matching --no-wrap --output-file="$work/merged.po" "$po" "$work/sources.pot"
  statistics=$(LC_ALL=C msgfmt --statistics --output-file=/dev/null "$work/merged.po" 2>&1)
  if [[ $statistics == *untranslated* || $statistics == *fuzzy* ]]; then
    echo "FAIL: $po: $statistics" >&2
    msgattrib --untranslated --no-obsolete --no-wrap "$work/merged.po" | grep -A2 '^msgid' | tail -n +4 >&2
    failures=$((failures + 1))
  fi
  if msgattrib --only-obsolete "$po" | grep -q '^#~ msgid'; then
    echo "FAIL: $po keeps texts that the sources no longer have; run scripts/update_messages.sh" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "messages: every text translated"
exit "$((failures > 0))"
