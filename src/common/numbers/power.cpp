// SPDX-License-Identifier: MIT
#include "common/numbers/power.h"

#include "common/numbers/errors.h"

#include <climits>

namespace varnholt {

Extended intPower(Extended base, long long exponent)
{
    unsigned long long n = exponent < 0 ? 0ULL - static_cast<unsigned long long>(exponent)
                                        : static_cast<unsigned long long>(exponent);
    Extended result = 1;
    Extended x = base;
    while (n != 0) {
        if (n & 1ULL)
            result = checked(result * x);
        n >>= 1;
        if (n != 0)
            x = checked(x * x);
    }
    if (exponent < 0)
        return divide(1, result);
    return result;
}

Extended power(Extended base, Extended exponent)
{
    if (isNaN(base) || isNaN(exponent))
        throw InvalidOperationError();
    if (exponent == Extended(0))
        return 1;
    if (base == Extended(0) && exponent > Extended(0))
        return 0;
    if (trunc(exponent) == exponent && abs(exponent) <= Extended(INT_MAX))
        return intPower(base, static_cast<long long>(static_cast<double>(exponent)));
    return exponential(checked(exponent * naturalLog(base)));
}

} // namespace varnholt
