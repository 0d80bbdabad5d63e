#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the monkey test on the window for any seed and number of actions, e.g. a million:
#
#   scripts/monkey.sh SEED [EVENTS]     (default 1000000 actions)
#
# Builds the test in build/ (the dev preset, as scripts/test does) and prints the seed, the
# actions per second, the boxes by text form, the longest action and the heap in use after
# 10^4, 10^5 and 10^6 actions; an action over a second fails it (VARNHOLT_MONKEY_ACTION_LIMIT,
# in ms, sets another limit). A failure prints the seed and the last 50 actions; the same seed
# replays them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seed=${1:?usage: scripts/monkey.sh SEED [EVENTS]}
events=${2:-1000000}

install_missing_packages "${run_packages[@]}" "${test_packages[@]}"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target tst_monkey
# A million actions take about an hour: no per-function time limit.
QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=86400000 VARNHOLT_MONKEY_SEED="$seed" \
  VARNHOLT_MONKEY_ACTION_LIMIT=${VARNHOLT_MONKEY_ACTION_LIMIT:-1000} \
  VARNHOLT_MONKEY_EVENTS="$events" build/tests/app/monkey/tst_monkey -maxwarnings 0
