// SPDX-License-Identifier: MIT
#include "hydraulics/design/frictionmethods.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"

namespace varnholt {

namespace {

// lg x = ln x / ln 10.
Extended log10Of(Extended x)
{
    return divide(naturalLog(x), naturalLog(EXT(10.0)));
}

} // namespace

double waterKinematicViscosity(double celsius)
{
    const Extended t = celsius;
    const Extended stokes
        = divide(EXT(0.01775), 1 + EXT(0.0337) * t + EXT(0.000221) * t * t); // cm^2/s
    return store(stokes * EXT(1e-4));
}

double reynoldsNumber(double velocity, double diameter, double kinematicViscosity)
{
    return store(divide(Extended(velocity) * diameter, kinematicViscosity));
}

ColebrookSolution colebrookLambda(double reynolds, double relativeRoughness)
{
    // f(x) = x + 2 lg(a + b x), a = k/(3.7 d), b = 2.51/Re; f is increasing in x, and
    // Newton's method from the fully rough (or a smooth-pipe) start converges in a few steps.
    const Extended a = divide(relativeRoughness, EXT(3.7));
    const Extended b = divide(EXT(2.51), reynolds);
    const Extended c = divide(2, naturalLog(EXT(10.0)));
    const Extended tolerance = ldexp(Extended(1), -61); // four units in the last place
    Extended x = a > 0 ? -2 * log10Of(a) : Extended(7);
    ColebrookSolution solution;
    for (int k = 0; k < 100; ++k) {
        const Extended inner = a + b * x;
        const Extended f = x + 2 * log10Of(inner);
        const Extended derivative = 1 + divide(c * b, inner);
        const Extended next = x - divide(f, derivative);
        ++solution.iterations;
        const bool settled = abs(next - x) <= tolerance * abs(next);
        x = next;
        if (settled)
            break;
    }
    solution.lambda = store(divide(1, x * x));
    return solution;
}

double darcyGradient(double lambda, double velocity, double diameter)
{
    return store(divide(Extended(lambda) * velocity * velocity, 2 * Extended(kGravity) * diameter));
}

double hazenWilliamsGradient(double flow, double diameter, double c)
{
    const Extended numerator = EXT(10.67) * power(flow, EXT(1.852));
    const Extended denominator = power(c, EXT(1.852)) * power(diameter, EXT(4.87));
    return store(divide(numerator, denominator));
}

std::optional<double> pavlovskyExponent(double roughnessN, double hydraulicRadius)
{
    if (!(hydraulicRadius >= 0.1 && hydraulicRadius <= 3.0 && roughnessN >= 0.011
          && roughnessN <= 0.040))
        return std::nullopt;
    const Extended sn = squareRoot(roughnessN);
    return store(EXT(2.5) * sn - EXT(0.13)
                 - EXT(0.75) * squareRoot(hydraulicRadius) * (sn - EXT(0.10)));
}

double chezyGradient(double velocity, double hydraulicRadius, double roughnessN, double exponent)
{
    const Extended chezy = divide(power(hydraulicRadius, exponent), roughnessN);
    return store(divide(Extended(velocity) * velocity, chezy * chezy * hydraulicRadius));
}

double localHeadLoss(double zetaSum, double velocity)
{
    return store(divide(Extended(zetaSum) * velocity * velocity, 2 * Extended(kGravity)));
}

} // namespace varnholt
