// SPDX-License-Identifier: MIT
// The longitudinal profile (纵断面图) of a line's main line as an SVG drawing on an A4
// landscape sheet: ground, crown, invert and water surface drawn to scale, with the
// vertical exaggeration printed, the nodes with their levels and the segments with DN, i
// and L.
#pragma once

#include "hydraulics/line/sewerline.h"

#include <string>
#include <vector>

namespace varnholt {

struct ProfileScale {
    int horizontal = 0; // 1 : horizontal
    int vertical = 0; // 1 : vertical
};

// The scales of the drawing: the largest of the usual scales (1, 2, 2.5, 5 times a power of
// ten) at which the main line's length and its levels fit the drawing area.
ProfileScale profileScale(const LineDesign &design, const std::vector<LineSegment> &segments);

// The SVG document, UTF-8. `title` heads the sheet (escaped here).
std::string profileSvg(const LineDesign &design, const std::vector<LineSegment> &segments,
                       const std::string &title);

} // namespace varnholt
