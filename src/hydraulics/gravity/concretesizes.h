// SPDX-License-Identifier: MIT
// The entries of the reinforced-concrete pages' lists. The diameter of a concrete pipe is its
// nominal size, so these lists have no table beside them.
#pragma once

#include <string>
#include <vector>

namespace varnholt {

// Nominal diameters in mm, in list order: the full-flow page and the partial-flow page.
const std::vector<int> &fullFlowConcreteSizes();
const std::vector<int> &partialFlowConcreteSizes();

// The fill ratios h/D of the partial-flow page, 0.10 to 1.00 in steps of 0.05, as the list
// shows them with a full stop as decimal point.
const std::vector<std::string> &fillRatios();

} // namespace varnholt
