// SPDX-License-Identifier: MIT
// The software form of the extended type (see extended.h): a sign, a 64-bit significand with
// its leading bit and the exponent range of the x86 extended format, on 64-bit integers.
// Each operation (+, -, *, /, the square root, the conversions) forms its exact result, or
// enough of it, in two 64-bit words below the leading bit and rounds once to nearest, ties
// to even, as the x87 does with 64-bit precision. The reading of decimal texts (the
// constants of the code) is exact big-integer arithmetic in softextended.cpp. Values below
// the normal range are flushed to zero, where the hardware format would keep a subnormal;
// no calculation of the project comes near it.
#pragma once

#include "common/numbers/extendedparts.h"
#include "common/numbers/uint128.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace varnholt {

class SoftExtended {
public:
    SoftExtended() = default;
    SoftExtended(double d)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        m_negative = (bits >> 63) != 0;
        const int biased = static_cast<int>(bits >> 52) & 0x7ff;
        const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
        if (biased == 0x7ff)
            m_kind = fraction == 0 ? Kind::Infinite : Kind::NaN;
        else if (biased == 0)
            setFinite(fraction, -1074); // zero or subnormal
        else
            setFinite(fraction | (std::uint64_t(1) << 52), biased - 1075);
    }
    template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
    SoftExtended(Int i)
    {
        if constexpr (std::is_signed_v<Int>) {
            m_negative = i < 0;
            setFinite(
                m_negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i), 0);
        } else {
            setFinite(static_cast<std::uint64_t>(i), 0);
        }
    }

    // A decimal text ([sign] digits [. digits] [e [sign] digits]), rounded to nearest; NaN
    // for anything else.
    static SoftExtended fromText(const char *text);

    // mantissa * 2^exponent; beyond the range infinity, below it zero.
    static SoftExtended fromParts(bool negative, std::uint64_t mantissa, int exponent)
    {
        SoftExtended x;
        x.m_negative = negative;
        x.setFinite(mantissa, exponent);
        return x;
    }

    static SoftExtended infinity()
    {
        SoftExtended x;
        x.m_kind = Kind::Infinite;
        return x;
    }
    static SoftExtended quietNaN()
    {
        SoftExtended x;
        x.m_kind = Kind::NaN;
        return x;
    }

    // Rounded to nearest, ties to even, to a double (subnormal doubles included).
    explicit operator double() const;

    // The parts of a finite non-zero value.
    ExtendedParts parts() const
    {
        ExtendedParts p;
        p.negative = m_negative;
        p.mantissa = m_mantissa;
        p.exponent = m_exponent;
        return p;
    }

    friend SoftExtended operator+(const SoftExtended &a, const SoftExtended &b)
    {
        return sum(a, b, b.m_negative);
    }
    friend SoftExtended operator-(const SoftExtended &a, const SoftExtended &b)
    {
        return sum(a, b, !b.m_negative);
    }
    friend SoftExtended operator*(const SoftExtended &a, const SoftExtended &b)
    {
        if (a.m_kind == Kind::Finite && b.m_kind == Kind::Finite) {
            std::uint64_t high, low;
            int exponent;
            fullProduct(a, b, high, low, exponent);
            return rounded(a.m_negative != b.m_negative, high, low, exponent);
        }
        if (a.m_kind == Kind::Zero && b.m_kind != Kind::Infinite && b.m_kind != Kind::NaN)
            return zero(a.m_negative != b.m_negative);
        return specialProduct(a, b);
    }
    friend SoftExtended operator/(const SoftExtended &a, const SoftExtended &b);
    SoftExtended operator-() const
    {
        SoftExtended x = *this;
        x.m_negative = !x.m_negative;
        return x;
    }
    SoftExtended &operator+=(const SoftExtended &b) { return *this = *this + b; }
    SoftExtended &operator-=(const SoftExtended &b) { return *this = *this - b; }
    SoftExtended &operator*=(const SoftExtended &b) { return *this = *this * b; }
    SoftExtended &operator/=(const SoftExtended &b) { return *this = *this / b; }

    friend bool operator==(const SoftExtended &a, const SoftExtended &b)
    {
        return compare(a, b) == Order::Equal;
    }
    friend bool operator!=(const SoftExtended &a, const SoftExtended &b) { return !(a == b); }
    friend bool operator<(const SoftExtended &a, const SoftExtended &b)
    {
        return compare(a, b) == Order::Less;
    }
    friend bool operator<=(const SoftExtended &a, const SoftExtended &b)
    {
        const Order o = compare(a, b);
        return o == Order::Less || o == Order::Equal;
    }
    friend bool operator>(const SoftExtended &a, const SoftExtended &b) { return b < a; }
    friend bool operator>=(const SoftExtended &a, const SoftExtended &b) { return b <= a; }

    friend bool isNaN(const SoftExtended &x) { return x.m_kind == Kind::NaN; }
    friend bool isInf(const SoftExtended &x) { return x.m_kind == Kind::Infinite; }
    friend bool isFinite(const SoftExtended &x)
    {
        return x.m_kind == Kind::Zero || x.m_kind == Kind::Finite;
    }
    friend bool signBit(const SoftExtended &x) { return x.m_negative; }
    friend SoftExtended abs(const SoftExtended &x)
    {
        SoftExtended y = x;
        y.m_negative = false;
        return y;
    }
    // a * b as hi + lo exactly, hi the rounded product, where both are finite and non-zero
    // and the product lies well inside the range; false elsewhere. The same pair as Dekker's
    // product gives, from the 128-bit product of the significands at once.
    static bool exactProduct(const SoftExtended &a, const SoftExtended &b, SoftExtended &hi,
                             SoftExtended &lo)
    {
        if (a.m_kind != Kind::Finite || b.m_kind != Kind::Finite)
            return false;
        std::uint64_t high, low;
        int exponent;
        fullProduct(a, b, high, low, exponent);
        if (exponent < -16000 || exponent > 16000)
            return false;
        const bool negative = a.m_negative != b.m_negative;
        hi = rounded(negative, high, low, exponent);
        const bool up = low > kHalf || (low == kHalf && (high & 1) != 0);
        if (low == 0)
            lo = zero(false);
        else
            lo = fromParts(negative != up, up ? 0 - low : low, exponent - 64);
        return true;
    }
    // a + b as s + e exactly, s the rounded sum, where both are finite and non-zero, the sum
    // lies well inside the range and its window holds it whole; false elsewhere. The same
    // pair as Knuth's two-sum gives (and Dekker's fast two-sum for |a| >= |b|).
    static bool exactSum(const SoftExtended &a, const SoftExtended &b, SoftExtended &s,
                         SoftExtended &e)
    {
        if (a.m_kind != Kind::Finite || b.m_kind != Kind::Finite)
            return false;
        Window w;
        if (!windowSum(a, a.m_negative, b, b.m_negative, w)) {
            s = zero(false);
            e = zero(false);
            return true;
        }
        if (!w.exact || w.exponent < -16000 || w.exponent > 16000)
            return false;
        s = rounded(w.negative, w.high, w.low, w.exponent);
        const bool up = w.low > kHalf || (w.low == kHalf && (w.high & 1) != 0);
        if (w.low == 0)
            e = zero(false);
        else
            e = fromParts(w.negative != up, up ? 0 - w.low : w.low, w.exponent - 64);
        return true;
    }
    // Whether |a| >= |b| (for finite values).
    static bool notSmaller(const SoftExtended &a, const SoftExtended &b)
    {
        return compareMagnitude(a, b) != Order::Less;
    }
    friend SoftExtended sqrt(const SoftExtended &x);
    friend SoftExtended trunc(const SoftExtended &x);
    friend SoftExtended ldexp(const SoftExtended &x, int n)
    {
        if (x.m_kind != Kind::Finite)
            return x;
        return fromParts(x.m_negative, x.m_mantissa, x.m_exponent + n);
    }

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };
    enum class Order { Less, Equal, Greater, Unordered };
    static constexpr std::uint64_t kHalf = std::uint64_t(1) << 63;

    static int leadingZeros(std::uint64_t v) // v != 0
    {
        return 64 - UInt128::bitLength(v);
    }

    // mantissa * 2^exponent, normalised; zero, infinity or zero beyond the range.
    void setFinite(std::uint64_t mantissa, int exponent)
    {
        if (mantissa == 0) {
            m_kind = Kind::Zero;
            return;
        }
        const int shift = leadingZeros(mantissa);
        setNormal(mantissa << shift, exponent - shift);
    }

    // mantissa (its leading bit set) * 2^exponent, or infinity or zero beyond the range.
    void setNormal(std::uint64_t mantissa, int exponent)
    {
        const int leading = exponent + 63;
        if (leading > 16383) {
            m_kind = Kind::Infinite;
        } else if (leading < -16382) {
            m_kind = Kind::Zero;
        } else {
            m_kind = Kind::Finite;
            m_mantissa = mantissa;
            m_exponent = exponent;
        }
    }

    // (high + low / 2^64) * 2^exponent, high's leading bit set, rounded to nearest, ties to
    // even, at high's last bit.
    static SoftExtended rounded(bool negative, std::uint64_t high, std::uint64_t low, int exponent)
    {
        if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
            ++high;
            if (high == 0) { // carried out of the top: 2^64
                high = kHalf;
                ++exponent;
            }
        }
        SoftExtended x;
        x.m_negative = negative;
        x.setNormal(high, exponent);
        return x;
    }

    static SoftExtended zero(bool negative)
    {
        SoftExtended x;
        x.m_negative = negative;
        return x;
    }

    // a + b with b's sign taken as bNegative.
    static SoftExtended sum(const SoftExtended &a, const SoftExtended &b, bool bNegative)
    {
        if (a.m_kind == Kind::Finite) {
            if (b.m_kind == Kind::Finite)
                return finiteSum(a, a.m_negative, b, bNegative);
            if (b.m_kind == Kind::Zero)
                return a;
        } else if (a.m_kind == Kind::Zero) {
            if (b.m_kind == Kind::Zero)
                return zero(a.m_negative && bNegative);
            if (b.m_kind == Kind::Finite) {
                SoftExtended y = b;
                y.m_negative = bNegative;
                return y;
            }
        }
        return specialSum(a, b, bNegative);
    }
    static SoftExtended specialSum(const SoftExtended &a, const SoftExtended &b, bool bNegative);
    static SoftExtended specialProduct(const SoftExtended &a, const SoftExtended &b);

    // The product of the significands of two finite values, (high + low / 2^64) 2^exponent
    // with high's leading bit set: exact.
    static void fullProduct(const SoftExtended &a, const SoftExtended &b, std::uint64_t &high,
                            std::uint64_t &low, int &exponent)
    {
        const UInt128 p = UInt128::product(a.m_mantissa, b.m_mantissa);
        high = p.high();
        low = p.low();
        exponent = a.m_exponent + b.m_exponent + 64;
        if ((high >> 63) == 0) { // a product of 127 bits
            high = (high << 1) | (low >> 63);
            low <<= 1;
            --exponent;
        }
    }

    static SoftExtended finiteSum(const SoftExtended &a, bool aNegative, const SoftExtended &b,
                                  bool bNegative)
    {
        Window w;
        if (!windowSum(a, aNegative, b, bNegative, w))
            return zero(false); // an exact cancellation is +0 when rounding to nearest
        return rounded(w.negative, w.high, w.low, w.exponent);
    }

    // A sum before its rounding: (high + low / 2^64) 2^exponent, high's leading bit set;
    // exact unless bits fell below the window (then the lowest bit stands for them).
    struct Window {
        std::uint64_t high, low;
        int exponent;
        bool negative;
        bool exact;
    };

    // The sum of two finite values into a window; false for an exact cancellation.
    static bool windowSum(const SoftExtended &a, bool aNegative, const SoftExtended &b,
                          bool bNegative, Window &w)
    {
        // x the larger magnitude, y the smaller.
        const bool swap = b.m_exponent > a.m_exponent
            || (b.m_exponent == a.m_exponent && b.m_mantissa > a.m_mantissa);
        const SoftExtended &x = swap ? b : a;
        const SoftExtended &y = swap ? a : b;
        w.negative = swap ? bNegative : aNegative;
        w.exact = true;
        const int gap = x.m_exponent - y.m_exponent;
        // y in a window of two words under x's leading bit; what falls below the window is
        // kept as a set lowest bit (it decides no rounding but the one it is below).
        std::uint64_t yHigh = 0, yLow = 0;
        const std::uint64_t ym = y.m_mantissa;
        if (gap == 0) {
            yHigh = ym;
        } else if (gap < 64) {
            yHigh = ym >> gap;
            yLow = ym << (64 - gap);
        } else if (gap == 64) {
            yLow = ym;
        } else {
            yLow = gap < 128 ? (ym >> (gap - 64)) | ((ym << (128 - gap)) != 0 ? 1U : 0U) : 1U;
            w.exact = false;
        }
        w.exponent = x.m_exponent;
        if (aNegative == bNegative) {
            w.high = x.m_mantissa + yHigh;
            w.low = yLow;
            if (w.high < x.m_mantissa) { // a 65-bit sum: one place down
                w.exact = w.exact && (w.low & 1) == 0;
                w.low = (w.low >> 1) | (w.low & 1) | (w.high << 63);
                w.high = (w.high >> 1) | kHalf;
                ++w.exponent;
            }
            return true;
        }
        w.low = 0 - yLow;
        w.high = x.m_mantissa - yHigh - (yLow != 0 ? 1U : 0U);
        if (w.high == 0 && w.low == 0)
            return false;
        if (w.high == 0) {
            w.high = w.low;
            w.low = 0;
            w.exponent -= 64;
        }
        const int shift = leadingZeros(w.high);
        if (shift != 0) {
            w.high = (w.high << shift) | (w.low >> (64 - shift));
            w.low <<= shift;
            w.exponent -= shift;
        }
        return true;
    }

    static Order compareMagnitude(const SoftExtended &a, const SoftExtended &b)
    {
        const int ka = a.m_kind == Kind::Zero ? 0 : a.m_kind == Kind::Finite ? 1 : 2;
        const int kb = b.m_kind == Kind::Zero ? 0 : b.m_kind == Kind::Finite ? 1 : 2;
        if (ka != kb)
            return ka < kb ? Order::Less : Order::Greater;
        if (ka != 1)
            return Order::Equal;
        if (a.m_exponent != b.m_exponent)
            return a.m_exponent < b.m_exponent ? Order::Less : Order::Greater;
        if (a.m_mantissa != b.m_mantissa)
            return a.m_mantissa < b.m_mantissa ? Order::Less : Order::Greater;
        return Order::Equal;
    }

    static Order compare(const SoftExtended &a, const SoftExtended &b)
    {
        if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
            return Order::Unordered;
        if (a.m_kind == Kind::Zero && b.m_kind == Kind::Zero)
            return Order::Equal;
        const bool na = a.m_negative && a.m_kind != Kind::Zero;
        const bool nb = b.m_negative && b.m_kind != Kind::Zero;
        if (na != nb)
            return na ? Order::Less : Order::Greater;
        const Order m = compareMagnitude(a, b);
        if (!na || m == Order::Equal)
            return m;
        return m == Order::Less ? Order::Greater : Order::Less;
    }

    std::uint64_t m_mantissa = 0;
    std::int32_t m_exponent = 0;
    Kind m_kind = Kind::Zero;
    bool m_negative = false;
};

inline SoftExtended::operator double() const
{
    if (m_kind == Kind::NaN)
        return std::numeric_limits<double>::quiet_NaN();
    double magnitude = 0.0;
    if (m_kind == Kind::Infinite) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (m_kind == Kind::Finite) {
        // The leading bit is at 2^(exponent + 63). A normal double keeps 53 bits; a subnormal
        // one the bits from 2^-1074 up.
        const int leading = m_exponent + 63;
        if (leading > 1023) {
            magnitude = std::numeric_limits<double>::infinity();
        } else {
            const int dropped = leading < -1022 ? 11 + (-1022 - leading) : 11;
            if (dropped <= 64) { // else below half the smallest subnormal: zero
                std::uint64_t kept = dropped == 64 ? 0 : m_mantissa >> dropped;
                const std::uint64_t rest
                    = dropped == 64 ? m_mantissa : m_mantissa & ((std::uint64_t(1) << dropped) - 1);
                const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
                if (rest > half || (rest == half && (kept & 1) != 0))
                    ++kept;
                // kept * 2^(exponent + dropped), exact in double arithmetic (kept <= 2^53).
                magnitude = std::ldexp(static_cast<double>(kept), m_exponent + dropped);
            }
        }
    }
    return m_negative ? -magnitude : magnitude;
}

} // namespace varnholt
