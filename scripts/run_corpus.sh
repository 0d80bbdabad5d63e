#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the command lines of tests/corpus/commands.txt (from that folder) through a program and
# writes, for each, the line, its standard output, its standard error and its exit status.
# The program may be a command with words before it (an emulator): they come first.
#
#   scripts/run_corpus.sh OUTPUT [--timeout S] [--every N] PROGRAM [WORDS...]
#
# --every N runs every N-th line only (a subset for slow emulators); --timeout bounds each line
# (default 60 s; a line that times out is written as "exit timeout").
set -euo pipefail
corpus="$(cd "$(dirname "$0")/../tests/corpus" && pwd)"
output=$(realpath -m "$1")
shift
limit=60
every=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --timeout) limit=$2; shift 2 ;;
    --every) every=$2; shift 2 ;;
    *) break ;;
  esac
done
# Words that name files or folders here are made absolute: the lines run in the corpus folder.
program=()
for word in "$@"; do
  if [[ -e $word && $word == */* ]]; then
    program+=("$(realpath "$word")")
  else
    program+=("$word")
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$corpus"
: >"$output"
n=0
while IFS= read -r line; do
  n=$((n + 1))
  if (((n - 1) % every != 0)); then
    continue
  fi
  eval "args=($line)"
  status=0
  timeout "$limit" "${program[@]}" "${args[@]}" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [[ $status -eq 124 ]] && status=timeout
  {
    printf '### %s\n' "$line"
    # A file named by its absolute path is named so in a message: as the line has it.
    sed "s|$corpus/|\$PWD/|g" "$work/out"
    printf -- '--- stderr\n'
    sed "s|$corpus/|\$PWD/|g" "$work/err"
    printf -- '--- exit %s\n' "$status"
  } >>"$output"
done <commands.txt
