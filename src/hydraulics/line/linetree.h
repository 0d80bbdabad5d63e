// SPDX-License-Identifier: MIT
// The shape of a line: the segments checked one by one, and their flow order through the
// tree, refusing what is no tree draining to one outlet.
#pragma once

#include "hydraulics/line/sewerline.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varnholt::linedesign {

constexpr std::size_t kNoSegment = static_cast<std::size_t>(-1);

// Refuses a segment without a name, end node or length above 0, a negative flow or area, a
// runoff coefficient outside [0, 1], a slope not above 0, a size not in `sizes`, and a name
// given twice.
void validate(const std::vector<LineSegment> &segments, const std::vector<int> &sizes);

// The segments in flow order: each after every segment that enters its upper node, and
// otherwise in input order; `incoming` and `downstream` per segment, `outlet` the outlet's
// node. Refuses a node left by two segments, a cycle and a second outlet.
std::vector<std::size_t> flowOrder(const std::vector<LineSegment> &segments,
                                   std::vector<std::vector<std::size_t>> &incoming,
                                   std::vector<std::size_t> &downstream, std::string &outlet);

} // namespace varnholt::linedesign
