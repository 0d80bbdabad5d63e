// SPDX-License-Identifier: MIT
// The tables of the elementary functions from their series, in pair arithmetic, and their
// text as constants: ln 2 = 2 atanh(1/3); ln(k/128) by steps ln((k + 1)/k) =
// 2 atanh(1/(2k + 1)); 2^(j/1024) by powers of e^(ln 2 / 1024); arctan(j/64) by steps
// arctan(1/64 / (1 + j (j + 1) / 4096)); sin and cos of j/64 by the angle-sum rule from those
// of 1/64.
#include "common/numbers/elementarytables.h"

#include <cinttypes>
#include <cstdio>

namespace varnholt::elementary {

namespace {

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

} // namespace

Tables tablesFromSeries()
{
    Tables t;
    Extended product = 1; // n!, exact up to 20!
    for (int n = 1; n < 16; ++n) {
        product = product * Extended(n);
        t.inverse[n] = Extended(1) / Extended(n);
        t.twice[n] = Extended(2) / Extended(n);
        t.factorial[n] = Extended(1) / product;
    }

    t.ln2 = atanhSeries(twin(1) / twin(3)) * Extended(2);
    t.log[128 - kLogFirst] = twin(0);
    for (int k = 129; k <= kLogLast; ++k)
        t.log[k - kLogFirst] = t.log[k - 1 - kLogFirst]
            + atanhSeries(twin(1) / twin(Extended(2 * k - 1))) * Extended(2);
    for (int k = 127; k >= kLogFirst; --k)
        t.log[k - kLogFirst] = t.log[k + 1 - kLogFirst]
            - atanhSeries(twin(1) / twin(Extended(2 * k + 1))) * Extended(2);

    t.expStep = t.ln2 / twin(kExpSteps);
    t.expStep1 = highBits(t.expStep.hi);
    const Twin rest = t.expStep - twin(t.expStep1);
    t.expStep2 = highBits(rest.hi);
    t.expStep3 = (rest - twin(t.expStep2)).hi;
    t.expInverseStep = (twin(kExpSteps) / t.ln2).hi;
    t.ln2Parts.hi = highBits(t.ln2.hi);
    t.ln2Parts.lo = (t.ln2 - twin(t.ln2Parts.hi)).hi;
    const Twin factor = taylor(t.expStep, 0, 1, false);
    t.exp2[0] = twin(1);
    for (int j = 1; j < kExpSteps; ++j)
        t.exp2[j] = t.exp2[j - 1] * factor;

    t.atan[0] = twin(0);
    for (int j = 0; j < kAtanSteps; ++j)
        t.atan[j + 1] = t.atan[j] + atanSeries(twin(64) / twin(Extended(4096 + j * (j + 1))));
    t.halfPi = t.atan[kAtanSteps] * Extended(2);
    t.pi = t.atan[kAtanSteps] * Extended(4);
    t.twoOverPi = (twin(1) / t.atan[kAtanSteps] / twin(2)).hi;

    const Twin step = twin(1) / twin(64);
    const Twin s1 = taylor(step, 1, 2, true);
    const Twin c1 = taylor(step, 0, 2, true);
    t.sin[0] = twin(0);
    t.cos[0] = twin(1);
    for (int j = 0; j < kTrigSteps; ++j) {
        t.sin[j + 1] = t.sin[j] * c1 + t.cos[j] * s1;
        t.cos[j + 1] = t.cos[j] * c1 - t.sin[j] * s1;
    }
    return t;
}

std::string tablesSource(const Tables &t)
{
    std::string text = "// SPDX-License-Identifier: MIT\n"
                       "// Written by tablesFromSeries (elementarytables.h): the elementary "
                       "functions' tables,\n"
                       "// every value as { mantissa, exponent, negative } (0: zero).\n";
    forEachValue(t, [&](const Extended &x) {
        ExtendedParts p;
        if (x != Extended(0))
            p = x.parts();
        else
            p.negative = signBit(x);
        char line[80];
        std::snprintf(line, sizeof line, "{ 0x%016" PRIx64 "U, %d, %s },\n", p.mantissa, p.exponent,
                      p.negative ? "true" : "false");
        text += line;
    });
    return text;
}

} // namespace varnholt::elementary
