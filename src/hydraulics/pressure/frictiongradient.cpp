// SPDX-License-Identifier: MIT
#include "hydraulics/pressure/frictiongradient.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"

namespace varnholt {

namespace {

constexpr double kUncorrectedUpTo = 0.1; // m; smaller pipes have no wall correction

// d / D, where d is the inner diameter for the standard wall of 10 mm and D that for a wall
// of wallMm: 2 mm wider for each millimetre less.
Extended wallRatio(double d, double wallMm)
{
    const Extended corrected = d + (EXT(20.0) - EXT(2.0) * wallMm) / EXT(1000.0);
    return divide(d, corrected);
}

} // namespace

std::optional<double> frictionGradient(FrictionFormula formula, int c, double v, double d, double q)
{
    if (!(v > 0.0) || !(d > 0.0))
        return std::nullopt;
    switch (formula) {
    case FrictionFormula::Shevelev:
        if (v < 1.2)
            return store(EXT(0.000912) * v * v * power(EXT(1.0) + EXT(0.867) / v, EXT(0.3))
                         / power(d, EXT(1.3)));
        return store(EXT(0.00107) * v * v / power(d, EXT(1.3)));
    case FrictionFormula::HazenWilliams:
        return store(EXT(10.67) * power(q, EXT(1.852))
                     / (power(c, EXT(1.852)) * power(d, EXT(4.87))));
    case FrictionFormula::None:
        break;
    }
    return std::nullopt;
}

double wallGradientFactor(double d, const WallThickness &wallMm)
{
    if (d <= kUncorrectedUpTo)
        return 1.0;
    return store(power(wallRatio(d, wallMm()), EXT(5.3)));
}

double wallVelocityFactor(double d, const WallThickness &wallMm)
{
    if (d <= kUncorrectedUpTo)
        return 1.0;
    return store(power(wallRatio(d, wallMm()), EXT(2.0)));
}

} // namespace varnholt
