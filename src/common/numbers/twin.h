// SPDX-License-Identifier: MIT
// Pair arithmetic of the extended type, for the elementary functions and their tables. A pair
// (hi, lo) carries hi + lo with |lo| <= half a unit of hi; the error-free sums and Dekker's
// product (the splitter 2^32 + 1 halves a 64-bit significand) give sums and products to
// about 2^-126.
#pragma once

#include "common/numbers/extended.h"

#include <cstdint>

namespace varnholt::elementary {

struct Twin {
    Extended hi;
    Extended lo;
};

// a + b exactly, for |a| >= |b| (or a == 0).
inline Twin fastTwoSum(Extended a, Extended b)
{
#if VARNHOLT_EXTENDED_IS_SOFT
    Twin t;
    if (Extended::notSmaller(a, b) && Extended::exactSum(a, b, t.hi, t.lo))
        return t;
#endif
    const Extended s = a + b;
    return { s, b - (s - a) };
}

// a + b exactly (the software type forms the pair from its sum's window where it can).
inline Twin twoSum(Extended a, Extended b)
{
#if VARNHOLT_EXTENDED_IS_SOFT
    Twin t;
    if (Extended::exactSum(a, b, t.hi, t.lo))
        return t;
#endif
    const Extended s = a + b;
    const Extended bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

// a = hi + lo with at most 32 significant bits in each.
inline void split(Extended a, Extended &hi, Extended &lo)
{
    const Extended c = Extended(4294967297.0) * a; // 2^32 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// a * b exactly (Dekker's product; the software type forms the same pair from its
// significands' full product).
inline Twin twoProduct(Extended a, Extended b)
{
#if VARNHOLT_EXTENDED_IS_SOFT
    Twin t;
    if (Extended::exactProduct(a, b, t.hi, t.lo))
        return t;
#endif
    const Extended p = a * b;
    Extended ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

inline Twin operator-(Twin a)
{
    return { -a.hi, -a.lo };
}

inline Twin operator+(Twin a, Twin b)
{
    const Twin s = twoSum(a.hi, b.hi);
    const Twin t = twoSum(a.lo, b.lo);
    const Twin u = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(u.hi, u.lo + t.lo);
}

inline Twin operator-(Twin a, Twin b)
{
    return a + -b;
}

inline Twin operator*(Twin a, Twin b)
{
    const Twin p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline Twin operator*(Twin a, Extended b)
{
    const Twin p = twoProduct(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

inline Twin operator/(Twin a, Twin b)
{
    const Extended q1 = a.hi / b.hi;
    Twin r = a - b * q1;
    const Extended q2 = r.hi / b.hi;
    r = r - b * q2;
    const Extended q3 = r.hi / b.hi;
    return fastTwoSum(q1, q2) + Twin{ q3, 0 };
}

inline Twin twin(Extended x)
{
    return { x, 0 };
}

// The square root of a > 0: one Newton step from the rounded root.
inline Twin squareRoot(Twin a)
{
    const Extended y = sqrt(a.hi);
    const Twin r = a - twoProduct(y, y);
    return fastTwoSum(y, r.hi / (y + y));
}

// The integer nearest to x (ties to even), |x| < 2^61: x + 3 2^62 lies in [2^63, 2^64), where
// the unit in the last place is 1, so the sum is rounded to a whole number, whose mantissa
// is 3 2^62 + n.
inline long long nearest(Extended x)
{
    const Extended sum = x + Extended(13835058055282163712.0); // 3 2^62
    return static_cast<long long>(sum.parts().mantissa - 13835058055282163712ULL);
}

// x with its low 24 bits cleared: a product with a number of up to 24 bits is exact.
inline Extended highBits(Extended x)
{
    const ExtendedParts p = x.parts();
    return Extended::fromParts(p.negative, p.mantissa & ~std::uint64_t(0xffffff), p.exponent);
}

} // namespace varnholt::elementary
