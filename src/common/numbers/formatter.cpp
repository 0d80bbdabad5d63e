// SPDX-License-Identifier: MIT
// Writing a number through the steps of a parsed pattern. A fixed section's digits come
// from scaling and rounding in integers where that is provably exact (scaledrounding.h),
// else once from toDecimal, rounded on the digit string; the text is written into a stack buffer
// sized by maxFormattedLength, and the string is built once at the end.
#include "common/numbers/formatter.h"

#include "common/numbers/decimaldigits.h"
#include "common/numbers/scaledrounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

namespace varnholt {

namespace {

constexpr int kGeneralDigits = 15;
// The general format's plain notation covers decimal exponents -4 to 14.
constexpr int kGeneralLowestPlainExponent = -4;
constexpr int kGeneralFirstScientificExponent = 15;
// Numbers from 1E18 up do not fit a fixed section; they are written in the general format.
constexpr int kFixedExponentLimit = 18;
constexpr int kMaxExponentDigits = 4;

// The text being written, with room for the longest text these separators allow: on the
// stack for separators of up to four bytes, on the heap beyond that.
class Output {
public:
    explicit Output(const NumberLocale &locale)
    {
        const std::size_t bound = maxFormattedLength(locale);
        if (bound > sizeof m_inline) {
            m_heap = std::make_unique<char[]>(bound);
            m_begin = m_end = m_heap.get();
        }
    }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void put(char c) { *m_end++ = c; }
    void put(std::string_view s)
    {
        std::memcpy(m_end, s.data(), s.size());
        m_end += s.size();
    }
    void zeros(int count)
    {
        std::memset(m_end, '0', static_cast<std::size_t>(count));
        m_end += count;
    }
    char *&end() { return m_end; }
    std::string str() const { return std::string(m_begin, m_end); }

private:
    char m_inline[kMaxFormattedFixedPart + 4 * kMaxThousandSeparators + 4];
    std::unique_ptr<char[]> m_heap;
    char *m_begin = m_inline;
    char *m_end = m_inline;
};

std::string_view decimalSeparatorOf(const NumberLocale &locale)
{
    return locale.decimalSeparator.empty() ? std::string_view(".") : locale.decimalSeparator;
}

std::string nonFinite(Extended value)
{
    if (isNaN(value))
        return "NAN";
    return value < Extended(0) ? "-INF" : "INF";
}

void writeExponent(char mark, char sign, int exponent, int zeros, Output &out)
{
    out.put(mark);
    if (exponent < 0)
        out.put('-');
    else if (sign == '+')
        out.put('+');
    char digits[16];
    const unsigned magnitude
        = exponent < 0 ? 0U - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    const char *end = writeUnsigned(magnitude, digits);
    const int length = static_cast<int>(end - digits);
    const int pad = std::min(zeros, kMaxExponentDigits) - length;
    if (pad > 0)
        out.zeros(pad);
    out.put(std::string_view(digits, static_cast<std::size_t>(length)));
}

// The integer digits of the powers high down to low, a thousands separator after each
// power that is a positive multiple of three when grouping.
void writeIntegerDigits(const Decimal &d, int high, int low, bool grouping,
                        std::string_view thousands, Output &out)
{
    if (!grouping || high < 3) {
        out.end() = d.copyPowers(high, low, out.end());
        return;
    }
    for (int power = high; power >= low; --power) {
        out.put(d.digitAt(power));
        if (power > 0 && power % 3 == 0)
            out.put(thousands);
    }
}

struct Shown {
    int integerDigits;
    int decimals;
};

// Writes the digits of d (already rounded to the section's precision) through the steps.
// For a scientific section d is the mantissa and `exponent` the power of ten it carries.
void writeSection(const ParsedPattern::Section &s, const Decimal &d, int exponent,
                  const NumberLocale &locale, Output &out)
{
    using Kind = ParsedPattern::Step::Kind;
    const int integerDigits = d.count > 0 && d.exponent >= 0 ? d.exponent + 1 : 0;
    const int significantDecimals = d.count > 0 ? std::max(0, d.count - 1 - d.exponent) : 0;
    const Shown shown{ std::max(integerDigits, s.forcedIntegerDigits),
                       std::max(significantDecimals, s.forcedDecimals) };
    for (const ParsedPattern::Step &step : s.steps) {
        switch (step.kind) {
        case Kind::Literal:
            out.put(std::string_view(s.literals)
                        .substr(static_cast<std::size_t>(step.high),
                                static_cast<std::size_t>(step.low)));
            break;
        case Kind::IntegerDigits: {
            const int high = std::min(step.high, shown.integerDigits - 1);
            if (high >= step.low)
                writeIntegerDigits(d, high, step.low, s.grouping, locale.thousandSeparator, out);
            break;
        }
        case Kind::DecimalPoint:
            if (shown.decimals > 0)
                out.put(decimalSeparatorOf(locale));
            break;
        case Kind::DecimalDigits: {
            const int last = std::min(step.low, shown.decimals);
            if (last >= step.high)
                out.end() = d.copyPowers(-step.high, -last, out.end());
            break;
        }
        case Kind::Exponent:
            writeExponent(step.mark, step.sign, exponent, step.high, out);
            break;
        }
    }
}

// Rounds d to the section's precision; returns the power of ten a scientific section's
// mantissa carries (0 for a fixed one).
int roundForSection(const ParsedPattern::Section &s, Decimal &d)
{
    if (!s.scientific) {
        d.roundTo(d.exponent + 1 + s.decimalPlaces);
        return 0;
    }
    d.roundTo(s.integerPlaces + s.decimalPlaces);
    if (d.count == 0)
        return 0;
    const int exponent = d.exponent - (s.integerPlaces - 1);
    d.exponent = s.integerPlaces - 1;
    return exponent;
}

// The general format's plain notation of a rounded d.
void writePlain(const Decimal &d, std::string_view separator, Output &out)
{
    if (d.exponent >= 0) {
        out.end() = d.copyPowers(d.exponent, 0, out.end());
        if (d.count > d.exponent + 1) {
            out.put(separator);
            out.put(d.view(d.exponent + 1));
        }
        return;
    }
    out.put('0');
    out.put(separator);
    out.zeros(-d.exponent - 1);
    out.put(d.view(0));
}

} // namespace

std::size_t maxFormattedLength(const NumberLocale &locale)
{
    return kMaxFormattedFixedPart + kMaxThousandSeparators * locale.thousandSeparator.size()
        + decimalSeparatorOf(locale).size();
}

std::string formatGeneral(Extended value, const NumberLocale &locale)
{
    if (!isFinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(abs(value));
    d.roundTo(kGeneralDigits);
    if (d.count == 0)
        return "0";

    Output out(locale);
    if (value < Extended(0))
        out.put('-');
    const std::string_view separator = decimalSeparatorOf(locale);
    if (d.exponent >= kGeneralLowestPlainExponent && d.exponent < kGeneralFirstScientificExponent) {
        writePlain(d, separator, out);
        return out.str();
    }
    out.put(d.digits[0]);
    if (d.count > 1) {
        out.put(separator);
        out.put(d.view(1));
    }
    writeExponent('E', '-', d.exponent, 0, out);
    return out.str();
}

int ParsedPattern::sectionFor(int sign) const
{
    const int chosen = sign > 0 ? 0 : sign < 0 ? 1 : 2;
    return chosen < m_sectionCount && m_sections[chosen].present ? chosen : 0;
}

std::string ParsedPattern::format(Extended value, const NumberLocale &locale) const
{
    if (!isFinite(value))
        return nonFinite(value);
    // The bits once, for the sign and for the integer rounding.
    const bool zero = value == Extended(0);
    const ExtendedParts parts = zero ? ExtendedParts{} : value.parts();
    const int sign = zero ? 0 : parts.negative ? -1 : 1;
    const int chosen = sectionFor(sign);
    const Section &section = m_sections[chosen];
    Decimal d;
    std::uint64_t n = 0;
    if (section.plain && roundScaledWhole(parts.mantissa, parts.exponent, section.decimalPlaces, n))
        return n != 0 ? writePlain(sign, chosen, n, locale)
                      : writeRounded(sign, chosen, d, 0, locale);
    if (section.present && !section.scientific && roundScaled(abs(value), section.decimalPlaces, d))
        return writeRounded(sign, chosen, d, 0, locale);
    d = toDecimal(abs(value));
    return write(sign, d, value, locale);
}

std::string ParsedPattern::format(double value, const NumberLocale &locale) const
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const int sign = value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
    const int chosen = sectionFor(sign);
    const Section &section = m_sections[chosen];
    Decimal d;
    std::uint64_t n = 0;
    if (section.plain && roundScaledWhole(std::fabs(value), section.decimalPlaces, n))
        return n != 0 ? writePlain(sign, chosen, n, locale)
                      : writeRounded(sign, chosen, d, 0, locale);
    if (section.present && !section.scientific
        && roundScaled(std::fabs(value), section.decimalPlaces, d))
        return writeRounded(sign, chosen, d, 0, locale);
    d = toDecimal(std::fabs(value));
    return write(sign, d, value, locale);
}

std::string ParsedPattern::formatExactly(Extended value, const NumberLocale &locale) const
{
    if (!isFinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(abs(value));
    return write(value > Extended(0) ? 1 : value < Extended(0) ? -1 : 0, d, value, locale);
}

std::string ParsedPattern::write(int sign, Decimal &d, Extended value,
                                 const NumberLocale &locale) const
{
    const int chosen = sectionFor(sign);
    const Section &section = m_sections[chosen];
    if (!section.present)
        return formatGeneral(value, locale);
    if (!section.scientific && d.count > 0 && d.exponent >= kFixedExponentLimit)
        return formatGeneral(value, locale);
    const int exponent = roundForSection(section, d);
    return writeRounded(sign, chosen, d, exponent, locale);
}

std::string ParsedPattern::writeRounded(int sign, int chosen, Decimal &d, int exponent,
                                        const NumberLocale &locale) const
{
    const Section *section = &m_sections[chosen];
    Output out(locale);
    if (d.count == 0) {
        // Rounds to zero: an exact zero, by the zero section if there is one, else by the
        // first, without a sign.
        section = &m_sections[m_sectionCount > 2 && m_sections[2].present ? 2 : 0];
        if (!section->present)
            return formatGeneral(0, locale);
        d = Decimal();
        exponent = 0;
    } else if (sign < 0 && chosen == 0 && section->hasDigitPlaces()) {
        // Only a section that shows the number signs it: literal text stays as written.
        out.put('-');
    }
    writeSection(*section, d, exponent, locale, out);
    return out.str();
}

namespace {

// Room for a plain text of short runs written by fixed-size copies (a few moves each, where
// a copy of the exact length is a call): each run of digits or zeros may spill up to
// kSpill bytes past its end, which the next run or the slack overwrites.
constexpr int kSpill = 24;

// The digits of a plain section, worked out from n and the section (see writePlain).
struct PlainDigits {
    char places[2 * 9 + kSpill];
    const char *digits; // n's own, without leading zeros
    int integerDigits; // of them, before the decimal point
    int forcedZeros; // written before the integer digits
    int shownDecimals;
    int leadingZeros; // of the decimals, before n's digits

    PlainDigits(std::uint64_t n, const ParsedPattern::Section &s)
    {
        const int decimals = s.decimalPlaces; // at most kMaxScaledDecimals; n < 10^17
        const int count = decimalLength(n);
        if (count <= 9) {
            writeNineDigits(static_cast<std::uint32_t>(n), places + 9);
        } else {
            writeNineDigits(static_cast<std::uint32_t>(n / 1000000000), places);
            writeNineDigits(static_cast<std::uint32_t>(n % 1000000000), places + 9);
        }
        digits = places + 18 - count;
        int trailingZeros = 0;
        while (digits[count - 1 - trailingZeros] == '0')
            ++trailingZeros; // n > 0: ends before the first digit
        integerDigits = std::max(0, count - decimals);
        forcedZeros = std::max(0, s.forcedIntegerDigits - integerDigits);
        shownDecimals = std::max(std::max(0, decimals - trailingZeros), s.forcedDecimals);
        leadingZeros = std::min(std::max(0, decimals - count), shownDecimals);
    }

    // The bytes written, and the room that writing them takes.
    std::size_t length(std::size_t separator) const
    {
        return static_cast<std::size_t>(1 + forcedZeros + integerDigits + shownDecimals)
            + separator;
    }
    std::size_t room(std::size_t separator) const { return length(separator) + kSpill; }

    // Writes sign, digits and separator from p on (within room()); returns the end.
    char *write(bool minus, std::string_view separator, char *p) const
    {
        *p = '-';
        p += minus ? 1 : 0;
        p = zeros(forcedZeros, p);
        std::memcpy(p, digits, 17); // n has at most 17 digits
        p += integerDigits;
        if (shownDecimals == 0)
            return p;
        for (const char c : separator)
            *p++ = c;
        p = zeros(leadingZeros, p);
        std::memcpy(p, digits + integerDigits, 17);
        return p + (shownDecimals - leadingZeros);
    }
    static char *zeros(int count, char *p)
    {
        if (count <= kSpill) {
            const std::uint64_t eight = 0x3030303030303030ULL; // "00000000"
            for (int k = 0; k < kSpill; k += 8)
                std::memcpy(p + k, &eight, 8);
            return p + count;
        }
        std::memset(p, '0', static_cast<std::size_t>(count));
        return p + count;
    }
};

} // namespace

// What writeSection writes for a plain section from the digits of n / 10^decimals, without
// a Decimal: the integer digits after the forced integer zeros, then the decimals up to the
// last non-zero one or the forced ones, the zeros that lead the decimals of a small n first.
std::string ParsedPattern::writePlain(int sign, int chosen, std::uint64_t n,
                                      const NumberLocale &locale) const
{
    const PlainDigits plain(n, m_sections[chosen]);
    const std::string_view separator = decimalSeparatorOf(locale);
    const bool minus = sign < 0 && chosen == 0;
    char text[96];
    if (plain.room(separator.size()) <= sizeof text)
        return std::string(text, plain.write(minus, separator, text));
    std::string long_(plain.room(separator.size()), '0');
    long_.resize(
        static_cast<std::size_t>(plain.write(minus, separator, long_.data()) - long_.data()));
    return long_;
}

namespace {

// Callers mostly write many numbers with one pattern: the last one parsed on this thread is
// kept, and counted.
thread_local std::optional<ParsedPattern> t_lastPattern;
thread_local std::uint64_t t_patternGeneration = 0;

} // namespace

const ParsedPattern &parsedPattern(std::string_view pattern)
{
    if (!t_lastPattern || t_lastPattern->text() != pattern) {
        ++t_patternGeneration; // first: a pattern that throws leaves none kept
        t_lastPattern.reset();
        t_lastPattern.emplace(pattern);
    }
    return *t_lastPattern;
}

std::uint64_t patternGeneration()
{
    return t_patternGeneration;
}

std::string formatFloat(std::string_view pattern, Extended value, const NumberLocale &locale)
{
    return parsedPattern(pattern).format(value, locale);
}

} // namespace varnholt
