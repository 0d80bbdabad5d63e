// SPDX-License-Identifier: MIT
// The friction formulas of GB 50013-2018 7.2.2, beside the handbook's, and the local loss of
// 7.2.3. The clause (as reproduced by jianbiaoku.com, book 64, section 7.2) gives:
// - plastic and plastic-lined pipes: Darcy-Weisbach, i = lambda v^2 / (2 g d), with lambda
//   from the equivalent roughness and the Reynolds number (Colebrook-White);
// - concrete pipes and channels and cement-mortar-lined pipes: Chezy, v = C sqrt(R i) with
//   C = R^y / n, y by the Pavlovsky formula for 0.1 <= R <= 3.0 and 0.011 <= n <= 0.040, or
//   y = 1/6 for pipes;
// - transmission and distribution mains: Hazen-Williams, formula 7.2.2-6;
// - local losses (7.2.3): h = sum(zeta) v^2 / (2 g).
// The coefficients of each formula are the classical ones, named beside each function; the
// clause's printed constants were not in the text at hand. The roughness, n and C of
// appendix A (table A.0.1) were not either: they are given by the caller.
#pragma once

#include <optional>

namespace varnholt {

// Standard gravity as the hydraulic formulas take it, m/s^2.
inline constexpr double kGravity = 9.81;

// The kinematic viscosity of water (m^2/s) at `celsius` (0 to 100 degrees), by Poiseuille's
// empirical formula as the hydraulics textbooks give it:
// nu = 0.01775 / (1 + 0.0337 t + 0.000221 t^2) cm^2/s.
double waterKinematicViscosity(double celsius);

// Re = v d / nu.
double reynoldsNumber(double velocity, double diameter, double kinematicViscosity);

// Colebrook-White, 1/sqrt(lambda) = -2 log10(k/(3.7 d) + 2.51/(Re sqrt(lambda))), solved by
// Newton's method on x = 1/sqrt(lambda) until x no longer changes (Colebrook, J. Inst. Civ.
// Eng. 11, 1939). `relativeRoughness` is k/d (0 for a smooth pipe); needs Re > 0.
struct ColebrookSolution {
    double lambda = 0.0;
    int iterations = 0;
};
ColebrookSolution colebrookLambda(double reynolds, double relativeRoughness);

// Darcy-Weisbach: i = lambda v^2 / (2 g d).
double darcyGradient(double lambda, double velocity, double diameter);

// Hazen-Williams in SI units: i = 10.67 q^1.852 / (C^1.852 d^4.87).
double hazenWilliamsGradient(double flow, double diameter, double c);

// The Pavlovsky exponent y = 2.5 sqrt(n) - 0.13 - 0.75 sqrt(R) (sqrt(n) - 0.10); nothing
// outside 0.1 <= R <= 3.0 m and 0.011 <= n <= 0.040, where the clause does not give it.
std::optional<double> pavlovskyExponent(double roughnessN, double hydraulicRadius);

// Chezy with C = R^y / n: i = v^2 / (C^2 R).
double chezyGradient(double velocity, double hydraulicRadius, double roughnessN, double exponent);

// sum(zeta) v^2 / (2 g), m.
double localHeadLoss(double zetaSum, double velocity);

} // namespace varnholt
