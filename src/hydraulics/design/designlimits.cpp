// SPDX-License-Identifier: MIT
#include "hydraulics/design/designlimits.h"

#include <functional>

namespace varnholt {

namespace {

constexpr const char *kDrainage = "GB 50014-2021";

// The clause texts of GB 50014-2021 section 5.2 as reproduced by the standards library
// jianbiaoku.com (book 158183, section 5.2, hydraulic calculation), each with its word:
// - 5.2.4 (应): item 1, gravity sewage pipes are computed partly full, their maximum design
//   fill by table 5.2.4; item 2, storm and combined pipes are computed flowing full;
// - 5.2.5 (宜): the maximum design velocity, metal pipes 10.0 m/s, non-metal pipes 5.0 m/s
//   (higher where tests prove it);
// - 5.2.7 (应): the minimum design velocity, item 1 sewage pipes 0.6 m/s at the design fill,
//   item 2 storm and combined pipes 0.75 m/s flowing full; item 4, where the design velocity
//   cannot meet the minimum, anti-silting or cleaning measures shall be added;
// - 5.2.9 (宜): the design velocity of pressure pipes of a drainage system, 0.7 to 2.0 m/s;
// - 5.2.10 (宜): the minimum diameter and the slope at it, by table 5.2.10.
// The page reproduces the clauses without their tables.
constexpr const char *kClauseText = "GB 50014-2021 5.2 clause text (jianbiaoku.com, book 158183)";
// Table 5.2.4 itself is not reproduced there. Its rows (DN 200~300 0.55, 350~450 0.65,
// 500~900 0.70, >= 1000 0.75) are those of the earlier edition's table 4.2.4 as quoted for
// this one; no text at hand gives them. The rows name ranges of the standard series of
// sizes; a size between two rows (DN 950, between 900 and 1000) is read as governed by the
// row below it, so that each row holds from its first size up to the next row's.
constexpr const char *kTable524 = "table 5.2.4 not found in a text at hand; rows read as bands";
// Table 5.2.10: pages quoting GB 50014-2006 4.2.10 (sewage and storm pipes DN 300; plastic
// 0.002, other pipes 0.003) and a page quoting GB 50014-2021 for DN 300 at 0.003.
constexpr const char *kTable5210 = "secondary: GB 50014-2006 4.2.10 and GB 50014-2021 quotations";
// Table 5.2.10's row of gully connections: DN 200 at 0.01, from one page on storm-sewer
// design quoting the standard (bbs.co188.com: the connections' minimum slope 0.01, their
// minimum diameter 200 mm); the table itself was not at hand, so the row is unconfirmed.
constexpr const char *kInletRow
    = "one secondary page quoting table 5.2.10's gully-connection row; unconfirmed";

using C = Confirmation;
using K = LimitKind;
using P = PipeClass;
using St = Strength;

constexpr ServiceSet kSewage = serviceBit(Service::Sewage);
constexpr ServiceSet kStorm = serviceBit(Service::StormOrCombined);
constexpr ServiceSet kInlet = serviceBit(Service::Inlet);
constexpr ServiceSet kPressure = serviceBit(Service::PressureSewer);
constexpr ServiceSet kFull = kStorm | kInlet;

} // namespace

bool flowsFull(Service service)
{
    switch (service) {
    case Service::StormOrCombined:
    case Service::Inlet:
        return true;
    case Service::Sewage:
    case Service::PressureSewer:
        break;
    }
    return false;
}

const std::vector<DesignLimit> &designLimits()
{
    static const std::vector<DesignLimit> limits{
        // 5.2.4 item 1, table 5.2.4 (应): maximum design fill ratio of gravity sewage pipes,
        // each row a band up to the next row's size.
        { kDrainage, "5.2.4", K::MaxFillRatio, kSewage, P::Any, 200, 350, 0.55, "0.55",
          St::Required, C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, kSewage, P::Any, 350, 500, 0.65, "0.65",
          St::Required, C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, kSewage, P::Any, 500, 1000, 0.70, "0.70",
          St::Required, C::Unconfirmed, kTable524 },
        { kDrainage, "5.2.4", K::MaxFillRatio, kSewage, P::Any, 1000, 0, 0.75, "0.75", St::Required,
          C::Unconfirmed, kTable524 },
        // 5.2.5 (宜): maximum design velocity, metal 10.0 m/s, non-metal 5.0 m/s.
        { kDrainage, "5.2.5", K::MaxVelocity, kGravityServices, P::Metal, 0, 0, 10.0, "10.0",
          St::Advisory, C::StandardText, kClauseText },
        { kDrainage, "5.2.5", K::MaxVelocity, kGravityServices, P::NonMetal, 0, 0, 5.0, "5.0",
          St::Advisory, C::StandardText, kClauseText },
        // 5.2.7 items 1 and 2 (应): minimum design velocity, sewage at the design fill, storm
        // and combined (gully connections being storm pipes) flowing full.
        { kDrainage, "5.2.7", K::MinVelocity, kSewage, P::Any, 0, 0, 0.6, "0.6", St::Required,
          C::StandardText, kClauseText },
        { kDrainage, "5.2.7", K::MinVelocity, kFull, P::Any, 0, 0, 0.75, "0.75", St::Required,
          C::StandardText, kClauseText },
        // 5.2.9 (宜): the design velocity of pressure pipes, 0.7 m/s to 2.0 m/s.
        { kDrainage, "5.2.9", K::MinVelocity, kPressure, P::Any, 0, 0, 0.7, "0.7", St::Advisory,
          C::StandardText, kClauseText },
        { kDrainage, "5.2.9", K::MaxVelocity, kPressure, P::Any, 0, 0, 2.0, "2.0", St::Advisory,
          C::StandardText, kClauseText },
        // 5.2.10, table 5.2.10 (宜): minimum diameter DN 300 of sewage, combined and storm
        // pipes and the minimum slope at DN 300 itself: plastic 0.002, other pipes 0.003.
        { kDrainage, "5.2.10", K::MinDiameter, kSewage | kStorm, P::Any, 0, 0, 300, "300",
          St::Advisory, C::Secondary, kTable5210 },
        { kDrainage, "5.2.10", K::MinSlopeAtMinDiameter, kSewage | kStorm, P::Plastic, 300, 301,
          0.002, "0.002", St::Advisory, C::Secondary, kTable5210 },
        { kDrainage, "5.2.10", K::MinSlopeAtMinDiameter, kSewage | kStorm, P::NonPlastic, 300, 301,
          0.003, "0.003", St::Advisory, C::Secondary, kTable5210 },
        // The gully connections' row of table 5.2.10 (宜): DN 200, and 0.01 at DN 200.
        { kDrainage, "5.2.10", K::MinDiameter, kInlet, P::Any, 0, 0, 200, "200", St::Advisory,
          C::Unconfirmed, kInletRow },
        { kDrainage, "5.2.10", K::MinSlopeAtMinDiameter, kInlet, P::Any, 200, 201, 0.01, "0.01",
          St::Advisory, C::Unconfirmed, kInletRow },
    };
    return limits;
}

const DesignLimit *findLimit(LimitKind kind, Service service, int diameterMm, bool metal,
                             bool plastic)
{
    for (const DesignLimit &limit : designLimits()) {
        if (limit.kind != kind || (limit.services & serviceBit(service)) == 0)
            continue;
        const bool pipeMatches = limit.pipe == P::Any || (limit.pipe == P::Metal && metal)
            || (limit.pipe == P::NonMetal && !metal) || (limit.pipe == P::Plastic && plastic)
            || (limit.pipe == P::NonPlastic && !plastic);
        if (!pipeMatches)
            continue;
        const bool every = limit.fromDiameterMm == 0 && limit.belowDiameterMm == 0;
        const bool inBand = diameterMm >= limit.fromDiameterMm
            && (limit.belowDiameterMm == 0 || diameterMm < limit.belowDiameterMm);
        if (every || inBand)
            return &limit;
    }
    return nullptr;
}

std::string limitReference(const DesignLimit &limit)
{
    // The table's own rows have their texts made once: a check names its limit every time.
    static const std::vector<std::string> references = [] {
        std::vector<std::string> texts;
        for (const DesignLimit &row : designLimits())
            texts.push_back(std::string(row.standard) + ' ' + row.clause);
        return texts;
    }();
    const std::vector<DesignLimit> &rows = designLimits();
    const std::less<const DesignLimit *> before;
    if (!before(&limit, rows.data()) && before(&limit, rows.data() + rows.size()))
        return references[static_cast<std::size_t>(&limit - rows.data())];
    return std::string(limit.standard) + ' ' + limit.clause;
}

const char *strengthWord(Strength strength)
{
    switch (strength) {
    case Strength::Required:
        return "应";
    case Strength::Advisory:
        break;
    }
    return "宜";
}

} // namespace varnholt
