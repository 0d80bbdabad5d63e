// SPDX-License-Identifier: MIT
// Line edits that can be seen under any style and theme: a frame line at the field's edge
// that stands out at 3:1 from the field's ground and from the window around it (some
// styles draw none, or one too faint for an empty field to be found), and a disabled field
// on a ground of its own, unlike an editable one, with its text at 4.5:1 on it. The colours
// follow the palette when the theme changes.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace varnholt::access {

// The colours of a field's disabled state derived from `palette`: its Disabled Base and
// Text replaced where they look editable or read too faintly.
QPalette fieldPalette(const QPalette &palette);

// The frame line of a field drawn on `ground` in a window of `around`: the palette's text
// colour softened towards the ground as far as 3:1 against both allows.
QColor frameColour(const QColor &text, const QColor &ground, const QColor &around);

// Before the window's first paint, as they are part of its first picture: the frame lines of
// the form's line edits.
void installFieldFrames(QWidget *form);

// The disabled look, set once the window's first picture is painted (with the window aids).
void installFieldLook(QWidget *form);

} // namespace varnholt::access
