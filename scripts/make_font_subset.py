#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds the window font: a subset of Noto Sans CJK SC Regular (Debian fonts-noto-cjk)
holding printable ASCII, every other character that the sources under src/ hold (the
form's texts and the program's messages; comments are in English) and those of Qt's own
Chinese texts that the window can show (field menus, the file dialog of the PDF export, the
standard buttons), renamed to a family of its own as the SIL Open Font License asks of a
modified font. The cubic (CFF) outlines are converted to quadratic TrueType (glyf) ones
without hinting instructions: FreeType loads those several times faster than it decodes
CFF charstrings, the window draws them unhinted, and Qt's PDF writer embeds a TrueType font
with a text map of every glyph, digits included, so the calculation sheet needs no other
font. Writes src/app/resources/fonts/VarnholtUiSans-Regular.ttf, the licence text
beside it, and platformstrings.txt: those Qt texts, taken from Qt's translation
(qt6-translations-l10n, read with lconvert from qt6-tools-dev-tools) when it is installed.

Beside it, VarnholtUiSansExtra-Regular.ttf: the same font's glyphs, in the same way, of
every character of GB 2312 (its 6,763 Han characters and its symbols) that the window font
lacks. The program loads it only once a text needs one of them (a name typed into the
sheet's heading, the system's reason in a box), so start-up reads only the small font.

Needs python3-fonttools and fonts-noto-cjk; only this script needs them, the program and
its build use the checked-in result.

    scripts/make_font_subset.py [--check]   (--check: fail if the subset misses a character)
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont, newTable

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "src"
OUT_DIR = SOURCES / "app" / "resources" / "fonts"
OUT_FONT = OUT_DIR / "VarnholtUiSans-Regular.ttf"
OUT_LICENCE = OUT_DIR / "OFL.txt"
OUT_EXTRA = OUT_DIR / "VarnholtUiSansExtra-Regular.ttf"
EXTRA_FAMILY = "Varnholt UI Sans Extra"
EXTRA_POSTSCRIPT = "VarnholtUISansExtra-Regular"
COLLECTION = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
COPYRIGHT_FILE = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright")
SOURCE_FAMILY = "Noto Sans CJK SC"
FAMILY = "Varnholt UI Sans"
POSTSCRIPT = "VarnholtUISans-Regular"
SOURCE_SUFFIXES = {".cpp", ".h", ".ui"}
# The texts of these sources are drawn on the calculation sheet alone, which loads the extra
# font: their characters that no other source holds go to the extra font, so that the window
# font, read at every start, stays small (tests/app/layout/tst_windowfont.cpp knows them too).
SHEET_ONLY = {SOURCES / "app" / "report" / name for name in ("sheetcontent.cpp", "sheetsteps.cpp")}
PLATFORM_STRINGS = OUT_DIR / "platformstrings.txt"
QT_TRANSLATION = pathlib.Path("/usr/share/qt6/translations/qtbase_zh_CN.qm")
LCONVERT = pathlib.Path("/usr/lib/qt6/bin/lconvert")
# The largest distance, in font units (1000 to the em), of a quadratic outline from the cubic
# one it replaces: under a hundredth of a pixel at the window's 11-pixel size.
QUADRATIC_TOLERANCE = 0.5
# The translation contexts of what the window shows of Qt's own: the menus of the fields,
# the file dialog and its model, the standard buttons and shortcuts' names.
PLATFORM_CONTEXTS = {
    "QLineEdit", "QWidgetTextControl", "QUnicodeControlCharacterMenu", "QFileDialog",
    "QFileSystemModel", "QFileInfoGatherer", "QSideBarDelegate", "QDialogButtonBox",
    "QPlatformTheme", "QMessageBox", "QComboBox", "QScrollBar", "QShortcut", "QDialog",
    "QInputDialog", "QMenu",
}


def platform_strings():
    """Qt's Chinese texts of PLATFORM_CONTEXTS, one per line, sorted."""
    with tempfile.TemporaryDirectory() as tmp:
        ts = pathlib.Path(tmp) / "qtbase.ts"
        subprocess.run([str(LCONVERT), "-i", str(QT_TRANSLATION), "-o", str(ts)], check=True)
        root = ElementTree.parse(ts).getroot()
    texts = set()
    for context in root.iter("context"):
        if context.findtext("name") not in PLATFORM_CONTEXTS:
            continue
        for translation in context.iter("translation"):
            forms = [translation.text or ""] + [f.text or "" for f in translation.iter("numerusform")]
            texts.update(" ".join(f.split()) for f in forms if f.strip())
    return sorted(texts)


def wanted_characters():
    """Printable ASCII, the Latin-1 letters and every non-ASCII character of the sources (the
    window font test checks the first and the last).

    The Latin-1 letters (and the ligature oe) make fontconfig count the font as one for
    English: Qt then takes it as a Latin font and draws Han and Latin characters of one size
    through one font engine, where it would set up a second engine, through fontconfig, for
    the Han characters of every size."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(chr(c) for c in range(0xC0, 0x100) if chr(c).isalpha())
    chars.update("\u0152\u0153")
    for path in sorted(SOURCES.rglob("*")):
        if path in SHEET_ONLY:
            continue
        if (path.suffix in SOURCE_SUFFIXES or path == PLATFORM_STRINGS) and path.is_file():
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def sheet_characters():
    """The characters beyond ASCII of the sources that only the sheet draws."""
    chars = set()
    for path in sorted(SHEET_ONLY):
        chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def source_font():
    collection = TTCollection(str(COLLECTION))
    for font in collection.fonts:
        if font["name"].getDebugName(1) == SOURCE_FAMILY:
            return font
    sys.exit(f"{SOURCE_FAMILY} not found in {COLLECTION}")


def gb2312_characters():
    """Every character of GB 2312: rows 1 to 9 (symbols, the Latin, Greek, Cyrillic and kana
    letters) and 16 to 87 (the 6,763 Han characters), as its EUC-CN bytes decode."""
    chars = set()
    for row in list(range(1, 10)) + list(range(16, 88)):
        for cell in range(1, 95):
            try:
                chars.add(bytes([0xA0 + row, 0xA0 + cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass  # a cell that the standard leaves empty
    return chars


def rename(font, family=FAMILY, postscript=POSTSCRIPT):
    """Gives the subset its own names; copyright and licence entries stay."""
    names = font["name"]
    version = names.getDebugName(5) or ""
    new = {
        1: family,
        2: "Regular",
        3: f"{postscript};{version}",
        4: family,
        6: postscript,
        16: family,
        17: "Regular",
    }
    names.names = [n for n in names.names if n.nameID not in new]
    for name_id, text in new.items():
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)


def one_glyph_per_digit(font):
    """Drops the 'locl' feature from the default language of every script. In the source it
    gives Latin, Greek and Cyrillic runs ("m3/h", "n=0.013") other glyphs for the digits and
    the ellipsis, of the same widths, that no character maps to; Qt's PDF writer maps glyphs
    back to characters through the character map alone and lost those digits from the sheet's
    text. Without it a digit is the same glyph wherever it stands. The Chinese, Japanese and
    Korean language systems keep their forms."""
    gsub = font["GSUB"].table
    records = gsub.FeatureList.FeatureRecord
    for script in gsub.ScriptList.ScriptRecord:
        default = script.Script.DefaultLangSys
        if default is not None:
            default.FeatureIndex = [i for i in default.FeatureIndex
                                    if records[i].FeatureTag != "locl"]
            default.FeatureCount = len(default.FeatureIndex)


def to_truetype(font):
    """Replaces the CFF outlines by quadratic glyf ones (no instructions), keeping the glyph
    order, the metrics and the layout tables."""
    order = font.getGlyphOrder()
    cubic = font.getGlyphSet()
    quadratic = {}
    for name in order:
        pen = TTGlyphPen(cubic)
        cubic[name].draw(Cu2QuPen(pen, QUADRATIC_TOLERANCE, reverse_direction=True))
        quadratic[name] = pen.glyph()
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = quadratic
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:  # vertical origins belong to CFF fonts
        del font["VORG"]
    glyf.compile(font)
    hmtx = font["hmtx"]
    for name, glyph in quadratic.items():  # TrueType wants the left side bearing at xMin
        width = hmtx.metrics[name][0]
        hmtx.metrics[name] = (width, getattr(glyph, "xMin", 0))
    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    post = font["post"]
    post.formatType = 3.0  # no glyph names: the CID names of the source say nothing
    font.sfntVersion = "\0\1\0\0"


def licence_text(font):
    lines = COPYRIGHT_FILE.read_text(encoding="utf-8").splitlines()
    # The stand-alone licence paragraph: the last "License: SIL-1.1" line, followed by the text.
    start = len(lines) - lines[::-1].index("License: SIL-1.1")
    body = []
    for line in lines[start:]:
        if line and not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    notice = font["name"].getDebugName(0)
    return (f"{FAMILY} and {EXTRA_FAMILY} are subsets of {SOURCE_FAMILY}, renamed.\n"
            f"{notice}\n\n"
            + "\n".join(body).strip("\n") + "\n")


def build():
    if QT_TRANSLATION.exists() and LCONVERT.exists():
        OUT_DIR.mkdir(parents=True, exist_ok=True)
        PLATFORM_STRINGS.write_text("\n".join(platform_strings()) + "\n", encoding="utf-8")
    else:
        print(f"{QT_TRANSLATION} or {LCONVERT} missing: {PLATFORM_STRINGS.name} kept as it is")
    chars = wanted_characters()
    font = source_font()
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font)
    one_glyph_per_digit(font)
    to_truetype(font)
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    font.recalcTimestamp = False  # the same sources give the same file
    font.save(str(OUT_FONT))
    OUT_LICENCE.write_text(licence_text(font), encoding="utf-8")
    print(f"{OUT_FONT.relative_to(ROOT)}: {len(chars)} characters, {OUT_FONT.stat().st_size} bytes")

    extra_chars = {c for c in gb2312_characters() | sheet_characters() if c not in chars}
    extra = source_font()
    extra_options = subset.Options()
    extra_options.layout_features = []  # Han characters need no shaping
    extra_options.name_IDs = ["*"]
    extra_options.name_languages = ["*"]
    extra_options.notdef_outline = True
    extra_options.recalc_bounds = True
    extra_subsetter = subset.Subsetter(extra_options)
    extra_subsetter.populate(unicodes=[ord(c) for c in extra_chars])
    extra_subsetter.subset(extra)
    rename(extra, EXTRA_FAMILY, EXTRA_POSTSCRIPT)
    to_truetype(extra)
    extra.recalcTimestamp = False
    extra.save(str(OUT_EXTRA))
    print(f"{OUT_EXTRA.relative_to(ROOT)}: {len(extra_chars)} characters, "
          f"{OUT_EXTRA.stat().st_size} bytes")


def check():
    cmap = TTFont(str(OUT_FONT)).getBestCmap()
    missing = sorted(c for c in wanted_characters() if ord(c) not in cmap)
    if missing:
        sys.exit("not in the window font: " + "".join(missing) + " (run scripts/make_font_subset.py)")
    extra = TTFont(str(OUT_EXTRA)).getBestCmap()
    lacking = sorted(c for c in gb2312_characters() | sheet_characters()
                     if ord(c) not in cmap and ord(c) not in extra)
    if lacking:
        sys.exit("in neither font: " + "".join(lacking) + " (run scripts/make_font_subset.py)")
    print("window font holds every character of the sources, with the extra font all of GB 2312")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    check() if parser.parse_args().check else build()
