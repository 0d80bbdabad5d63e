// SPDX-License-Identifier: MIT
#include "common/numbers/checked.h"

#include "common/numbers/elementary.h"
#include "common/numbers/errors.h"

namespace varnholt {

double store(Extended x)
{
    if (isNaN(x))
        throw InvalidOperationError();
    const double d = static_cast<double>(x);
    if (d > 1.7976931348623157e308 || d < -1.7976931348623157e308)
        throw OverflowError();
    return d;
}

Extended checked(Extended x)
{
    if (isNaN(x))
        throw InvalidOperationError();
    if (isInf(x))
        throw OverflowError();
    return x;
}

Extended divide(Extended a, Extended b)
{
    if (isNaN(a) || isNaN(b))
        throw InvalidOperationError();
    if (b == Extended(0)) {
        if (a == Extended(0))
            throw InvalidOperationError();
        throw DivisionByZeroError();
    }
    return checked(a / b);
}

Extended squareRoot(Extended x)
{
    if (isNaN(x) || x < Extended(0))
        throw InvalidOperationError();
    return sqrt(x);
}

Extended naturalLog(Extended x)
{
    if (isNaN(x) || x < Extended(0))
        throw InvalidOperationError();
    if (x == Extended(0))
        throw DivisionByZeroError();
    if (isInf(x))
        throw OverflowError();
    return elementary::log(x);
}

Extended exponential(Extended x)
{
    if (isNaN(x))
        throw InvalidOperationError();
    if (isInf(x)) {
        if (x < Extended(0))
            return 0;
        throw OverflowError();
    }
    return checked(elementary::exp(x));
}

Extended arcCos(Extended x)
{
    if (isNaN(x) || x < Extended(-1) || x > Extended(1))
        throw InvalidOperationError();
    return elementary::acos(x);
}

namespace {

void checkAngle(Extended x)
{
    if (!isFinite(x) || abs(x) > Extended(1048576.0))
        throw InvalidOperationError();
}

} // namespace

Extended sine(Extended x)
{
    checkAngle(x);
    return elementary::sin(x);
}

Extended cosine(Extended x)
{
    checkAngle(x);
    return elementary::cos(x);
}

} // namespace varnholt
