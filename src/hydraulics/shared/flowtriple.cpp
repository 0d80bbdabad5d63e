// SPDX-License-Identifier: MIT
#include "hydraulics/shared/flowtriple.h"

#include "common/numbers/checked.h"

namespace varnholt {

namespace {

const Extended kSecondsPerHour = EXT(3600.0);
const Extended kLitresPerCubicMetre = EXT(1000.0);
const Extended kCubicMetresPerHourPerLitrePerSecond = EXT(3.6);

} // namespace

FlowTriple FlowTriple::fromCubicMetresPerHour(double m3h)
{
    const Extended q = m3h;
    return { m3h, store(q / kSecondsPerHour), store(q / kCubicMetresPerHourPerLitrePerSecond) };
}

FlowTriple FlowTriple::fromCubicMetresPerSecond(double m3s)
{
    const Extended q = m3s;
    return { store(q * kSecondsPerHour), m3s, store(q * kLitresPerCubicMetre) };
}

FlowTriple FlowTriple::fromLitresPerSecond(double ls)
{
    const Extended q = ls;
    return { store(q * kCubicMetresPerHourPerLitrePerSecond), store(q / kLitresPerCubicMetre), ls };
}

} // namespace varnholt
