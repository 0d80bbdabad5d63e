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
    const Extended a = power(d, 1.19L);
    const Extended b = divide(0.000561L * v * v, a);
    const Extended c = power(divide(3.51L, v) + 1.0L, 0.19L);
    return store(b * c);
}

double plasticGradient(double q, double d)
{
    return powerLaw(0.000915L, 1.774L, 4.774L, q, d);
}

double upvcGradient(double q, double d)
{
    return powerLaw(0.000875L, 1.761L, 4.761L, q, d);
}

} // namespace varnholt
