// SPDX-License-Identifier: MIT
// Why the quick way is exact where it answers. Let x = mantissa * 2^exponent with
// 10^k <= x < 10^(k + 1), and y = x * 10^decimals, computed exactly as a 128-bit product
// shifted by the binary exponent, so its integer part and the part cut off are exact.
// The exact way rounds x to 18 significant digits first, moving it by at most half a unit
// of the 18th digit, 0.5 * 10^(k - 17); scaled, that is 0.5 * 10^(k + decimals - 17), at
// most 5E-18 * y since y >= 10^(k + decimals), and less than y / 2^57. When the part cut
// off differs from one half by more than that, the 18 digits lie strictly on the same side
// of the rounding boundary as x, so both round to the same integer; and when y < 10^17 the
// rounding place lies above the 18th digit, so those digits hold everything that is kept.
#include "common/numbers/scaledrounding.h"

#include "common/numbers/uint128.h"

#include <cstring>

namespace varnholt {

namespace {

constexpr std::uint64_t kScaledLimit = 99999999999999999ULL; // 10^17 - 1

struct PowersOfTen {
    std::uint64_t values[kMaxScaledDecimals + 1] = {};
    constexpr PowersOfTen()
    {
        values[0] = 1;
        for (int i = 1; i <= kMaxScaledDecimals; ++i)
            values[i] = values[i - 1] * 10;
    }
};
constexpr PowersOfTen kPowers;

// The 128-bit arithmetic: the compiler's own type where it has one (a few instructions an
// operation), else the project's; both give the same results.
#if defined(__SIZEOF_INT128__)
__extension__ using Wide = unsigned __int128;
Wide product(std::uint64_t a, std::uint64_t b)
{
    return static_cast<Wide>(a) * b;
}
std::uint64_t lowHalf(Wide v)
{
    return static_cast<std::uint64_t>(v);
}
std::uint64_t highHalf(Wide v)
{
    return static_cast<std::uint64_t>(v >> 64);
}
int bitLength(Wide v)
{
    return highHalf(v) != 0 ? 64 + UInt128::bitLength(highHalf(v)) : UInt128::bitLength(lowHalf(v));
}
#else
using Wide = UInt128;
Wide product(std::uint64_t a, std::uint64_t b)
{
    return UInt128::product(a, b);
}
std::uint64_t lowHalf(Wide v)
{
    return v.low();
}
std::uint64_t highHalf(Wide v)
{
    return v.high();
}
int bitLength(Wide v)
{
    return v.bitLength();
}
#endif

} // namespace

bool roundScaledWhole(std::uint64_t mantissa, int exponent, int decimals, std::uint64_t &n)
{
    n = 0;
    if (decimals < 0 || decimals > kMaxScaledDecimals)
        return false;
    if (mantissa == 0)
        return true;
    const Wide p = product(mantissa, kPowers.values[decimals]);
    const int length = bitLength(p);
    if (exponent >= 0) {
        // A whole number: 2^56 < 10^17 - 1.
        if (length + exponent > 56)
            return false;
        n = lowHalf(p) << exponent;
    } else {
        const int shift = -exponent;
        if (length + 2 <= shift)
            return true; // y < 1/4, and so are its 18 digits: rounds to 0
        if (shift >= 128)
            return false;
        const Wide whole = p >> shift;
        if (highHalf(whole) != 0 || lowHalf(whole) >= kScaledLimit)
            return false;
        const Wide cut = p - (whole << shift);
        const Wide half = Wide(1) << (shift - 1);
        const Wide distance = cut > half ? cut - half : half - cut;
        if (distance <= (p >> 57) + Wide(1))
            return false;
        n = lowHalf(whole) + (cut > half ? 1 : 0);
    }
    return n < kScaledLimit;
}

int decimalLength(std::uint64_t n)
{
    const int guess = UInt128::bitLength(n) * 1233 >> 12; // floor(log10(2^bits)), or one less
    return guess + (n >= kPowers.values[guess] ? 1 : 0);
}

bool roundScaled(std::uint64_t mantissa, int exponent, int decimals, Decimal &d)
{
    d.count = 0;
    d.exponent = 0;
    std::uint64_t n = 0;
    if (!roundScaledWhole(mantissa, exponent, decimals, n))
        return false;
    if (n == 0)
        return true;
    // The places with their leading zeros, nine at a time, then the significant ones moved
    // to the front in one fixed-size copy.
    const int count = decimalLength(n);
    char places[2 * kSignificantDigits];
    if (count <= 9) {
        writeNineDigits(static_cast<std::uint32_t>(n), places);
        std::memcpy(d.digits, places + 9 - count, 9);
    } else {
        writeNineDigits(static_cast<std::uint32_t>(n / 1000000000), places);
        writeNineDigits(static_cast<std::uint32_t>(n % 1000000000), places + 9);
        std::memcpy(d.digits, places + kSignificantDigits - count, kSignificantDigits);
    }
    d.count = count;
    d.exponent = d.count - 1 - decimals;
    d.dropTrailingZeros();
    return true;
}

namespace {

// The significand and binary exponent of a double that is zero or normal; false otherwise.
bool doubleParts(double magnitude, std::uint64_t &mantissa, int &exponent)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    if (biased == 0x7ff || (biased == 0 && magnitude != 0.0))
        return false;
    mantissa = biased == 0 ? 0 : (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    exponent = biased == 0 ? 0 : biased - 1075;
    return true;
}

} // namespace

bool roundScaled(double magnitude, int decimals, Decimal &d)
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    if (!doubleParts(magnitude, mantissa, exponent))
        return false;
    return roundScaled(mantissa, exponent, decimals, d);
}

bool roundScaledWhole(double magnitude, int decimals, std::uint64_t &n)
{
    std::uint64_t mantissa = 0;
    int exponent = 0;
    n = 0;
    if (!doubleParts(magnitude, mantissa, exponent))
        return false;
    return roundScaledWhole(mantissa, exponent, decimals, n);
}

bool roundScaledWhole(Extended magnitude, int decimals, std::uint64_t &n)
{
    n = 0;
    if (magnitude == Extended(0))
        return roundScaledWhole(0, 0, decimals, n);
    if (!isFinite(magnitude))
        return false;
    const ExtendedParts p = magnitude.parts();
    return roundScaledWhole(p.mantissa, p.exponent, decimals, n);
}

bool roundScaled(Extended magnitude, int decimals, Decimal &d)
{
    if (magnitude == Extended(0))
        return roundScaled(0, 0, decimals, d);
    if (!isFinite(magnitude))
        return false;
    const ExtendedParts p = magnitude.parts();
    return roundScaled(p.mantissa, p.exponent, decimals, d);
}

} // namespace varnholt
