// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/fillratio.h"

#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/shared/fullpipe.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnholt {

namespace {

constexpr double kHalfFull = 0.5;

// A depth so shallow that the section functions cannot resolve it carries nothing.
double flowOrZero(double diameter, double ratio, double gradient)
{
    try {
        return flowAtFillRatio(diameter, ratio, gradient);
    } catch (const FloatingPointError &) {
        return 0.0;
    }
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Bisection of [lo, hi] (0 <= lo < hi) with flow(lo) < target <= flow(hi), down to
// neighbouring doubles; returns whichever end carries the flow nearer to the target. It
// halves the doubles between the ends, as integers: the bit patterns of non-negative doubles
// are in the order of their values, so the loop ends after at most 64 steps whatever
// precision the registers hold the values in.
double bisect(double diameter, double gradient, double target, double lo, double hi)
{
    double flowLo = lo > 0.0 ? flowOrZero(diameter, lo, gradient) : 0.0;
    double flowHi = flowOrZero(diameter, hi, gradient);
    std::uint64_t low = bitsOf(lo);
    std::uint64_t high = bitsOf(hi);
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        const double flowMid = flowOrZero(diameter, fromBits(middle), gradient);
        if (flowMid < target) {
            low = middle;
            flowLo = flowMid;
        } else {
            high = middle;
            flowHi = flowMid;
        }
    }
    // The distances in the extended type: exact for flows this close, whatever registers carry.
    return Extended(target) - flowLo < Extended(flowHi) - target ? fromBits(low) : fromBits(high);
}

// The half angle phi of the dry segment at the peak. With W = pi - phi (pi as the section
// takes it) the wetted area is r^2 (W + sin phi cos phi) = r^2 A and the wetted perimeter
// 2 r W, so Q grows as A^(5/3) / W^(2/3); its derivative vanishes where
// g(phi) = 5 sin^2 phi W - A = 0, g'(phi) = 10 sin phi cos phi W - 3 sin^2 phi. Newton's
// method from 0.5 rad, in extended arithmetic, until the step no longer counts.
Extended peakHalfAngle()
{
    Extended phi = EXT(0.5);
    for (int k = 0; k < 40; ++k) {
        const Extended s = sine(phi);
        const Extended c = cosine(phi);
        const Extended w = kTablePi - phi;
        const Extended g = Extended(5) * s * s * w - (w + s * c);
        const Extended slope = Extended(10) * s * c * w - Extended(3) * s * s;
        const Extended step = divide(g, slope);
        phi = phi - step;
        if (abs(step) <= phi * ldexp(Extended(1), -63))
            break;
    }
    return phi;
}

} // namespace

double flowAtFillRatio(double diameter, double ratio, double gradient)
{
    return partialPipeFromGradient(diameter, ratio, gradient).flow;
}

// The fill ratio of the peak does not depend on the diameter or the gradient: it is
// (1 + cos phi) / 2 at the root phi of the derivative, computed once.
FillPeak peakFlow(double diameter, double gradient)
{
    static const double ratio = store((Extended(1) + cosine(peakHalfAngle())) / 2);
    return FillPeak{ ratio, flowAtFillRatio(diameter, ratio, gradient) };
}

double fillRatioForFlow(double diameter, double gradient, double flow)
{
    const double halfFull = flowAtFillRatio(diameter, kHalfFull, gradient);
    if (flow <= halfFull)
        return bisect(diameter, gradient, flow, 0.0, kHalfFull);
    const FillPeak peak = peakFlow(diameter, gradient);
    const double above = std::nextafter(kHalfFull, 1.0);
    if (flow <= flowAtFillRatio(diameter, above, gradient))
        return above;
    return bisect(diameter, gradient, flow, above, peak.ratio);
}

} // namespace varnholt
