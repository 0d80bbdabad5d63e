// SPDX-License-Identifier: MIT
// The gravity layer halves the bit patterns between the ends of the bracket, evaluating the
// flow at every middle: some sixty evaluations, each with an arc cosine, a sine, a cosine
// and two powers in the extended type. The same halving is walked here, with the same
// middles and the same decisions, but a middle is evaluated only when its side of the root
// is not already known.
//
// A side is known from two anchors that straddle the root, each evaluated: one carrying
// clearly less than the flow, one clearly more, "clearly" meaning by a margin of 2^-45 of the
// flow. The evaluation of the flow rises with the depth on each branch but for its rounding:
// the half angle, the area, the conveyance, the velocity and the flow are each stored as a
// double, and each may step back by a unit in its last place where the extended type's own
// error straddles a rounding boundary, some 2^-50 of the flow all told, the half angle's
// step magnified by the power of the depth in which the flow grows. Beyond the margin that
// cannot reverse an order: every middle at or below the lower anchor carries less than the
// flow, as its decision in the halving says, and every one at or above the upper anchor
// carries at least the flow. Only the middles between the anchors, some ten of them, are
// evaluated; the ends come out as the full halving leaves them.
//
// The anchors are placed around the root of a model of the section in double precision,
// cheap to evaluate. The model steers only where the anchors go: both are evaluated in the
// extended type and checked before any decision rests on them, and when a check fails the
// anchors are moved farther out, and at last given up for the plain halving. So the model's
// rounding, on whatever CPU, changes the cost and never the result.
#include "hydraulics/line/linefill.h"

#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/shared/fullpipe.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace varnholt::linedesign {

namespace {

constexpr double kHalfFull = 0.5;
// The anchors' margin, as a power of two of the flow.
constexpr int kMarginExponent = -45;

// As the gravity layer: a depth too shallow for the section functions carries nothing.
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

// The section's flow over sqrt(i) K r^(8/3), in double precision: the same segment, area
// and wetted perimeter as the gravity layer's, up to rounding. Only its root is used, so the
// constant factors are left out.
double modelFlow(double ratio, double tablePi)
{
    const bool upper = ratio > kHalfFull;
    const double half = std::acos(upper ? 2 * ratio - 1 : 1 - 2 * ratio);
    const double sc = std::sin(half) * std::cos(half);
    const double area = upper ? sc + (tablePi - half) : half - sc;
    const double wetted = upper ? tablePi - half : half;
    if (!(area > 0.0) || !(wetted > 0.0))
        return 0.0;
    return area * std::cbrt((area / (2 * wetted)) * (area / (2 * wetted)));
}

// The model's root in (lo, hi) for the flow `share` of the model's flow at hi, by false
// position with the Illinois halving of the stale end.
double modelRoot(double lo, double hi, double share, double tablePi)
{
    const double target = share * modelFlow(hi, tablePi);
    double a = lo;
    double b = hi;
    double fa = modelFlow(a, tablePi) - target;
    double fb = modelFlow(b, tablePi) - target;
    int side = 0;
    for (int k = 0; k < 60 && b - a > 1e-17; ++k) {
        double c = fb - fa != 0.0 ? b - fb * (b - a) / (fb - fa) : (a + b) / 2;
        if (!(c > a && c < b))
            c = (a + b) / 2;
        const double fc = modelFlow(c, tablePi) - target;
        if (fc == 0.0)
            return c;
        if (fc < 0.0) {
            a = c;
            fa = fc;
            if (side == -1)
                fb /= 2;
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1)
                fa /= 2;
            side = 1;
        }
        if (std::abs(b - a) <= 4e-16 * b)
            break;
    }
    return (a + b) / 2;
}

// Two evaluated points around the root: every middle at or below `low` is decided low (the
// flow there is `lowFlow` when `lowKnown`), every middle at or above `high` high.
struct Anchors {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    double lowFlow = 0.0;
    double highFlow = 0.0;
    bool lowKnown = false;
};

// The anchors around the model's root, moved farther out while one fails its margin; the
// bracket's ends (which no middle reaches) where none holds.
Anchors anchorsFor(double diameter, double gradient, double target, double lo, double hi,
                   double flowAtHi)
{
    const double tablePi = store(kTablePi);
    // What the model's flow at hi stands for: the share of it that is the target.
    const double root = modelRoot(lo, hi, target / flowAtHi, tablePi);
    const Extended margin = ldexp(Extended(target), kMarginExponent);
    const Extended below = Extended(target) - margin;
    const Extended above = Extended(target) + margin;
    Anchors anchors{ bitsOf(lo), bitsOf(hi), 0.0, flowAtHi, false };
    // The anchors' distance from the root, relative: what moves the flow by three margins,
    // by the model's rate of change of the flow's logarithm in the depth's.
    const double rate = std::log(modelFlow(root * (1 + 1e-6), tablePi) / modelFlow(root, tablePi))
        / std::log1p(1e-6);
    double spread = rate > 0.1 && rate < 100 ? ldexp(3.0, kMarginExponent) / rate : ldexp(1.0, -40);
    for (int attempt = 0; attempt < 3 && std::isfinite(root); ++attempt, spread *= 64) {
        const double x0 = root - spread * root;
        const double x1 = root + spread * root;
        bool ok = true;
        if (x0 > lo) {
            const double f = flowOrZero(diameter, x0, gradient);
            ok = Extended(f) < below;
            if (ok && bitsOf(x0) > anchors.low)
                anchors = Anchors{ bitsOf(x0), anchors.high, f, anchors.highFlow, true };
        }
        if (x1 < hi) {
            const double f = flowOrZero(diameter, x1, gradient);
            const bool held = Extended(f) >= above;
            if (held && bitsOf(x1) < anchors.high) {
                anchors.high = bitsOf(x1);
                anchors.highFlow = f;
            }
            ok = ok && held;
        }
        if (ok)
            break;
    }
    return anchors;
}

// The gravity layer's halving of [lo, hi] (flow(lo) < target <= flow(hi)), with the same
// result, evaluating only the middles between the anchors.
double bisect(double diameter, double gradient, double target, double lo, double hi,
              double flowAtHi)
{
    const Anchors anchors = anchorsFor(diameter, gradient, target, lo, hi, flowAtHi);
    std::uint64_t low = bitsOf(lo);
    std::uint64_t high = bitsOf(hi);
    // The flows at the ends, as the halving leaves them: known when the end was evaluated
    // (or is an anchor, or the bracket's top); else worked out at the end.
    bool flowLoKnown = lo == 0.0;
    double flowLo = 0.0;
    double flowHi = flowAtHi;
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (middle <= anchors.low) {
            low = middle;
            flowLoKnown = middle == anchors.low && anchors.lowKnown;
            flowLo = anchors.lowFlow;
        } else if (middle >= anchors.high) {
            high = middle;
            flowHi = middle == anchors.high ? anchors.highFlow : std::nan("");
        } else {
            const double flowMid = flowOrZero(diameter, fromBits(middle), gradient);
            if (flowMid < target) {
                low = middle;
                flowLo = flowMid;
                flowLoKnown = true;
            } else {
                high = middle;
                flowHi = flowMid;
            }
        }
    }
    if (!flowLoKnown)
        flowLo
            = low == bitsOf(lo) && lo == 0.0 ? 0.0 : flowOrZero(diameter, fromBits(low), gradient);
    if (std::isnan(flowHi))
        flowHi = flowOrZero(diameter, fromBits(high), gradient);
    return Extended(target) - flowLo < Extended(flowHi) - target ? fromBits(low) : fromBits(high);
}

} // namespace

double lineFillRatio(double diameter, double gradient, double flow)
{
    const double halfFull = flowAtFillRatio(diameter, kHalfFull, gradient);
    if (flow <= halfFull)
        return bisect(diameter, gradient, flow, 0.0, kHalfFull, halfFull);
    static const double peakRatio = peakFlow(1.0, 1.0).ratio;
    const double above = std::nextafter(kHalfFull, 1.0);
    if (flow <= flowAtFillRatio(diameter, above, gradient))
        return above;
    return bisect(diameter, gradient, flow, above, peakRatio,
                  flowAtFillRatio(diameter, peakRatio, gradient));
}

} // namespace varnholt::linedesign
