// SPDX-License-Identifier: MIT
// Table-driven elementary functions in pair arithmetic. A pair (hi, lo) carries hi + lo with
// |lo| <= half a unit of hi; the error-free sums and Dekker's product (the splitter 2^32 + 1
// halves a 64-bit significand) give sums and products to about 2^-126. Each function reduces
// its argument to a small one next to a table point, sums a short series there (its higher
// terms in plain extended arithmetic, where their rounding errors stay below 10^-24 of the
// result), adds the table value in pairs and rounds once.
//
// The tables are computed in pair arithmetic on first use, from series of small arguments:
// ln 2 = 2 atanh(1/3); ln(k/128) by steps ln((k + 1)/k) = 2 atanh(1/(2k + 1)); 2^(j/256) by
// powers of e^(ln 2 / 256); arctan(j/64) by steps arctan(1/64 / (1 + j (j + 1) / 4096));
// sin and cos of j/64 by the angle-sum rule from those of 1/64.
#include "common/numbers/elementary.h"

#include <cstdint>

namespace varnholt::elementary {

namespace {

struct Twin {
    Extended hi;
    Extended lo;
};

// a + b exactly, for |a| >= |b| (or a == 0).
Twin fastTwoSum(Extended a, Extended b)
{
    const Extended s = a + b;
    return { s, b - (s - a) };
}

// a + b exactly.
Twin twoSum(Extended a, Extended b)
{
    const Extended s = a + b;
    const Extended bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

// a = hi + lo with at most 32 significant bits in each.
void split(Extended a, Extended &hi, Extended &lo)
{
    const Extended c = Extended(4294967297.0) * a; // 2^32 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// a * b exactly.
inline Twin twoProduct(Extended a, Extended b)
{
    const Extended p = a * b;
    Extended ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

Twin operator-(Twin a)
{
    return { -a.hi, -a.lo };
}

Twin operator+(Twin a, Twin b)
{
    const Twin s = twoSum(a.hi, b.hi);
    const Twin t = twoSum(a.lo, b.lo);
    const Twin u = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(u.hi, u.lo + t.lo);
}

Twin operator-(Twin a, Twin b)
{
    return a + -b;
}

Twin operator*(Twin a, Twin b)
{
    const Twin p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Twin operator*(Twin a, Extended b)
{
    const Twin p = twoProduct(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

Twin operator/(Twin a, Twin b)
{
    const Extended q1 = a.hi / b.hi;
    Twin r = a - b * q1;
    const Extended q2 = r.hi / b.hi;
    r = r - b * q2;
    const Extended q3 = r.hi / b.hi;
    return fastTwoSum(q1, q2) + Twin{ q3, 0 };
}

Twin twin(Extended x)
{
    return { x, 0 };
}

// The square root of a > 0: one Newton step from the rounded root.
Twin squareRoot(Twin a)
{
    const Extended y = sqrt(a.hi);
    const Twin r = a - twoProduct(y, y);
    return fastTwoSum(y, r.hi / (y + y));
}

// The integer nearest to x (ties to even), |x| < 2^61: x + 3 2^62 lies in [2^63, 2^64), where
// the unit in the last place is 1, so the sum is rounded to a whole number, whose mantissa
// is 3 2^62 + n.
long long nearest(Extended x)
{
    const Extended sum = x + Extended(13835058055282163712.0); // 3 2^62
    return static_cast<long long>(sum.parts().mantissa - 13835058055282163712ULL);
}

// x with its low 24 bits cleared: a product with a number of up to 24 bits is exact.
Extended highBits(Extended x)
{
    const ExtendedParts p = x.parts();
    return Extended::fromParts(p.negative, p.mantissa & ~std::uint64_t(0xffffff), p.exponent);
}

const Extended kNegligible = ldexp(Extended(1), -132);

bool negligible(Twin term, Twin sum)
{
    return abs(term.hi) <= abs(sum.hi) * kNegligible;
}

// Sums of series for small arguments, to the pair's precision.
Twin atanhSeries(Twin y)
{
    const Twin y2 = y * y;
    Twin power = y;
    Twin sum = y;
    for (int k = 1; k < 400; ++k) {
        power = power * y2;
        const Twin term = power / twin(Extended(2 * k + 1));
        sum = sum + term;
        if (negligible(term, sum))
            break;
    }
    return sum;
}

Twin atanSeries(Twin y)
{
    const Twin y2 = y * y;
    Twin power = y;
    Twin sum = y;
    for (int k = 1; k < 400; ++k) {
        power = -(power * y2);
        const Twin term = power / twin(Extended(2 * k + 1));
        sum = sum + term;
        if (negligible(term, sum))
            break;
    }
    return sum;
}

// The Taylor series of e^y (first = 0), sin y (first = 1) or cos y (first = 0, alternating).
Twin taylor(Twin y, int first, int step, bool alternating)
{
    Twin term = first == 0 ? twin(1) : y;
    Twin sum = term;
    for (int n = first + step; n < 400; n += step) {
        for (int k = n - step + 1; k <= n; ++k)
            term = term * y / twin(Extended(k));
        if (alternating && ((n - first) / step) % 2 == 1)
            sum = sum - term;
        else
            sum = sum + term;
        if (negligible(term, sum))
            break;
    }
    return sum;
}

constexpr int kLogFirst = 90; // 128 sqrt(1/2) = 90.5
constexpr int kLogLast = 182; // 128 sqrt(2) = 181.02
constexpr int kExpSteps = 1024;
constexpr int kAtanSteps = 64;
constexpr int kTrigSteps = 52; // 64 pi/4 = 50.3

struct Tables {
    Twin ln2;
    Twin log[kLogLast - kLogFirst + 1]; // ln(k / 128)
    Twin exp2[kExpSteps]; // 2^(j / 1024)
    Twin expStep; // ln 2 / 1024
    Extended expStep1, expStep2, expStep3; // ln 2 / 1024 in three parts, the first two of 40 bits
    Extended expInverseStep; // 1024 / ln 2, rounded
    Twin ln2Parts; // ln 2 as a 40-bit hi and the rest
    Twin atan[kAtanSteps + 1]; // arctan(j / 64)
    Twin halfPi;
    Twin pi;
    Extended twoOverPi;
    Twin sin[kTrigSteps + 1]; // sin(j / 64)
    Twin cos[kTrigSteps + 1];
    Extended inverse[16]; // 1 / n, rounded
    Extended twice[16]; // 2 / n, rounded
    Extended factorial[16]; // 1 / n!, rounded

    Tables()
    {
        Extended product = 1; // n!, exact up to 20!
        for (int n = 1; n < 16; ++n) {
            product = product * Extended(n);
            inverse[n] = Extended(1) / Extended(n);
            twice[n] = Extended(2) / Extended(n);
            factorial[n] = Extended(1) / product;
        }

        ln2 = atanhSeries(twin(1) / twin(3)) * Extended(2);
        log[128 - kLogFirst] = twin(0);
        for (int k = 129; k <= kLogLast; ++k)
            log[k - kLogFirst] = log[k - 1 - kLogFirst]
                + atanhSeries(twin(1) / twin(Extended(2 * k - 1))) * Extended(2);
        for (int k = 127; k >= kLogFirst; --k)
            log[k - kLogFirst] = log[k + 1 - kLogFirst]
                - atanhSeries(twin(1) / twin(Extended(2 * k + 1))) * Extended(2);

        expStep = ln2 / twin(kExpSteps);
        expStep1 = highBits(expStep.hi);
        const Twin rest = expStep - twin(expStep1);
        expStep2 = highBits(rest.hi);
        expStep3 = (rest - twin(expStep2)).hi;
        expInverseStep = (twin(kExpSteps) / ln2).hi;
        ln2Parts.hi = highBits(ln2.hi);
        ln2Parts.lo = (ln2 - twin(ln2Parts.hi)).hi;
        const Twin factor = taylor(expStep, 0, 1, false);
        exp2[0] = twin(1);
        for (int j = 1; j < kExpSteps; ++j)
            exp2[j] = exp2[j - 1] * factor;

        atan[0] = twin(0);
        for (int j = 0; j < kAtanSteps; ++j)
            atan[j + 1] = atan[j] + atanSeries(twin(64) / twin(Extended(4096 + j * (j + 1))));
        halfPi = atan[kAtanSteps] * Extended(2);
        pi = atan[kAtanSteps] * Extended(4);
        twoOverPi = (twin(1) / atan[kAtanSteps] / twin(2)).hi;

        const Twin step = twin(1) / twin(64);
        const Twin s1 = taylor(step, 1, 2, true);
        const Twin c1 = taylor(step, 0, 2, true);
        sin[0] = twin(0);
        cos[0] = twin(1);
        for (int j = 0; j < kTrigSteps; ++j) {
            sin[j + 1] = sin[j] * c1 + cos[j] * s1;
            cos[j + 1] = cos[j] * c1 - sin[j] * s1;
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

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
