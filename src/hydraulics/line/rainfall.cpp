// SPDX-License-Identifier: MIT
#include "hydraulics/line/rainfall.h"

#include "common/numbers/checked.h"
#include "common/numbers/power.h"

#include <iterator>

namespace varnholt {

namespace {

// lg x = ln x / ln 10.
Extended lg(Extended x)
{
    return divide(naturalLog(x), naturalLog(Extended(10)));
}

// Table of the total variation coefficient of sewage flows. GB 50014-2021 4.1.15 names the
// table; its rows here are those that secondary sources quote for the earlier edition's
// table 3.1.3 (GB 50014-2006), whose clause text (as reproduced by jianbiaoku.com, book
// 54774, 3.1.3) confirms the table and its note that intermediate average flows are
// interpolated. The rows themselves were not found in a text of either edition at hand:
// unconfirmed.
constexpr VariationRow kRows[] = {
    { 5, 2.7 },   { 15, 2.4 },  { 40, 2.1 },  { 70, 2.0 },
    { 100, 1.9 }, { 200, 1.8 }, { 500, 1.6 }, { 1000, 1.5 },
};

} // namespace

double rainIntensity(const RainFormula &f, double returnPeriod, double minutes)
{
    const Extended numerator
        = Extended(f.factor) * f.a1 * (Extended(1) + Extended(f.c) * lg(returnPeriod));
    return store(divide(numerator, power(Extended(minutes) + f.b, f.n)));
}

const VariationTable &variationTable()
{
    static const VariationTable table{
        kRows, static_cast<int>(std::size(kRows)), "GB 50014-2021 4.1.15",
        Confirmation::Unconfirmed,
        "rows quoted by secondary sources for GB 50014-2006 table 3.1.3; interpolation by the "
        "note of GB 50014-2006 3.1.3 (jianbiaoku.com, book 54774)"
    };
    return table;
}

double totalVariationCoefficient(double averageLs)
{
    const VariationTable &t = variationTable();
    if (averageLs <= t.rows[0].averageLs)
        return t.rows[0].coefficient;
    for (int k = 1; k < t.count; ++k) {
        const VariationRow &lo = t.rows[k - 1];
        const VariationRow &hi = t.rows[k];
        if (averageLs <= hi.averageLs) {
            const Extended share
                = divide(Extended(averageLs) - lo.averageLs, Extended(hi.averageLs) - lo.averageLs);
            return store(Extended(lo.coefficient)
                         + share * (Extended(hi.coefficient) - lo.coefficient));
        }
    }
    return t.rows[t.count - 1].coefficient;
}

const InletTimeRange &inletTimeRange()
{
    // The inlet time "一般采用5min~15min" as the drainage textbooks and reference pages give
    // it for the storm clauses of GB 50014 (t = t1 + t2); the clause's own text was not at
    // hand: unconfirmed.
    static const InletTimeRange range{ 5.0, 15.0,
                                       "5 to 15 min, secondary sources on GB 50014 (t = t1 + t2)",
                                       Confirmation::Unconfirmed };
    return range;
}

} // namespace varnholt
