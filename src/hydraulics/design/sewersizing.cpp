// SPDX-License-Identifier: MIT
#include "hydraulics/design/sewersizing.h"

#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/gravity/gravitypipe.h"

#include <cmath>

namespace varnholt {

namespace {

// The depth on the falling branch, between the peak and full, where the flow falls from the
// peak flow to the full-pipe flow: bisection down to neighbouring doubles. The middle is
// rounded to a double before it is compared (where doubles are carried in wider registers it
// would else lie between two neighbouring doubles for ever); each step halves the doubles
// between the ends, so 64 steps reach neighbours from any start.
double upperDepth(double diameter, double gradient, double flow, double from)
{
    double lo = from; // carries at least the flow
    double hi = 1.0; // carries less than the flow
    for (int step = 0; step < 128; ++step) {
        const double mid = store(Extended(lo) + (Extended(hi) - lo) / 2);
        if (mid <= lo || mid >= hi)
            break;
        if (flowAtFillRatio(diameter, mid, gradient) >= flow)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

FillDepths fillDepths(double diameter, double gradient, double flow)
{
    FillDepths depths;
    depths.peak = peakFlow(diameter, gradient);
    depths.fullFlow = flowAtFillRatio(diameter, 1.0, gradient);
    depths.lower = fillRatioForFlow(diameter, gradient, flow);
    if (flow > depths.fullFlow)
        depths.upper = upperDepth(diameter, gradient, flow, depths.peak.ratio);
    return depths;
}

SewerSizing sizeSewer(double flow, double gradient, Service service)
{
    return sizeSewer(flow, gradient, service, partialFlowConcreteSizes());
}

SewerSizing sizeSewer(double flow, double gradient, Service service,
                      const std::vector<int> &diameters)
{
    SewerSizing sizing;
    for (const int dn : diameters) {
        SewerSizeRow row;
        row.diameterMm = dn;
        // The diameter as the partly-full page reads its list entry.
        const double diameter = store(Extended(dn) / 1000);
        row.peak = peakFlow(diameter, gradient);
        const GravityFlow full = partialPipeFromGradient(diameter, 1.0, gradient);
        row.fullFlow = full.flow;
        row.fullVelocity = full.velocity;
        row.carried = flow <= row.peak.flow;
        if (row.carried) {
            row.fillRatio = fillRatioForFlow(diameter, gradient, flow);
            row.velocity = partialPipeFromFlow(diameter, row.fillRatio, flow).velocity;
            GravityCheckInput pipe;
            pipe.diameterMm = dn;
            pipe.fillRatio = row.fillRatio;
            pipe.velocity = row.velocity;
            pipe.gradient = gradient;
            if (flowsFull(service)) {
                pipe.flow = flow;
                pipe.fullFlow = row.fullFlow;
                pipe.fullVelocity = row.fullVelocity;
            }
            row.checks = gravityChecks(service, pipe);
            row.passes = allPassed(row.checks);
            row.clear = allClear(row.checks);
        }
        if (row.clear && !sizing.smallest)
            sizing.smallest = sizing.rows.size();
        sizing.rows.push_back(std::move(row));
    }
    if (sizing.smallest)
        return sizing;
    // No size passes clear: the first that passes with warnings only, never below the
    // minimum size (where the minimum-size rule of 5.2.10 itself warns).
    const DesignLimit *minimum = findLimit(LimitKind::MinDiameter, service, 0, false, false);
    const int minimumMm = minimum ? static_cast<int>(minimum->value) : 0;
    for (std::size_t k = 0; k < sizing.rows.size(); ++k) {
        const SewerSizeRow &row = sizing.rows[k];
        if (!row.passes || row.diameterMm < minimumMm)
            continue;
        sizing.smallest = k;
        for (const DesignCheck &check : row.checks)
            sizing.minimumSizeRule = sizing.minimumSizeRule || (check.relieved && !check.passed);
        break;
    }
    return sizing;
}

} // namespace varnholt
