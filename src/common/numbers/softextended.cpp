// SPDX-License-Identifier: MIT
// The operations of the software extended type that do not fit in its header: the
// special values of a sum, the product, the quotient and the square root on 64-bit words, and
// the exact reading of decimal texts in big-integer arithmetic.
#include "common/numbers/softextended.h"

#include <cstddef>
#include <vector>

namespace varnholt {

namespace {

constexpr std::uint64_t kHalf = std::uint64_t(1) << 63;

// (high * 2^64 + low) / divisor for high < divisor and divisor's leading bit set: the
// quotient, and the remainder in `remainder`. Knuth's algorithm D on 32-bit digits (two
// digits of quotient, each estimated from the divisor's top digit and corrected at most
// twice), in 64-bit arithmetic only.
std::uint64_t divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                         std::uint64_t &remainder)
{
    constexpr std::uint64_t base = std::uint64_t(1) << 32;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xffffffffU;
    const std::uint64_t n1 = low >> 32, n0 = low & 0xffffffffU;

    std::uint64_t q1 = high / d1;
    std::uint64_t r = high - q1 * d1;
    while (q1 >= base || q1 * d0 > ((r << 32) | n1)) {
        --q1;
        r += d1;
        if (r >= base)
            break;
    }
    const std::uint64_t middle = (high << 32) + n1 - q1 * divisor; // below the divisor

    std::uint64_t q0 = middle / d1;
    r = middle - q0 * d1;
    while (q0 >= base || q0 * d0 > ((r << 32) | n0)) {
        --q0;
        r += d1;
        if (r >= base)
            break;
    }
    remainder = (middle << 32) + n0 - q0 * divisor;
    return (q1 << 32) | q0;
}

// The integer square root of high * 2^64 + low, for high >= 2^62: a double's root as the
// first guess, one integer Newton step (from any guess it does not fall below the root; from
// one within 2^12 it lands on the root or one above), then the last correction by squares.
std::uint64_t squareRootWide(std::uint64_t high, std::uint64_t low, UInt128 &rest)
{
    const UInt128 value(high, low);
    std::uint64_t root;
    if (high == ~std::uint64_t(0)) {
        root = ~std::uint64_t(0); // value >= (2^64 - 1)^2: the largest root
    } else {
        const double guess = std::sqrt(std::ldexp(static_cast<double>(high), 64));
        std::uint64_t g = guess >= 18446744073709551615.0 ? ~std::uint64_t(0)
                                                          : static_cast<std::uint64_t>(guess);
        if (g <= high) // the division below needs high < g
            g = high + 1;
        std::uint64_t r = 0;
        const std::uint64_t q = divideWide(high, low, g, r);
        root = (g >> 1) + (q >> 1) + (g & q & 1);
        while (UInt128::product(root, root) > value)
            --root;
        while (root != ~std::uint64_t(0) && UInt128::product(root + 1, root + 1) <= value)
            ++root;
    }
    rest = value - UInt128::product(root, root);
    return root;
}

// A non-negative big integer in 32-bit digits, least significant first: what the exact
// reading of a decimal text needs.
class BigInteger {
public:
    explicit BigInteger(std::uint32_t v = 0)
    {
        if (v != 0)
            m_digits.push_back(v);
    }
    bool isZero() const { return m_digits.empty(); }
    int bitLength() const
    {
        return m_digits.empty()
            ? 0
            : 32 * static_cast<int>(m_digits.size() - 1) + UInt128::bitLength(m_digits.back());
    }
    bool bit(int k) const
    {
        const std::size_t at = static_cast<std::size_t>(k) / 32;
        return at < m_digits.size() && ((m_digits[at] >> (k % 32)) & 1U) != 0;
    }
    // Whether any bit below 2^k is set.
    bool anyBelow(int k) const
    {
        for (int i = 0; i < k && i < 32 * static_cast<int>(m_digits.size()); ++i)
            if (bit(i))
                return true;
        return false;
    }
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t &d : m_digits) {
            const std::uint64_t p = std::uint64_t(d) * factor + carry;
            d = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            m_digits.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits)
    {
        if (m_digits.empty() || bits == 0)
            return;
        const std::size_t words = static_cast<std::size_t>(bits) / 32;
        const int rest = bits % 32;
        m_digits.insert(m_digits.begin(), words, 0U);
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = words; i < m_digits.size(); ++i) {
                const std::uint32_t d = m_digits[i];
                m_digits[i] = (d << rest) | carry;
                carry = d >> (32 - rest);
            }
            if (carry != 0)
                m_digits.push_back(carry);
        }
    }
    // The top 64 bits below bit `top` (exclusive): bits top-1 down to top-64.
    std::uint64_t bitsBelow(int top) const
    {
        std::uint64_t v = 0;
        for (int k = top - 1; k >= top - 64; --k)
            v = (v << 1) | (k >= 0 && bit(k) ? 1U : 0U);
        return v;
    }
    friend int order(const BigInteger &a, const BigInteger &b)
    {
        if (a.m_digits.size() != b.m_digits.size())
            return a.m_digits.size() < b.m_digits.size() ? -1 : 1;
        for (std::size_t i = a.m_digits.size(); i-- > 0;)
            if (a.m_digits[i] != b.m_digits[i])
                return a.m_digits[i] < b.m_digits[i] ? -1 : 1;
        return 0;
    }
    // *this -= b, for b <= *this.
    void subtract(const BigInteger &b)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_digits.size(); ++i) {
            std::int64_t d = std::int64_t(m_digits[i]) - borrow
                - (i < b.m_digits.size() ? std::int64_t(b.m_digits[i]) : 0);
            borrow = d < 0 ? 1 : 0;
            m_digits[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        while (!m_digits.empty() && m_digits.back() == 0)
            m_digits.pop_back();
    }

private:
    std::vector<std::uint32_t> m_digits;
};

BigInteger powerOfTen(int n)
{
    BigInteger p(1);
    for (; n >= 9; n -= 9)
        p.multiplyAdd(1000000000U, 0);
    for (; n > 0; --n)
        p.multiplyAdd(10U, 0);
    return p;
}

} // namespace

SoftExtended SoftExtended::specialSum(const SoftExtended &a, const SoftExtended &b, bool bNegative)
{
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return quietNaN();
    if (a.m_kind == Kind::Infinite) {
        if (b.m_kind == Kind::Infinite && a.m_negative != bNegative)
            return quietNaN();
        return a;
    }
    if (b.m_kind == Kind::Infinite || a.m_kind == Kind::Zero) {
        if (a.m_kind == Kind::Zero && b.m_kind == Kind::Zero)
            return zero(a.m_negative && bNegative);
        SoftExtended y = b;
        y.m_negative = bNegative;
        return y;
    }
    return a; // b is zero
}

SoftExtended SoftExtended::specialProduct(const SoftExtended &a, const SoftExtended &b)
{
    const bool negative = a.m_negative != b.m_negative;
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return quietNaN();
    if (a.m_kind == Kind::Infinite || b.m_kind == Kind::Infinite) {
        if (a.m_kind == Kind::Zero || b.m_kind == Kind::Zero)
            return quietNaN();
        SoftExtended x = infinity();
        x.m_negative = negative;
        return x;
    }
    return zero(negative);
}

SoftExtended operator/(const SoftExtended &a, const SoftExtended &b)
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.m_negative != b.m_negative;
    if (a.m_kind != Kind::Finite || b.m_kind != Kind::Finite) {
        if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN || a.m_kind == b.m_kind)
            return SoftExtended::quietNaN(); // inf / inf, 0 / 0
        if (a.m_kind == Kind::Infinite || b.m_kind == Kind::Zero) {
            SoftExtended x = SoftExtended::infinity();
            x.m_negative = negative;
            return x;
        }
        return SoftExtended::zero(negative); // 0 / x, x / inf
    }
    const std::uint64_t n = a.m_mantissa, d = b.m_mantissa;
    std::uint64_t remainder = 0;
    if (n >= d) {
        // The quotient n 2^64 / d has 65 bits: 2^64 + (n - d) 2^64 / d.
        const std::uint64_t q = divideWide(n - d, 0, d, remainder);
        const std::uint64_t low = ((q & 1) << 63) | (remainder != 0 ? 1U : 0U);
        return SoftExtended::rounded(negative, kHalf | (q >> 1), low,
                                     a.m_exponent - b.m_exponent - 63);
    }
    const std::uint64_t q = divideWide(n, 0, d, remainder); // 64 bits, the leading one set
    // The remainder against half the divisor: above, at or below a half unit.
    const std::uint64_t other = d - remainder;
    const std::uint64_t low = remainder > other ? kHalf + 1
        : remainder == other                    ? kHalf
        : remainder != 0                        ? 1U
                                                : 0U;
    return SoftExtended::rounded(negative, q, low, a.m_exponent - b.m_exponent - 64);
}

SoftExtended sqrt(const SoftExtended &x)
{
    using Kind = SoftExtended::Kind;
    if (x.m_kind == Kind::NaN || (x.m_negative && x.m_kind != Kind::Zero))
        return SoftExtended::quietNaN();
    if (x.m_kind != Kind::Finite)
        return x; // +-0, +inf
    // x = m 2^e; with e even the root of m 2^64 times 2^((e - 64) / 2), else of m 2^63 times
    // 2^((e - 63) / 2): a radicand of 127 or 128 bits, a root of 64.
    const bool odd = (x.m_exponent & 1) != 0;
    const std::uint64_t high = odd ? x.m_mantissa >> 1 : x.m_mantissa;
    const std::uint64_t low = odd ? x.m_mantissa << 63 : 0;
    UInt128 rest;
    const std::uint64_t root = squareRootWide(high, low, rest);
    // The exact root lies above root + 1/2 where the rest exceeds root (never at it).
    const std::uint64_t roundBits = rest > UInt128(root) ? kHalf + 1 : rest != 0 ? 1U : 0U;
    return SoftExtended::rounded(false, root, roundBits, (x.m_exponent - (odd ? 63 : 64)) / 2);
}

SoftExtended trunc(const SoftExtended &x)
{
    if (x.m_kind != SoftExtended::Kind::Finite || x.m_exponent >= 0)
        return x;
    if (x.m_exponent <= -64)
        return SoftExtended::zero(x.m_negative); // below 1
    SoftExtended y = x;
    y.m_mantissa &= ~std::uint64_t(0) << -x.m_exponent;
    return y;
}

namespace {

constexpr std::uint64_t kHalfBit = std::uint64_t(1) << 63;

// A decimal text as digits * 10^scale with its sign.
struct DecimalText {
    bool negative = false;
    BigInteger digits;
    long scale = 0;
};

// Reads [sign] digits [. digits] [e [sign] digits] to the text's end; false where the text is
// not one. The exponent's digits stop growing past 10^5, beyond every finite value's reach.
bool readDecimal(const char *p, DecimalText &out)
{
    if (*p == '+' || *p == '-')
        out.negative = *p++ == '-';
    bool any = false, point = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            out.digits.multiplyAdd(10U, static_cast<std::uint32_t>(*p - '0'));
            out.scale -= point ? 1 : 0;
            any = true;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool down = false;
        if (*p == '+' || *p == '-')
            down = *p++ == '-';
        if (!(*p >= '0' && *p <= '9'))
            return false;
        long e = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            e = e < 100000 ? e * 10 + (*p - '0') : e;
        out.scale += down ? -e : e;
    }
    return *p == '\0';
}

// (high + low / 2^64) * 2^exponent, high's leading bit set, low the bits below as a rounding
// word: its top bit the next bit, the rest set where anything below is not zero.
struct WideValue {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int exponent = 0;
};

// The integer digits * 10^scale (scale >= 0): its top 64 bits, rounded by the next bit and
// those below it; exact is set where it has at most 64 bits (then high is the integer itself).
WideValue integerValue(BigInteger n, long scale, bool &exact)
{
    for (long k = scale; k >= 9; k -= 9)
        n.multiplyAdd(1000000000U, 0);
    for (long k = scale % 9; k > 0; --k)
        n.multiplyAdd(10U, 0);
    const int length = n.bitLength();
    exact = length <= 64;
    if (exact)
        return { n.bitsBelow(64), 0, 0 };
    return { n.bitsBelow(length),
             (n.bit(length - 65) ? kHalfBit : 0) | (n.anyBelow(length - 65) ? 1U : 0U),
             length - 64 };
}

// digits / 10^-scale (scale < 0): q = floor(digits 2^shift / 10^-scale), the shift chosen from
// the lengths so that q has 64 or 65 bits, by long division; the remainder rounds it. Where
// the digits are far longer than the power the shift is negative: the power is shifted up
// instead, and d is the divisor in effect.
WideValue fractionValue(const BigInteger &digits, long scale)
{
    const BigInteger divisor = powerOfTen(static_cast<int>(-scale));
    const int shift = 64 + divisor.bitLength() - digits.bitLength();
    BigInteger n = digits;
    BigInteger d = divisor;
    if (shift > 0)
        n.shiftLeft(shift);
    else
        d.shiftLeft(-shift);
    UInt128 q;
    for (int k = 64; k >= 0; --k) {
        BigInteger dk = d;
        dk.shiftLeft(k);
        q = q << 1;
        if (order(n, dk) >= 0) {
            n.subtract(dk);
            q = q + UInt128(1);
        }
    }
    // q = floor(digits 2^shift / 10^-scale), 2^63 < q < 2^65; n the remainder.
    if (q.high() != 0)
        return { static_cast<std::uint64_t>((q >> 1).low()),
                 ((q.low() & 1) << 63) | (n.isZero() ? 0U : 1U), 1 - shift };
    BigInteger twice = n;
    twice.shiftLeft(1);
    const int c = order(twice, d);
    return { q.low(), c > 0 ? kHalfBit + 1 : c == 0 ? kHalfBit : n.isZero() ? 0U : 1U, -shift };
}

} // namespace

SoftExtended SoftExtended::fromText(const char *text)
{
    DecimalText t;
    if (!readDecimal(text, t))
        return quietNaN();
    if (t.digits.isZero())
        return zero(t.negative);
    // Beyond these the value is infinite or zero whatever its digits (at most 10^5 of them).
    if (t.scale > 5000) {
        SoftExtended x = infinity();
        x.m_negative = t.negative;
        return x;
    }
    if (t.scale < -105000)
        return zero(t.negative);
    if (t.scale >= 0) {
        bool exact = false;
        const WideValue v = integerValue(t.digits, t.scale, exact);
        if (exact)
            return fromParts(t.negative, v.high, 0);
        return rounded(t.negative, v.high, v.low, v.exponent);
    }
    const WideValue v = fractionValue(t.digits, t.scale);
    return rounded(t.negative, v.high, v.low, v.exponent);
}

} // namespace varnholt
