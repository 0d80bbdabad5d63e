#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the README's pictures of the window, rendered offscreen from the built
# program's window library: docs/steel.png and docs/settings.png, the steel page again on a
# screen scaled by 2 (docs/steel@2x.png), and both pages under a dark palette
# (docs/dark-steel.png, docs/dark.png), and the partly-full page with a field marked by a
# design check beside the first page of its calculation sheet (docs/design.png,
# docs/design-sheet.png, the sheet through pdftoppm).
#
#   scripts/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cmake --build "$build_dir" --target varnholt_screenshot >/dev/null
tool=$(find "$build_dir" -name varnholt_screenshot -type f -perm -u+x -print -quit)
QT_QPA_PLATFORM=offscreen "$tool" docs
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$tool" docs --suffix @2x
rm -f docs/settings@2x.png # the README shows the steel page at both scales
QT_QPA_PLATFORM=offscreen "$tool" docs --dark
sheet=$(mktemp -d)
QT_QPA_PLATFORM=offscreen "$tool" "$sheet" --design
mv "$sheet/design.png" docs/design.png
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$sheet/design-sheet.pdf" docs/design-sheet
rm -rf "$sheet"
echo "wrote docs/steel.png, docs/settings.png, docs/steel@2x.png, docs/dark-steel.png, docs/dark.png," \
  "docs/design.png, docs/design-sheet.png"
