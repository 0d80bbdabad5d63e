// SPDX-License-Identifier: MIT
// The formatter's quick way to a fixed number of decimals: the value scaled by 10^decimals
// and rounded in integer arithmetic, taken only where it provably gives the digits of the
// exact way (toDecimal's 18 correctly rounded significant digits, then Decimal::roundTo half
// away from zero at the decimals).
#pragma once

#include "common/numbers/decimaldigits.h"

#include <cstdint>

namespace varnholt {

// The largest number of decimals the quick way takes: 10^19 still fits 64 bits.
inline constexpr int kMaxScaledDecimals = 19;

// mantissa * 2^exponent (mantissa < 2^64) times 10^decimals, rounded to a whole number n as
// the exact way rounds the value to `decimals` places (0 when it rounds to zero); false where
// roundScaled is false.
bool roundScaledWhole(std::uint64_t mantissa, int exponent, int decimals, std::uint64_t &n);
// The same for a finite magnitude >= 0; false for a subnormal double as well.
bool roundScaledWhole(double magnitude, int decimals, std::uint64_t &n);
bool roundScaledWhole(Extended magnitude, int decimals, std::uint64_t &n);

// The number of decimal digits of 0 < n < 10^19.
int decimalLength(std::uint64_t n);

// mantissa * 2^exponent (mantissa < 2^64) rounded to `decimals` places, as the exact way
// rounds it, into d; false where the scaled value has more than 17 digits, lies within the
// 18-digit rounding's error of a rounding boundary, or leaves the range that 128 bits hold:
// then only the exact way knows.
bool roundScaled(std::uint64_t mantissa, int exponent, int decimals, Decimal &d);

// The same for a finite magnitude >= 0; false for a subnormal double as well.
bool roundScaled(double magnitude, int decimals, Decimal &d);
bool roundScaled(Extended magnitude, int decimals, Decimal &d);

} // namespace varnholt
