// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/circularsection.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"

#include <cmath>

namespace varnholt {

namespace {

// 1/n for n = 0.013 and n = 0.014, written out as the design tables give them.
const Extended kFullPipeInverseRoughness = EXT(76.92307692307692307);
const Extended kPartialPipeInverseRoughness = EXT(71.42857142857142857);
const Extended kTwoThirds = EXT(2.0) / EXT(3.0);
// At or below this fill ratio the water surface lies at or below the centre.
constexpr double kHalfFull = 0.5;

// The segment that an angle cuts off: the wetted part below the surface (at most half full)
// or the dry part above it (more than half full).
struct Segment {
    bool upper; // more than half full: the angle belongs to the dry arc at the top
    double r; // radius
    double half; // half the central angle, in double precision before sin and cos
    Extended sc; // sin(half) * cos(half)
};

Segment segmentOf(double diameter, double ratio)
{
    Segment s{};
    s.upper = ratio > kHalfFull;
    s.r = store(Extended(diameter) / 2);
    const double h = store(Extended(ratio) * diameter);
    const Extended offset = s.upper ? Extended(h) - s.r : Extended(s.r) - h;
    s.half = store(arcCos(divide(offset, s.r)));
    const Extended angle = s.half;
    s.sc = sine(angle) * cosine(angle);
    return s;
}

// Wetted area over r^2.
Extended areaFactor(const Segment &s)
{
    return s.upper ? s.sc + (kTablePi - s.half) : s.half - s.sc;
}

// Hydraulic radius: the wetted area over the wetted perimeter 2 r * (wetted half angle).
Extended hydraulicRadius(const Segment &s)
{
    const Extended wettedHalfAngle = s.upper ? kTablePi - s.half : Extended(s.half);
    return divide(areaFactor(s) * s.r, 2 * wettedHalfAngle);
}

} // namespace

double fullPipeConveyance(double diameter)
{
    return store(power(Extended(diameter) / 4, kTwoThirds) * kFullPipeInverseRoughness);
}

double partialFlowArea(double diameter, double ratio)
{
    const Segment s = segmentOf(diameter, ratio);
    return store(areaFactor(s) * s.r * s.r);
}

double partialConveyance(double diameter, double ratio)
{
    const Segment s = segmentOf(diameter, ratio);
    return store(power(hydraulicRadius(s), kTwoThirds) * kPartialPipeInverseRoughness);
}

PartialSectionValues partialAreaAndConveyance(double diameter, double ratio)
{
    const Segment s = segmentOf(diameter, ratio);
    const double area = store(areaFactor(s) * s.r * s.r);
    return { area, store(power(hydraulicRadius(s), kTwoThirds) * kPartialPipeInverseRoughness) };
}

} // namespace varnholt
