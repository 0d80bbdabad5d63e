// SPDX-License-Identifier: MIT
// Writing a number with a display pattern such as "0.####" or "#,##0.00;(#,##0.00);'zero'".
#pragma once

#include "common/numbers/checked.h"
#include "common/numbers/numberlocale.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt {

struct Decimal;

// The longest pattern that formatFloat accepts.
inline constexpr std::size_t kMaxPatternLength = 224;

// The output of formatFloat is bounded by the pattern: every pattern character writes at
// most one byte (a digit place one digit, a literal itself, a quote nothing), except that
// the first integer place also writes the digits above the pattern's places (at most 19,
// since 1E18 and more goes to the general format), the decimal point writes the decimal
// separator once, an exponent may need up to 4 digits more than its "0"s, a "-" may lead,
// and grouping writes a thousands separator per three integer digits (at most 81 of them);
// 8 bytes are slack. The general format and the non-finite texts are shorter.
inline constexpr std::size_t kMaxFormattedFixedPart = 1 + kMaxPatternLength + 19 + 4 + 8;
inline constexpr std::size_t kMaxThousandSeparators = (kMaxPatternLength + 19) / 3;

// The longest text that formatFloat or formatGeneral can return with these separators.
std::size_t maxFormattedLength(const NumberLocale &locale);

// A pattern taken apart once, for writing many numbers with it (see formatFloat for the
// rules). Holds its own copy of the pattern text.
class ParsedPattern {
public:
    // Throws ConversionError("Format string too long") for a pattern of more than 224 bytes.
    explicit ParsedPattern(std::string_view pattern);

    const std::string &text() const { return m_text; }
    std::string format(Extended value, const NumberLocale &locale) const;
    // The same for a double, which skips the test whether the value is one.
    std::string format(double value, const NumberLocale &locale) const;
    // The same text by the exact conversion alone, without the integer rounding that format
    // takes where it is provably the same: the reference that the quick way is tested on.
    std::string formatExactly(Extended value, const NumberLocale &locale) const;

    // One thing a section writes, in order.
    struct Step {
        enum class Kind : unsigned char {
            Literal,
            IntegerDigits,
            DecimalPoint,
            DecimalDigits,
            Exponent
        };
        Kind kind = Kind::Literal;
        char mark = 0; // exponent: "E" or "e"
        char sign = 0; // exponent: "+" or "-"
        // IntegerDigits: the powers of ten high down to low (the first run also takes every
        // digit above); DecimalDigits: the decimal places high to low, counted from 1;
        // Exponent: its "0"s in high; Literal: offset and length in the section's literals.
        int high = 0;
        int low = 0;
    };

    struct Section {
        bool present = false; // a non-empty section text
        int integerPlaces = 0; // digit places before the decimal point (all, without a point)
        int forcedIntegerDigits = 0; // places from the leftmost integer "0" to the point
        int decimalPlaces = 0;
        int forcedDecimals = 0; // places from the point to the rightmost "0"
        bool grouping = false;
        bool scientific = false;
        // Only digits and the decimal point: one run of integer places, then the point and
        // one run of decimal places, or not; no grouping, no exponent, no literal text.
        bool plain = false;
        std::vector<Step> steps;
        std::string literals;

        bool hasDigitPlaces() const { return integerPlaces + decimalPlaces > 0; }
    };

    // The sections as parsed: 1 to 3 of them (those not given are not present).
    int sectionCount() const { return m_sectionCount; }
    const Section &section(int k) const { return m_sections[k]; }

private:
    // Writes the digits d of a finite value of the given sign (-1, 0, 1); value itself is
    // only needed for the general format.
    std::string write(int sign, Decimal &d, Extended value, const NumberLocale &locale) const;
    // Writes d, already rounded for section `chosen` (a scientific one's mantissa carrying
    // 10^exponent).
    std::string writeRounded(int sign, int chosen, Decimal &d, int exponent,
                             const NumberLocale &locale) const;
    // A plain section's text of a value whose magnitude times 10^decimals rounds to n > 0.
    std::string writePlain(int sign, int chosen, std::uint64_t n, const NumberLocale &locale) const;
    // The section that writes a value of this sign.
    int sectionFor(int sign) const;

    std::string m_text;
    Section m_sections[3];
    int m_sectionCount = 0;
};

// Writes value with pattern: sections "positive;negative;zero", "0" and "#" digit places,
// the first "." as decimal point, "," for digit grouping, "E+ E- e+ e-" for scientific
// notation, quoted literal text; 18 significant digits, then rounding half away from zero
// at the pattern's decimals. A value whose section is missing or empty is written by the
// first section, and an empty first section writes the general format (15 significant
// digits). A number of 1E18 or more leaves a section without "E+"/"E-" for the general
// format. The separators written come from locale.
// A NaN is written "NAN", the infinities "INF" and "-INF", whatever the pattern.
// Throws ConversionError("Format string too long") for a pattern of more than 224 bytes.
// Keeps the last pattern parsed on the calling thread.
std::string formatFloat(std::string_view pattern, Extended value, const NumberLocale &locale);

// The pattern as formatFloat keeps it for the calling thread, parsed when it is not that
// thread's last one. The reference stays valid while patternGeneration() stays what it was
// when it was taken: parsing another pattern on the thread replaces it.
const ParsedPattern &parsedPattern(std::string_view pattern);
std::uint64_t patternGeneration();

// The general format: up to 15 significant digits, plain notation from 1E-4 up to but
// excluding 1E15, otherwise "1E15" / "9E-5" style; zero is "0".
std::string formatGeneral(Extended value, const NumberLocale &locale);

} // namespace varnholt
