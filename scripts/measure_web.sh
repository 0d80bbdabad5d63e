#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser page's figures from one Chromium run (scripts/web first): the file's size and
# gzip size, the first paint and interactive beside the floor page, one calculation.
#
#     scripts/measure_web.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
node web/tools/measure.mjs build/web "${1:-21}"
