// SPDX-License-Identifier: MIT
// The wetted cross-section of a circular pipe running partly full, and Manning's conveyance
// of reinforced-concrete pipe flowing full (n = 0.013) and partly full (n = 0.014).
//
// The conveyance K = R^(2/3) / n, with R the hydraulic radius, is the mean velocity at unit
// gradient: v = K * sqrt(i), i = (v / K)^2.
#pragma once

#include "common/numbers/checked.h"
#include "hydraulics/shared/fullpipe.h"

namespace varnholt {

// K of a pipe of inner diameter `diameter` (m) flowing full, n = 0.013: R = D / 4.
double fullPipeConveyance(double diameter);

// Wetted area (m^2) at fill ratio h/D, for 0 < ratio <= 1 and diameter > 0 (not checked).
double partialFlowArea(double diameter, double ratio);

// K at fill ratio h/D, n = 0.014, for 0 < ratio <= 1 and diameter > 0 (not checked).
double partialConveyance(double diameter, double ratio);

// Both of the above at one fill ratio, with the same values, the segment worked out once.
struct PartialSectionValues {
    double area;
    double conveyance;
};
PartialSectionValues partialAreaAndConveyance(double diameter, double ratio);

} // namespace varnholt
