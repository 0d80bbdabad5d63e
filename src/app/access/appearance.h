// SPDX-License-Identifier: MIT
// Appearance fixes that keep every control in its place: the word-wrapped tips fit their
// fixed boxes, and the notice texts sit on the palette's button face, so they follow a
// dark theme.
#pragma once

class QLabel;
class QWidget;

namespace varnholt::access {

// Shrinks the label's font in small steps until its word-wrapped text fits the label's box;
// returns whether it fits.
bool fitWrappedText(QLabel *label);

void installAppearance(QWidget *form);

} // namespace varnholt::access
