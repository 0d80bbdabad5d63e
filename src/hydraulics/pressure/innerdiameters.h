// SPDX-License-Identifier: MIT
// The calculation inner diameters of the pressure pipes, in millimetres, from the size picked
// in a page's list.
#pragma once

#include <vector>

namespace varnholt {

// A table lookup: the inner diameter in mm, and whether the size was a key of the table.
// A size that is not a key comes back unchanged with found = false; the caller tells the
// user and goes on with it.
struct DiameterLookup {
    double mm = 0.0;
    bool found = false;
};

// The two pressure ratings of UPVC pipe; None when neither rating is chosen.
enum class UpvcRating { Mpa063, Mpa100, None };

// Steel pipe: nominal diameter DN to the calculation inner diameter (36 sizes, DN 8 to 2000).
DiameterLookup steelInnerDiameter(int nominalMm);

// Cast-iron pipe: DN - 1 up to DN 250, DN itself above.
int castIronInnerDiameter(int nominalMm);

// Plastic water-supply pipe: nominal diameter to inner diameter; the page goes on silently
// with a size outside the table.
DiameterLookup plasticInnerDiameter(int nominalMm);

// UPVC pipe: outside diameter less twice the wall of the rating, subtracted in extended
// precision.
DiameterLookup upvcInnerDiameter(int outsideMm, UpvcRating rating);

// The sizes that each page's list offers, in list order, in mm. Every steel, plastic and
// UPVC size is a key of its table (of both UPVC ratings).
const std::vector<int> &steelSizes();
const std::vector<int> &castIronSizes();
// The calculation inner diameters themselves.
const std::vector<int> &asbestosCementSizes();
const std::vector<int> &plasticSizes();
const std::vector<int> &upvcOutsideDiameters();

} // namespace varnholt
