// SPDX-License-Identifier: MIT
#include "hydraulics/design/designlimits.h"

namespace varnholt {

namespace {

constexpr const char *kDrainage = "GB 50014-2021";

// The clause texts of GB 50014-2021 section 5.2 as reproduced by the standards library
// jianbiaoku.com (book 158183, section 5.2 "水力计算"): 5.2.4 (sewage pipes partly full,
// maximum fill by table 5.2.4; storm and combined pipes flowing full), 5.2.5 (metal pipes
// 10.0 m/s, non-metal pipes 5.0 m/s), 5.2.7 (sewage 0.6 m/s at the design fill, storm and
// combined 0.75 m/s flowing full) and 5.2.10 (minimum diameter and slope by table 5.2.10).
constexpr const char *kClauseText = "GB 50014-2021 5.2 clause text (jianbiaoku.com, book 158183)";
// Table 5.2.4 itself is not reproduced there; its rows are the and the earlier
// edition's, and were not found in any text at hand.
constexpr const char *kTable524 = "table 5.2.4 not found in a text at hand";
// Table 5.2.10: pages quoting GB 50014-2006 4.2.10 (DN 300; plastic 0.002, other pipes 0.003)
// and a page quoting GB 50014-2021 for DN 300 at 0.003.
constexpr const char *kTable5210 = "secondary: GB 50014-2006 4.2.10 and GB 50014-2021 quotations";

using C = Confirmation;
using K = LimitKind;
using P = PipeClass;
using S = Service;

} // namespace

const std::vector<DesignLimit> &designLimits()
{
    static const std::vector<DesignLimit> limits{
        // 5.2.4, table 5.2.4: maximum design fill ratio of gravity sewage pipes.
        { kDrainage, "5.2.4", K::MaxFillRatio, S::Sewage, false, P::Any, 200, 300, 0.55,
          C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, S::Sewage, false, P::Any, 350, 450, 0.65,
          C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, S::Sewage, false, P::Any, 500, 900, 0.70,
          C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, S::Sewage, false, P::Any, 1000, 0, 0.75,
          C::Unconfirmed, kTable524 },
        // 5.2.5: maximum design velocity, metal 10.0 m/s, non-metal 5.0 m/s.
        { kDrainage, "5.2.5", K::MaxVelocity, S::Sewage, true, P::Metal, 0, 0, 10.0,
          C::StandardText, kClauseText },
        { kDrainage, "5.2.5", K::MaxVelocity, S::Sewage, true, P::NonMetal, 0, 0, 5.0,
          C::StandardText, kClauseText },
        // 5.2.7: minimum design velocity, sewage at the design fill, storm/combined full.
        { kDrainage, "5.2.7", K::MinVelocity, S::Sewage, false, P::Any, 0, 0, 0.6, C::StandardText,
          kClauseText },
        { kDrainage, "5.2.7", K::MinVelocity, S::StormOrCombined, false, P::Any, 0, 0, 0.75,
          C::StandardText, kClauseText },
        // 5.2.10, table 5.2.10: minimum diameter DN 300 of sewage, combined and storm pipes,
        // and the minimum slope at it: plastic 0.002, other pipes 0.003.
        { kDrainage, "5.2.10", K::MinDiameter, S::Sewage, true, P::Any, 0, 0, 300, C::Secondary,
          kTable5210 },
        { kDrainage, "5.2.10", K::MinSlopeAtMinDiameter, S::Sewage, true, P::Plastic, 300, 300,
          0.002, C::Secondary, kTable5210 },
        { kDrainage, "5.2.10", K::MinSlopeAtMinDiameter, S::Sewage, true, P::NonPlastic, 300, 300,
          0.003, C::Secondary, kTable5210 },
    };
    return limits;
}

const DesignLimit *findLimit(LimitKind kind, Service service, int diameterMm, bool metal,
                             bool plastic)
{
    for (const DesignLimit &limit : designLimits()) {
        if (limit.kind != kind || (!limit.bothServices && limit.service != service))
            continue;
        const bool pipeMatches = limit.pipe == P::Any || (limit.pipe == P::Metal && metal)
            || (limit.pipe == P::NonMetal && !metal) || (limit.pipe == P::Plastic && plastic)
            || (limit.pipe == P::NonPlastic && !plastic);
        if (!pipeMatches)
            continue;
        const bool every = limit.fromDiameterMm == 0 && limit.toDiameterMm == 0;
        const bool inRange = diameterMm >= limit.fromDiameterMm
            && (limit.toDiameterMm == 0 || diameterMm <= limit.toDiameterMm);
        if (every || inRange)
            return &limit;
    }
    return nullptr;
}

std::string limitReference(const DesignLimit &limit)
{
    return std::string(limit.standard) + ' ' + limit.clause;
}

} // namespace varnholt
