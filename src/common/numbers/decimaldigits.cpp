// SPDX-License-Identifier: MIT
// A double from 1E-10 to 1E38 is converted in exact 128-bit integer arithmetic, in one pass:
// the decimal exponent is known up to one from the binary one, so one scaling gives 18 or 19
// digits, and a 19th digit is rounded off together with the exact remainder. Other doubles
// go through to_chars and other long doubles through printf; all three conversions round
// correctly (ties to even), so a double gets the same digits on every path.
#include "common/numbers/decimaldigits.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace varnholt {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kDigitsLimit = 1000000000000000000ULL; // 10^18
constexpr int kMaxPowerOf5 = 27; // 2^53 * 5^27 < 2^116
constexpr int kMaxPowerOf10 = 38; // 10^38 < 2^128

template <int Base, int Count> struct PowerTable {
    Wide values[Count + 1] = {};
    constexpr PowerTable()
    {
        values[0] = 1;
        for (int i = 1; i <= Count; ++i)
            values[i] = values[i - 1] * Base;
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
    const Wide twice = 2 * remainder; // remainder < divisor < 2^127
    return twice < divisor ? Fraction::BelowHalf
        : twice == divisor ? Fraction::Half
                           : Fraction::AboveHalf;
}

// The integer part of the scaled value and what was cut off it.
struct Scaled {
    Wide whole = 0;
    Fraction fraction = Fraction::Zero;
};

// mantissa * 2^binaryExponent * 10^q exactly, as whole part and fraction; false when the
// operands leave the range that 128 bits cover.
bool scale(std::uint64_t mantissa, int binaryExponent, int q, Scaled &out)
{
    if (q >= 0) {
        // x * 10^q = mantissa * 5^q * 2^(binaryExponent + q)
        if (q > kMaxPowerOf5)
            return false;
        const Wide value = Wide(mantissa) * kPowersOf5.values[q];
        const int shift = binaryExponent + q;
        if (shift >= 0) {
            if (shift > 11)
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
    if (-q > kMaxPowerOf10 || binaryExponent < 0 || binaryExponent > 74)
        return false;
    const Wide value = Wide(mantissa) << binaryExponent;
    const Wide divisor = kPowersOf10.values[-q];
    out.whole = value / divisor;
    out.fraction = classify(value - out.whole * divisor, divisor);
    return true;
}

// Cuts the last digit off, folding it into the fraction.
void dropLastDigit(Scaled &s)
{
    const int last = static_cast<int>(s.whole % 10);
    s.whole /= 10;
    if (last > 5 || (last == 5 && s.fraction != Fraction::Zero))
        s.fraction = Fraction::AboveHalf;
    else if (last == 5)
        s.fraction = Fraction::Half;
    else if (last > 0 || s.fraction != Fraction::Zero)
        s.fraction = Fraction::BelowHalf;
}

constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// The nine decimal digits of n < 10^9, with leading zeros.
void writeNineDigits(std::uint32_t n, char *out)
{
    out[0] = static_cast<char>('0' + n / 100000000);
    n %= 100000000;
    const std::uint32_t high = n / 10000;
    const std::uint32_t low = n % 10000;
    std::memcpy(out + 1, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(out + 3, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 5, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 7, kDigitPairs + 2 * (low % 100), 2);
}

// The 18 digits of a normal double from 1E-10 to 1E38 without going through text; false
// for the others.
bool doubleToDecimal(double x, Decimal &d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    if (biased == 0 || biased == 0x7ff)
        return false;
    const std::uint64_t mantissa
        = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int binaryExponent = biased - 1075; // x = mantissa * 2^binaryExponent
    // k = floor(log10(2^(binaryExponent + 52))), exact in this range; x lies in
    // [10^k, 2 * 10^(k + 1)), so scaling by 10^(17 - k) leaves 18 or 19 digits.
    const int leadingBit = binaryExponent + 52;
    int k = leadingBit >= 0 ? leadingBit * 78913 / (1 << 18)
                            : -((-leadingBit * 78913 + (1 << 18) - 1) / (1 << 18));
    Scaled s;
    if (!scale(mantissa, binaryExponent, kSignificantDigits - 1 - k, s))
        return false;
    if (s.whole >= kDigitsLimit) {
        dropLastDigit(s);
        ++k;
    }
    const bool odd = (s.whole & 1) != 0;
    std::uint64_t n = static_cast<std::uint64_t>(s.whole);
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

// The digits of a scientific text ("d.ddde[+-]xx"), whatever its decimal point.
void readScientific(const char *p, const char *end, Decimal &d)
{
    while (p != end && *p != 'e') {
        if (*p >= '0' && *p <= '9' && d.count < kSignificantDigits)
            d.digits[d.count++] = *p;
        ++p;
    }
    if (p != end)
        ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negativeExponent = *p == '-';
        ++p;
    }
    int exponent = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = negativeExponent ? -exponent : exponent;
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
    std::memset(out, '0', static_cast<std::size_t>(significantBegin - first));
    out += significantBegin - first;
    if (significantEnd > significantBegin) {
        std::memcpy(out, digits + significantBegin,
                    static_cast<std::size_t>(significantEnd - significantBegin));
        out += significantEnd - significantBegin;
    }
    std::memset(out, '0', static_cast<std::size_t>(last - significantEnd));
    return out + (last - significantEnd);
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
    char text[64];
    const char *end = std::to_chars(text, text + sizeof text, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1)
                          .ptr;
    readScientific(text, end, d);
    return d;
}

Decimal toDecimal(Extended magnitude)
{
    if (magnitude <= static_cast<Extended>(DBL_MAX)
        && static_cast<Extended>(static_cast<double>(magnitude)) == magnitude)
        return toDecimal(static_cast<double>(magnitude));
    Decimal d;
    char text[64];
    // printf's decimal point depends on the C locale, so readScientific does not look for it.
    const int written = std::snprintf(text, sizeof text, "%.17Le", magnitude);
    readScientific(
        text, text + (written > 0 && written < static_cast<int>(sizeof text) ? written : 0), d);
    return d;
}

char *writeUnsigned(unsigned n, char *out)
{
    return std::to_chars(out, out + 16, n).ptr;
}

} // namespace varnholt
