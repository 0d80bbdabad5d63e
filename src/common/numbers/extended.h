// SPDX-License-Identifier: MIT
// The extended type of every calculation: a 64-bit significand with its leading bit, a 15-bit
// exponent (normal numbers from 2^-16382 to below 2^16384), round to nearest, ties to even,
// on every operation (+, -, *, / and the square root).
//
// Where the compiler's long double is that format and rounds every long double operation to
// it (x86 and x86-64 with GCC or MinGW) the type holds a long double. Elsewhere (64-bit long
// double, binary128, the double-double of IBM POWER) it holds a software number with the same
// significand and exponent range (softextended.h, on 64-bit integers), which rounds each
// operation correctly. Both give the same bits for the same operations, so a calculation
// written with this type gives the same results on every CPU. Only the basic operations
// are offered: the elementary functions are the project's own (elementary.h), built on them.
#pragma once

#include "common/numbers/extendedparts.h"

#include <cfloat>
#include <cstdint>
#include <type_traits>

#if defined(VARNHOLT_SOFT_EXTENDED)                                                                \
    || !(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381)
#include "common/numbers/softextended.h"
#define VARNHOLT_EXTENDED_IS_SOFT 1
#else
#include <cmath>
#include <cstring>
#define VARNHOLT_EXTENDED_IS_SOFT 0
#endif

namespace varnholt {

#if !VARNHOLT_EXTENDED_IS_SOFT

class Extended {
public:
    constexpr Extended() = default;
    constexpr Extended(double d) : m_v(d) { }
    template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
    constexpr Extended(Int i) : m_v(static_cast<long double>(i))
    {
    }

    // The value of a decimal literal, rounded to nearest by the compiler (see
    // VARNHOLT_EXTENDED_LITERAL).
    static constexpr Extended fromLiteral(long double v) { return Extended(v, Raw()); }

    // mantissa * 2^exponent, rounded to the type (exact for a 64-bit mantissa in range).
    static Extended fromParts(bool negative, std::uint64_t mantissa, int exponent)
    {
        const int biased = exponent + 63 + 16383;
        if ((mantissa >> 63) != 0 && biased > 0 && biased < 0x7fff) {
            // A normal number: its bits written directly (x86: little-endian, mantissa first).
            unsigned char bytes[sizeof(long double)] = {};
            std::memcpy(bytes, &mantissa, sizeof mantissa);
            bytes[8] = static_cast<unsigned char>(biased & 0xff);
            bytes[9] = static_cast<unsigned char>((biased >> 8) | (negative ? 0x80 : 0));
            long double v;
            std::memcpy(&v, bytes, sizeof v);
            return Extended(v, Raw());
        }
        const long double m = std::ldexp(static_cast<long double>(mantissa), exponent);
        return Extended(negative ? -m : m, Raw());
    }

    static Extended infinity() { return Extended(HUGE_VALL, Raw()); }
    static Extended quietNaN() { return Extended(__builtin_nanl(""), Raw()); }

#if FLT_EVAL_METHOD == 0
    explicit constexpr operator double() const
    {
        return static_cast<double>(m_v);
    }
#else
    // Where double arithmetic is carried in x87 registers, a conversion need not round: the
    // store to memory does.
    explicit operator double() const
    {
        const volatile double rounded = static_cast<double>(m_v);
        return rounded;
    }
#endif

    // The parts of a finite non-zero value.
    ExtendedParts parts() const
    {
        unsigned char bytes[sizeof(long double)];
        std::memcpy(bytes, &m_v, sizeof bytes); // x86: little-endian, the mantissa first
        ExtendedParts p;
        std::memcpy(&p.mantissa, bytes, sizeof p.mantissa);
        const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7fff;
        p.negative = (bytes[9] & 0x80) != 0;
        if (biased == 0) { // subnormal: normalise
            int shift = 0;
            while ((p.mantissa >> 63) == 0) {
                p.mantissa <<= 1;
                ++shift;
            }
            p.exponent = -16382 - 63 - shift;
        } else {
            p.exponent = biased - 16383 - 63;
        }
        return p;
    }

    friend constexpr Extended operator+(Extended a, Extended b)
    {
        return { a.m_v + b.m_v, Raw() };
    }
    friend constexpr Extended operator-(Extended a, Extended b)
    {
        return { a.m_v - b.m_v, Raw() };
    }
    friend constexpr Extended operator*(Extended a, Extended b)
    {
        return { a.m_v * b.m_v, Raw() };
    }
    friend constexpr Extended operator/(Extended a, Extended b)
    {
        return { a.m_v / b.m_v, Raw() };
    }
    constexpr Extended operator-() const
    {
        return { -m_v, Raw() };
    }
    Extended &operator+=(Extended b)
    {
        return *this = *this + b;
    }
    Extended &operator-=(Extended b)
    {
        return *this = *this - b;
    }
    Extended &operator*=(Extended b)
    {
        return *this = *this * b;
    }
    Extended &operator/=(Extended b)
    {
        return *this = *this / b;
    }

    friend constexpr bool operator==(Extended a, Extended b)
    {
        return a.m_v == b.m_v;
    }
    friend constexpr bool operator!=(Extended a, Extended b)
    {
        return a.m_v != b.m_v;
    }
    friend constexpr bool operator<(Extended a, Extended b)
    {
        return a.m_v < b.m_v;
    }
    friend constexpr bool operator<=(Extended a, Extended b)
    {
        return a.m_v <= b.m_v;
    }
    friend constexpr bool operator>(Extended a, Extended b)
    {
        return a.m_v > b.m_v;
    }
    friend constexpr bool operator>=(Extended a, Extended b)
    {
        return a.m_v >= b.m_v;
    }

    friend bool isNaN(Extended x)
    {
        return std::isnan(x.m_v);
    }
    friend bool isInf(Extended x)
    {
        return std::isinf(x.m_v);
    }
    friend bool isFinite(Extended x)
    {
        return std::isfinite(x.m_v);
    }
    friend bool signBit(Extended x)
    {
        return std::signbit(x.m_v);
    }
    friend Extended abs(Extended x)
    {
        return { std::fabs(x.m_v), Raw() };
    }
    // Correctly rounded (the x87 square root).
    friend Extended sqrt(Extended x)
    {
        return { std::sqrt(x.m_v), Raw() };
    }
    // Toward zero, exact.
    friend Extended trunc(Extended x)
    {
        return { std::trunc(x.m_v), Raw() };
    }
    // x * 2^n, exact while the result is normal.
    friend Extended ldexp(Extended x, int n)
    {
        return { std::ldexp(x.m_v, n), Raw() };
    }

private:
    struct Raw { };
    constexpr Extended(long double v, Raw) : m_v(v) { }
    long double m_v = 0.0L;
};

#define VARNHOLT_EXTENDED_LITERAL(text) (::varnholt::Extended::fromLiteral(text##L))

#else

using Extended = SoftExtended;

// Read once per place in the code, on first use; later uses load the value kept.
#define VARNHOLT_EXTENDED_LITERAL(text)                                                            \
    ([] {                                                                                          \
        static const ::varnholt::Extended value = ::varnholt::Extended::fromText(#text);           \
        return value;                                                                              \
    }())

#endif

// A constant of the type, the decimal literal rounded to nearest: EXT(3.14159).
#define EXT(text) VARNHOLT_EXTENDED_LITERAL(text)

} // namespace varnholt
