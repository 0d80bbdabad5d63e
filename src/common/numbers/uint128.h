// SPDX-License-Identifier: MIT
// An unsigned 128-bit integer in two 64-bit halves, in standard C++ only (no compiler
// extension): the operations that the digit conversion needs, with wrap-around like the
// built-in unsigned types; and a signed one in two's complement on it.
#pragma once

#include <cstdint>

namespace varnholt {

class UInt128 {
public:
    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t low) : m_low(low) { }
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : m_high(high), m_low(low) { }

    constexpr std::uint64_t high() const { return m_high; }
    constexpr std::uint64_t low() const { return m_low; }

    // The full product of two 64-bit numbers.
    static constexpr UInt128 product(std::uint64_t a, std::uint64_t b)
    {
#if defined(__SIZEOF_INT128__)
        // The compiler's one multiplication where it has one; the same result.
        __extension__ using Wide = unsigned __int128;
        const Wide p = static_cast<Wide>(a) * b;
        return { static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p) };
#else
        const std::uint64_t a0 = a & 0xffffffffU, a1 = a >> 32;
        const std::uint64_t b0 = b & 0xffffffffU, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
        return { p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                 (middle << 32) | (p00 & 0xffffffffU) };
#endif
    }

    friend constexpr UInt128 operator+(UInt128 a, UInt128 b)
    {
        const std::uint64_t low = a.m_low + b.m_low;
        return { a.m_high + b.m_high + (low < a.m_low ? 1U : 0U), low };
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b)
    {
        return { a.m_high - b.m_high - (a.m_low < b.m_low ? 1U : 0U), a.m_low - b.m_low };
    }
    // The low 128 bits of the product.
    friend constexpr UInt128 operator*(UInt128 a, std::uint64_t b)
    {
        UInt128 p = product(a.m_low, b);
        p.m_high += a.m_high * b;
        return p;
    }
    friend constexpr UInt128 operator<<(UInt128 a, int n)
    {
        if (n == 0)
            return a;
        if (n >= 64)
            return { a.m_low << (n - 64), 0 };
        return { (a.m_high << n) | (a.m_low >> (64 - n)), a.m_low << n };
    }
    friend constexpr UInt128 operator>>(UInt128 a, int n)
    {
        if (n == 0)
            return a;
        if (n >= 64)
            return { 0, a.m_high >> (n - 64) };
        return { a.m_high >> n, (a.m_low >> n) | (a.m_high << (64 - n)) };
    }
    friend constexpr bool operator==(UInt128 a, UInt128 b)
    {
        return a.m_high == b.m_high && a.m_low == b.m_low;
    }
    friend constexpr bool operator!=(UInt128 a, UInt128 b)
    {
        return !(a == b);
    }
    friend constexpr bool operator<(UInt128 a, UInt128 b)
    {
        return a.m_high < b.m_high || (a.m_high == b.m_high && a.m_low < b.m_low);
    }
    friend constexpr bool operator>(UInt128 a, UInt128 b)
    {
        return b < a;
    }
    friend constexpr bool operator<=(UInt128 a, UInt128 b)
    {
        return !(b < a);
    }
    friend constexpr bool operator>=(UInt128 a, UInt128 b)
    {
        return !(a < b);
    }

    // The number of significant bits (0 for 0).
    constexpr int bitLength() const
    {
        return m_high != 0 ? 64 + bitLength(m_high) : bitLength(m_low);
    }
    static constexpr int bitLength(std::uint64_t v)
    {
#if defined(__GNUC__)
        return v == 0 ? 0 : 64 - __builtin_clzll(v);
#else
        int n = 0;
        for (int step = 32; step > 0; step /= 2)
            if (v >> step != 0) {
                v >>= step;
                n += step;
            }
        return v == 0 ? n : n + 1;
#endif
    }

    // a / b and a % b for b != 0, by shifting and subtracting.
    static constexpr void divide(UInt128 a, UInt128 b, UInt128 &quotient, UInt128 &remainder)
    {
        quotient = 0;
        remainder = a;
        if (a < b)
            return;
        int shift = a.bitLength() - b.bitLength();
        UInt128 d = b << shift;
        for (; shift >= 0; --shift, d = d >> 1) {
            quotient = quotient << 1;
            if (remainder >= d) {
                remainder = remainder - d;
                quotient.m_low |= 1U;
            }
        }
    }

private:
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
};

// A signed 128-bit integer: the two's complement of UInt128, for sums, products by a 64-bit
// number and divisions whose results stay within +-(2^127 - 1) (no overflow is checked).
class Int128 {
public:
    constexpr Int128() = default;
    constexpr Int128(std::int64_t v)
        : m_bits(v < 0 ? ~std::uint64_t(0) : 0, static_cast<std::uint64_t>(v))
    {
    }

    constexpr bool negative() const { return (m_bits.high() >> 63) != 0; }
    // |value|, for any value but -2^127.
    constexpr UInt128 magnitude() const { return negative() ? UInt128(0) - m_bits : m_bits; }
    static constexpr Int128 fromMagnitude(bool negative, UInt128 m)
    {
        Int128 v;
        v.m_bits = negative ? UInt128(0) - m : m;
        return v;
    }

    // Whether the value lies in the range of std::int64_t, and the value there.
    constexpr bool fitsInt64() const
    {
        const std::uint64_t signFill = (m_bits.low() >> 63) != 0 ? ~std::uint64_t(0) : 0;
        return m_bits.high() == signFill;
    }
    constexpr std::int64_t toInt64() const
    {
        const std::uint64_t low = m_bits.low();
        return (low >> 63) != 0 ? -static_cast<std::int64_t>(~low) - 1
                                : static_cast<std::int64_t>(low);
    }

    friend constexpr Int128 operator+(Int128 a, Int128 b) { return raw(a.m_bits + b.m_bits); }
    friend constexpr Int128 operator-(Int128 a, Int128 b) { return raw(a.m_bits - b.m_bits); }
    constexpr Int128 operator-() const { return raw(UInt128(0) - m_bits); }
    // The product with a 64-bit number (two's complement wraps the same as unsigned).
    friend constexpr Int128 operator*(Int128 a, std::int64_t b)
    {
        const Int128 p = raw(a.m_bits
                             * static_cast<std::uint64_t>(b < 0 ? 0 - static_cast<std::uint64_t>(b)
                                                                : static_cast<std::uint64_t>(b)));
        return b < 0 ? -p : p;
    }
    // Quotient and remainder truncated toward zero, as the built-in types divide; b != 0.
    friend constexpr Int128 operator/(Int128 a, Int128 b)
    {
        UInt128 q, r;
        UInt128::divide(a.magnitude(), b.magnitude(), q, r);
        return fromMagnitude(a.negative() != b.negative(), q);
    }
    friend constexpr Int128 operator%(Int128 a, Int128 b)
    {
        UInt128 q, r;
        UInt128::divide(a.magnitude(), b.magnitude(), q, r);
        return fromMagnitude(a.negative(), r);
    }

    friend constexpr bool operator==(Int128 a, Int128 b) { return a.m_bits == b.m_bits; }
    friend constexpr bool operator!=(Int128 a, Int128 b) { return a.m_bits != b.m_bits; }
    friend constexpr bool operator<(Int128 a, Int128 b)
    {
        if (a.negative() != b.negative())
            return a.negative();
        return a.m_bits < b.m_bits; // the same sign: two's complement orders as unsigned
    }
    friend constexpr bool operator>(Int128 a, Int128 b) { return b < a; }
    friend constexpr bool operator<=(Int128 a, Int128 b) { return !(b < a); }
    friend constexpr bool operator>=(Int128 a, Int128 b) { return !(a < b); }

private:
    static constexpr Int128 raw(UInt128 bits)
    {
        Int128 v;
        v.m_bits = bits;
        return v;
    }
    UInt128 m_bits;
};

} // namespace varnholt
