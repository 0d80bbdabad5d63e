// SPDX-License-Identifier: MIT
#include "common/numbers/power.h"

#include "common/numbers/errors.h"

#include <climits>
#include <cstdint>

namespace varnholt {

namespace {

// Whether a finite non-zero x is a whole number of magnitude up to INT_MAX, and which, read
// from its bits.
bool wholeNumber(Extended x, long long &value)
{
    if (isInf(x))
        return false;
    const ExtendedParts p = x.parts();
    if (p.exponent < -63 || p.exponent > 30 - 63)
        return false; // below 1, or at least 2^31
    const int fraction = -p.exponent; // bits below the point, 33 to 63
    if ((p.mantissa & ((std::uint64_t(1) << fraction) - 1)) != 0)
        return false;
    const auto magnitude = static_cast<long long>(p.mantissa >> fraction);
    if (magnitude > INT_MAX)
        return false;
    value = p.negative ? -magnitude : magnitude;
    return true;
}

} // namespace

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
    long long whole = 0;
    if (wholeNumber(exponent, whole))
        return intPower(base, whole);
    return exponential(checked(exponent * naturalLog(base)));
}

} // namespace varnholt
