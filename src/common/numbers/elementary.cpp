// SPDX-License-Identifier: MIT
// Table-driven elementary functions in pair arithmetic (twin.h). Each function reduces
// its argument to a small one next to a table point, sums a short series there (its higher
// terms in plain extended arithmetic, where their rounding errors stay below 10^-24 of the
// result), adds the table value in pairs and rounds once.
//
// The tables are constants (elementarytables.inc), made from their series by
// tablesFromSeries (elementaryseries.cpp) and checked against them by the tests.
#include "common/numbers/elementary.h"

#include "common/numbers/elementarytables.h"

#include <cstdint>

namespace varnholt::elementary {

namespace {

// The constants of the tables, written by tablesFromSeries.
struct Constant {
    std::uint64_t mantissa;
    int exponent;
    bool negative;
};

const Constant kConstants[] = {
#include "common/numbers/elementarytables.inc"
};
static_assert(sizeof kConstants / sizeof kConstants[0] == sizeof(Tables) / sizeof(Extended),
              "one constant for every value of the tables");

} // namespace

const Tables &tables()
{
    static const Tables t = [] {
        Tables made;
        std::size_t k = 0;
        forEachValue(made, [&](Extended &x) {
            const Constant &c = kConstants[k++];
            x = Extended::fromParts(c.negative, c.mantissa, c.exponent);
        });
        return made;
    }();
    return t;
}

namespace {

// arctan t for t >= 0.
Twin atanOf(Twin t)
{
    const Tables &tb = tables();
    const bool inverted = t.hi > Extended(1);
    if (inverted)
        t = twin(1) / t;
    const int j = static_cast<int>(nearest(t.hi * Extended(kAtanSteps)));
    const Extended c = Extended(j) / Extended(kAtanSteps);
    // arctan t = arctan c + arctan((t - c) / (1 + t c)), |t - c| <= 1/128.
    const Twin d = fastTwoSum(t.hi - c, t.lo) / (twin(1) + t * c);
    const Extended w = d.hi * d.hi;
    const Extended *inv = tb.inverse;
    const Extended tail = -d.hi * w
        * (inv[3] - w * (inv[5] - w * (inv[7] - w * (inv[9] - w * (inv[11] - w * inv[13])))));
    Twin result = tb.atan[j] + fastTwoSum(d.hi, d.lo + tail);
    if (inverted)
        result = tb.halfPi - result;
    return result;
}

// sin and cos of r, |r| <= pi/4 + a little.
void sinCosReduced(Twin r, Twin &s, Twin &c)
{
    const Tables &tb = tables();
    const long long j = nearest(r.hi * Extended(64));
    const Extended point = Extended(j) / Extended(64);
    const Twin d = fastTwoSum(r.hi - point, r.lo);
    const Extended w = d.hi * d.hi;
    const Extended *f = tb.factorial;
    const Extended sinTail = -d.hi * w * (f[3] - w * (f[5] - w * (f[7] - w * (f[9] - w * f[11]))));
    const Twin sinD = fastTwoSum(d.hi, d.lo + sinTail);
    const Extended cosTail
        = w * (Extended(-0.5) + w * (f[4] - w * (f[6] - w * (f[8] - w * f[10])))) - d.hi * d.lo;
    const Twin cosD = fastTwoSum(1, cosTail);
    const int index = static_cast<int>(j < 0 ? -j : j);
    const Twin sinPoint = j < 0 ? -tb.sin[index] : tb.sin[index];
    const Twin cosPoint = tb.cos[index];
    s = sinPoint * cosD + cosPoint * sinD;
    c = cosPoint * cosD - sinPoint * sinD;
}

// x - n pi/2 and n mod 4.
int reduceQuarter(Extended x, Twin &r)
{
    const Tables &tb = tables();
    const long long n = nearest(x * tb.twoOverPi);
    r = twin(x) - tb.halfPi * Extended(n);
    return static_cast<int>(n & 3);
}

} // namespace

Extended log(Extended x)
{
    const Tables &tb = tables();
    const ExtendedParts p = x.parts();
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)].
    const bool halve = p.mantissa > 0xB504F333F9DE6484ULL; // sqrt(2) 2^63
    const Extended m = Extended::fromParts(false, p.mantissa, halve ? -64 : -63);
    const int e = p.exponent + 63 + (halve ? 1 : 0);
    // ln m = ln c + 2 atanh u, u = (m - c) / (m + c), c = k / 128 next to m (k = 128 m rounded,
    // from the top bits of the mantissa): |u| < 1/360.
    const int k
        = static_cast<int>(((p.mantissa >> (halve ? 1 : 0)) + (std::uint64_t(1) << 55)) >> 56);
    const Extended point = Extended(k) / Extended(128);
    const Extended numerator = m - point; // exact
    const Twin denominator = twoSum(m, point);
    const Extended u1 = numerator / denominator.hi;
    const Twin back = twoProduct(u1, denominator.hi);
    const Extended u2 = (((numerator - back.hi) - back.lo) - u1 * denominator.lo) / denominator.hi;
    const Extended w = u1 * u1;
    const Extended *c = tb.twice;
    const Extended tail = u1 * w * (c[3] + w * (c[5] + w * (c[7] + w * (c[9] + w * c[11]))));
    // e ln2 (its 40-bit part times e is exact) + ln c + 2 u + the rest, summed so that only
    // the last addition rounds at the result's unit.
    const Extended ex = Extended(e);
    const Twin table = tb.log[k - kLogFirst];
    const Twin first = twoSum(ex * tb.ln2Parts.hi, table.hi);
    const Twin second = twoSum(first.hi, u1 + u1);
    const Extended rest
        = first.lo + second.lo + (ex * tb.ln2Parts.lo + (table.lo + ((u2 + u2) + tail)));
    return second.hi + rest;
}

Extended exp(Extended x)
{
    const Tables &tb = tables();
    if (x > Extended(11357))
        return Extended::infinity();
    if (x < Extended(-11357))
        return 0;
    // x = n ln2/1024 + r, |r| <= ln2/2048 (a little more where x * 1024/ln2 was rounded).
    const long long n = nearest(x * tb.expInverseStep);
    // n times the two 40-bit parts is exact (|n| < 2^24); the first difference is exact too.
    const Extended nx = Extended(n);
    const Twin reduced = twoSum(x - nx * tb.expStep1, -(nx * tb.expStep2));
    const Twin r = fastTwoSum(reduced.hi, reduced.lo - nx * tb.expStep3);
    const Extended h = r.hi;
    const Extended *f = tb.factorial;
    const Extended tail = h * h * (f[2] + h * (f[3] + h * (f[4] + h * (f[5] + h * f[6]))));
    const Twin s = fastTwoSum(r.hi, r.lo + tail); // e^r - 1, |s| < 2^-11
    const long long j = ((n % kExpSteps) + kExpSteps) % kExpSteps;
    const long long k = (n - j) / kExpSteps;
    // 2^(j/1024) (1 + s): the product's rounding error, below 2^-75 of the result, is left out.
    const Twin point = tb.exp2[j];
    const Extended product = point.hi * s.hi;
    const Extended small = point.hi * s.lo + point.lo * s.hi + point.lo;
    const Twin sum = fastTwoSum(point.hi, product);
    const Extended rounded = sum.hi + (sum.lo + small);
    const ExtendedParts parts = rounded.parts();
    const long long leading = parts.exponent + 63 + k;
    if (leading > 16383)
        return Extended::infinity();
    if (leading < -16382)
        return 0;
    return Extended::fromParts(false, parts.mantissa, parts.exponent + static_cast<int>(k));
}

Extended acos(Extended x)
{
    const Tables &tb = tables();
    if (x == Extended(-1))
        return tb.pi.hi;
    if (x == Extended(1))
        return 0;
    // arccos x = 2 arctan(sqrt((1 - x) / (1 + x)))
    const Twin ratio = twoSum(1, -x) / twoSum(1, x);
    const Twin half = atanOf(squareRoot(ratio));
    return half.hi * Extended(2);
}

Extended sin(Extended x)
{
    Twin r, s, c;
    const int quarter = reduceQuarter(x, r);
    sinCosReduced(r, s, c);
    const Twin result = quarter == 0 ? s : quarter == 1 ? c : quarter == 2 ? -s : -c;
    return result.hi;
}

Extended cos(Extended x)
{
    Twin r, s, c;
    const int quarter = reduceQuarter(x, r);
    sinCosReduced(r, s, c);
    const Twin result = quarter == 0 ? c : quarter == 1 ? -s : quarter == 2 ? -c : s;
    return result.hi;
}

} // namespace varnholt::elementary
