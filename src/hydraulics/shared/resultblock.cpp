// SPDX-License-Identifier: MIT
#include "hydraulics/shared/resultblock.h"

namespace varnholt {

std::array<Extended, 5> ResultBlock::inWritingOrder() const
{
    const Extended i = gradient;
    const Extended friction = i * length;
    const Extended local = localLossRatio * i * length;
    const Extended total = i * length * (localLossRatio + EXT(1.0));
    return { i, friction, local, total, static_cast<Extended>(velocity) };
}

Extended gradientPerThousand(Extended gradient)
{
    return checked(gradient * 1000);
}

} // namespace varnholt
