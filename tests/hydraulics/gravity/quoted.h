// SPDX-License-Identifier: MIT
// Comparing a computed value with a figure quoted to a number of decimals.
#pragma once

#include <QByteArray>
#include <QString>

#include <cmath>

namespace quoted {

// True when `actual` shows as `expected` at `decimals` decimals: within half a unit of the
// last quoted digit (with a little slack for the binary representation of the quote).
inline bool matches(double actual, double expected, int decimals)
{
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    return std::fabs(actual - expected) <= halfUnit * (1 + 1e-9);
}

inline QByteArray describe(double actual, double expected, int decimals)
{
    return QString("%1 does not round to %2 at %3 decimals")
        .arg(actual, 0, 'g', 17)
        .arg(expected, 0, 'f', decimals)
        .arg(decimals)
        .toUtf8();
}

} // namespace quoted

#define QUOTED_COMPARE(actual, expected, decimals)                                                 \
    QVERIFY2(quoted::matches((actual), (expected), (decimals)),                                    \
             quoted::describe((actual), (expected), (decimals)).constData())
