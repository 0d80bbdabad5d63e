// SPDX-License-Identifier: MIT
#include "hydraulics/gravity/concretesizes.h"

namespace varnholt {

const std::vector<int> &fullFlowConcreteSizes()
{
    static const std::vector<int> sizes{
        200,  250,  300,  350,  400,  450,  500,  600,  700,  800,  900,
        1000, 1100, 1200, 1250, 1300, 1350, 1400, 1500, 1600, 1640, 1800,
        2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000,
    };
    return sizes;
}

const std::vector<int> &partialFlowConcreteSizes()
{
    static const std::vector<int> sizes{
        150,  200,  250,  300,  350,  400,  450,  500,  550,  600,  650,  700,  750,  800,
        850,  880,  900,  950,  1000, 1050, 1100, 1200, 1250, 1350, 1400, 1500, 1600, 1640,
        1750, 1800, 1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000,
    };
    return sizes;
}

const std::vector<std::string> &fillRatios()
{
    static const std::vector<std::string> ratios{
        "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45", "0.50", "0.55",
        "0.60", "0.65", "0.70", "0.75", "0.80", "0.85", "0.90", "0.95", "1.00",
    };
    return ratios;
}

} // namespace varnholt
