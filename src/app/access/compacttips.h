// SPDX-License-Identifier: MIT
// Word-wrapped tips in fixed boxes that the CJK font's tall lines overflow. The label keeps
// its box and its text; its text is drawn with tighter lines (the font's line spacing cut
// towards 1.25 em), and where that is not enough in a slightly smaller font, so that the
// last line shows.
#pragma once

#include <QRectF>

class QLabel;

namespace varnholt::access {

// Takes over the label's drawing: when it is first shown or drawn, its text is fitted into
// its box; if even the tightest lines at the smallest font do not fit, the label is drawn
// as before.
void compactTip(QLabel *label);

// The rectangle that the label's text covers as drawn, in the label's coordinates.
QRectF tipTextRect(const QLabel *label);

} // namespace varnholt::access
