// SPDX-License-Identifier: MIT
#include "hydraulics/design/methodgradient.h"

#include "common/numbers/checked.h"
#include "common/numbers/formatter.h"
#include "hydraulics/design/frictionmethods.h"

namespace varnholt {

namespace {

MethodResult refused(std::string why)
{
    MethodResult result;
    result.refusal = std::move(why);
    return result;
}

MethodResult gradient(double value)
{
    MethodResult result;
    result.gradient = value;
    return result;
}

} // namespace

MethodResult methodGradient(FrictionMethod method, const MethodParameters &p, double flow,
                            double velocity, double diameter)
{
    if (!(flow > 0.0) || !(velocity > 0.0) || !(diameter > 0.0))
        return refused("the friction method needs a flow above 0");
    switch (method) {
    case FrictionMethod::ColebrookWhite: {
        if (!p.roughnessMm)
            return refused("colebrook needs the equivalent roughness (--roughness MM)");
        if (!(*p.roughnessMm >= 0.0))
            return refused("the roughness must be 0 or more");
        if (!(p.celsius >= 0.0 && p.celsius <= 100.0))
            return refused("the water temperature must lie from 0 to 100 degrees");
        const double nu = waterKinematicViscosity(p.celsius);
        const double re = reynoldsNumber(velocity, diameter, nu);
        if (re < 4000)
            return refused("Re " + formatFloat("0", re, NumberLocale{})
                           + " is below 4000, outside the turbulent flow of Colebrook-White");
        // k / d, the roughness in m over the diameter, in one rounding.
        const double relative = store(divide(*p.roughnessMm, Extended(diameter) * 1000));
        const double lambda = colebrookLambda(re, relative).lambda;
        return gradient(darcyGradient(lambda, velocity, diameter));
    }
    case FrictionMethod::HazenWilliams:
        if (!p.hazenWilliamsC)
            return refused("hazen-williams needs the coefficient C (--c)");
        if (!(*p.hazenWilliamsC > 0.0))
            return refused("C must be above 0");
        return gradient(hazenWilliamsGradient(flow, diameter, *p.hazenWilliamsC));
    case FrictionMethod::ChezyManning: {
        if (!(p.manningN > 0.0))
            return refused("n must be above 0");
        const double radius = store(Extended(diameter) / 4);
        double exponent = store(Extended(1) / 6);
        if (p.pavlovsky) {
            const std::optional<double> y = pavlovskyExponent(p.manningN, radius);
            if (!y)
                return refused("the Pavlovsky exponent holds for R 0.1 to 3.0 m and n 0.011 to "
                               "0.040 (R here "
                               + formatFloat("0.####", radius, NumberLocale{})
                               + " m); use --exponent 1/6");
            exponent = *y;
        }
        return gradient(chezyGradient(velocity, radius, p.manningN, exponent));
    }
    case FrictionMethod::Handbook:
        break;
    }
    return refused("the handbook's formula is the page's own");
}

} // namespace varnholt
