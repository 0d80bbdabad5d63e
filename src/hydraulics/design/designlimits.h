// SPDX-License-Identifier: MIT
// The limits of the drainage design standard that the results are checked against, as data:
// each row names its standard and clause, its value as the standard writes it, the
// standard's word for it (required or advisory), and how far the value was confirmed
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

// The standard's word for a limit. A failed required limit fails the design; a failed
// advisory one is a warning.
enum class Strength {
    Required, // the standard's "shall"
    Advisory, // the standard's "should preferably"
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

// The service of a pipe: what the standard checks it as.
enum class Service {
    Sewage, // gravity, partly full at the design fill ratio
    StormOrCombined, // gravity, flowing full
    Inlet, // the connection of a gully to the storm sewer, flowing full
    PressureSewer, // a drainage pipe under pressure
};

// A set of services, one bit per Service.
using ServiceSet = unsigned;
constexpr ServiceSet serviceBit(Service service)
{
    return 1u << static_cast<unsigned>(service);
}
inline constexpr ServiceSet kGravityServices = serviceBit(Service::Sewage)
    | serviceBit(Service::StormOrCombined) | serviceBit(Service::Inlet);

// Whether a gravity service is designed flowing full (storm, combined and inlet pipes) rather
// than partly full at its design fill (sewage).
bool flowsFull(Service service);

struct DesignLimit {
    const char *standard; // "GB 50014-2021"
    const char *clause; // "5.2.4"
    LimitKind kind;
    ServiceSet services; // the services it applies to
    PipeClass pipe;
    // The row's band of nominal diameters, [fromDiameterMm, belowDiameterMm): a row of a
    // table by size governs from its size up to the next row's. 0 and 0: every diameter;
    // belowDiameterMm 0: no upper end.
    int fromDiameterMm;
    int belowDiameterMm;
    double value;
    const char *valueText; // the value as the standard writes it: "0.70", "5.0"
    Strength strength;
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

// The standard's word: required or advisory, in Chinese.
const char *strengthWord(Strength strength);

} // namespace varnholt
