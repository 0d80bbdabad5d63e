// SPDX-License-Identifier: MIT
// Checks of a result against the design limits: each check names its clause, its limit, the
// value checked and whether it passed.
//
//     GravityCheckInput pipe{ 300, 0.8355, 0.93, 0.003 };
//     for (const DesignCheck &c : gravityChecks(Service::Sewage, pipe))
//         if (!c.passed) puts(checkText(c).c_str()); // "GB 50014-2021 5.2.4: h/D 0.8355 > 0.55"
#pragma once

#include "common/numbers/numberlocale.h"
#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/design/designlimits.h"
#include "hydraulics/pages/pageoutcome.h"

#include <optional>
#include <string>
#include <vector>

namespace varnholt {

// The quantity a check compares, as it is named in the check's text. It also says where a
// front end shows it: the velocity and gradient fields, the fill-ratio and size lists.
enum class CheckedQuantity {
    FillRatio, // "h/D"
    Velocity, // "v"
    Gradient, // "i"
    Diameter, // "DN"
};

enum class Bound {
    AtMost, // passes when value <= limit
    AtLeast, // passes when value >= limit
};

struct DesignCheck {
    std::string reference; // "GB 50014-2021 5.2.4"; "velocity range" for the user's own range
    CheckedQuantity quantity = CheckedQuantity::Velocity;
    Bound bound = Bound::AtMost;
    double limit = 0.0;
    double value = 0.0;
    bool passed = true;
    Confirmation confirmation = Confirmation::StandardText;
};

// "GB 50014-2021 5.2.4: h/D 0.8355 > 0.55" (failed) or "...: h/D 0.4425 <= 0.65" (passed);
// numbers with up to four decimals; " (unconfirmed)" follows a limit not confirmed.
std::string checkText(const DesignCheck &check);
// "h/D", "v", "i", "DN".
const char *quantityName(CheckedQuantity quantity);

// The texts of the failed checks, joined by "; "; empty when every check passed.
std::string failedChecksText(const std::vector<DesignCheck> &checks);
bool allPassed(const std::vector<DesignCheck> &checks);

// A gravity pipe as the checks see it: the nominal diameter, the fill ratio h/D (1 for a
// pipe flowing full), the velocity and the gradient (the pipe's slope in uniform flow).
struct GravityCheckInput {
    int diameterMm = 0;
    double fillRatio = 1.0;
    double velocity = 0.0;
    double gradient = 0.0;
    bool metal = false; // reinforced concrete is neither metal nor plastic
    bool plastic = false;
};

// The checks of a gravity pipe in `service`:
// - sewage: the maximum fill ratio of its diameter (5.2.4, from DN 200), the minimum
//   velocity at the design fill (5.2.7) and the maximum velocity (5.2.5);
// - storm or combined: the minimum velocity flowing full (5.2.7) and the maximum velocity
//   (5.2.5);
// - both: the minimum diameter and the slope at it (5.2.10).
std::vector<DesignCheck> gravityChecks(Service service, const GravityCheckInput &pipe);

// The user's velocity range of a pressure pipe; an unset end checks nothing.
std::vector<DesignCheck> velocityRangeChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest);

// The page a result comes from, for the checks that apply to it.
enum class DesignPage { PartialFlowConcrete, FullFlowConcrete, Pressure };

// The design options of a calculation: whether to check at all, the service (none: the
// page's default, sewage for the partly-full page and storm/combined for the full-flow page),
// and the velocity range of pressure pipes.
struct DesignOptions {
    bool checks = true;
    std::optional<Service> service;
    std::optional<double> lowestVelocity;
    std::optional<double> highestVelocity;
};

Service serviceOf(DesignPage page, const DesignOptions &options);

// The values of a finished calculation that the checks read; unset when the page did not
// compute or take it.
struct DesignSubject {
    int diameterMm = 0;
    std::optional<double> fillRatio; // the partly-full page's fill ratio
    std::optional<double> velocity;
    std::optional<double> gradient;
};

// The subject of a page's finished calculation: the numbers that the procedure wrote, and
// for the fields it did not write, the typed texts (read with `locale`; an empty or unreadable
// text leaves the value unset). `sizeText` is the picked size, `fillText` the picked fill
// ratio (partly-full page only; empty elsewhere).
DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const NumberLocale &locale);

// The checks of a page's result; nothing when the checks are off or a value they need is
// missing.
std::vector<DesignCheck> pageChecks(DesignPage page, const DesignOptions &options,
                                    const DesignSubject &subject);

// The design page of a catalogue page, by the procedure it runs.
DesignPage designPageOf(const PageEntry &page);

// The checks of a catalogue page's finished calculation: the subject from its outcome and
// the texts it read (size, fill ratio, velocity, gradient; numbers with the settings'
// separators). None when the calculation did not finish.
std::vector<DesignCheck> catalogueChecks(const PageEntry &page, const DesignOptions &options,
                                         const PageTexts &texts, const PageOutcome &outcome);

} // namespace varnholt
