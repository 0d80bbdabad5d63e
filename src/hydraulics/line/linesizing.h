// SPDX-License-Identifier: MIT
// The choice of a segment's size and slope: the smallest size that passes at the ground's
// fall or its cleaning slope, and what is taken when none does.
#pragma once

#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/line/linepipes.h"

#include <map>
#include <optional>

namespace varnholt::linedesign {

inline std::vector<int> sizeList(const LineOptions &options)
{
    if (!options.sizes.empty())
        return options.sizes;
    return fullFlowing(options.service) ? fullFlowConcreteSizes() : partialFlowConcreteSizes();
}

struct Choice {
    int dn = 0;
    double slope = 0.0;
    Hydraulics h;
};

class Designer {
public:
    Designer(const LineOptions &options, const std::vector<int> &sizes, const Pipes &pipes)
        : m_options(options), m_sizes(sizes), m_pipes(pipes)
    {
    }

    // The size and slope of a segment carrying `flowM3s`, not smaller than `smallest`, on
    // ground falling at `groundSlope`.
    Choice choose(const LineSegment &s, double flowM3s, int smallest, double groundSlope) const
    {
        if (s.sizeMm && s.slope)
            return { *s.sizeMm, *s.slope, m_pipes.at(*s.sizeMm, *s.slope, flowM3s) };
        if (s.slope)
            return sizeAtSlope(*s.slope, flowM3s, smallest);
        // The ground's fall, on the slope grid (rounded up, so that the cover does not
        // shrink along the segment) and never steeper than the steepest.
        int ground = 0;
        if (groundSlope > 0.0)
            // (Less a billionth of a step: 0.0065 m/m is 65 steps, not 66.)
            ground = static_cast<int>(std::min<double>(
                kSteepest, std::ceil(store(Extended(groundSlope) * kSlopeSteps - Extended(1e-9)))));
        if (s.sizeMm) {
            bool unused = true;
            return slopeFor(*s.sizeMm, flowM3s, ground, true, unused)
                .value_or(fallback(*s.sizeMm, flowM3s, ground));
        }
        // The smallest size that carries the flow at the ground's fall or at the slope that
        // keeps it clean; failing that, the smallest that passes at a steeper slope; failing
        // that, the smallest at its cleaning slope, with the checks that fail.
        // A size below the standard's minimum passes at no slope.
        const DesignLimit *least
            = findLimit(LimitKind::MinDiameter, checkService(m_options.service), 0, false, false);
        for (bool steeper : { false, true }) {
            bool larger = true;
            for (const int dn : m_sizes)
                if (larger && dn >= smallest && (!least || dn >= least->value))
                    if (auto choice = slopeFor(dn, flowM3s, ground, steeper, larger))
                        return *choice;
        }
        const int dn = firstAtLeast(smallest);
        return fallback(dn, flowM3s, ground);
    }

private:
    int firstAtLeast(int smallest) const
    {
        for (const int dn : m_sizes)
            if (dn >= smallest)
                return dn;
        return m_sizes.back();
    }

    // The flattest step at which a pipe of `dn` running at its limit keeps clean; the same
    // for every segment, so worked out once per size.
    int cleaningStep(int dn) const
    {
        int &known = m_cleaning[dn];
        if (known == 0)
            known = findCleaningStep(dn);
        return known;
    }

    int findCleaningStep(int dn) const
    {
        const DesignLimit *vmin = m_pipes.velocityBinds(dn)
            ? findLimit(LimitKind::MinVelocity, checkService(m_options.service), dn, false, false)
            : nullptr;
        const DesignLimit *imin = findLimit(LimitKind::MinSlopeAtMinDiameter,
                                            checkService(m_options.service), dn, false, false);
        const int step = firstStep(
            [&](int k) {
                const double slope = slopeOfStep(k);
                return (!vmin || m_pipes.limitVelocity(dn, slope) >= vmin->value)
                    && (!imin || slope >= imin->value);
            },
            stepAbove(m_pipes.cleaningSlopeEstimate(dn)));
        return step < 0 ? kSteepest : step;
    }

    // The flattest passing slope of `dn`, following the ground where it falls more steeply;
    // with `steeper` false only when that slope is no steeper than the ground or the
    // cleaning slope of the size.
    //
    // `larger` turns false when no larger size can do better: a sewer held steep by its
    // minimum velocity needs a steeper slope yet in a larger pipe, where the flow runs
    // shallower, while the slope allowed only falls with the size.
    std::optional<Choice> slopeFor(int dn, double flowM3s, int ground, bool steeper,
                                   bool &larger) const
    {
        const Pipes::Estimate estimate = m_pipes.passingSlopeEstimate(dn, flowM3s);
        const int near = stepAbove(estimate.slope);
        const int allowed = std::max(ground, cleaningStep(dn));
        // The estimate is good to a step: far above the allowed slope, the size is out.
        if (!steeper && (near < 0 || near > allowed + 2)) {
            const int velocityStep = stepAbove(estimate.velocitySlope);
            if (velocityStep < 0 || velocityStep > allowed + 2)
                larger = false;
            return std::nullopt;
        }
        // Storm pipes are checked directly (no depth to solve for); sewage pipes by the
        // depth the flow may reach, then checked at the step found.
        const bool full = fullFlowing(m_options.service);
        int pass = firstStep(
            [&](int k) {
                return full ? Pipes::lowerPassed(m_pipes.at(dn, slopeOfStep(k), flowM3s))
                            : m_pipes.reachesNoDeeper(dn, slopeOfStep(k), flowM3s, estimate.reach);
            },
            near);
        if (pass < 0)
            return std::nullopt;
        // Where the ground falls more steeply, the pipe follows it: one solve there, which
        // passes where the flattest does (the checks that hold a slope back pass more easily
        // the steeper it is), and the flattest passing step is then no steeper than the
        // ground, so within what is allowed.
        if (ground > pass) {
            Hydraulics h = m_pipes.at(dn, slopeOfStep(ground), flowM3s);
            if (Pipes::lowerPassed(h) && Pipes::upperPassed(h))
                return Choice{ dn, slopeOfStep(ground), std::move(h) };
        }
        Hydraulics h = m_pipes.at(dn, slopeOfStep(pass), flowM3s);
        // Rounding may leave the found step a hair short: the next ones then.
        for (int extra = 0; !Pipes::lowerPassed(h) && extra < 4 && pass < kSteepest; ++extra)
            h = m_pipes.at(dn, slopeOfStep(++pass), flowM3s);
        if (!Pipes::lowerPassed(h))
            return std::nullopt;
        if (!steeper && pass > allowed)
            return std::nullopt;
        int step = std::max(pass, ground);
        if (step != pass)
            h = m_pipes.at(dn, slopeOfStep(step), flowM3s);
        if (!Pipes::upperPassed(h)) {
            step = lastStep(pass, step, [&](int k) {
                return Pipes::upperPassed(m_pipes.at(dn, slopeOfStep(k), flowM3s));
            });
            if (step < 0)
                return std::nullopt;
            h = m_pipes.at(dn, slopeOfStep(step), flowM3s);
        }
        return Choice{ dn, slopeOfStep(step), std::move(h) };
    }

    Choice fallback(int dn, double flowM3s, int ground) const
    {
        const int step = std::max(ground, cleaningStep(dn));
        return { dn, slopeOfStep(step), m_pipes.at(dn, slopeOfStep(step), flowM3s) };
    }

    Choice sizeAtSlope(double slope, double flowM3s, int smallest) const
    {
        std::optional<Choice> carried;
        for (const int dn : m_sizes) {
            if (dn < smallest)
                continue;
            Hydraulics h = m_pipes.at(dn, slope, flowM3s);
            if (Pipes::lowerPassed(h) && Pipes::upperPassed(h))
                return { dn, slope, std::move(h) };
            if (h.carried && !carried)
                carried = Choice{ dn, slope, std::move(h) };
        }
        if (carried)
            return *carried;
        const int dn = m_sizes.back() >= smallest ? m_sizes.back() : smallest;
        return { dn, slope, m_pipes.at(dn, slope, flowM3s) };
    }

    const LineOptions &m_options;
    const std::vector<int> &m_sizes;
    const Pipes &m_pipes;
    mutable std::map<int, int> m_cleaning;
};

} // namespace varnholt::linedesign
