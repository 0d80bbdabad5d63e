#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes every libFuzzer target of the project (each fuzz/fuzz_*.cpp) with several workers
# until the given number of executions per target, starting from the committed corpus
# fuzz/corpus/<target>/ and the seeds. Stops at the first finding and names its file.
#
#   scripts/fuzz.sh [EXECUTIONS [WORKERS]]       default 100000000 executions, 4 workers
#   scripts/fuzz.sh --seconds S [WORKERS]        each worker runs S seconds instead
#   scripts/fuzz.sh --minimize                   merges the inputs found so far into the
#                                                committed corpus (smallest set, same reach)
#
# FUZZ_TARGETS="fuzz_csvrows fuzz_options" picks targets (default: every one), so that two
# targets can run at once from two calls.
#
# Work files (the growing corpus, the logs, any finding) stay in build-fuzz/runs/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
mode=fuzz
seconds_each=0
if [ "${1:-}" = "--minimize" ]; then
  mode=minimize
  shift
elif [ "${1:-}" = "--seconds" ]; then
  seconds_each=$2
  shift 2
  set -- 0 "$@"
fi
executions=${1:-100000000}
workers=${2:-4}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_WINDOW=OFF -DVARNHOLT_BENCHMARKS=OFF -DVARNHOLT_FUZZ=ON >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
fi
cmake --build "$build" -j "$workers" --target "${targets[@]}"

for target in "${targets[@]}"; do
  binary=$PWD/$build/fuzz/$target
  committed=$PWD/fuzz/corpus/$target
  runs=$PWD/$build/runs/$target
  mkdir -p "$committed" "$runs/corpus"
  seeds=()
  [ "$target" = fuzz_numbers ] && seeds+=("$PWD/fuzz/seeds")
  # fuzz/seeds-<word>/ holds seeds of the targets whose name contains the word, and so does
  # the build's seeds-<word>/ (written when the fuzz build is configured).
  for dir in fuzz/seeds-*/ "$build"/seeds-*/; do
    [ -d "$dir" ] || continue
    word=$(basename "$dir")
    word=${word#seeds-}
    [[ $target == *"$word"* ]] && seeds+=("$PWD/$dir")
  done
  # Rows of a table are longer than numbers and options; the CSV reader's inputs reach past
  # its 128 KiB field buffer.
  max_len=512
  [[ $target == *csv* ]] && max_len=300000

  if [ "$mode" = minimize ]; then
    # The committed corpus keeps small inputs (the CSV target's long ones would make it many
    # megabytes); its seeds hold the long fields.
    merge_len=$max_len
    [ "$merge_len" -gt 4096 ] && merge_len=4096
    fresh=$(mktemp -d)
    "$binary" -merge=1 -max_len="$merge_len" "$fresh" "$committed" "$runs/corpus" "${seeds[@]}" \
      2>"$runs/merge.log"
    rm -f "$committed"/*
    cp "$fresh"/* "$committed"/
    rm -rf "$fresh"
    echo "$target: $(ls "$committed" | wc -l) inputs in the committed corpus"
    continue
  fi

  rm -f "$runs"/fuzz-*.log
  per_worker=$(((executions + workers - 1) / workers))
  limit=(-runs="$per_worker")
  [ "$seconds_each" -gt 0 ] && limit=(-max_total_time="$seconds_each")
  start=$(date +%s)
  status=0
  (cd "$runs" && "$binary" -jobs="$workers" -workers="$workers" "${limit[@]}" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$runs/" corpus "$committed" "${seeds[@]}" >/dev/null 2>&1) || status=$?
  seconds=$(($(date +%s) - start))
  total=$(cat "$runs"/fuzz-*.log | awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }')
  findings=$(find "$runs" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
    -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | head -5)
  echo "$target: $total executions in ${seconds} s with $workers workers" \
    "($((total / (seconds > 0 ? seconds : 1))) per second)"
  if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
    echo "$target: FINDING (status $status): $findings" >&2
    exit 1
  fi
  if [ "$seconds_each" -eq 0 ] && [ "$total" -lt "$executions" ]; then
    echo "$target: only $total of $executions executions ran" >&2
    exit 1
  fi
done
