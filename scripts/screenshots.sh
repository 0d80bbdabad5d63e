#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the README's pictures of the window, rendered offscreen from the built
# program's window library: docs/steel.png and docs/settings.png, the first page of the steel
# page's calculation sheet and its second (docs/sheet.png, docs/sheet-2.png, through pdftoppm), the steel page again on a
# screen scaled by 2 (docs/steel@2x.png), and both pages under two dark desktop themes as a
# user sets them: the qt6ct platform theme with its "darker" colour scheme (the configuration
# of the theme test, tests/app/themes/qt6ct) as docs/qt6ct-dark-steel.png and
# docs/qt6ct-dark.png, and the Adwaita-Dark style (adwaita-qt6) as docs/adwaita-dark-steel.png
# and docs/adwaita-dark.png (needs qt6ct and adwaita-qt6), and the partly-full page with a
# field marked by a design check beside the first page of its calculation sheet
# (docs/design.png, docs/design-sheet.png and its second page docs/design-sheet-2.png).
#
#   scripts/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
cmake --build "$build_dir" --target varnholt_screenshot >/dev/null
tool=$(find "$build_dir" -name varnholt_screenshot -type f -perm -u+x -print -quit)
sheet=$(mktemp --suffix=.pdf)
trap 'rm -f "$sheet"' EXIT
QT_QPA_PLATFORM=offscreen "$tool" docs --sheet "$sheet"
# The first and the second page of the steel page's calculation sheet, at 60 dots per inch.
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$sheet" docs/sheet
pdftoppm -png -r 60 -f 2 -l 2 -singlefile "$sheet" docs/sheet-2
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$tool" docs --suffix @2x
rm -f docs/settings@2x.png # the README shows the steel page at both scales
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME=$PWD/tests/app/themes \
  "$tool" docs --prefix qt6ct-dark
QT_QPA_PLATFORM=offscreen "$tool" docs --prefix adwaita-dark -style Adwaita-Dark
sheet=$(mktemp -d)
QT_QPA_PLATFORM=offscreen "$tool" "$sheet" --design
mv "$sheet/design.png" docs/design.png
pdftoppm -png -r 70 -f 1 -l 1 -singlefile "$sheet/design-sheet.pdf" docs/design-sheet
pdftoppm -png -r 70 -f 2 -l 2 -singlefile "$sheet/design-sheet.pdf" docs/design-sheet-2
rm -rf "$sheet"
echo "wrote docs/steel.png, docs/settings.png, docs/sheet.png, docs/sheet-2.png, docs/steel@2x.png," \
  "docs/qt6ct-dark-steel.png, docs/qt6ct-dark.png, docs/adwaita-dark-steel.png, docs/adwaita-dark.png," \
  "docs/design.png, docs/design-sheet.png, docs/design-sheet-2.png"
