// SPDX-License-Identifier: MIT
// The limits of the drainage design standard that the results are checked against, as data:
// each row names its standard and clause, its value, and how far the value was confirmed
// against the standard's own text.
#pragma once

#include <string>
#include <vector>

namespace varnholt {

// How a limit's value was checked before it was written into the table.
enum class Confirmation {
    StandardText, // read in the clause's text as published
    Secondary, // read in secondary sources quoting the clause (or its earlier edition)
    Unconfirmed, // not found in any text at hand: printed with "(unconfirmed)" wherever used
};

// What a limit bounds.
enum class LimitKind {
    MaxFillRatio, // h/D at the design flow, gravity sewage pipes
    MaxVelocity, // m/s
    MinVelocity, // m/s
    MinDiameter, // mm
    MinSlopeAtMinDiameter, // the slope of a pipe of the minimum diameter
};

// The class of pipe a limit applies to.
enum class PipeClass { Any, Metal, NonMetal, Plastic, NonPlastic };

// The service of a gravity pipe: what the standard checks it as.
enum class Service {
    Sewage, // partly full at the design fill ratio
    StormOrCombined, // flowing full
};

struct DesignLimit {
    const char *standard; // "GB 50014-2021"
    const char *clause; // "5.2.4"
    LimitKind kind;
    Service service; // the service it applies to (velocity and diameter limits: both)
    bool bothServices; // true: applies to sewage and storm/combined alike
    PipeClass pipe;
    int fromDiameterMm; // the row's range of nominal diameters; 0 and 0: every diameter
    int toDiameterMm; // inclusive; 0: no upper end
    double value;
    Confirmation confirmation;
    const char *source; // where the value was checked
};

// Every limit, in clause order.
const std::vector<DesignLimit> &designLimits();

// The limit of `kind` for a pipe of `diameterMm` in `service` of class `pipe` (a concrete
// pipe is NonMetal and NonPlastic); nullptr when no row covers it.
const DesignLimit *findLimit(LimitKind kind, Service service, int diameterMm, bool metal,
                             bool plastic);

// "GB 50014-2021 5.2.4".
std::string limitReference(const DesignLimit &limit);

} // namespace varnholt
