#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program icon for the desktop (the hicolor theme) from its drawing
# data/icons/hicolor/scalable/apps/<id>.svg into the PNG sizes 16 to 256 px beside it. The PNG
# files are committed; the build installs them and does not run this script. With --check it
# renders into a scratch folder and fails when a committed PNG differs from its drawing.
# Needs rsvg-convert (Debian librsvg2-bin).
#
#   scripts/make_icons.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

id=io.github.varnholt.Varnholt
theme=data/icons/hicolor
svg=$theme/scalable/apps/$id.svg
sizes=(16 22 24 32 48 64 128 256)

command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2
  exit 1
}

out=$theme
if [ "${1:-}" = "--check" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi

for size in "${sizes[@]}"; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" \
    --output "$out/${size}x${size}/apps/$id.png"
done

if [ "$out" != "$theme" ]; then
  status=0
  for size in "${sizes[@]}"; do
    png=${size}x${size}/apps/$id.png
    cmp -s "$out/$png" "$theme/$png" || {
      echo "$theme/$png is not what $svg draws: run scripts/make_icons.sh" >&2
      status=1
    }
  done
  exit $status
fi
