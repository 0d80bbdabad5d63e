// SPDX-License-Identifier: MIT
// The reader checks the grammar itself. Up to 19 significant digits scaled by at most 10^27
// are converted directly: in double arithmetic when both operands are exact doubles (one
// correctly rounded operation; only where double arithmetic is evaluated in double, so not
// on the x87 with its wider registers), else as one product in extended arithmetic (64-bit
// significand), which lies within two of its units of the exact value; its rounding to
// double is then the correct one unless it lies that close to a midpoint between two
// doubles, and those rare texts go the long way. The long way is the exact big-integer
// conversion of exactdecimal.h, which rounds correctly for any number of digits.
#include "common/numbers/reader.h"

#include "common/numbers/errors.h"
#include "common/numbers/exactdecimal.h"
#include "common/numbers/extended.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace varnholt {

namespace {

// An exponent of this magnitude or more makes the text invalid.
constexpr int kExponentLimit = 500;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Eight text bytes as one number, the first in the lowest byte: one load where the machine
// is little-endian, else assembled byte by byte.
std::uint64_t loadEight(const char *p)
{
    std::uint64_t v = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&v, p, sizeof v);
#else
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
#endif
    return v;
}

// Whether all eight bytes of v are digits: each is 0x30 to 0x39, its high half is 3, and
// adding 6 keeps it 3.
bool eightAreDigits(std::uint64_t v)
{
    const std::uint64_t high = 0xf0f0f0f0f0f0f0f0ULL;
    return ((v & high) | (((v + 0x0606060606060606ULL) & high) >> 4)) == 0x3333333333333333ULL;
}

// The value of eight digit bytes loaded by loadEight.
std::uint64_t eightDigitsValue(std::uint64_t v)
{
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8); // pairs of digits in every other byte
    const std::uint64_t mask = 0x000000ff000000ffULL;
    return (((v & mask) * 0x000f424000000064ULL) + (((v >> 16) & mask) * 0x0000271000000001ULL))
        >> 32;
}

// Index of the first character from i on that is not a digit, eight at a time while it can;
// the digits are appended to value (value * 10 + digit), which wraps past 2^64: only texts
// of more than 19 significant digits get there, and they do not use it.
std::size_t scanDigits(std::string_view s, std::size_t i, std::uint64_t &value)
{
    for (; i + 8 <= s.size(); i += 8) {
        const std::uint64_t v = loadEight(s.data() + i);
        if (!eightAreDigits(v))
            break;
        value = value * 100000000 + eightDigitsValue(v);
    }
    if (i + 4 <= s.size()) {
        // Four more the same way, in the low half.
        std::uint64_t v = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::uint32_t four = 0;
        std::memcpy(&four, s.data() + i, sizeof four);
        v = four;
#else
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
#endif
        if (eightAreDigits(v | 0x3030303000000000ULL)) {
            v -= 0x30303030U;
            v = v * 10 + (v >> 8); // the first pair in byte 0, the second in byte 2
            value = value * 10000 + (v & 0xff) * 100 + ((v >> 16) & 0xff);
            i += 4;
        }
    }
    for (; i < s.size() && isDigit(s[i]); ++i)
        value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
    return i;
}

std::string_view trimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

// The parts of a number text that passed the grammar check.
struct NumberParts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0; // |exponent| < kExponentLimit
    std::uint64_t mantissa = 0; // the digits' value, modulo 2^64
};

// Checks the grammar of an already trimmed text; false when it is not a number.
bool splitNumber(std::string_view s, std::string_view separator, NumberParts &parts)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i] == '-';
        ++i;
    }
    const std::size_t integerBegin = i;
    i = scanDigits(s, i, parts.mantissa);
    parts.integerDigits = s.substr(integerBegin, i - integerBegin);

    bool hasSeparator = false;
    const bool atSeparator = separator.size() == 1 ? i < s.size() && s[i] == separator[0]
                                                   : s.compare(i, separator.size(), separator) == 0;
    if (atSeparator) {
        hasSeparator = true;
        i += separator.size();
        const std::size_t fractionBegin = i;
        i = scanDigits(s, i, parts.mantissa);
        parts.fractionDigits = s.substr(fractionBegin, i - fractionBegin);
    }
    // A sign alone, or an exponent with nothing in front of it, is no number; a lone
    // separator is (it reads as 0).
    if (parts.integerDigits.empty() && parts.fractionDigits.empty() && !hasSeparator)
        return false;

    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        int magnitude = 0;
        while (i < s.size() && isDigit(s[i])) {
            // Saturates: any value at the limit is as invalid as a larger one.
            if (magnitude < kExponentLimit)
                magnitude = magnitude * 10 + (s[i] - '0');
            ++i;
        }
        if (magnitude >= kExponentLimit)
            return false;
        parts.exponent = negativeExponent ? -magnitude : magnitude;
    }
    return i == s.size();
}

template <typename Float, int Count> struct PowersOfTen {
    Float values[Count + 1] = {};
    Float inverses[Count + 1] = {}; // each correctly rounded
    constexpr PowersOfTen()
    {
        values[0] = Float(1);
        inverses[0] = Float(1);
        for (int i = 1; i <= Count; ++i) {
            values[i] = values[i - 1] * Float(10);
            inverses[i] = Float(1) / values[i];
        }
    }
};

constexpr int kExactDoublePowers = 22; // 10^22 = 5^22 * 2^22, 5^22 < 2^53
constexpr int kExactExtendedPowers = 27; // 5^27 < 2^64
constexpr std::uint64_t kExactDoubleMantissa = std::uint64_t(1) << 53;
constexpr PowersOfTen<double, kExactDoublePowers> kDoublePowers;
const PowersOfTen<Extended, kExactExtendedPowers> kExtendedPowers;
// Whether double arithmetic rounds each operation to double (not so on the x87, whose
// registers would round the quotient twice).
constexpr bool kDoubleEvaluatesInDouble = FLT_EVAL_METHOD == 0;

std::string_view withoutLeadingZeros(std::string_view digits)
{
    const std::size_t lead = digits.find_first_not_of('0');
    return lead == std::string_view::npos ? std::string_view() : digits.substr(lead);
}

// The number in one or two roundings (see the top of the file); false for the long way.
bool convertDirectly(const NumberParts &parts, double &value)
{
    std::string_view integer = withoutLeadingZeros(parts.integerDigits);
    std::string_view fraction = parts.fractionDigits;
    if (integer.empty())
        fraction = withoutLeadingZeros(fraction);
    if (integer.size() + fraction.size() > 19)
        return false;
    const std::uint64_t mantissa = parts.mantissa;
    const int scale = parts.exponent - static_cast<int>(parts.fractionDigits.size());
    double magnitude = 0.0;
    if (mantissa == 0) {
        magnitude = 0.0;
    } else if (kDoubleEvaluatesInDouble && mantissa <= kExactDoubleMantissa
               && scale >= -kExactDoublePowers && scale <= kExactDoublePowers) {
        const double m = static_cast<double>(mantissa);
        magnitude = scale < 0 ? m / kDoublePowers.values[-scale] : m * kDoublePowers.values[scale];
    } else if (scale >= -kExactExtendedPowers && scale <= kExactExtendedPowers) {
        const Extended m = Extended(mantissa);
        const Extended x
            = m * (scale < 0 ? kExtendedPowers.inverses[-scale] : kExtendedPowers.values[scale]);
        // x lies in the normal range of a double: the 11 low bits of its 64-bit significand
        // are those that the rounding to double drops.
        const int belowDouble = static_cast<int>(x.parts().mantissa & 0x7ff);
        if (belowDouble >= 0x400 - 2 && belowDouble <= 0x400 + 2)
            return false; // near a midpoint between two doubles
        magnitude = static_cast<double>(x);
    } else {
        return false;
    }
    value = parts.negative ? -magnitude : magnitude;
    return true;
}

} // namespace

double readFloat(std::string_view text, const NumberLocale &locale)
{
    const std::string_view separator
        = locale.decimalSeparator.empty() ? std::string_view(".") : locale.decimalSeparator;
    NumberParts parts;
    const std::string_view trimmed = trimBlanks(text);
    if (!splitNumber(trimmed, separator, parts))
        throw invalidFloatText(text);

    double value = 0.0;
    if (convertDirectly(parts, value))
        return value;
    bool overflow = false;
    double magnitude = 0.0;
    const long scale
        = static_cast<long>(parts.exponent) - static_cast<long>(parts.fractionDigits.size());
    if (parts.integerDigits.empty() || parts.fractionDigits.empty()) {
        magnitude = exact::toDouble(parts.integerDigits.empty() ? parts.fractionDigits
                                                                : parts.integerDigits,
                                    scale, overflow);
    } else {
        std::string digits;
        digits.reserve(parts.integerDigits.size() + parts.fractionDigits.size());
        digits.append(parts.integerDigits).append(parts.fractionDigits);
        magnitude = exact::toDouble(digits, scale, overflow);
    }
    if (overflow)
        throw OverflowError();
    // A number too small for a double underflows to zero.
    return parts.negative ? -magnitude : magnitude;
}

int readInteger(std::string_view text)
{
    const std::string_view s = trimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        throw invalidIntegerText(text);
    long long magnitude = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            throw invalidIntegerText(text);
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            throw invalidIntegerText(text);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX || value < INT_MIN)
        throw invalidIntegerText(text);
    return static_cast<int>(value);
}

} // namespace varnholt
