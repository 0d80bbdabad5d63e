// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/gravitypipe.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"
#include "hydraulics/gravity/circularsection.h"
#include "hydraulics/shared/fullpipe.h"

namespace varnholt {

namespace {

// i = (v / K)^2, squared by multiplication.
double gradientOf(double velocity, double conveyance)
{
    const Extended relative = divide(velocity, conveyance);
    return store(relative * relative);
}

// The sections of the partly full pipe, in the order they are worked out: A, then K.
struct PartialSection {
    double area;
    double conveyance;
};

PartialSection partialSection(double diameter, double ratio)
{
    const PartialSectionValues section = partialAreaAndConveyance(diameter, ratio);
    return { section.area, section.conveyance };
}

} // namespace

GravityFlow fullPipeFromFlow(double diameter, double flow)
{
    const double conveyance = fullPipeConveyance(diameter);
    GravityFlow result;
    result.flow = flow;
    result.velocity = fullPipeVelocity(flow, diameter);
    result.gradient = gradientOf(result.velocity, conveyance);
    return result;
}

GravityFlow fullPipeFromGradient(double diameter, double gradient)
{
    const double conveyance = fullPipeConveyance(diameter);
    GravityFlow result;
    result.gradient = gradient;
    result.velocity = store(squareRoot(gradient) * conveyance);
    result.flow = store(checked(kTablePi * diameter * diameter * result.velocity) / 4);
    return result;
}

GravityFlow partialPipeFromFlow(double diameter, double ratio, double flow)
{
    const PartialSection section = partialSection(diameter, ratio);
    GravityFlow result;
    result.flow = flow;
    result.velocity = store(divide(flow, section.area));
    result.gradient = gradientOf(result.velocity, section.conveyance);
    return result;
}

GravityFlow partialPipeFromGradient(double diameter, double ratio, double gradient)
{
    const PartialSection section = partialSection(diameter, ratio);
    GravityFlow result;
    result.gradient = gradient;
    result.velocity = store(power(gradient, EXT(0.5)) * section.conveyance);
    result.flow = store(Extended(result.velocity) * section.area);
    return result;
}

GravityFlow partialPipeFromVelocity(double diameter, double ratio, double velocity)
{
    const PartialSection section = partialSection(diameter, ratio);
    GravityFlow result;
    result.velocity = velocity;
    result.flow = store(Extended(velocity) * section.area);
    result.gradient = gradientOf(velocity, section.conveyance);
    return result;
}

} // namespace varnholt
