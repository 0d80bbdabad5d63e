// SPDX-License-Identifier: MIT
// The window font: a subset of a CJK sans-serif font with every character that the window
// and its messages show (scripts/make_font_subset.py builds it), embedded in the program, so
// that the window has the same glyphs and metrics on every machine.
#pragma once

#include <QString>

namespace varnholt {

// The family of the embedded font; the form (tform1.ui) sets the same.
inline const QString kWindowFontFamily = QStringLiteral("Varnholt UI Sans");

// The family of the extra embedded font: the same design's glyphs of every character of
// GB 2312 that the window font lacks, which the window family falls back on once loaded.
inline const QString kExtraFontFamily = QStringLiteral("Varnholt UI Sans Extra");

// Loads the extra font the first time `text` holds a character that the window font lacks
// (a name typed into the sheet's heading, the system's reason in a box); texts already laid
// out are laid out again with it. Nothing is read before then, so start-up reads only the
// window font. True once the extra font is loaded.
bool ensureGlyphs(const QString &text);
bool extraFontLoaded();

// Registers the embedded font with the font database (once; later calls only report).
// False when it could not be loaded.
bool loadWindowFont();

// The program font is the window's own font: the pages are built before they join the
// window, and in any other font every control on them would be set up a second time once it
// arrives. The message boxes, menus and tool tips, windows of their own, keep the desktop's
// family at the window's size, with the window font for the characters that family lacks.
void setProgramFonts();

} // namespace varnholt
