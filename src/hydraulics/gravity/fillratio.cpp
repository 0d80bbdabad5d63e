// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/fillratio.h"

#include "common/numbers/errors.h"
#include "hydraulics/gravity/gravitypipe.h"

#include <cmath>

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

// Bisection of [lo, hi] with flow(lo) < target <= flow(hi), down to neighbouring doubles;
// returns whichever end carries the flow nearer to the target.
double bisect(double diameter, double gradient, double target, double lo, double hi)
{
    double flowLo = lo > 0.0 ? flowOrZero(diameter, lo, gradient) : 0.0;
    double flowHi = flowOrZero(diameter, hi, gradient);
    for (;;) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        const double flowMid = flowOrZero(diameter, mid, gradient);
        if (flowMid < target) {
            lo = mid;
            flowLo = flowMid;
        } else {
            hi = mid;
            flowHi = flowMid;
        }
    }
    return target - flowLo < flowHi - target ? lo : hi;
}

} // namespace

double flowAtFillRatio(double diameter, double ratio, double gradient)
{
    return partialPipeFromGradient(diameter, ratio, gradient).flow;
}

// Golden-section search over the upper branch, where the flow has its one maximum; the
// search stops when the bracket no longer shrinks.
FillPeak peakFlow(double diameter, double gradient)
{
    const double invPhi = (std::sqrt(5.0) - 1.0) / 2.0;
    double lo = kHalfFull;
    double hi = 1.0;
    double x1 = hi - invPhi * (hi - lo);
    double x2 = lo + invPhi * (hi - lo);
    double f1 = flowAtFillRatio(diameter, x1, gradient);
    double f2 = flowAtFillRatio(diameter, x2, gradient);
    while (x1 > lo && x2 < hi && x1 < x2) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + invPhi * (hi - lo);
            f2 = flowAtFillRatio(diameter, x2, gradient);
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - invPhi * (hi - lo);
            f1 = flowAtFillRatio(diameter, x1, gradient);
        }
    }
    return f1 >= f2 ? FillPeak{ x1, f1 } : FillPeak{ x2, f2 };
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
