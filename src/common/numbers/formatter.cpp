// SPDX-License-Identifier: MIT
// The formatter works on decimal digit strings: the value is converted once into its 18
// significant digits (correctly rounded from the binary value), and every later rounding,
// to the pattern's decimals or to the general format's 15 digits, is done half away from
// zero on those digits, never in binary.
#include "common/numbers/formatter.h"

#include "common/numbers/errors.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace varnholt {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kGeneralDigits = 15;
// The general format's plain notation covers decimal exponents -4 to 14.
constexpr int kGeneralLowestPlainExponent = -4;
constexpr int kGeneralFirstScientificExponent = 15;
// Numbers from 1E18 up do not fit a fixed section; they are written in the general format.
constexpr int kFixedExponentLimit = 18;
constexpr int kMaxExponentDigits = 4;

// A non-negative decimal d0.d1d2... x 10^exponent with no trailing zero digits; count == 0
// is zero.
struct Decimal {
    char digits[kSignificantDigits + 2];
    int count = 0;
    int exponent = 0;

    char digitAt(int power) const
    {
        const int index = exponent - power;
        return index >= 0 && index < count ? digits[index] : '0';
    }

    // The digits from index `first` on.
    std::string_view view(int first) const
    {
        return std::string_view(digits + first, static_cast<std::size_t>(count - first));
    }

    void dropTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }

    // Keeps the first `keep` digits, rounding half away from zero on the dropped ones.
    void roundTo(int keep)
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
};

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

// n / 2^shift, rounded to nearest, ties to even (as printf rounds).
Wide shiftRounded(Wide n, int shift)
{
    const Wide quotient = n >> shift;
    const Wide remainder = n - (quotient << shift);
    const Wide half = Wide(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// n / divisor, rounded to nearest, ties to even.
Wide divideRounded(Wide n, Wide divisor)
{
    const Wide quotient = n / divisor;
    const Wide twice = 2 * (n - quotient * divisor);
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// round(mantissa * 2^binaryExponent * 10^(17 - k)) in exact integer arithmetic; false when
// the operands leave the range that 128 bits cover.
bool scaledDigits(std::uint64_t mantissa, int binaryExponent, int k, std::uint64_t &digits)
{
    const int q = kSignificantDigits - 1 - k;
    Wide value = 0;
    if (q >= 0) {
        // x * 10^q = mantissa * 5^q * 2^(binaryExponent + q)
        if (q > kMaxPowerOf5)
            return false;
        value = Wide(mantissa) * kPowersOf5.values[q];
        const int shift = binaryExponent + q;
        if (shift >= 0) {
            if (shift > 11)
                return false;
            value <<= shift;
        } else {
            if (shift < -126)
                return false;
            value = shiftRounded(value, -shift);
        }
    } else {
        if (-q > kMaxPowerOf10 || binaryExponent < 0 || binaryExponent > 74)
            return false;
        value = divideRounded(Wide(mantissa) << binaryExponent, kPowersOf10.values[-q]);
    }
    if (value >= Wide(10) * kDigitsLimit)
        return false;
    digits = static_cast<std::uint64_t>(value);
    return true;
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
    // An estimate of the decimal exponent, floor(log10(2^(binaryExponent + 52))), off by
    // at most one; the loop corrects it.
    const int leadingBit = binaryExponent + 52;
    int k = leadingBit >= 0 ? leadingBit * 78913 / (1 << 18)
                            : -((-leadingBit * 78913 + (1 << 18) - 1) / (1 << 18));
    std::uint64_t n = 0;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 3 || !scaledDigits(mantissa, binaryExponent, k, n))
            return false;
        if (n >= kDigitsLimit)
            ++k;
        else if (n < kDigitsLimit / 10)
            --k;
        else
            break;
    }
    // Two halves of nine digits, two digits at a time: short dependency chains.
    writeNineDigits(static_cast<std::uint32_t>(n / 1000000000), d.digits);
    writeNineDigits(static_cast<std::uint32_t>(n % 1000000000), d.digits + 9);
    d.count = kSignificantDigits;
    d.exponent = k;
    d.dropTrailingZeros();
    return true;
}

// The 18 significant digits of a finite magnitude >= 0.
Decimal toDecimal(Extended magnitude)
{
    Decimal d;
    if (magnitude == 0.0L)
        return d;
    const bool isDouble = magnitude <= static_cast<Extended>(DBL_MAX)
        && static_cast<Extended>(static_cast<double>(magnitude)) == magnitude;
    if (isDouble && doubleToDecimal(static_cast<double>(magnitude), d))
        return d;
    char text[64];
    const char *end = text;
    // Doubles outside the integer path's range go through to_chars, other long doubles
    // through printf. All three conversions round correctly (ties to even), so a double
    // gets the same digits on every path. printf's decimal point depends on the C locale,
    // so the digits are picked out below without looking for it.
    if (isDouble) {
        end = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                            std::chars_format::scientific, kSignificantDigits - 1)
                  .ptr;
    } else {
        const int written = std::snprintf(text, sizeof text, "%.17Le", magnitude);
        end = text + (written > 0 && written < static_cast<int>(sizeof text) ? written : 0);
    }
    const char *p = text;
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
    return d;
}

// The text being written: on the stack up to a few hundred bytes, which covers every
// pattern with one-byte separators, and in a heap string beyond that.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer &) = delete;
    TextBuffer &operator=(const TextBuffer &) = delete;

    void put(char c)
    {
        if (m_size == m_capacity)
            grow(1);
        m_data[m_size++] = c;
    }
    void put(std::string_view s)
    {
        if (m_capacity - m_size < s.size())
            grow(s.size());
        std::memcpy(m_data + m_size, s.data(), s.size());
        m_size += s.size();
    }
    void put(std::size_t count, char c)
    {
        if (m_capacity - m_size < count)
            grow(count);
        std::memset(m_data + m_size, c, count);
        m_size += count;
    }
    std::string str() const { return std::string(m_data, m_size); }

private:
    void grow(std::size_t more)
    {
        const bool wasInline = m_data == m_inline;
        m_heap.resize(std::max(2 * m_capacity, m_size + more));
        if (wasInline)
            std::memcpy(m_heap.data(), m_inline, m_size);
        m_data = m_heap.data();
        m_capacity = m_heap.size();
    }

    char m_inline[320];
    std::string m_heap;
    char *m_data = m_inline;
    std::size_t m_size = 0;
    std::size_t m_capacity = sizeof m_inline;
};

std::string_view decimalSeparatorOf(const NumberLocale &locale)
{
    return locale.decimalSeparator.empty() ? std::string_view(".") : locale.decimalSeparator;
}

std::string nonFinite(Extended value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0.0L ? "-INF" : "INF";
}

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

// Index just past the quoted text that opens at `open`; an unclosed quote runs to the end.
std::size_t skipQuoted(std::string_view text, std::size_t open)
{
    const std::size_t close = text.find(text[open], open + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

bool isExponentMark(std::string_view text, std::size_t i)
{
    return (text[i] == 'E' || text[i] == 'e') && i + 1 < text.size()
        && (text[i + 1] == '+' || text[i + 1] == '-');
}

// Appends the text of the quoted run that opens at `open`; returns the index past it.
std::size_t appendQuoted(std::string_view text, std::size_t open, TextBuffer &out)
{
    const std::size_t end = skipQuoted(text, open);
    const bool closed = end > open + 1 && text[end - 1] == text[open];
    out.put(text.substr(open + 1, end - open - 1 - (closed ? 1 : 0)));
    return end;
}

// Index past the exponent group that starts with the mark at i: "E", the sign and the
// digit places after it.
std::size_t skipExponentGroup(std::string_view text, std::size_t i, int &zeros)
{
    i += 2;
    int count = 0;
    while (i < text.size() && (text[i] == '0' || text[i] == '#')) {
        if (text[i] == '0')
            ++count;
        ++i;
    }
    zeros = count;
    return i;
}

// Splits a pattern at the ";" outside quotes into at most three sections; returns how many.
// Text after a third ";" belongs to no section.
int splitSections(std::string_view pattern, std::string_view sections[3])
{
    int count = 0;
    std::size_t begin = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (isQuote(pattern[i])) {
            i = skipQuoted(pattern, i);
        } else if (pattern[i] == ';') {
            sections[count++] = pattern.substr(begin, i - begin);
            if (count == 3)
                return count;
            begin = ++i;
        } else {
            ++i;
        }
    }
    sections[count++] = pattern.substr(begin);
    return count;
}

// What one section asks for, from a scan of its characters.
struct Section {
    std::string_view text;
    int integerPlaces = 0; // digit places before the decimal point (all, without a point)
    int forcedIntegerDigits = 0; // places from the leftmost integer "0" to the point
    int decimalPlaces = 0;
    int forcedDecimals = 0; // places from the point to the rightmost "0"
    bool grouping = false;
    bool scientific = false;

    bool hasDigitPlaces() const { return integerPlaces + decimalPlaces > 0; }
};

Section scanSection(std::string_view text)
{
    Section s;
    s.text = text;
    bool point = false;
    int leftmostZero = -1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isQuote(c)) {
            i = skipQuoted(text, i);
            continue;
        }
        if (isExponentMark(text, i)) {
            s.scientific = true;
            break; // the rest of the section is literal text
        }
        if (c == '0' || c == '#') {
            if (point) {
                ++s.decimalPlaces;
                if (c == '0')
                    s.forcedDecimals = s.decimalPlaces;
            } else {
                if (c == '0' && leftmostZero < 0)
                    leftmostZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            s.grouping = true;
        }
        ++i;
    }
    if (leftmostZero >= 0)
        s.forcedIntegerDigits = s.integerPlaces - leftmostZero;
    if (!s.hasDigitPlaces())
        s.scientific = false;
    return s;
}

// The characters of text from `from` on, quoted runs without their quotes; "." and "," are
// dropped unless keepSeparators.
void writeLiteralText(std::string_view text, std::size_t from, bool keepSeparators, TextBuffer &out)
{
    std::size_t i = from;
    while (i < text.size()) {
        const char c = text[i];
        if (isQuote(c)) {
            i = appendQuoted(text, i, out);
            continue;
        }
        if (keepSeparators || (c != '.' && c != ','))
            out.put(c);
        ++i;
    }
}

void writeExponent(char mark, char sign, int exponent, int zeros, TextBuffer &out)
{
    out.put(mark);
    if (exponent < 0)
        out.put('-');
    else if (sign == '+')
        out.put('+');
    char digits[16];
    const unsigned magnitude
        = exponent < 0 ? 0U - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    const char *end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int length = static_cast<int>(end - digits);
    for (int pad = std::min(zeros, kMaxExponentDigits) - length; pad > 0; --pad)
        out.put('0');
    out.put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Writes the digits of d (already rounded to the section's precision) through the section.
// For a scientific section d is the mantissa and `exponent` the power of ten it carries.
void writeSection(const Section &s, const Decimal &d, int exponent, const NumberLocale &locale,
                  TextBuffer &out)
{
    const int integerDigits = d.count > 0 && d.exponent >= 0 ? d.exponent + 1 : 0;
    const int shownIntegerDigits = std::max(integerDigits, s.forcedIntegerDigits);
    const int significantDecimals = d.count > 0 ? std::max(0, d.count - 1 - d.exponent) : 0;
    const int shownDecimals = std::max(significantDecimals, s.forcedDecimals);
    const std::string_view thousands = locale.thousandSeparator;

    auto writeIntegerDigit = [&](int power) {
        out.put(d.digitAt(power));
        if (s.grouping && power > 0 && power % 3 == 0)
            out.put(thousands);
    };
    // The first integer place also takes every digit above the pattern's places.
    auto writeLeadingDigits = [&](int lowestPower) {
        for (int power = shownIntegerDigits - 1; power >= lowestPower; --power)
            writeIntegerDigit(power);
    };

    const std::string_view text = s.text;
    int integerPlace = 0;
    int decimalPlace = 0;
    bool point = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isQuote(c)) {
            i = appendQuoted(text, i, out);
            continue;
        }
        if (s.scientific && isExponentMark(text, i)) {
            int zeros = 0;
            const std::size_t end = skipExponentGroup(text, i, zeros);
            writeExponent(c, text[i + 1], exponent, zeros, out);
            // The rest of the section is literal text.
            writeLiteralText(text, end, true, out);
            return;
        }
        if (c == '0' || c == '#') {
            if (point) {
                ++decimalPlace;
                if (decimalPlace <= shownDecimals)
                    out.put(d.digitAt(-decimalPlace));
            } else {
                const int power = s.integerPlaces - 1 - integerPlace;
                if (integerPlace == 0)
                    writeLeadingDigits(power);
                else if (power < shownIntegerDigits)
                    writeIntegerDigit(power);
                ++integerPlace;
            }
        } else if (c == '.') {
            if (!point) {
                point = true;
                if (s.integerPlaces == 0)
                    writeLeadingDigits(0);
                if (shownDecimals > 0)
                    out.put(decimalSeparatorOf(locale));
            }
        } else if (c != ',') {
            out.put(c);
        }
        ++i;
    }
}

} // namespace

std::size_t maxFormattedLength(const NumberLocale &locale)
{
    return kMaxFormattedFixedPart + kMaxThousandSeparators * locale.thousandSeparator.size()
        + decimalSeparatorOf(locale).size();
}

std::string formatGeneral(Extended value, const NumberLocale &locale)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(std::fabs(value));
    d.roundTo(kGeneralDigits);
    if (d.count == 0)
        return "0";

    TextBuffer out;
    if (value < 0.0L)
        out.put('-');
    const std::string_view separator = decimalSeparatorOf(locale);
    if (d.exponent >= kGeneralLowestPlainExponent && d.exponent < kGeneralFirstScientificExponent) {
        if (d.exponent >= 0) {
            for (int power = d.exponent; power >= 0; --power)
                out.put(d.digitAt(power));
            if (d.count > d.exponent + 1) {
                out.put(separator);
                out.put(d.view(d.exponent + 1));
            }
        } else {
            out.put('0');
            out.put(separator);
            out.put(static_cast<std::size_t>(-d.exponent - 1), '0');
            out.put(d.view(0));
        }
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

std::string formatFloat(std::string_view pattern, Extended value, const NumberLocale &locale)
{
    if (pattern.size() > kMaxPatternLength)
        throw ConversionError("Format string too long");
    if (!std::isfinite(value))
        return nonFinite(value);

    std::string_view sections[3];
    const int sectionCount = splitSections(pattern, sections);
    int chosen = value > 0.0L ? 0 : value < 0.0L ? 1 : 2;
    if (chosen >= sectionCount || sections[chosen].empty())
        chosen = 0;
    if (sections[chosen].empty())
        return formatGeneral(value, locale);
    Section section = scanSection(sections[chosen]);

    Decimal d = toDecimal(std::fabs(value));
    if (!section.scientific && d.count > 0 && d.exponent >= kFixedExponentLimit)
        return formatGeneral(value, locale);

    int exponent = 0;
    if (section.scientific) {
        const int integerPlaces = section.integerPlaces;
        d.roundTo(integerPlaces + section.decimalPlaces);
        if (d.count > 0) {
            exponent = d.exponent - (integerPlaces - 1);
            d.exponent = integerPlaces - 1;
        }
    } else {
        d.roundTo(d.exponent + 1 + section.decimalPlaces);
    }

    TextBuffer out;
    if (d.count == 0) {
        // Rounds to zero: an exact zero, by the zero section if there is one, else by the
        // first, without a sign.
        const int zeroSection = sectionCount > 2 && !sections[2].empty() ? 2 : 0;
        if (sections[zeroSection].empty())
            return formatGeneral(0.0L, locale);
        if (zeroSection != chosen)
            section = scanSection(sections[zeroSection]);
        d = Decimal();
        exponent = 0;
    } else if (value < 0.0L && chosen == 0 && section.hasDigitPlaces()) {
        // Only a section that shows the number signs it: literal text stays as written.
        out.put('-');
    }
    if (section.hasDigitPlaces())
        writeSection(section, d, exponent, locale, out);
    else
        writeLiteralText(section.text, 0, false, out); // a section without digit places
    return out.str();
}

} // namespace varnholt
