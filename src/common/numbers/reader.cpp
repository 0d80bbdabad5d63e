// SPDX-License-Identifier: MIT
// The reader checks the grammar itself and leaves the decimal-to-binary conversion to
// std::from_chars, which rounds correctly for any number of digits. The checked text is
// rewritten into the "C" form that from_chars takes: no blanks, no '+' sign, '.' as the
// decimal point and an exponent that always has digits.
#include "common/numbers/reader.h"

#include "common/numbers/errors.h"

#include <charconv>
#include <climits>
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
    while (i < s.size() && isDigit(s[i]))
        ++i;
    parts.integerDigits = s.substr(integerBegin, i - integerBegin);

    bool hasSeparator = false;
    if (s.compare(i, separator.size(), separator) == 0) {
        hasSeparator = true;
        i += separator.size();
        const std::size_t fractionBegin = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        parts.fractionDigits = s.substr(fractionBegin, i - fractionBegin);
        plain = plain && separator == "." && !parts.integerDigits.empty()
            && !parts.fractionDigits.empty();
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

    // Sign, "0", ".", the digits and "e-499".
    double value = 0.0;
    if (parts.plain) {
        const char *end = trimmed.data() + trimmed.size();
        const std::from_chars_result result = std::from_chars(trimmed.data(), end, value);
        if (result.ec == std::errc() && result.ptr == end)
            return value;
    }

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
