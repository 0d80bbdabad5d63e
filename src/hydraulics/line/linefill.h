// SPDX-License-Identifier: MIT
// The fill ratio of a partly full sewer carrying a flow, bit for bit the gravity layer's
// fillRatioForFlow, at a fraction of its cost: a line solves it for every segment.
#pragma once

namespace varnholt::linedesign {

// fillRatioForFlow(diameter, gradient, flow), with the same preconditions and the same
// result.
double lineFillRatio(double diameter, double gradient, double flow);

} // namespace varnholt::linedesign
