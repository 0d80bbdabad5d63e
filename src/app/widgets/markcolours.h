// SPDX-License-Identifier: MIT
// The colours of a design check's mark on a field: a failure of a binding rule (应) in red,
// an advice not followed (宜) in amber, each the first shade of its list that stands out at
// 3:1 or better against both the field's ground and the window around it, so the mark can
// be seen under a light or a dark theme. Neither is the focus frame's colour (the palette's
// highlight), which a mark would otherwise be mistaken for.
#pragma once

#include <QColor>
#include <QPalette>

namespace varnholt::access {

enum class MarkKind {
    Failure, // a rule that shall be met (应)
    Advice, // a rule that should be met (宜)
};

// The contrast ratio of two colours, 1 to 21, from their relative luminance (sRGB).
double contrastRatio(const QColor &a, const QColor &b);

QColor markColour(const QPalette &palette, MarkKind kind);

} // namespace varnholt::access
