// SPDX-License-Identifier: MIT
// Word-wrapped tips in fixed boxes that the CJK font's tall lines overflow. The label keeps
// its box and its text; its text is drawn with tighter lines (the font's line spacing cut
// towards 1.25 em), and where that is not enough in a slightly smaller font, so that the
// last line shows.
#pragma once

#include <QRectF>

class QLabel;

namespace varnholt::access {

// Fits the label's text into its box and takes over its drawing; false if even the
// tightest lines at the smallest font do not fit (the label is then drawn as before).
bool compactTip(QLabel *label);

// The rectangle that the label's text covers as drawn, in the label's coordinates.
QRectF tipTextRect(const QLabel *label);

} // namespace varnholt::access
