// SPDX-License-Identifier: MIT
// The geometry of a circular pipe's wetted section that a calculation sheet lists as its
// intermediate values: the wetted area, the wetted perimeter and the hydraulic radius, in the
// same arithmetic as the velocities that the pages compute from them.
#pragma once

#include "common/numbers/extended.h"

namespace varnholt {

struct SectionGeometry {
    Extended area; // m^2
    Extended wettedPerimeter; // m
    Extended hydraulicRadius; // m
};

// Flowing full, inner diameter d (m): A = pi d^2 / 4 and chi = pi d with the tables' pi
// (3.14159), R = A / chi = d / 4.
SectionGeometry fullSection(Extended diameter);

// Partly full at fill ratio h/D (0 < ratio <= 1, diameter > 0, not checked): the segment's
// area, R from the conveyance that the partly-full page takes (K = R^(2/3) / n, n = 0.014,
// so R = (K n)^(3/2)) and chi = A / R.
SectionGeometry partlyFullSection(double diameter, double ratio);

} // namespace varnholt
