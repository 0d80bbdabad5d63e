// SPDX-License-Identifier: MIT
// The five results that every pipe page shows, from the gradient, the length, the local-loss
// ratio and the velocity.
#pragma once

#include "common/numbers/checked.h"

#include <array>

namespace varnholt {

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

// 1000i: the gradient per thousand, as the listings print it beside the gradient.
Extended gradientPerThousand(Extended gradient);

} // namespace varnholt
