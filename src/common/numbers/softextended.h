// SPDX-License-Identifier: MIT
// The software form of the extended type (see extended.h): a binary float of Boost.Multiprecision
// with a 64-bit significand and the exponent range of the x86 extended format. Each operation
// rounds to nearest, ties to even. Values below the normal range are flushed to zero, where
// the hardware format would keep a subnormal; no calculation of the project comes near it.
#pragma once

#include "common/numbers/extendedparts.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace varnholt {

class SoftExtended {
public:
    using Number = boost::multiprecision::number<
        boost::multiprecision::backends::cpp_bin_float<
            64, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382, 16383>,
        boost::multiprecision::et_off>;

    SoftExtended() = default;
    SoftExtended(double d) : m_v(d) { }
    template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
    SoftExtended(Int i)
        : m_v(static_cast<std::conditional_t<std::is_signed_v<Int>, long long, unsigned long long>>(
            i))
    {
    }

    // A decimal text, rounded to nearest.
    static SoftExtended fromText(const char *text) { return SoftExtended(Number(text)); }

    static SoftExtended fromParts(bool negative, std::uint64_t mantissa, int exponent)
    {
        Number m = ldexp(Number(static_cast<unsigned long long>(mantissa)), exponent);
        return SoftExtended(negative ? Number(-m) : m);
    }

    static SoftExtended infinity() { return SoftExtended(std::numeric_limits<Number>::infinity()); }
    static SoftExtended quietNaN()
    {
        return SoftExtended(std::numeric_limits<Number>::quiet_NaN());
    }

    // Rounded to nearest, ties to even, to a double (subnormal doubles included).
    explicit operator double() const;

    // The parts of a finite non-zero value.
    ExtendedParts parts() const
    {
        const auto &b = m_v.backend();
        ExtendedParts p;
        p.negative = b.sign();
        std::uint64_t mantissa = 0;
        const auto &bits = b.bits();
        constexpr unsigned limbBits = sizeof(*bits.limbs()) * 8;
        for (unsigned i = bits.size(); i-- > 0;)
            mantissa = limbBits >= 64 ? static_cast<std::uint64_t>(bits.limbs()[i])
                                      : (mantissa << (limbBits % 64)) | bits.limbs()[i];
        p.mantissa = mantissa;
        p.exponent = static_cast<int>(b.exponent()) - 63;
        return p;
    }

    friend SoftExtended operator+(const SoftExtended &a, const SoftExtended &b)
    {
        SoftExtended sum;
        if (farApart(a, b, sum))
            return sum;
        return SoftExtended(Number(a.m_v + b.m_v));
    }
    friend SoftExtended operator-(const SoftExtended &a, const SoftExtended &b)
    {
        SoftExtended sum;
        if (farApart(a, -b, sum))
            return sum;
        return SoftExtended(Number(a.m_v - b.m_v));
    }
    friend SoftExtended operator*(const SoftExtended &a, const SoftExtended &b)
    {
        return SoftExtended(Number(a.m_v * b.m_v));
    }
    friend SoftExtended operator/(const SoftExtended &a, const SoftExtended &b)
    {
        return SoftExtended(Number(a.m_v / b.m_v));
    }
    SoftExtended operator-() const { return SoftExtended(Number(-m_v)); }
    SoftExtended &operator+=(const SoftExtended &b) { return *this = *this + b; }
    SoftExtended &operator-=(const SoftExtended &b) { return *this = *this - b; }
    SoftExtended &operator*=(const SoftExtended &b) { return *this = *this * b; }
    SoftExtended &operator/=(const SoftExtended &b) { return *this = *this / b; }

    friend bool operator==(const SoftExtended &a, const SoftExtended &b) { return a.m_v == b.m_v; }
    friend bool operator!=(const SoftExtended &a, const SoftExtended &b) { return a.m_v != b.m_v; }
    friend bool operator<(const SoftExtended &a, const SoftExtended &b) { return a.m_v < b.m_v; }
    friend bool operator<=(const SoftExtended &a, const SoftExtended &b) { return a.m_v <= b.m_v; }
    friend bool operator>(const SoftExtended &a, const SoftExtended &b) { return a.m_v > b.m_v; }
    friend bool operator>=(const SoftExtended &a, const SoftExtended &b) { return a.m_v >= b.m_v; }

    friend bool isNaN(const SoftExtended &x) { return (boost::math::isnan)(x.m_v); }
    friend bool isInf(const SoftExtended &x) { return (boost::math::isinf)(x.m_v); }
    friend bool isFinite(const SoftExtended &x) { return (boost::math::isfinite)(x.m_v); }
    friend bool signBit(const SoftExtended &x) { return x.m_v.backend().sign(); }
    friend SoftExtended abs(const SoftExtended &x) { return SoftExtended(Number(abs(x.m_v))); }
    friend SoftExtended sqrt(const SoftExtended &x) { return SoftExtended(Number(sqrt(x.m_v))); }
    friend SoftExtended trunc(const SoftExtended &x) { return SoftExtended(Number(trunc(x.m_v))); }
    friend SoftExtended ldexp(const SoftExtended &x, int n)
    {
        return SoftExtended(Number(ldexp(x.m_v, n)));
    }

    const Number &number() const { return m_v; }

private:
    explicit SoftExtended(const Number &v) : m_v(v) { }

    // A sum of two finite non-zero numbers whose leading bits lie 65 or more places apart,
    // which Boost's addition does not round correctly (it does those of closer operands):
    // the smaller one is then below half the larger's lowest unit, so the sum rounds to the
    // larger, except below a power of two of the other sign, where the unit is half as large.
    static bool farApart(const SoftExtended &a, const SoftExtended &b, SoftExtended &sum)
    {
        using Backend = std::decay_t<decltype(a.m_v.backend())>;
        const auto special = [](auto e) {
            return e == Backend::exponent_zero || e == Backend::exponent_infinity
                || e == Backend::exponent_nan;
        };
        const auto &x = a.m_v.backend();
        const auto &y = b.m_v.backend();
        if (special(x.exponent()) || special(y.exponent()))
            return false;
        const bool aLarger = x.exponent() > y.exponent();
        const SoftExtended &large = aLarger ? a : b;
        const SoftExtended &small = aLarger ? b : a;
        const int gap = std::abs(int(x.exponent()) - int(y.exponent()));
        if (gap < 65)
            return false;
        sum = large;
        const ExtendedParts l = large.parts();
        if (gap == 65 && l.negative != small.parts().negative
            && l.mantissa == (std::uint64_t(1) << 63)) {
            const ExtendedParts s = small.parts();
            if (s.mantissa != (std::uint64_t(1) << 63)) // above the tie: the value below
                sum = fromParts(l.negative, ~std::uint64_t(0), l.exponent - 1);
        }
        return true;
    }

    // For a sum of two finite non-zero numbers whose leading bits lie 66 or more places apart,
    // the larger one: the smaller is below a quarter of the larger's lowest unit (also of the
    // unit below a power of two), so the sum rounds to the larger. Boost's addition does not
    // round these sums correctly; it does those of closer operands.
    static const SoftExtended *farApart(const SoftExtended &a, const SoftExtended &b)
    {
        using Backend = std::decay_t<decltype(a.m_v.backend())>;
        const auto ea = a.m_v.backend().exponent();
        const auto eb = b.m_v.backend().exponent();
        const auto special = [](auto e) {
            return e == Backend::exponent_zero || e == Backend::exponent_infinity
                || e == Backend::exponent_nan;
        };
        if (special(ea) || special(eb))
            return nullptr;
        if (int(ea) - int(eb) >= 66)
            return &a;
        if (int(eb) - int(ea) >= 66)
            return &b;
        return nullptr;
    }
    Number m_v;
};

inline SoftExtended::operator double() const
{
    const auto &b = m_v.backend();
    using Backend = std::decay_t<decltype(b)>;
    if (b.exponent() == Backend::exponent_nan)
        return std::numeric_limits<double>::quiet_NaN();
    if (b.exponent() == Backend::exponent_infinity)
        return b.sign() ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    if (b.exponent() == Backend::exponent_zero)
        return b.sign() ? -0.0 : 0.0;
    const ExtendedParts p = parts();
    // The value is mantissa * 2^exponent with the leading bit at 2^(exponent + 63). A normal
    // double keeps 53 bits; a subnormal one the bits from 2^-1074 up.
    const int leading = p.exponent + 63;
    double magnitude = 0.0;
    if (leading > 1023) {
        magnitude = std::numeric_limits<double>::infinity();
    } else {
        const int dropped = leading < -1022 ? 11 + (-1022 - leading) : 11;
        if (dropped <= 64) { // else below half the smallest subnormal: zero
            std::uint64_t kept = dropped == 64 ? 0 : p.mantissa >> dropped;
            const std::uint64_t rest
                = dropped == 64 ? p.mantissa : p.mantissa & ((std::uint64_t(1) << dropped) - 1);
            const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
            if (rest > half || (rest == half && (kept & 1) != 0))
                ++kept;
            // kept * 2^(exponent + dropped), exact in double arithmetic (kept <= 2^53).
            magnitude = std::ldexp(static_cast<double>(kept), p.exponent + dropped);
        }
    }
    return p.negative ? -magnitude : magnitude;
}

} // namespace varnholt
