// SPDX-License-Identifier: MIT
#include "hydraulics/pressure/materialgradients.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"

namespace varnholt {

namespace {

// coefficient * q^flowExponent / d^diameterExponent, with the numerator formed first.
double powerLaw(Extended coefficient, Extended flowExponent, Extended diameterExponent, double q,
                double d)
{
    const Extended numerator = checked(power(q, flowExponent) * coefficient);
    return store(divide(numerator, power(d, diameterExponent)));
}

} // namespace

double asbestosCementGradient(double v, double d)
{
    const Extended a = power(d, EXT(1.19));
    const Extended b = divide(EXT(0.000561) * v * v, a);
    const Extended c = power(divide(EXT(3.51), v) + EXT(1.0), EXT(0.19));
    return store(b * c);
}

double plasticGradient(double q, double d)
{
    return powerLaw(EXT(0.000915), EXT(1.774), EXT(4.774), q, d);
}

double upvcGradient(double q, double d)
{
    return powerLaw(EXT(0.000875), EXT(1.761), EXT(4.761), q, d);
}

} // namespace varnholt
