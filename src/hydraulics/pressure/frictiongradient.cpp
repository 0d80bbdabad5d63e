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
    const Extended corrected = d + (20.0L - 2.0L * wallMm) / 1000.0L;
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
            return store(0.000912L * v * v * power(1.0L + 0.867L / v, 0.3L) / power(d, 1.3L));
        return store(0.00107L * v * v / power(d, 1.3L));
    case FrictionFormula::HazenWilliams:
        return store(10.67L * power(q, 1.852L) / (power(c, 1.852L) * power(d, 4.87L)));
    case FrictionFormula::None:
        break;
    }
    return std::nullopt;
}

double wallGradientFactor(double d, const WallThickness &wallMm)
{
    if (d <= kUncorrectedUpTo)
        return 1.0;
    return store(power(wallRatio(d, wallMm()), 5.3L));
}

double wallVelocityFactor(double d, const WallThickness &wallMm)
{
    if (d <= kUncorrectedUpTo)
        return 1.0;
    return store(power(wallRatio(d, wallMm()), 2.0L));
}

} // namespace varnholt
