// SPDX-License-Identifier: MIT
#include "common/numbers/exactdecimal.h"

#include "common/numbers/uint128.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnholt::exact {

namespace {

// An unsigned integer in 32-bit limbs, the lowest first, without leading zero limbs.
class BigInt {
public:
    explicit BigInt(std::uint64_t v = 0)
    {
        if (v != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(v));
        if (v >> 32 != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(v >> 32));
    }

    bool isZero() const { return m_limbs.empty(); }

    int bitLength() const
    {
        if (m_limbs.empty())
            return 0;
        return 32 * static_cast<int>(m_limbs.size() - 1) + UInt128::bitLength(m_limbs.back());
    }

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t &limb : m_limbs) {
            const std::uint64_t p = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiplyByPowerOf10(int n)
    {
        for (; n >= 9; n -= 9)
            multiplyAdd(1000000000U, 0);
        static constexpr std::uint32_t kSmall[]
            = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000 };
        if (n > 0)
            multiplyAdd(kSmall[n], 0);
    }

    void shiftLeft(int n)
    {
        if (m_limbs.empty() || n == 0)
            return;
        const int whole = n / 32;
        const int bits = n % 32;
        m_limbs.insert(m_limbs.begin(), static_cast<std::size_t>(whole), 0U);
        if (bits != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = static_cast<std::size_t>(whole); i < m_limbs.size(); ++i) {
                const std::uint32_t limb = m_limbs[i];
                m_limbs[i] = (limb << bits) | carry;
                carry = limb >> (32 - bits);
            }
            if (carry != 0)
                m_limbs.push_back(carry);
        }
    }

    void shiftRightOne()
    {
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            m_limbs[i] >>= 1;
            if (i + 1 < m_limbs.size())
                m_limbs[i] |= m_limbs[i + 1] << 31;
        }
        trim();
    }

    // The bits from `low` up (at most 64 of them) and whether any bit below `low` is set.
    std::uint64_t bitsFrom(int low, bool &below) const
    {
        std::uint64_t v = 0;
        for (int i = 63; i >= 0; --i)
            v = (v << 1) | (bit(low + i) ? 1U : 0U);
        below = false;
        for (int i = 0; i < low && !below; ++i)
            below = bit(i);
        return v;
    }

    friend int compare(const BigInt &a, const BigInt &b)
    {
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        return 0;
    }

    // *this -= b, for b <= *this.
    void subtract(const BigInt &b)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            std::int64_t d = std::int64_t(m_limbs[i]) - borrow
                - (i < b.m_limbs.size() ? std::int64_t(b.m_limbs[i]) : 0);
            borrow = d < 0 ? 1 : 0;
            m_limbs[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        trim();
    }

    // Divides by d when the quotient is below 2^64; *this becomes the remainder.
    std::uint64_t divideSmallQuotient(const BigInt &d)
    {
        std::uint64_t quotient = 0;
        int shift = bitLength() - d.bitLength();
        if (shift < 0)
            return 0;
        BigInt shifted = d;
        shifted.shiftLeft(shift);
        for (; shift >= 0; --shift) {
            quotient <<= 1;
            if (compare(*this, shifted) >= 0) {
                subtract(shifted);
                quotient |= 1U;
            }
            shifted.shiftRightOne();
        }
        return quotient;
    }

private:
    bool bit(int i) const
    {
        if (i < 0)
            return false;
        const auto limb = static_cast<std::size_t>(i / 32);
        return limb < m_limbs.size() && ((m_limbs[limb] >> (i % 32)) & 1U) != 0;
    }

    void trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
    }

    std::vector<std::uint32_t> m_limbs;
};

constexpr std::uint64_t kPowers10[] = { 1ULL,
                                        10ULL,
                                        100ULL,
                                        1000ULL,
                                        10000ULL,
                                        100000ULL,
                                        1000000ULL,
                                        10000000ULL,
                                        100000000ULL,
                                        1000000000ULL,
                                        10000000000ULL,
                                        100000000000ULL,
                                        1000000000000ULL,
                                        10000000000000ULL,
                                        100000000000000ULL,
                                        1000000000000000ULL,
                                        10000000000000000ULL,
                                        100000000000000000ULL,
                                        1000000000000000000ULL,
                                        10000000000000000000ULL };

// floor(log10(2^n)) or one more, for |n| < 20000: 1292913987 / 2^32 lies just above log10(2).
int floorLog10OfPowerOf2(int n)
{
    const long long p = static_cast<long long>(n) * 1292913987LL;
    return static_cast<int>(p >= 0 ? p >> 32 : -((-p + 0xffffffffLL) >> 32));
}

// Digits beyond these are folded into one sticky digit: a midpoint between two doubles has
// at most 767 significant digits, so no rounding boundary lies among the dropped ones.
constexpr std::size_t kMaxSignificantDigits = 800;

} // namespace

int toDigits(std::uint64_t mantissa, int exponent, int count, char *digits)
{
    const int leadingBit = exponent + UInt128::bitLength(mantissa) - 1;
    int k = floorLog10OfPowerOf2(leadingBit); // the first digit's exponent, or one below it
    for (;;) {
        // n = floor(x * 10^(count - 1 - k)), between 10^(count - 1) and 2 * 10^count.
        BigInt numerator(mantissa);
        BigInt denominator(1);
        if (exponent >= 0)
            numerator.shiftLeft(exponent);
        else
            denominator.shiftLeft(-exponent);
        const int q = count - 1 - k;
        if (q >= 0)
            numerator.multiplyByPowerOf10(q);
        else
            denominator.multiplyByPowerOf10(-q);
        std::uint64_t n = numerator.divideSmallQuotient(denominator);
        if (n < kPowers10[count - 1]) { // k was one too high
            --k;
            continue;
        }
        // The remainder against half the divisor: 2 r <=> d.
        numerator.shiftLeft(1);
        int fraction = numerator.isZero() ? -2 : compare(numerator, denominator);
        if (n >= kPowers10[count]) {
            const std::uint64_t last = n % 10;
            n /= 10;
            ++k;
            // What is cut off: last/10 + r/(10 d); against a half.
            if (last > 5 || (last == 5 && fraction != -2))
                fraction = 1;
            else if (last == 5)
                fraction = 0;
            else if (last > 0 || fraction != -2)
                fraction = -1;
        }
        if (fraction > 0 || (fraction == 0 && (n & 1U) != 0))
            ++n;
        if (n == kPowers10[count]) {
            n /= 10;
            ++k;
        }
        for (int i = count - 1; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        return k;
    }
}

namespace {

// top * 2^binary rounded to a double: 53 bits, or the bits from 2^-1074 up; `inexact` when
// bits below top were not zero (they break a tie upwards).
double roundToDouble(std::uint64_t top, int binary, bool inexact, bool &overflow)
{
    const int leading = UInt128::bitLength(top) - 1 + binary;
    if (leading > 1023) {
        overflow = true;
        return 0.0;
    }
    const int lowest = std::max(leading - 52, -1074);
    const int dropped = lowest - binary;
    std::uint64_t kept = top;
    if (dropped > 64) {
        kept = 0;
    } else if (dropped > 0) {
        kept = dropped == 64 ? 0 : top >> dropped;
        const std::uint64_t rest = dropped == 64 ? top : top & ((std::uint64_t(1) << dropped) - 1);
        const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
        if (rest > half || (rest == half && (inexact || (kept & 1U) != 0)))
            ++kept;
    }
    const double result = std::ldexp(static_cast<double>(kept), dropped > 0 ? lowest : binary);
    if (std::isinf(result)) {
        overflow = true;
        return 0.0;
    }
    return result;
}

} // namespace

double toDouble(std::string_view digits, long scale, bool &overflow)
{
    overflow = false;
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string_view::npos)
        return 0.0;
    digits.remove_prefix(lead);
    bool sticky = false;
    if (digits.size() > kMaxSignificantDigits) {
        sticky = digits.find_first_not_of('0', kMaxSignificantDigits) != std::string_view::npos;
        scale += static_cast<long>(digits.size() - kMaxSignificantDigits);
        digits = digits.substr(0, kMaxSignificantDigits);
    }
    const long leadingPower = static_cast<long>(digits.size()) - 1 + scale;
    if (leadingPower > 309) {
        overflow = true;
        return 0.0;
    }
    if (leadingPower < -325)
        return 0.0;

    BigInt value;
    for (char c : digits)
        value.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (sticky) { // a digit 1 after the kept ones stands for the dropped non-zero ones
        value.multiplyAdd(10, 1);
        --scale;
    }

    // value * 10^scale = (top + fraction) * 2^binary, top of 63 or 64 bits, `inexact` when
    // the fraction is not zero.
    std::uint64_t top = 0;
    int binary = 0;
    bool inexact = false;
    if (scale >= 0) {
        value.multiplyByPowerOf10(static_cast<int>(scale));
        const int bits = value.bitLength();
        binary = std::max(0, bits - 64);
        top = value.bitsFrom(binary, inexact);
    } else {
        BigInt divisor(1);
        divisor.multiplyByPowerOf10(static_cast<int>(-scale));
        const int shift = 63 + divisor.bitLength() - value.bitLength();
        if (shift >= 0)
            value.shiftLeft(shift);
        else
            divisor.shiftLeft(-shift);
        top = value.divideSmallQuotient(divisor);
        inexact = !value.isZero();
        binary = -shift;
    }

    return roundToDouble(top, binary, inexact, overflow);
}

} // namespace varnholt::exact
