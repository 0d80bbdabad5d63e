// SPDX-License-Identifier: MIT
// The fill ratio h/D at which a partly full reinforced-concrete pipe (n = 0.014) carries a
// given flow at a given gradient: the inverse of the flow from the gradient at a fill ratio.
//
// The flow Q(h/D) = A K sqrt(i) rises from 0 to a peak a little below full (near 0.94, where
// the conveyance of the section is largest), then falls to the full-pipe flow. Every flow up
// to the peak is carried at some depth on the rising branch; the solver returns the lowest
// such depth. (The upper branch of the section uses 3.14159 for pi, so just above half full
// the flow steps down by a few parts per million; a flow inside that step is carried both
// just below and just above half full, and the lower depth is returned.)
#pragma once

namespace varnholt {

// The largest flow that the section carries at the gradient, and the fill ratio there.
struct FillPeak {
    double ratio = 0.0;
    double flow = 0.0; // m3/s
};

// The flow (m3/s) of a pipe of inner diameter `diameter` (m) at fill ratio `ratio` and
// gradient `gradient`, as the partly-full calculation from the gradient computes it.
double flowAtFillRatio(double diameter, double ratio, double gradient);

// The peak of the flow over the fill ratio, for diameter > 0 and gradient > 0.
FillPeak peakFlow(double diameter, double gradient);

// The lowest fill ratio in (0, 1] at which the pipe carries `flow`, to the last bit that
// bisection between neighbouring doubles can resolve. Needs diameter > 0, gradient > 0 and
// 0 < flow <= peakFlow(diameter, gradient).flow; the caller checks (the result is
// meaningless otherwise).
double fillRatioForFlow(double diameter, double gradient, double flow);

} // namespace varnholt
