// SPDX-License-Identifier: MIT
// The velocity of a full pipe and the five results of a pressure-pipe calculation.
#pragma once

#include "common/numbers/checked.h"

#include <array>

namespace varnholt {

// Pi as the design formulas write it, to five decimals: the velocity and flow of a full
// pipe, and the section of a pipe running more than half full. Angles from an arc cosine
// keep full precision.
inline constexpr Extended kTablePi = 3.14159L;

// The mean velocity (m/s) of flow q (m3/s) in a full pipe of inner diameter d (m),
// 4 q / (3.14159 d^2), times a correction factor; carried in extended precision and stored
// once.
double FullPipeVelocity(double q, double d, double factor = 1.0);

// The results of one calculation, from the kept values: gradient i, length L (m),
// local-loss ratio and velocity v.
struct ResultBlock {
    double gradient = 0.0;
    double length = 0.0;
    double localLossRatio = 0.0;
    double velocity = 0.0;

    // In the order in which they are written: i, friction loss i L, local loss ratio i L,
    // total loss i L (ratio + 1), v. The losses in extended precision.
    std::array<Extended, 5> inWritingOrder() const;
};

} // namespace varnholt
