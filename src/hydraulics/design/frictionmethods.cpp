// SPDX-License-Identifier: MIT
#include "hydraulics/design/frictionmethods.h"

#include "common/numbers/checked.h"

#include <cfloat>
#include <cmath>

namespace varnholt {

double waterKinematicViscosity(double celsius)
{
    const Extended t = celsius;
    const Extended stokes = 0.01775L / (1 + 0.0337L * t + 0.000221L * t * t);
    return store(stokes * 1e-4L);
}

double reynoldsNumber(double velocity, double diameter, double kinematicViscosity)
{
    return store(divide(Extended(velocity) * diameter, kinematicViscosity));
}

ColebrookSolution colebrookLambda(double reynolds, double relativeRoughness)
{
    // f(x) = x + 2 log10(a + b x), a = k/(3.7 d), b = 2.51/Re; f is increasing in x, and
    // Newton's method from the fully rough (or a smooth-pipe) start converges in a few steps.
    const Extended a = Extended(relativeRoughness) / 3.7L;
    const Extended b = divide(2.51L, reynolds);
    const Extended c = 2 / std::log(10.0L);
    Extended x = a > 0 ? -2 * std::log10(a) : 7.0L;
    ColebrookSolution solution;
    for (int k = 0; k < 100; ++k) {
        const Extended inner = a + b * x;
        const Extended f = x + 2 * std::log10(inner);
        const Extended derivative = 1 + c * b / inner;
        const Extended next = x - f / derivative;
        ++solution.iterations;
        const bool settled = std::fabs(next - x) <= 4 * LDBL_EPSILON * std::fabs(next);
        x = next;
        if (settled)
            break;
    }
    solution.lambda = store(1 / (x * x));
    return solution;
}

double darcyGradient(double lambda, double velocity, double diameter)
{
    return store(divide(Extended(lambda) * velocity * velocity, 2 * Extended(kGravity) * diameter));
}

double hazenWilliamsGradient(double flow, double diameter, double c)
{
    const Extended numerator = 10.67L * std::pow(Extended(flow), 1.852L);
    const Extended denominator
        = std::pow(Extended(c), 1.852L) * std::pow(Extended(diameter), 4.87L);
    return store(divide(numerator, denominator));
}

std::optional<double> pavlovskyExponent(double roughnessN, double hydraulicRadius)
{
    if (!(hydraulicRadius >= 0.1 && hydraulicRadius <= 3.0 && roughnessN >= 0.011
          && roughnessN <= 0.040))
        return std::nullopt;
    const Extended sn = std::sqrt(Extended(roughnessN));
    return store(2.5L * sn - 0.13L - 0.75L * std::sqrt(Extended(hydraulicRadius)) * (sn - 0.10L));
}

double chezyGradient(double velocity, double hydraulicRadius, double roughnessN, double exponent)
{
    const Extended chezy
        = divide(std::pow(Extended(hydraulicRadius), Extended(exponent)), roughnessN);
    return store(divide(Extended(velocity) * velocity, chezy * chezy * hydraulicRadius));
}

double localHeadLoss(double zetaSum, double velocity)
{
    return store(Extended(zetaSum) * velocity * velocity / (2 * Extended(kGravity)));
}

} // namespace varnholt
