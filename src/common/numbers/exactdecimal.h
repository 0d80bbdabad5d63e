// SPDX-License-Identifier: MIT
// Exact conversions between decimal digits and binary numbers of any size, in big-integer
// arithmetic: the slow paths of the reader and of the digit generation, for what their
// fixed-width paths do not cover. Both round to nearest, ties to even, and give the same
// result on every CPU and with every C++ library.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnholt::exact {

// The first `count` (1 to 18) significant decimal digits of mantissa * 2^exponent
// (mantissa != 0), correctly rounded: written to `digits` (count characters, trailing zeros
// kept); returns the decimal exponent of the first digit.
int toDigits(std::uint64_t mantissa, int exponent, int count, char *digits);

// The double nearest to the decimal integer `digits` (only '0' to '9', any length, leading
// zeros allowed) times 10^scale; a magnitude beyond the largest double sets `overflow` and
// returns 0; one too small for the smallest subnormal gives 0.
double toDouble(std::string_view digits, long scale, bool &overflow);

} // namespace varnholt::exact
