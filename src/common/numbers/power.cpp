// SPDX-License-Identifier: MIT
#include "common/numbers/power.h"

#include "common/numbers/errors.h"

#include <array>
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

// The powers computed last on this thread, by the bits of base and exponent: a batch
// raises the same few diameters to the same exponents row after row. power() is a function
// of those bits alone (no rounding mode or flag is read), so a kept result is the one that
// computing it again would give.
struct KeptPower {
    ExtendedParts base;
    ExtendedParts exponent;
    Extended result = 0;
    bool kept = false;
};
constexpr std::size_t kKeptPowers = 32;
thread_local std::array<KeptPower, kKeptPowers> t_keptPowers;

bool sameParts(const ExtendedParts &a, const ExtendedParts &b)
{
    return a.mantissa == b.mantissa && a.exponent == b.exponent && a.negative == b.negative;
}

std::size_t keptPowerSlot(const ExtendedParts &base, const ExtendedParts &exponent)
{
    const std::uint64_t mixed
        = (base.mantissa ^ static_cast<std::uint64_t>(base.exponent)) * 0x9E3779B97F4A7C15ULL
        ^ exponent.mantissa ^ static_cast<std::uint64_t>(exponent.exponent);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ULL) >> 59) % kKeptPowers;
}

Extended computePower(Extended base, Extended exponent)
{
    long long whole = 0;
    if (wholeNumber(exponent, whole))
        return intPower(base, whole);
    return exponential(checked(exponent * naturalLog(base)));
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
    if (isInf(base) || isInf(exponent) || base == Extended(0))
        return computePower(base, exponent);
    const ExtendedParts b = base.parts();
    const ExtendedParts e = exponent.parts();
    KeptPower &slot = t_keptPowers[keptPowerSlot(b, e)];
    if (slot.kept && sameParts(slot.base, b) && sameParts(slot.exponent, e))
        return slot.result;
    const Extended result = computePower(base, exponent); // may throw: nothing kept then
    slot = { b, e, result, true };
    return result;
}

} // namespace varnholt
