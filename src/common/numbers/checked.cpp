// SPDX-License-Identifier: MIT
#include "common/numbers/checked.h"

#include "common/numbers/errors.h"

#include <cmath>

namespace varnholt {

double store(Extended x)
{
    if (std::isnan(x))
        throw InvalidOperationError();
    const double d = static_cast<double>(x);
    if (std::isinf(d))
        throw OverflowError();
    return d;
}

Extended checked(Extended x)
{
    if (std::isnan(x))
        throw InvalidOperationError();
    if (std::isinf(x))
        throw OverflowError();
    return x;
}

Extended divide(Extended a, Extended b)
{
    if (std::isnan(a) || std::isnan(b))
        throw InvalidOperationError();
    if (b == 0.0L) {
        if (a == 0.0L)
            throw InvalidOperationError();
        throw DivisionByZeroError();
    }
    return checked(a / b);
}

Extended squareRoot(Extended x)
{
    if (std::isnan(x) || x < 0.0L)
        throw InvalidOperationError();
    return std::sqrt(x);
}

Extended naturalLog(Extended x)
{
    if (std::isnan(x) || x < 0.0L)
        throw InvalidOperationError();
    if (x == 0.0L)
        throw DivisionByZeroError();
    return checked(std::log(x));
}

Extended exponential(Extended x)
{
    if (std::isnan(x))
        throw InvalidOperationError();
    return checked(std::exp(x));
}

Extended arcCos(Extended x)
{
    if (std::isnan(x) || x < -1.0L || x > 1.0L)
        throw InvalidOperationError();
    return std::acos(x);
}

} // namespace varnholt
