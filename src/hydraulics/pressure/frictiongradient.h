// SPDX-License-Identifier: MIT
// The hydraulic gradient of steel and cast-iron pipe, and the wall-thickness correction of
// medium and large steel pipes.
#pragma once

#include <functional>
#include <optional>

namespace varnholt {

// The friction formula chosen for steel and cast-iron pipe; None when neither is chosen.
enum class FrictionFormula { Shevelev, HazenWilliams, None };

// The Hazen-Williams coefficient of steel and cast-iron pipe.
inline constexpr int kHazenWilliamsC = 100;

// The hydraulic gradient i (m of head per m of pipe) for velocity v (m/s), inner diameter
// d (m) and flow q (m3/s):
// - Shevelev: 0.000912 v^2 (1 + 0.867/v)^0.3 / d^1.3 below 1.2 m/s, 0.00107 v^2 / d^1.3 from
//   1.2 m/s on;
// - Hazen-Williams: 10.67 q^1.852 / (c^1.852 d^4.87), where v matters only through v > 0.
// Refuses (nothing) when v <= 0, d <= 0 or no formula is chosen.
std::optional<double> frictionGradient(FrictionFormula formula, int c, double v, double d,
                                       double q);

// Yields the wall thickness in mm; called only when the correction needs it, and may throw.
using WallThickness = std::function<double()>;

// The corrections for a wall of t mm on a pipe of inner diameter d (m): with
// D = d + (20 - 2t)/1000, the gradient factor is (d/D)^5.3 and the velocity factor (d/D)^2.
// Up to d = 0.1 m both are 1 and the wall is not asked for. A wall that leaves D <= 0 is a
// floating-point error (invalid operation, division by zero or overflow).
double wallGradientFactor(double d, const WallThickness &wallMm);
double wallVelocityFactor(double d, const WallThickness &wallMm);

} // namespace varnholt
