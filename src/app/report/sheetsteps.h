// SPDX-License-Identifier: MIT
// The calculation of a sheet written out: the symbols of its formula with their meanings and
// units, the formula as rich text, and the steps from the given values to the results, each
// with the expression, the numbers substituted and the value. The intermediate values
// (area, wetted perimeter, hydraulic radius) are computed here by the core's geometry in the
// extended type; the velocity and gradient are the page's own results, and the formula's
// text comes from the report's facts.
#pragma once

#include "app/report/pagereport.h"

#include <QList>
#include <QString>

namespace varnholt::report {

struct SheetSymbol {
    QString symbol;
    QString meaning;
    QString unit; // "—" for a ratio
};

struct SheetStep {
    QString quantity; // "过水断面面积"
    QString expression; // rich text: "A = π·d²/4 = 3.14159 × 0.105² / 4"
    QString value;
    QString unit;
};

// The formula's text as rich text: "^(2/3)" and "^1.3" as exponents.
QString formulaHtml(const QString &equation);

// The steps of the report's calculation, as far as its values go.
QList<SheetStep> calculationSteps(const Report &report);

// The symbols that the formula and the steps use, in a fixed order.
QList<SheetSymbol> formulaSymbols(const QString &equation, const QList<SheetStep> &steps);

} // namespace varnholt::report
