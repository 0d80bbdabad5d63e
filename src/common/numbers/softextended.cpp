// SPDX-License-Identifier: MIT
// The operations of the software extended type, by Boost.Multiprecision's binary float with a
// 64-bit significand and the x86 extended format's exponent range.
#include "common/numbers/softextended.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cstdlib>

namespace varnholt {

using Number = boost::multiprecision::number<
    boost::multiprecision::backends::cpp_bin_float<
        64, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382, 16383>,
    boost::multiprecision::et_off>;
using Backend = Number::backend_type;

struct SoftExtendedAccess {
    static Number toNumber(const SoftExtended &x)
    {
        switch (x.m_kind) {
        case SoftExtended::Kind::NaN:
            return std::numeric_limits<Number>::quiet_NaN();
        case SoftExtended::Kind::Infinite:
            return x.m_negative ? -std::numeric_limits<Number>::infinity()
                                : std::numeric_limits<Number>::infinity();
        case SoftExtended::Kind::Zero:
            return x.m_negative ? -Number(0) : Number(0);
        case SoftExtended::Kind::Finite:
            break;
        }
        Number n(static_cast<unsigned long long>(x.m_mantissa)); // exact, leading bit at 2^63
        n.backend().exponent() = static_cast<Backend::exponent_type>(x.m_exponent + 63);
        n.backend().sign() = x.m_negative;
        return n;
    }

    static SoftExtended fromNumber(const Number &n)
    {
        const Backend &b = n.backend();
        SoftExtended x;
        x.m_negative = b.sign();
        if (b.exponent() == Backend::exponent_nan) {
            x.m_kind = SoftExtended::Kind::NaN;
        } else if (b.exponent() == Backend::exponent_infinity) {
            x.m_kind = SoftExtended::Kind::Infinite;
        } else if (b.exponent() == Backend::exponent_zero) {
            x.m_kind = SoftExtended::Kind::Zero;
        } else {
            std::uint64_t mantissa = 0;
            const auto &bits = b.bits();
            constexpr unsigned limbBits = sizeof(*bits.limbs()) * 8;
            for (unsigned i = bits.size(); i-- > 0;)
                mantissa = limbBits >= 64 ? static_cast<std::uint64_t>(bits.limbs()[i])
                                          : (mantissa << (limbBits % 64)) | bits.limbs()[i];
            x.m_kind = SoftExtended::Kind::Finite;
            x.m_mantissa = mantissa;
            x.m_exponent = static_cast<int>(b.exponent()) - 63;
        }
        return x;
    }

    // A sum of two finite non-zero numbers whose leading bits lie 65 or more places apart,
    // which Boost's addition does not round correctly (it does those of closer operands):
    // the smaller one is then below half the larger's lowest unit, so the sum rounds to the
    // larger, except below a power of two of the other sign, where the unit is half as large.
    static bool farApart(const SoftExtended &a, const SoftExtended &b, SoftExtended &sum)
    {
        if (a.m_kind != SoftExtended::Kind::Finite || b.m_kind != SoftExtended::Kind::Finite)
            return false;
        const bool aLarger = a.m_exponent > b.m_exponent;
        const SoftExtended &large = aLarger ? a : b;
        const SoftExtended &small = aLarger ? b : a;
        const int gap = std::abs(a.m_exponent - b.m_exponent);
        if (gap < 65)
            return false;
        sum = large;
        if (gap == 65 && large.m_negative != small.m_negative
            && large.m_mantissa == (std::uint64_t(1) << 63)
            && small.m_mantissa != (std::uint64_t(1) << 63)) // above the tie: the value below
            sum = SoftExtended::fromParts(large.m_negative, ~std::uint64_t(0),
                                          large.m_exponent - 1);
        return true;
    }
};

namespace {

Number toNumber(const SoftExtended &x)
{
    return SoftExtendedAccess::toNumber(x);
}

SoftExtended fromNumber(const Number &n)
{
    return SoftExtendedAccess::fromNumber(n);
}

} // namespace

SoftExtended SoftExtended::fromText(const char *text)
{
    return fromNumber(Number(text));
}

SoftExtended operator+(const SoftExtended &a, const SoftExtended &b)
{
    SoftExtended sum;
    if (SoftExtendedAccess::farApart(a, b, sum))
        return sum;
    return fromNumber(toNumber(a) + toNumber(b));
}

SoftExtended operator-(const SoftExtended &a, const SoftExtended &b)
{
    SoftExtended sum;
    if (SoftExtendedAccess::farApart(a, -b, sum))
        return sum;
    return fromNumber(toNumber(a) - toNumber(b));
}

SoftExtended operator*(const SoftExtended &a, const SoftExtended &b)
{
    return fromNumber(toNumber(a) * toNumber(b));
}

SoftExtended operator/(const SoftExtended &a, const SoftExtended &b)
{
    return fromNumber(toNumber(a) / toNumber(b));
}

SoftExtended sqrt(const SoftExtended &x)
{
    return fromNumber(sqrt(toNumber(x)));
}

SoftExtended trunc(const SoftExtended &x)
{
    return fromNumber(trunc(toNumber(x)));
}

} // namespace varnholt
