// SPDX-License-Identifier: MIT
// The design rainfall intensity of a local formula and the total variation coefficient of
// sewage flows: the two tables of numbers that turn areas into design flows.
#pragma once

#include "hydraulics/design/designlimits.h"

namespace varnholt {

// A local storm formula q = F A1 (1 + C lg P) / (t + b)^n, q in L/(s hm2), t in minutes,
// P in years. F turns mm/min into L/(s hm2): 167 as the standard's formula writes it
// (10000/60 = 166.67 exactly, which some local formulas take instead).
struct RainFormula {
    double a1 = 0.0; // mm/min
    double c = 0.0;
    double b = 0.0; // min
    double n = 0.0;
    double factor = 167.0;
};

// The intensity in L/(s hm2); needs P > 0 and t + b > 0 (the caller checks).
double rainIntensity(const RainFormula &formula, double returnPeriod, double minutes);

// The total variation coefficient Kz of a sewage flow of `averageLs` L/s (the average daily
// flow), by the table of the standard, interpolated linearly between its rows; the first
// row's value below it, the last row's above it.
double totalVariationCoefficient(double averageLs);

// One row of that table, with where its values come from.
struct VariationRow {
    double averageLs;
    double coefficient;
};
struct VariationTable {
    const VariationRow *rows;
    int count;
    const char *reference; // "GB 50014-2021 4.1.15"
    Confirmation confirmation;
    const char *source;
};
const VariationTable &variationTable();

// The range of the inlet time t1 (地面集水时间) in minutes, with its source.
struct InletTimeRange {
    double lowest;
    double highest;
    const char *source;
    Confirmation confirmation;
};
const InletTimeRange &inletTimeRange();

} // namespace varnholt
