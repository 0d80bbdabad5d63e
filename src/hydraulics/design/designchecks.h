// SPDX-License-Identifier: MIT
// Checks of a result against the design limits: each check names its clause and the
// standard's word for it, its limit, the value checked and whether it passed. A failed
// advisory limit is a warning; a failed required limit fails the design.
//
//     GravityCheckInput pipe{ 300, 0.8355, 0.93, 0.003 };
//     for (const DesignCheck &c : gravityChecks(Service::Sewage, pipe))
//         if (!c.passed) puts(checkText(c).c_str()); // "GB 50014-2021 5.2.4 应: h/D 0.8355 > 0.55"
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
    Flow, // "Q": the design flow against the pipe's capacity flowing full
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
    // The standard's word; the user's own range counts as required and has no word.
    Strength strength = Strength::Required;
    bool fromStandard = true; // false: the user's velocity range
    std::string limitText; // the limit as the standard writes it; empty: written from `limit`
    // The pipe flowing full, where the service is designed so (storm, combined, inlet): its
    // capacity (m3/s) and velocity (m/s), named in the text. The velocity checks then check
    // `fullVelocity`, the capacity check `fullFlow`.
    std::optional<double> fullFlow;
    std::optional<double> fullVelocity;
    // A minimum velocity failed at the minimum size of 5.2.10, where no size can raise it:
    // 5.2.7 item 4 asks for anti-silting or cleaning measures instead, and the failure is a
    // warning.
    bool relieved = false;
    // What the standard asks where the limit is not met, named in a failed check's text.
    std::string remedy;

    // Failed, but only as a warning (an advisory limit, or relieved).
    bool warning() const { return !passed && (strength == Strength::Advisory || relieved); }
    // Failed as a failure of the design.
    bool failed() const { return !passed && !warning(); }
};

// "GB 50014-2021 5.2.4 应: h/D 0.8355 > 0.55 (unconfirmed)" (failed) or "...: h/D 0.4425 <=
// 0.65" (passed); a failed advisory limit is led by "warning: ". The limit is written as the
// standard gives it; the value with four decimals, or with as many more as it takes to stand
// on its own side of the limit ("i 0.00299 < 0.003"). A failed minimum velocity names 5.2.7
// item 4; a check at full flow names the pipe's capacity and velocity flowing full.
std::string checkText(const DesignCheck &check);
// The same text appended to `text`.
void appendCheckText(std::string &text, const DesignCheck &check);
// "h/D", "v", "i", "DN", "Q".
const char *quantityName(CheckedQuantity quantity);
// "required" or "advisory".
const char *strengthName(Strength strength);
// "passed", "warning" or "failed".
const char *outcomeName(const DesignCheck &check);

// The texts of the failed checks and the warnings, joined by "; "; empty when every check
// passed.
std::string failedChecksText(const std::vector<DesignCheck> &checks);
// No check failed: every one passed or failed only as a warning.
bool allPassed(const std::vector<DesignCheck> &checks);
// Every check passed, with no warning either.
bool allClear(const std::vector<DesignCheck> &checks);

// A gravity pipe as the checks see it: the nominal diameter, the fill ratio h/D (1 for a
// pipe flowing full), the velocity and the gradient (the pipe's slope in uniform flow).
struct GravityCheckInput {
    int diameterMm = 0;
    double fillRatio = 1.0;
    double velocity = 0.0;
    double gradient = 0.0;
    bool metal = false; // reinforced concrete is neither metal nor plastic
    bool plastic = false;
    // A partly full pipe of a service designed flowing full: the design flow (m3/s) and
    // the pipe's flow and velocity flowing full at its gradient. Unset for a pipe that
    // flows full already (the full-flow page), whose velocity is its full-flow velocity.
    std::optional<double> flow;
    std::optional<double> fullFlow;
    std::optional<double> fullVelocity;
};

// The checks of a gravity pipe in `service`:
// - sewage: the maximum fill ratio of its diameter's band (5.2.4 item 1, from DN 200), the
//   minimum velocity at the design fill (5.2.7 item 1) and the maximum velocity (5.2.5);
// - storm, combined and inlet, flowing full (5.2.4 item 2): the capacity flowing full
//   against the design flow (a partly full pipe only), the minimum velocity flowing full
//   (5.2.7 item 2) and the maximum velocity flowing full (5.2.5);
// - every service: the minimum diameter of its row of 5.2.10 and the slope at it. At that
//   diameter a failed minimum velocity is relieved to a warning (5.2.7 item 4).
// A pressure-sewer service has no gravity checks.
std::vector<DesignCheck> gravityChecks(Service service, const GravityCheckInput &pipe);

// The user's velocity range of a pressure pipe; an unset end checks nothing.
std::vector<DesignCheck> velocityRangeChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest);

// A pressure pipe of a drainage system: the range of 5.2.9 (0.7 to 2.0 m/s, advisory),
// either end replaced by the user's when given.
std::vector<DesignCheck> pressureSewerChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest);

// The lowest and highest velocity that the checks of a pressure pipe in `service` take:
// the user's, or 5.2.9's where the pipe is a pressure sewer and the user gave none.
std::optional<double> lowestVelocity(std::optional<Service> service, std::optional<double> user);
std::optional<double> highestVelocity(std::optional<Service> service, std::optional<double> user);

// The page a result comes from, for the checks that apply to it.
enum class DesignPage { PartialFlowConcrete, FullFlowConcrete, Pressure };

// The design options of a calculation: whether to check at all, the service (none, or one
// that does not apply to the page: the page's default, sewage for the partly-full page and
// storm/combined for the full-flow page; a pressure page is a pressure sewer only when so
// given, else checked against the range alone), and the velocity range of pressure pipes.
// A batch of many pages so applies one service to the rows whose page it fits.
struct DesignOptions {
    bool checks = true;
    std::optional<Service> service;
    std::optional<double> lowestVelocity;
    std::optional<double> highestVelocity;
};

Service serviceOf(DesignPage page, const DesignOptions &options);

// Whether a page can be checked as `service`: the gravity services on the concrete pages,
// a pressure sewer on the pressure pages.
bool serviceApplies(DesignPage page, Service service);

// The values of a finished calculation that the checks read; unset when the page did not
// compute or take it.
struct DesignSubject {
    int diameterMm = 0;
    std::optional<double> fillRatio; // the partly-full page's fill ratio
    std::optional<double> velocity;
    std::optional<double> gradient;
    std::optional<double> flow; // m3/s, the partly-full page's
};

// The subject of a page's finished calculation: the numbers that the procedure wrote, and
// for the fields it did not write, the typed texts (read with `locale`; an empty or unreadable
// text leaves the value unset). `sizeText` is the picked size, `fillText` the picked fill
// ratio (partly-full page only; empty elsewhere).
DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const NumberLocale &locale);
// The same with the typed flow in m3/s (the partly-full page's flow field).
DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const std::string &flowText,
                        const NumberLocale &locale);

// The checks of a page's result; nothing when the checks are off or a value they need is
// missing. A partly full pipe of a service
// designed flowing full is checked flowing full at its gradient (n = 0.014, as the page
// computes it), against the flow it carries.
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
