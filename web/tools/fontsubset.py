#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the page's font: the window's embedded font cut down to printable ASCII and every
other character that the page can show (the form's texts, the core's messages, the page's
own texts), as WOFF2.

Needs python3-fonttools and python3-brotli.

    web/tools/fontsubset.py FORM.json OUT.woff2
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
FONT = ROOT / "src" / "app" / "resources" / "fonts" / "VarnholtUiSans-Regular.ttf"
# Where the page's texts come from besides the form: the messages of the core, the page's
# script; their comments are in English, so every other character is shown somewhere.
TEXT_SOURCES = [ROOT / "src" / "common", ROOT / "src" / "hydraulics", ROOT / "web" / "src"]


def characters(form_json):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= set(pathlib.Path(form_json).read_text(encoding="utf-8"))
    for folder in TEXT_SOURCES:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h", ".ts", ".css"):
                chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
    return {c for c in chars if c.isprintable()}


def main():
    form_json, target = sys.argv[1], sys.argv[2]
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    font = TTFont(FONT)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters(form_json))))
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(target)


if __name__ == "__main__":
    main()
