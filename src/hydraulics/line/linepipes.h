// SPDX-License-Identifier: MIT
// How a concrete sewer of one size runs at one slope with a line's design flow, at the line's
// n, and the search for slopes on the grid in which lines are laid: the parts of the sizing
// that the line's design repeats for every segment and size.
#pragma once

#include "common/numbers/checked.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/gravity/circularsection.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/line/linefill.h"
#include "hydraulics/line/sewerline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnholt::linedesign {

// The partly-full page's n and the full-flow page's: the formulas of the gravity layer are
// written for these, and another n scales their flows and velocities by n0 / n.
constexpr double kPartialRoughness = 0.014;
constexpr double kFullRoughness = 0.013;
// Slopes are laid in steps of 0.0001 (0.1 per mille), the resolution of the design tables;
// a slope steeper than 0.1 is not considered.
constexpr int kSlopeSteps = 10000;
constexpr int kSteepest = 1000;

inline bool fullFlowing(LineService service)
{
    return service != LineService::Sewage;
}

inline Service checkService(LineService service)
{
    return service == LineService::Sewage ? Service::Sewage : Service::StormOrCombined;
}

inline double slopeOfStep(int k)
{
    return store(divide(Extended(k), Extended(kSlopeSteps)));
}

// How a pipe of one diameter runs at one slope with the design flow.
struct Hydraulics {
    bool carried = false; // sewage: at most the section's peak; storm: at most full
    double fill = 0.0;
    double velocity = 0.0;
    double capacity = 0.0; // m3/s: full, or at the fill limit (the peak when there is none)
    std::vector<DesignCheck> checks; // the design checks of the gravity pipe
};

// The hydraulics of a line, at its n.
class Pipes {
public:
    Pipes(LineService service, double roughness) : m_service(service)
    {
        const double base = fullFlowing(service) ? kFullRoughness : kPartialRoughness;
        m_scale = divide(Extended(base), Extended(roughness));
        m_inverse = divide(Extended(roughness), Extended(base));
    }

    Hydraulics at(int dn, double slope, double flowM3s) const
    {
        Hydraulics h;
        const double d = diameter(dn);
        if (fullFlowing(m_service)) {
            const GravityFlow full = fullPipeFromGradient(d, slope);
            h.capacity = store(m_scale * full.flow);
            h.velocity = store(m_scale * full.velocity);
            h.fill = 1.0;
            h.carried = flowM3s <= h.capacity;
        } else {
            // Scaled to the page's n: a flow Q at n is the flow Q n0 / n at n0.
            const double pageFlow = store(Extended(flowM3s) * m_inverse);
            const FillPeak peak = peakFlow(d, slope);
            h.carried = pageFlow <= peak.flow;
            const DesignLimit *limit
                = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
            h.capacity
                = store(m_scale * (limit ? flowAtFillRatio(d, limit->value, slope) : peak.flow));
            if (h.carried) {
                h.fill = lineFillRatio(d, slope, pageFlow);
                h.velocity = partialPipeFromFlow(d, h.fill, flowM3s).velocity;
            }
        }
        // A storm pipe is checked flowing full, its capacity against the design flow; a
        // sewer only where the section carries the flow at all.
        if (h.carried || fullFlowing(m_service)) {
            GravityCheckInput pipe;
            pipe.diameterMm = dn;
            pipe.fillRatio = h.fill;
            pipe.velocity = h.velocity;
            pipe.gradient = slope;
            if (fullFlowing(m_service)) {
                pipe.flow = flowM3s;
                pipe.fullFlow = h.capacity;
                pipe.fullVelocity = h.velocity;
            }
            h.checks = gravityChecks(checkService(m_service), pipe);
        }
        return h;
    }

    // Every check that a steeper slope helps to pass: all but the maximum velocity.
    // A warning (an advisory limit, or the minimum velocity relieved at the minimum size)
    // does not hold a slope back.
    static bool lowerPassed(const Hydraulics &h)
    {
        if (!h.carried)
            return false;
        for (const DesignCheck &c : h.checks)
            if (c.failed()
                && !(c.quantity == CheckedQuantity::Velocity && c.bound == Bound::AtMost))
                return false;
        return true;
    }
    static bool upperPassed(const Hydraulics &h)
    {
        for (const DesignCheck &c : h.checks)
            if (c.failed() && c.quantity == CheckedQuantity::Velocity && c.bound == Bound::AtMost)
                return false;
        return true;
    }

    // Whether the minimum velocity binds at `dn`: not at the minimum size, where 5.2.7 item 4
    // relieves it to a warning.
    bool velocityBinds(int dn) const
    {
        const DesignLimit *least
            = findLimit(LimitKind::MinDiameter, checkService(m_service), dn, false, false);
        return !(least && dn == static_cast<int>(least->value));
    }

    // The velocity of a pipe at its fill limit (sewage) or full, at a slope: what it keeps
    // clean when it runs as full as it may.
    double limitVelocity(int dn, double slope) const
    {
        const double d = diameter(dn);
        if (fullFlowing(m_service))
            return store(m_scale * fullPipeFromGradient(d, slope).velocity);
        const DesignLimit *limit
            = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
        const double ratio = limit ? limit->value : 0.5;
        return store(m_scale * partialPipeFromGradient(d, ratio, slope).velocity);
    }

    // Estimates of the flattest slopes, to start the search on the grid from: Manning's
    // velocity grows as the root of the slope, so a slope is the square of what is needed
    // over what the slope 1 gives.
    //
    // The flattest slope at which `dn` carries the flow within the checks that a steeper
    // slope helps to pass: the depth may reach the lower of the fill limit and the depth
    // whose area gives the flow the minimum velocity (sewage); full, at the minimum
    // velocity (storm); and the minimum slope of the size.
    struct Estimate {
        double slope = 0.0;
        double reach = 0.0; // sewage: the depth h/D the flow may reach
        double velocitySlope = 0.0; // sewage: the part that the minimum velocity asks
    };
    Estimate passingSlopeEstimate(int dn, double flowM3s) const
    {
        const double d = diameter(dn);
        const Service service = checkService(m_service);
        const DesignLimit *vmin = velocityBinds(dn)
            ? findLimit(LimitKind::MinVelocity, service, dn, false, false)
            : nullptr;
        const DesignLimit *imin
            = findLimit(LimitKind::MinSlopeAtMinDiameter, service, dn, false, false);
        Extended slope = imin ? Extended(imin->value) : Extended(0);
        auto atLeast = [&](Extended ratio) {
            const Extended square = ratio * ratio;
            if (square > slope)
                slope = square;
        };
        if (fullFlowing(m_service)) {
            const GravityFlow unit = fullPipeFromGradient(d, 1.0);
            atLeast(divide(Extended(flowM3s), m_scale * unit.flow));
            if (vmin)
                atLeast(divide(Extended(vmin->value), m_scale * unit.velocity));
            return { store(slope), 1.0 };
        }
        const DesignLimit *fill
            = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
        const double peak = peakFlow(d, 1.0).ratio;
        double reach = fill ? fill->value : peak;
        double velocityReach = 0.0;
        if (vmin) {
            const double r
                = velocityDepth(d, peak, store(divide(Extended(flowM3s), Extended(vmin->value))));
            if (r < peak) {
                reach = std::min(reach, r);
                velocityReach = r;
            }
        }
        const double pageFlow = store(Extended(flowM3s) * m_inverse);
        atLeast(divide(Extended(pageFlow), Extended(flowAtFillRatio(d, reach, 1.0))));
        double velocitySlope = 0.0;
        if (velocityReach > 0.0) {
            const Extended ratio
                = divide(Extended(pageFlow), Extended(flowAtFillRatio(d, velocityReach, 1.0)));
            velocitySlope = store(ratio * ratio);
        }
        return { store(slope), reach, velocitySlope };
    }

    // Whether `dn` at `slope` carries the flow no deeper than `reach` at the page's n, and
    // at the size's minimum slope: the test of lowerPassed without solving for the depth.
    bool reachesNoDeeper(int dn, double slope, double flowM3s, double reach) const
    {
        const DesignLimit *imin = findLimit(LimitKind::MinSlopeAtMinDiameter,
                                            checkService(m_service), dn, false, false);
        if (imin && slope < imin->value)
            return false;
        const double pageFlow = store(Extended(flowM3s) * m_inverse);
        return pageFlow <= flowAtFillRatio(diameter(dn), reach, slope);
    }

    // The slope at which `dn`, as full as it may run, reaches the minimum velocity, and at
    // least the minimum slope of the size.
    double cleaningSlopeEstimate(int dn) const
    {
        const Service service = checkService(m_service);
        const DesignLimit *vmin = velocityBinds(dn)
            ? findLimit(LimitKind::MinVelocity, service, dn, false, false)
            : nullptr;
        const DesignLimit *imin
            = findLimit(LimitKind::MinSlopeAtMinDiameter, service, dn, false, false);
        Extended slope = imin ? Extended(imin->value) : Extended(0);
        if (vmin) {
            const Extended ratio = divide(Extended(vmin->value), Extended(limitVelocity(dn, 1.0)));
            if (ratio * ratio > slope)
                slope = ratio * ratio;
        }
        return store(slope);
    }

    // The depth h/D below `peak` whose wetted area is `area`: sixteen halvings of the
    // bracket, then Newton's method on the area (whose derivative is the width of the
    // surface), which doubles the correct digits with each of its three steps; `peak` when
    // even that depth holds less.
    static double velocityDepth(double d, double peak, double area)
    {
        double lo = 0.0;
        double hi = peak;
        if (partialFlowArea(d, hi) <= area)
            return peak;
        for (int k = 0; k < 16; ++k) {
            const double mid = store((Extended(lo) + hi) / 2);
            (partialFlowArea(d, mid) < area ? lo : hi) = mid;
        }
        double r = store((Extended(lo) + hi) / 2);
        for (int k = 0; k < 3; ++k) {
            const Extended width
                = Extended(2) * d * d * squareRoot(Extended(r) * (Extended(1) - r));
            const double next
                = store(Extended(r) - divide(Extended(partialFlowArea(d, r)) - area, width));
            if (!(next > lo && next < hi))
                break;
            r = next;
        }
        return r;
    }

    static double diameter(int dn) { return store(divide(Extended(dn), Extended(1000))); }

private:
    LineService m_service;
    Extended m_scale; // n0 / n
    Extended m_inverse; // n / n0
};

// The grid step at or above a slope (-1 beyond the steepest).
inline int stepAbove(double slope)
{
    const double steps = std::ceil(store(Extended(slope) * kSlopeSteps));
    return steps > kSteepest ? -1 : std::max(1, static_cast<int>(steps));
}

// The smallest step in [1, kSteepest] for which `ok` holds, `ok` being false below some step
// and true from it on, searched from an estimate `near` (-1: none); -1 when it fails at the
// steepest. The estimate is usually right or one step off, so this costs two or three
// evaluations of `ok`.
template <typename Ok> int firstStep(Ok ok, int near)
{
    if (near < 1)
        near = kSteepest;
    if (ok(near)) {
        while (near > 1 && ok(near - 1))
            --near;
        return near;
    }
    for (int k = near + 1; k <= std::min(kSteepest, near + 8); ++k)
        if (ok(k))
            return k;
    // Far off: halve the rest.
    int lo = std::min(kSteepest, near + 8);
    if (lo >= kSteepest || !ok(kSteepest))
        return -1;
    int hi = kSteepest;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (ok(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The steepest step in [from, to] for which `ok` holds, `ok` true up to some step; -1 when it
// fails at `from`.
template <typename Ok> int lastStep(int from, int to, Ok ok)
{
    if (!ok(from))
        return -1;
    int lo = from; // passes
    int hi = to + 1; // fails (or beyond)
    if (ok(to))
        return to;
    hi = to;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (ok(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace varnholt::linedesign
