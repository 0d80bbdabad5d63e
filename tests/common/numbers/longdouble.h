// SPDX-License-Identifier: MIT
// The tests run on x86 hosts, whose long double is the extended format: they build their
// operands and references in long double and move them into the type (native or software)
// bit for bit.
#pragma once

#include "common/numbers/extended.h"

#include <cmath>
#include <cstdint>

namespace varnholt::testing {

inline Extended fromLong(long double v)
{
    if (std::isnan(v))
        return Extended::quietNaN();
    if (std::isinf(v))
        return v < 0 ? -Extended::infinity() : Extended::infinity();
    if (v == 0)
        return Extended(std::signbit(v) ? -0.0 : 0.0);
    int exponent = 0;
    const long double m = std::frexp(std::fabs(v), &exponent); // [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    return Extended::fromParts(v < 0, mantissa, exponent - 64);
}

inline long double toLong(Extended x)
{
    if (isNaN(x))
        return NAN;
    if (isInf(x))
        return x < Extended(0) ? -HUGE_VALL : HUGE_VALL;
    if (x == Extended(0))
        return signBit(x) ? -0.0L : 0.0L;
    const ExtendedParts p = x.parts();
    const long double m = std::ldexp(static_cast<long double>(p.mantissa), p.exponent);
    return p.negative ? -m : m;
}

} // namespace varnholt::testing
