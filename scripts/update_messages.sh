#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Extracts the command line's messages into the catalogue's template (po/varnholt-calc.pot)
# and merges it into each translation, whose new entries are then to be translated.
#   scripts/update_messages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/messages.sh
extract_messages po/varnholt-calc.pot
for po in po/*.po; do
  msgmerge --quiet --update --no-fuzzy-matching --backup=none --no-wrap --add-location=file \
    "$po" po/varnholt-calc.pot
  msgattrib --no-obsolete --no-wrap --output-file="$po" "$po"
done
