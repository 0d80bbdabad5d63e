#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the command-line corpus (tests/corpus) through a varnholt-calc of this machine and
# compares its output byte for byte with the committed x86-64 output; --update writes that
# output anew instead (after a deliberate change of the texts, from an x86-64 build).
#
#   scripts/check_corpus.sh [--update] [build/varnholt-calc]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=false
if [[ ${1:-} == --update ]]; then
  update=true
  shift
fi
program=$(realpath "${1:-$root/build/varnholt-calc}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/run_corpus.sh" "$work/output.txt" "$program"
if $update; then
  gzip -9n -c "$work/output.txt" >"$root/tests/corpus/expected.txt.gz"
  echo "wrote tests/corpus/expected.txt.gz ($(grep -c '^### ' "$work/output.txt") command lines)"
  exit 0
fi
gzip -dc "$root/tests/corpus/expected.txt.gz" >"$work/expected.txt"
if ! cmp -s "$work/expected.txt" "$work/output.txt"; then
  diff "$work/expected.txt" "$work/output.txt" | head -40 || true
  echo "the corpus's output differs from tests/corpus/expected.txt.gz"
  exit 1
fi
echo "$(grep -c '^### ' "$work/output.txt") command lines, output identical"
