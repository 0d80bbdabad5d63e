#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The formatter's integer rounding against its exact conversion on 10^7 random values per
# pattern (ctest runs the same comparison on 20,000): tst_formatter's
# scaledRoundingMatchesExact with a larger sample, about a minute on one core.
#
#   scripts/check_scaled_rounding.sh [build folder, default build] [values per pattern]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
samples=${2:-10000000}
cmake --build "$build_dir" --target tst_formatter >/dev/null
VARNHOLT_FORMATTER_SAMPLES=$samples "$build_dir/tests/common/numbers/tst_formatter" \
  scaledRoundingMatchesExact
