// SPDX-License-Identifier: MIT
// The reader checks the grammar itself. Up to 19 significant digits scaled by at most 10^27
// are converted directly: in double arithmetic when both operands are exact doubles (one
// correctly rounded operation), else as one product in extended arithmetic (64-bit
// significand), which lies within two of its units of the exact value; its rounding to
// double is then the correct one unless it lies that close to a midpoint between two
// doubles, and those rare texts go the long way. The long way is
// std::from_chars, which rounds correctly for any number of digits: the checked text is
// rewritten into the "C" form that it takes: no blanks, no '+' sign, '.' as the decimal
// point and an exponent that always has digits.
#include "common/numbers/reader.h"

#include "common/numbers/errors.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace varnholt {

namespace {

// An exponent of this magnitude or more makes the text invalid.
constexpr int kExponentLimit = 500;

// Normalised texts up to this length are built on the stack.
constexpr std::size_t kInlineLength = 128;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Index of the first character from i on that is not a digit; eight at a time while it can.
std::size_t skipDigits(std::string_view s, std::size_t i)
{
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, s.data() + i, sizeof v);
        // Every byte is 0x30 to 0x39: its high half is 3, and adding 6 keeps it 3.
        const std::uint64_t high = 0xf0f0f0f0f0f0f0f0ULL;
        if (((v & high) | (((v + 0x0606060606060606ULL) & high) >> 4)) != 0x3333333333333333ULL)
            break;
    }
    while (i < s.size() && isDigit(s[i]))
        ++i;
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
    // The text is already in the form from_chars takes: no '+' sign, '.' as separator,
    // digits on both sides of it and in the exponent.
    bool plain = false;
};

// Checks the grammar of an already trimmed text; false when it is not a number.
bool splitNumber(std::string_view s, std::string_view separator, NumberParts &parts)
{
    std::size_t i = 0;
    bool plain = true;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i] == '-';
        plain = parts.negative;
        ++i;
    }
    const std::size_t integerBegin = i;
    i = skipDigits(s, i);
    parts.integerDigits = s.substr(integerBegin, i - integerBegin);

    bool hasSeparator = false;
    const bool atSeparator = separator.size() == 1 ? i < s.size() && s[i] == separator[0]
                                                   : s.compare(i, separator.size(), separator) == 0;
    if (atSeparator) {
        hasSeparator = true;
        i += separator.size();
        const std::size_t fractionBegin = i;
        i = skipDigits(s, i);
        parts.fractionDigits = s.substr(fractionBegin, i - fractionBegin);
        plain = plain && separator.size() == 1 && separator[0] == '.'
            && !parts.integerDigits.empty() && !parts.fractionDigits.empty();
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
        plain = plain && i < s.size() && isDigit(s[i]);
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
    parts.plain = plain;
    return i == s.size();
}

// Decimal exponent of the leading significant digit, or INT_MIN for a zero mantissa.
int leadingExponent(const NumberParts &parts)
{
    std::size_t lead = parts.integerDigits.find_first_not_of('0');
    if (lead != std::string_view::npos)
        return static_cast<int>(parts.integerDigits.size() - lead - 1) + parts.exponent;
    lead = parts.fractionDigits.find_first_not_of('0');
    if (lead != std::string_view::npos)
        return -static_cast<int>(lead) - 1 + parts.exponent;
    return INT_MIN;
}

template <typename Float, int Count> struct PowersOfTen {
    Float values[Count + 1] = {};
    Float inverses[Count + 1] = {}; // each correctly rounded
    constexpr PowersOfTen()
    {
        values[0] = 1;
        inverses[0] = 1;
        for (int i = 1; i <= Count; ++i) {
            values[i] = values[i - 1] * 10;
            inverses[i] = 1 / values[i];
        }
    }
};

constexpr int kExactDoublePowers = 22; // 10^22 = 5^22 * 2^22, 5^22 < 2^53
constexpr int kExactExtendedPowers = 27; // 5^27 < 2^64
constexpr std::uint64_t kExactDoubleMantissa = std::uint64_t(1) << 53;
constexpr PowersOfTen<double, kExactDoublePowers> kDoublePowers;
constexpr PowersOfTen<long double, kExactExtendedPowers> kExtendedPowers;

// The value of eight checked digit characters, all at once.
std::uint64_t eightDigits(const char *p)
{
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v); // little-endian: the first digit in the lowest byte
    v -= 0x3030303030303030ULL;
    v = v * 10 + (v >> 8); // pairs of digits in every other byte
    const std::uint64_t mask = 0x000000ff000000ffULL;
    return (((v & mask) * 0x000f424000000064ULL) + (((v >> 16) & mask) * 0x0000271000000001ULL))
        >> 32;
}

std::uint64_t appendDigits(std::uint64_t value, std::string_view digits)
{
    std::size_t i = 0;
    for (; i + 8 <= digits.size(); i += 8)
        value = value * 100000000 + eightDigits(digits.data() + i);
    for (; i < digits.size(); ++i)
        value = value * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    return value;
}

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
    const std::uint64_t mantissa = appendDigits(appendDigits(0, integer), fraction);
    const int scale = parts.exponent - static_cast<int>(parts.fractionDigits.size());
    double magnitude = 0.0;
    if (mantissa == 0) {
        magnitude = 0.0;
    } else if (mantissa <= kExactDoubleMantissa && scale >= -kExactDoublePowers
               && scale <= kExactDoublePowers) {
        const double m = static_cast<double>(mantissa);
        magnitude = scale < 0 ? m / kDoublePowers.values[-scale] : m * kDoublePowers.values[scale];
    } else if (scale >= -kExactExtendedPowers && scale <= kExactExtendedPowers) {
        const long double m = static_cast<long double>(mantissa);
        const long double x
            = m * (scale < 0 ? kExtendedPowers.inverses[-scale] : kExtendedPowers.values[scale]);
        std::uint64_t bits = 0; // the 64-bit significand of the x86 extended format
        std::memcpy(&bits, &x, sizeof bits);
        const int belowDouble = static_cast<int>(bits & 0x7ff); // the 11 bits a double drops
        if (belowDouble >= 0x400 - 2 && belowDouble <= 0x400 + 2)
            return false; // near a midpoint between two doubles
        magnitude = static_cast<double>(x);
    } else {
        return false;
    }
    value = parts.negative ? -magnitude : magnitude;
    return true;
}

char *writeNormalised(const NumberParts &parts, char *out)
{
    if (parts.negative)
        *out++ = '-';
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) {
        *out++ = '0';
        return out;
    }
    if (parts.integerDigits.empty())
        *out++ = '0';
    std::memcpy(out, parts.integerDigits.data(), parts.integerDigits.size());
    out += parts.integerDigits.size();
    if (!parts.fractionDigits.empty()) {
        *out++ = '.';
        std::memcpy(out, parts.fractionDigits.data(), parts.fractionDigits.size());
        out += parts.fractionDigits.size();
    }
    if (parts.exponent != 0) {
        *out++ = 'e';
        out = std::to_chars(out, out + 8, parts.exponent).ptr;
    }
    return out;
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
    if (parts.plain) {
        const char *end = trimmed.data() + trimmed.size();
        const std::from_chars_result result = std::from_chars(trimmed.data(), end, value);
        if (result.ec == std::errc() && result.ptr == end)
            return value;
    }

    // Sign, "0", ".", the digits and "e-499".
    const std::size_t length = parts.integerDigits.size() + parts.fractionDigits.size() + 3 + 5;
    char inlineBuffer[kInlineLength];
    std::string heapBuffer;
    char *buffer = inlineBuffer;
    if (length > kInlineLength) {
        heapBuffer.resize(length);
        buffer = heapBuffer.data();
    }
    const char *end = writeNormalised(parts, buffer);

    const std::from_chars_result result = std::from_chars(buffer, end, value);
    if (result.ec == std::errc() && result.ptr == end)
        return value;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports both ends of the range; only the upper one is an error, a
        // number too small for a double underflows to zero.
        if (leadingExponent(parts) >= 0)
            throw OverflowError();
        return parts.negative ? -0.0 : 0.0;
    }
    throw invalidFloatText(text); // not reached for a text that passed the check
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
