// SPDX-License-Identifier: MIT
// What the window offers beyond its calculations, installed once on the built window: the
// keyboard path, screen-reader names, the fitted tips and theme colours, and the page menu
// with copy and report.
#pragma once

class QWidget;

namespace varnholt {

void installWindowAids(QWidget *form);

} // namespace varnholt
