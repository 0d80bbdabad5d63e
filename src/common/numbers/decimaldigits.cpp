// SPDX-License-Identifier: MIT
// A double or an extended number from 1E-10 to 1E38 is converted in exact 128-bit integer
// arithmetic, in one pass: the decimal exponent is known up to one from the binary one, so
// one scaling gives 18 or 19 digits, and a 19th digit is rounded off together with the exact
// remainder. Other values go through the big-integer conversion of exactdecimal.h; both
// round correctly (ties to even), so a value gets the same digits on every path.
#include "common/numbers/decimaldigits.h"

#include "common/numbers/exactdecimal.h"
#include "common/numbers/uint128.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace varnholt {

namespace {

using Wide = UInt128;

constexpr std::uint64_t kDigitsLimit = 1000000000000000000ULL; // 10^18
constexpr int kMaxPowerOf5 = 27; // 2^53 * 5^27 < 2^116
constexpr int kMaxPowerOf10 = 38; // 10^38 < 2^128

template <int Base, int Count> struct PowerTable {
    Wide values[Count + 1] = {};
    constexpr PowerTable()
    {
        values[0] = 1;
        for (int i = 1; i <= Count; ++i)
            values[i] = values[i - 1] * std::uint64_t(Base);
    }
};

constexpr PowerTable<5, kMaxPowerOf5> kPowersOf5;
constexpr PowerTable<10, kMaxPowerOf10> kPowersOf10;

// Where the part cut off a quotient lies between 0 and 1.
enum class Fraction { Zero, BelowHalf, Half, AboveHalf };

Fraction classify(Wide remainder, Wide divisor)
{
    if (remainder == 0)
        return Fraction::Zero;
    const Wide twice = remainder << 1; // remainder < divisor < 2^127
    return twice < divisor ? Fraction::BelowHalf
        : twice == divisor ? Fraction::Half
                           : Fraction::AboveHalf;
}

// The integer part of the scaled value and what was cut off it.
struct Scaled {
    Wide whole = 0;
    Fraction fraction = Fraction::Zero;
};

int bitLength(Wide value)
{
    return value.bitLength();
}

// mantissa * 2^binaryExponent * 10^q exactly, as whole part and fraction; false when the
// operands leave the range that 128 bits cover.
bool scale(std::uint64_t mantissa, int binaryExponent, int q, Scaled &out)
{
    if (q >= 0) {
        // x * 10^q = mantissa * 5^q * 2^(binaryExponent + q)
        if (q > kMaxPowerOf5)
            return false;
        // 5^27 < 2^63: the power is one 64-bit half.
        const Wide value = Wide::product(mantissa, kPowersOf5.values[q].low());
        const int shift = binaryExponent + q;
        if (shift >= 0) {
            if (bitLength(value) + shift > 127)
                return false;
            out.whole = value << shift;
            return true;
        }
        if (shift < -126)
            return false;
        out.whole = value >> -shift;
        out.fraction = classify(value - (out.whole << -shift), Wide(1) << -shift);
        return true;
    }
    if (-q > kMaxPowerOf10 || binaryExponent < 0 || bitLength(mantissa) + binaryExponent > 127)
        return false;
    const Wide value = Wide(mantissa) << binaryExponent;
    const Wide divisor = kPowersOf10.values[-q];
    Wide remainder;
    Wide::divide(value, divisor, out.whole, remainder);
    out.fraction = classify(remainder, divisor);
    return true;
}

// Cuts the last digit off, folding it into the fraction.
void dropLastDigit(std::uint64_t &whole, Fraction &fraction)
{
    const int last = static_cast<int>(whole % 10);
    whole /= 10;
    if (last > 5 || (last == 5 && fraction != Fraction::Zero))
        fraction = Fraction::AboveHalf;
    else if (last == 5)
        fraction = Fraction::Half;
    else if (last > 0 || fraction != Fraction::Zero)
        fraction = Fraction::BelowHalf;
}

// The 18 digits of mantissa * 2^binaryExponent, whose highest set bit is `topBit` of the
// mantissa, without going through text; false outside 1E-10 to 1E38.
bool binaryToDecimal(std::uint64_t mantissa, int binaryExponent, int topBit, Decimal &d)
{
    // k = floor(log10(2^(binaryExponent + topBit))), exact in this range; x lies in
    // [10^k, 2 * 10^(k + 1)), so scaling by 10^(17 - k) leaves 18 or 19 digits.
    const int leadingBit = binaryExponent + topBit;
    int k = leadingBit >= 0 ? leadingBit * 78913 / (1 << 18)
                            : -((-leadingBit * 78913 + (1 << 18) - 1) / (1 << 18));
    Scaled s;
    if (!scale(mantissa, binaryExponent, kSignificantDigits - 1 - k, s))
        return false;
    // x * 10^(17 - k) < 2 * 10^18 < 2^64: the rest is done in 64 bits.
    std::uint64_t n = s.whole.low();
    if (n >= kDigitsLimit) {
        dropLastDigit(n, s.fraction);
        ++k;
    }
    const bool odd = (n & 1) != 0;
    if (s.fraction == Fraction::AboveHalf || (s.fraction == Fraction::Half && odd))
        ++n;
    if (n == kDigitsLimit) {
        n /= 10;
        ++k;
    }
    // Two halves of nine digits, two digits at a time: short dependency chains.
    writeNineDigits(static_cast<std::uint32_t>(n / 1000000000), d.digits);
    writeNineDigits(static_cast<std::uint32_t>(n % 1000000000), d.digits + 9);
    d.count = kSignificantDigits;
    d.exponent = k;
    d.dropTrailingZeros();
    return true;
}

// The 18 digits of a normal double from 1E-10 to 1E38; false for the others.
bool doubleToDecimal(double x, Decimal &d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    if (biased == 0 || biased == 0x7ff)
        return false;
    const std::uint64_t mantissa
        = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    return binaryToDecimal(mantissa, biased - 1075, 52, d); // x = mantissa * 2^(biased - 1075)
}

// The digits of any finite non-zero mantissa * 2^binaryExponent, in big integers.
void exactToDecimal(std::uint64_t mantissa, int binaryExponent, Decimal &d)
{
    d.exponent = exact::toDigits(mantissa, binaryExponent, kSignificantDigits, d.digits);
    d.count = kSignificantDigits;
    d.dropTrailingZeros();
}

} // namespace

char *Decimal::copyPowers(int high, int low, char *out) const
{
    // Indexes first .. last - 1: zeros below 0, the digits up to count, zeros after.
    const int first = exponent - high;
    const int last = exponent - low + 1;
    const int significantBegin = std::min(std::max(first, 0), last);
    const int significantEnd = std::max(significantBegin, std::min(last, count));
    // A few characters each: a loop, not a call.
    for (int i = first; i < significantBegin; ++i)
        *out++ = '0';
    if (significantEnd - significantBegin > 8) {
        std::memcpy(out, digits + significantBegin,
                    static_cast<std::size_t>(significantEnd - significantBegin));
        out += significantEnd - significantBegin;
    } else {
        for (int i = significantBegin; i < significantEnd; ++i)
            *out++ = digits[i];
    }
    for (int i = significantEnd; i < last; ++i)
        *out++ = '0';
    return out;
}

void Decimal::roundTo(int keep)
{
    if (keep >= count)
        return;
    if (keep < 0) {
        count = 0;
        return;
    }
    const bool up = digits[keep] >= '5';
    count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9')
            --i;
        if (i < 0) {
            digits[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++digits[i];
            count = i + 1;
        }
    }
    dropTrailingZeros();
}

Decimal toDecimal(double magnitude)
{
    Decimal d;
    if (magnitude == 0.0 || doubleToDecimal(magnitude, d))
        return d;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0)
        exactToDecimal(fraction, -1074, d); // subnormal
    else
        exactToDecimal(fraction | (std::uint64_t(1) << 52), biased - 1075, d);
    return d;
}

Decimal toDecimal(Extended magnitude)
{
    if (magnitude <= Extended(1.7976931348623157e308)) {
        const double nearest = static_cast<double>(magnitude);
        if (Extended(nearest) == magnitude)
            return toDecimal(nearest);
    }
    Decimal d;
    const ExtendedParts p = magnitude.parts();
    if (!binaryToDecimal(p.mantissa, p.exponent, 63, d))
        exactToDecimal(p.mantissa, p.exponent, d);
    return d;
}

char *writeUnsigned(unsigned n, char *out)
{
    return std::to_chars(out, out + 16, n).ptr;
}

} // namespace varnholt
