// SPDX-License-Identifier: MIT
// The decimal digits of a binary number: the value is converted once into its 18
// significant digits (correctly rounded from the binary value), and every later rounding,
// to a pattern's decimals or to the general format's 15 digits, is done half away from zero
// on those digits, never in binary.
#pragma once

#include "common/numbers/checked.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace varnholt {

inline constexpr int kSignificantDigits = 18;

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

    // Writes the digits of the powers high down to low (high >= low), '0' outside the
    // significant ones; returns the end.
    char *copyPowers(int high, int low, char *out) const;

    void dropTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == '0')
            --count;
    }

    // Keeps the first `keep` digits, rounding half away from zero on the dropped ones.
    void roundTo(int keep);
};

// The 18 significant digits of a finite magnitude >= 0. A magnitude that is exactly a
// double is converted as that double.
Decimal toDecimal(Extended magnitude);
Decimal toDecimal(double magnitude);

inline constexpr char kDigitPairs[]
    = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

// The nine decimal digits of n < 10^9, with leading zeros, two at a time: short dependency
// chains.
inline void writeNineDigits(std::uint32_t n, char *out)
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

// The decimal digits of n, without leading zeros ("0" for 0); returns the end.
char *writeUnsigned(unsigned n, char *out);

} // namespace varnholt
