// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/sectiongeometry.h"

#include "common/numbers/power.h"
#include "hydraulics/gravity/circularsection.h"
#include "hydraulics/shared/fullpipe.h"

namespace varnholt {

namespace {

// Manning's roughness of reinforced concrete running partly full, as partialConveyance
// takes it.
const Extended kPartialRoughness = EXT(0.014);

} // namespace

SectionGeometry fullSection(Extended diameter)
{
    SectionGeometry g;
    g.area = kTablePi * diameter * diameter / Extended(4);
    g.wettedPerimeter = kTablePi * diameter;
    g.hydraulicRadius = g.area / g.wettedPerimeter;
    return g;
}

SectionGeometry partlyFullSection(double diameter, double ratio)
{
    SectionGeometry g;
    g.area = Extended(partialFlowArea(diameter, ratio));
    g.hydraulicRadius
        = power(Extended(partialConveyance(diameter, ratio)) * kPartialRoughness, EXT(1.5));
    g.wettedPerimeter = g.area / g.hydraulicRadius;
    return g;
}

} // namespace varnholt
