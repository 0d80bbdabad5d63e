// SPDX-License-Identifier: MIT
#include "hydraulics/pressure/resultblock.h"

namespace varnholt {

double FullPipeVelocity(double q, double d, double factor)
{
    return store(divide(4.0L * q, kTablePi * d * d) * factor);
}

std::array<Extended, 5> ResultBlock::inWritingOrder() const
{
    const Extended i = gradient;
    const Extended friction = i * length;
    const Extended local = localLossRatio * i * length;
    const Extended total = i * length * (localLossRatio + 1.0L);
    return { i, friction, local, total, static_cast<Extended>(velocity) };
}

} // namespace varnholt
