// SPDX-License-Identifier: MIT
// Appearance fixes that keep every control in its place: the word-wrapped tips fit their
// fixed boxes, and the notice texts sit on the palette's button face, so they follow a
// dark theme; the icons have images for screens scaled by 1.5 as well as by 2.
#pragma once

class QWidget;

namespace varnholt::access {

void installAppearance(QWidget *form);

} // namespace varnholt::access
