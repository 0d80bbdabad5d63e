#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Line coverage per source file that each fuzz target reaches from its committed corpus
# (fuzz/corpus/<target>/) and its seeds (fuzz/seeds-<word>/ for the targets whose name holds
# the word), with clang's source-based coverage.
#
#   scripts/fuzz-coverage.sh
#
# FUZZ_TARGETS="fuzz_csvrows fuzz_options" picks targets (default: every one).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz-coverage
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLT_WINDOW=OFF -DVARNHOLT_BENCHMARKS=OFF -DVARNHOLT_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
profdata=llvm-profdata
cov=llvm-cov
command -v "$profdata" >/dev/null || profdata=llvm-profdata-14
command -v "$cov" >/dev/null || cov=llvm-cov-14

targets=()
for source in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
fi
for target in "${targets[@]}"; do
  cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
  rm -rf "$build/profiles/$target"
  mkdir -p "$build/profiles/$target" "fuzz/corpus/$target"
  inputs=("fuzz/corpus/$target")
  for dir in fuzz/seeds-*/; do
    [ -d "$dir" ] || continue
    word=$(basename "$dir")
    [[ $target == *"${word#seeds-}"* ]] && inputs+=("$dir")
  done
  LLVM_PROFILE_FILE="$PWD/$build/profiles/$target/%p.profraw" \
    "$build/fuzz/$target" -runs=0 "${inputs[@]}" >/dev/null 2>&1
  "$profdata" merge -sparse "$build/profiles/$target"/*.profraw -o "$build/profiles/$target.profdata"
  echo "== $target"
  "$cov" report "$build/fuzz/$target" -instr-profile="$build/profiles/$target.profdata" \
    -ignore-filename-regex='(fuzz/|/usr/)'
done
