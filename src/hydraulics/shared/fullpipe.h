// SPDX-License-Identifier: MIT
// The geometry shared by pressure and gravity pipes: pi as the tables write it and the mean
// velocity of a pipe running full.
#pragma once

#include "common/numbers/checked.h"

namespace varnholt {

// Pi as the design formulas write it, to five decimals: the velocity and flow of a full
// pipe, and the section of a pipe running more than half full. Angles from an arc cosine
// keep full precision.
inline const Extended kTablePi = EXT(3.14159);

// The mean velocity (m/s) of flow q (m3/s) in a full pipe of inner diameter d (m),
// 4 q / (3.14159 d^2), times a correction factor; carried in extended precision and stored
// once.
double fullPipeVelocity(double q, double d, double factor = 1.0);

} // namespace varnholt
