// SPDX-License-Identifier: MIT
// Sizing a partly full reinforced-concrete sewer (n = 0.014) for a flow at a slope: every
// listed diameter with the depth at which it carries the flow, the velocity there, the pipe
// flowing full and the design checks, and the diameter selected: the smallest that passes
// them all, or else the minimum size of 5.2.10 where only warnings remain (a small flow
// whose velocity no size can raise). And the two depths that carry a flow between the
// full-pipe flow and the section's peak.
#pragma once

#include "hydraulics/design/designchecks.h"
#include "hydraulics/gravity/fillratio.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace varnholt {

// The depths at which a section carries a flow: the lower one always (the depth a design
// takes: the water surface rises with the flow there), the upper one only when the flow lies
// above the full-pipe flow and at most the peak, where the falling branch near the crown
// carries it too.
struct FillDepths {
    double lower = 0.0;
    std::optional<double> upper;
    double fullFlow = 0.0; // m3/s, flowing full at the gradient
    FillPeak peak;
};

// Needs diameter > 0, gradient > 0 and 0 < flow <= peakFlow(diameter, gradient).flow.
FillDepths fillDepths(double diameter, double gradient, double flow);

struct SewerSizeRow {
    int diameterMm = 0;
    bool carried = false; // false: the flow is above the section's peak at this slope
    double fillRatio = 0.0; // the lower depth; 0 when not carried
    double velocity = 0.0; // m/s at that depth; 0 when not carried
    FillPeak peak;
    double fullFlow = 0.0; // m3/s, flowing full at the slope: the capacity of a storm pipe
    double fullVelocity = 0.0; // m/s, flowing full
    std::vector<DesignCheck> checks; // empty when not carried
    bool passes = false; // carried and no check failed (warnings allowed)
    bool clear = false; // carried and every check passed, with no warning
};

struct SewerSizing {
    std::vector<SewerSizeRow> rows; // every diameter sized, in list order
    // The row selected: the first that is clear; else, at or above the minimum size of
    // 5.2.10, the first that passes with warnings.
    std::optional<std::size_t> smallest;
    // The selected row is the minimum size of 5.2.10 and was taken only by that rule: its
    // velocity is below the minimum, relieved by 5.2.7 item 4 to a warning.
    bool minimumSizeRule = false;
};

// Needs flow > 0 and gradient > 0 (the caller checks). Every diameter of the partly-full
// page's list.
SewerSizing sizeSewer(double flow, double gradient, Service service = Service::Sewage);
// The same over `diameters` (mm, in rising order; sizes an engineer stocks).
SewerSizing sizeSewer(double flow, double gradient, Service service,
                      const std::vector<int> &diameters);

} // namespace varnholt
