// SPDX-License-Identifier: MIT
#include "common/numbers/power.h"

#include "common/numbers/errors.h"

#include <climits>
#include <cmath>

namespace varnholt {

Extended intPower(Extended base, long long exponent)
{
    unsigned long long n = exponent < 0 ? 0ULL - static_cast<unsigned long long>(exponent)
                                        : static_cast<unsigned long long>(exponent);
    Extended result = 1.0L;
    Extended x = base;
    while (n != 0) {
        if (n & 1ULL)
            result = checked(result * x);
        n >>= 1;
        if (n != 0)
            x = checked(x * x);
    }
    if (exponent < 0)
        return divide(1.0L, result);
    return result;
}

Extended power(Extended base, Extended exponent)
{
    if (std::isnan(base) || std::isnan(exponent))
        throw InvalidOperationError();
    if (exponent == 0.0L)
        return 1.0L;
    if (base == 0.0L && exponent > 0.0L)
        return 0.0L;
    if (std::trunc(exponent) == exponent && std::fabs(exponent) <= static_cast<Extended>(INT_MAX))
        return intPower(base, static_cast<long long>(exponent));
    return exponential(checked(exponent * naturalLog(base)));
}

} // namespace varnholt
