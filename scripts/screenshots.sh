#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the README's pictures of the window (docs/steel.png, docs/settings.png),
# rendered offscreen from the built program's window library.
#
#   scripts/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cmake --build "$build_dir" --target varnholt_screenshot >/dev/null
tool=$(find "$build_dir" -name varnholt_screenshot -type f -perm -u+x -print -quit)
QT_QPA_PLATFORM=offscreen "$tool" docs
echo "wrote docs/steel.png and docs/settings.png"
