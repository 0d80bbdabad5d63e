// SPDX-License-Identifier: MIT
// The tables of the elementary functions (elementary.cpp): constants of the program
// (elementarytables.inc), made from their series by tablesFromSeries, which the tests run to
// check every constant bit for bit and to write the file anew (tst_elementary,
// VARNHOLT_TABLES_UPDATE=1).
#pragma once

#include "common/numbers/twin.h"

#include <cstddef>
#include <string>

namespace varnholt::elementary {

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
};

// Every value of the tables, in the order of the constants.
template <typename T, typename F> void forEachValue(T &t, F f)
{
    const auto pair = [&](auto &p) {
        f(p.hi);
        f(p.lo);
    };
    pair(t.ln2);
    for (auto &p : t.log)
        pair(p);
    for (auto &p : t.exp2)
        pair(p);
    pair(t.expStep);
    f(t.expStep1);
    f(t.expStep2);
    f(t.expStep3);
    f(t.expInverseStep);
    pair(t.ln2Parts);
    for (auto &p : t.atan)
        pair(p);
    pair(t.halfPi);
    pair(t.pi);
    f(t.twoOverPi);
    for (auto &p : t.sin)
        pair(p);
    for (auto &p : t.cos)
        pair(p);
    for (auto &x : t.inverse)
        f(x);
    for (auto &x : t.twice)
        f(x);
    for (auto &x : t.factorial)
        f(x);
}

// The tables as the functions use them, made from the constants on first use.
const Tables &tables();

// The tables computed from their series in pair arithmetic (about 0.6 M operations).
Tables tablesFromSeries();

// The constants of the tables as the text of elementarytables.inc.
std::string tablesSource(const Tables &t);

} // namespace varnholt::elementary
