// SPDX-License-Identifier: MIT
#include "hydraulics/line/sewerline.h"

#include "common/numbers/checked.h"
#include "common/numbers/formatter.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/gravity/circularsection.h"
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/gravity/gravitypipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace varnholt {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// The partly-full page's n and the full-flow page's: the formulas of the gravity layer are
// written for these, and another n scales their flows and velocities by n0 / n.
constexpr double kPartialRoughness = 0.014;
constexpr double kFullRoughness = 0.013;
// Slopes are laid in steps of 0.0001 (0.1 per mille), the resolution of the design tables;
// a slope steeper than 0.1 is not considered.
constexpr int kSlopeSteps = 10000;
constexpr int kSteepest = 1000;

std::string number(double value)
{
    return formatFloat("0.####", value, NumberLocale{});
}

bool fullFlowing(LineService service)
{
    return service != LineService::Sewage;
}

Service checkService(LineService service)
{
    return service == LineService::Sewage ? Service::Sewage : Service::StormOrCombined;
}

double slopeOfStep(int k)
{
    return store(divide(Extended(k), Extended(kSlopeSteps)));
}

// How a pipe of one diameter runs at one slope with the design flow.
struct Hydraulics {
    bool carried = false; // sewage: at most the section's peak; storm: at most full
    double fill = 0.0;
    double velocity = 0.0;
    double capacity = 0.0; // m3/s: full, or at the fill limit (the peak when there is none)
    std::vector<DesignCheck> checks; // the design checks of the gravity pipe
};

// The hydraulics of a line, at its n.
class Pipes {
public:
    Pipes(LineService service, double roughness) : m_service(service)
    {
        const double base = fullFlowing(service) ? kFullRoughness : kPartialRoughness;
        m_scale = divide(Extended(base), Extended(roughness));
        m_inverse = divide(Extended(roughness), Extended(base));
    }

    Hydraulics at(int dn, double slope, double flowM3s) const
    {
        Hydraulics h;
        const double d = diameter(dn);
        if (fullFlowing(m_service)) {
            const GravityFlow full = fullPipeFromGradient(d, slope);
            h.capacity = store(m_scale * full.flow);
            h.velocity = store(m_scale * full.velocity);
            h.fill = 1.0;
            h.carried = flowM3s <= h.capacity;
        } else {
            // Scaled to the page's n: a flow Q at n is the flow Q n0 / n at n0.
            const double pageFlow = store(Extended(flowM3s) * m_inverse);
            const FillPeak peak = peakFlow(d, slope);
            h.carried = pageFlow <= peak.flow;
            const DesignLimit *limit
                = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
            h.capacity
                = store(m_scale * (limit ? flowAtFillRatio(d, limit->value, slope) : peak.flow));
            if (h.carried) {
                h.fill = fillRatioForFlow(d, slope, pageFlow);
                h.velocity = partialPipeFromFlow(d, h.fill, flowM3s).velocity;
            }
        }
        if (h.carried) {
            GravityCheckInput pipe;
            pipe.diameterMm = dn;
            pipe.fillRatio = h.fill;
            pipe.velocity = h.velocity;
            pipe.gradient = slope;
            h.checks = gravityChecks(checkService(m_service), pipe);
        }
        return h;
    }

    // Every check that a steeper slope helps to pass: all but the maximum velocity.
    static bool lowerPassed(const Hydraulics &h)
    {
        if (!h.carried)
            return false;
        for (const DesignCheck &c : h.checks)
            if (!c.passed && !(c.quantity == CheckedQuantity::Velocity && c.bound == Bound::AtMost))
                return false;
        return true;
    }
    static bool upperPassed(const Hydraulics &h)
    {
        for (const DesignCheck &c : h.checks)
            if (!c.passed && c.quantity == CheckedQuantity::Velocity && c.bound == Bound::AtMost)
                return false;
        return true;
    }

    // The velocity of a pipe at its fill limit (sewage) or full, at a slope: what it keeps
    // clean when it runs as full as it may.
    double limitVelocity(int dn, double slope) const
    {
        const double d = diameter(dn);
        if (fullFlowing(m_service))
            return store(m_scale * fullPipeFromGradient(d, slope).velocity);
        const DesignLimit *limit
            = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
        const double ratio = limit ? limit->value : 0.5;
        return store(m_scale * partialPipeFromGradient(d, ratio, slope).velocity);
    }

    // Estimates of the flattest slopes, to start the search on the grid from: Manning's
    // velocity grows as the root of the slope, so a slope is the square of what is needed
    // over what the slope 1 gives.
    //
    // The flattest slope at which `dn` carries the flow within the checks that a steeper
    // slope helps to pass: the depth may reach the lower of the fill limit and the depth
    // whose area gives the flow the minimum velocity (sewage); full, at the minimum
    // velocity (storm); and the minimum slope of the size.
    struct Estimate {
        double slope = 0.0;
        double reach = 0.0; // sewage: the depth h/D the flow may reach
        double velocitySlope = 0.0; // sewage: the part that the minimum velocity asks
    };
    Estimate passingSlopeEstimate(int dn, double flowM3s) const
    {
        const double d = diameter(dn);
        const Service service = checkService(m_service);
        const DesignLimit *vmin = findLimit(LimitKind::MinVelocity, service, dn, false, false);
        const DesignLimit *imin
            = findLimit(LimitKind::MinSlopeAtMinDiameter, service, dn, false, false);
        Extended slope = imin ? Extended(imin->value) : Extended(0);
        auto atLeast = [&](Extended ratio) {
            const Extended square = ratio * ratio;
            if (square > slope)
                slope = square;
        };
        if (fullFlowing(m_service)) {
            const GravityFlow unit = fullPipeFromGradient(d, 1.0);
            atLeast(divide(Extended(flowM3s), m_scale * unit.flow));
            if (vmin)
                atLeast(divide(Extended(vmin->value), m_scale * unit.velocity));
            return { store(slope), 1.0 };
        }
        const DesignLimit *fill
            = findLimit(LimitKind::MaxFillRatio, Service::Sewage, dn, false, false);
        const double peak = peakFlow(d, 1.0).ratio;
        double reach = fill ? fill->value : peak;
        double velocityReach = 0.0;
        if (vmin) {
            // The depth whose wetted area is Q / vmin: sixteen halvings of the bracket, then
            // Newton's method on the area (whose derivative is the width of the surface),
            // which doubles the correct digits with each of its three steps.
            const double area = store(divide(Extended(flowM3s), Extended(vmin->value)));
            double lo = 0.0;
            double hi = peak;
            if (partialFlowArea(d, hi) > area) {
                for (int k = 0; k < 16; ++k) {
                    const double mid = store((Extended(lo) + hi) / 2);
                    (partialFlowArea(d, mid) < area ? lo : hi) = mid;
                }
                double r = store((Extended(lo) + hi) / 2);
                for (int k = 0; k < 3; ++k) {
                    const Extended width
                        = Extended(2) * d * d * squareRoot(Extended(r) * (Extended(1) - r));
                    const double next = store(
                        Extended(r) - divide(Extended(partialFlowArea(d, r)) - area, width));
                    if (!(next > lo && next < hi))
                        break;
                    r = next;
                }
                reach = std::min(reach, r);
                velocityReach = r;
            }
        }
        const double pageFlow = store(Extended(flowM3s) * m_inverse);
        atLeast(divide(Extended(pageFlow), Extended(flowAtFillRatio(d, reach, 1.0))));
        double velocitySlope = 0.0;
        if (velocityReach > 0.0) {
            const Extended ratio
                = divide(Extended(pageFlow), Extended(flowAtFillRatio(d, velocityReach, 1.0)));
            velocitySlope = store(ratio * ratio);
        }
        return { store(slope), reach, velocitySlope };
    }

    // Whether `dn` at `slope` carries the flow no deeper than `reach` at the page's n, and
    // at the size's minimum slope: the test of lowerPassed without solving for the depth.
    bool reachesNoDeeper(int dn, double slope, double flowM3s, double reach) const
    {
        const DesignLimit *imin = findLimit(LimitKind::MinSlopeAtMinDiameter,
                                            checkService(m_service), dn, false, false);
        if (imin && slope < imin->value)
            return false;
        const double pageFlow = store(Extended(flowM3s) * m_inverse);
        return pageFlow <= flowAtFillRatio(diameter(dn), reach, slope);
    }

    // The slope at which `dn`, as full as it may run, reaches the minimum velocity, and at
    // least the minimum slope of the size.
    double cleaningSlopeEstimate(int dn) const
    {
        const Service service = checkService(m_service);
        const DesignLimit *vmin = findLimit(LimitKind::MinVelocity, service, dn, false, false);
        const DesignLimit *imin
            = findLimit(LimitKind::MinSlopeAtMinDiameter, service, dn, false, false);
        Extended slope = imin ? Extended(imin->value) : Extended(0);
        if (vmin) {
            const Extended ratio = divide(Extended(vmin->value), Extended(limitVelocity(dn, 1.0)));
            if (ratio * ratio > slope)
                slope = ratio * ratio;
        }
        return store(slope);
    }

    static double diameter(int dn) { return store(divide(Extended(dn), Extended(1000))); }

private:
    LineService m_service;
    Extended m_scale; // n0 / n
    Extended m_inverse; // n / n0
};

// The grid step at or above a slope (-1 beyond the steepest).
int stepAbove(double slope)
{
    const double steps = std::ceil(store(Extended(slope) * kSlopeSteps));
    return steps > kSteepest ? -1 : std::max(1, static_cast<int>(steps));
}

// The smallest step in [1, kSteepest] for which `ok` holds, `ok` being false below some step
// and true from it on, searched from an estimate `near` (-1: none); -1 when it fails at the
// steepest. The estimate is usually right or one step off, so this costs two or three
// evaluations of `ok`.
template <typename Ok> int firstStep(Ok ok, int near)
{
    if (near < 1)
        near = kSteepest;
    if (ok(near)) {
        while (near > 1 && ok(near - 1))
            --near;
        return near;
    }
    for (int k = near + 1; k <= std::min(kSteepest, near + 8); ++k)
        if (ok(k))
            return k;
    // Far off: halve the rest.
    int lo = std::min(kSteepest, near + 8);
    if (lo >= kSteepest || !ok(kSteepest))
        return -1;
    int hi = kSteepest;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (ok(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The steepest step in [from, to] for which `ok` holds, `ok` true up to some step; -1 when it
// fails at `from`.
template <typename Ok> int lastStep(int from, int to, Ok ok)
{
    if (!ok(from))
        return -1;
    int lo = from; // passes
    int hi = to + 1; // fails (or beyond)
    if (ok(to))
        return to;
    hi = to;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (ok(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

LineCheck fromDesign(const DesignCheck &check)
{
    LineCheck c;
    c.reference = check.reference;
    c.text = checkText(check);
    c.strength = Strength::Shall;
    c.confirmation = check.confirmation;
    c.passed = check.passed;
    return c;
}

LineCheck ownCheck(std::string reference, const std::string &quantity, double value, bool atMost,
                   double limit, Strength strength, Confirmation confirmation,
                   const std::string &note = {})
{
    LineCheck c;
    c.passed = atMost ? value <= limit : value >= limit;
    const char *relation = atMost ? (c.passed ? " <= " : " > ") : (c.passed ? " >= " : " < ");
    c.text = reference + ": " + quantity + ' ' + number(value) + relation + number(limit) + note;
    if (confirmation == Confirmation::Unconfirmed)
        c.text += " (unconfirmed)";
    c.reference = std::move(reference);
    c.strength = strength;
    c.confirmation = confirmation;
    return c;
}

// What the rows downstream need of the segments that enter a node.
struct Incoming {
    int largestDn = 0;
    double slopeOfLargest = 0.0;
    std::optional<double> crown; // the lowest crown
    std::optional<double> water; // the lowest water surface
    std::optional<double> invert; // the lowest invert
    double time = 0.0; // the longest time of flow to the node, min
};

void validate(const std::vector<LineSegment> &segments, const std::vector<int> &sizes)
{
    if (segments.empty())
        throw LineInputError(kNone, {}, "the line has no segments");
    std::map<std::string, std::size_t> ids;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const LineSegment &s = segments[k];
        auto refuse = [&](const char *field, const std::string &why) {
            throw LineInputError(k, field, "segment " + (s.id.empty() ? "?" : s.id) + ": " + why);
        };
        if (s.id.empty())
            refuse("segment", "the segment has no name");
        if (const auto [at, fresh] = ids.emplace(s.id, k); !fresh)
            refuse("segment", "a second segment of this name");
        if (s.from.empty())
            refuse("from", "the upper end node is missing");
        if (s.to.empty())
            refuse("to", "the lower end node is missing");
        if (s.from == s.to)
            refuse("to", "the segment ends at the node it starts from");
        if (!(s.length > 0.0))
            refuse("length", "the length must be above 0");
        if (s.flow && *s.flow < 0.0)
            refuse("flow", "a flow below 0");
        if (s.area && *s.area < 0.0)
            refuse("area", "an area below 0");
        if (s.pointFlow && *s.pointFlow < 0.0)
            refuse("point_flow", "a flow below 0");
        if (s.runoff && (*s.runoff < 0.0 || *s.runoff > 1.0))
            refuse("runoff", "the runoff coefficient must lie between 0 and 1");
        if (s.slope && !(*s.slope > 0.0))
            refuse("slope", "the slope must be above 0");
        if (s.sizeMm && std::find(sizes.begin(), sizes.end(), *s.sizeMm) == sizes.end())
            refuse("size", "DN " + std::to_string(*s.sizeMm) + " is not a listed size");
    }
}

// The segments in flow order: each after every segment that enters its upper node, and
// otherwise in input order. Refuses a node left by two segments, a cycle and a second outlet.
std::vector<std::size_t> flowOrder(const std::vector<LineSegment> &segments,
                                   std::vector<std::vector<std::size_t>> &incoming,
                                   std::vector<std::size_t> &downstream, std::string &outlet)
{
    const std::size_t count = segments.size();
    std::map<std::string, std::size_t> leaving; // node -> the segment that leaves it
    for (std::size_t k = 0; k < count; ++k) {
        const auto [at, fresh] = leaving.emplace(segments[k].from, k);
        if (!fresh)
            throw LineInputError(k, "from",
                                 "segment " + segments[k].id + ": node " + segments[k].from
                                     + " is already left by segment " + segments[at->second].id
                                     + "; a line drains each node through one segment");
    }
    incoming.assign(count, {});
    downstream.assign(count, kNone);
    for (std::size_t k = 0; k < count; ++k) {
        const auto next = leaving.find(segments[k].to);
        if (next != leaving.end()) {
            downstream[k] = next->second;
            incoming[next->second].push_back(k);
        }
    }
    std::vector<std::size_t> waiting(count);
    std::set<std::size_t> ready;
    for (std::size_t k = 0; k < count; ++k) {
        waiting[k] = incoming[k].size();
        if (waiting[k] == 0)
            ready.insert(k);
    }
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        const std::size_t k = *ready.begin();
        ready.erase(ready.begin());
        order.push_back(k);
        if (downstream[k] != kNone && --waiting[downstream[k]] == 0)
            ready.insert(downstream[k]);
    }
    if (order.size() < count) {
        // Every segment left over lies on a cycle or below one: name the first on a cycle.
        for (std::size_t k = 0; k < count; ++k) {
            if (waiting[k] == 0)
                continue;
            std::size_t at = k;
            for (std::size_t step = 0; step <= count && at != kNone; ++step) {
                at = downstream[at];
                if (at == k)
                    throw LineInputError(k, "to",
                                         "segment " + segments[k].id
                                             + " lies on a cycle: its water returns to node "
                                             + segments[k].from);
            }
        }
    }
    for (std::size_t k : order) {
        if (downstream[k] != kNone)
            continue;
        if (outlet.empty())
            outlet = segments[k].to;
        else if (segments[k].to != outlet)
            throw LineInputError(k, "to",
                                 "segment " + segments[k].id + " ends at node " + segments[k].to
                                     + ", a second outlet beside node " + outlet
                                     + "; a line drains to one outlet");
    }
    return order;
}

std::vector<int> sizeList(const LineOptions &options)
{
    if (!options.sizes.empty())
        return options.sizes;
    return fullFlowing(options.service) ? fullFlowConcreteSizes() : partialFlowConcreteSizes();
}

struct Choice {
    int dn = 0;
    double slope = 0.0;
    Hydraulics h;
};

class Designer {
public:
    Designer(const LineOptions &options, const std::vector<int> &sizes, const Pipes &pipes)
        : m_options(options), m_sizes(sizes), m_pipes(pipes)
    {
    }

    // The size and slope of a segment carrying `flowM3s`, not smaller than `smallest`, on
    // ground falling at `groundSlope`.
    Choice choose(const LineSegment &s, double flowM3s, int smallest, double groundSlope) const
    {
        if (s.sizeMm && s.slope)
            return { *s.sizeMm, *s.slope, m_pipes.at(*s.sizeMm, *s.slope, flowM3s) };
        if (s.slope)
            return sizeAtSlope(*s.slope, flowM3s, smallest);
        // The ground's fall, on the slope grid (rounded up, so that the cover does not
        // shrink along the segment) and never steeper than the steepest.
        int ground = 0;
        if (groundSlope > 0.0)
            // (Less a billionth of a step: 0.0065 m/m is 65 steps, not 66.)
            ground = static_cast<int>(std::min<double>(
                kSteepest, std::ceil(store(Extended(groundSlope) * kSlopeSteps - Extended(1e-9)))));
        if (s.sizeMm) {
            bool unused = true;
            return slopeFor(*s.sizeMm, flowM3s, ground, true, unused)
                .value_or(fallback(*s.sizeMm, flowM3s, ground));
        }
        // The smallest size that carries the flow at the ground's fall or at the slope that
        // keeps it clean; failing that, the smallest that passes at a steeper slope; failing
        // that, the smallest at its cleaning slope, with the checks that fail.
        // A size below the standard's minimum passes at no slope.
        const DesignLimit *least
            = findLimit(LimitKind::MinDiameter, checkService(m_options.service), 0, false, false);
        for (bool steeper : { false, true }) {
            bool larger = true;
            for (const int dn : m_sizes)
                if (larger && dn >= smallest && (!least || dn >= least->value))
                    if (auto choice = slopeFor(dn, flowM3s, ground, steeper, larger))
                        return *choice;
        }
        const int dn = firstAtLeast(smallest);
        return fallback(dn, flowM3s, ground);
    }

private:
    int firstAtLeast(int smallest) const
    {
        for (const int dn : m_sizes)
            if (dn >= smallest)
                return dn;
        return m_sizes.back();
    }

    // The flattest step at which a pipe of `dn` running at its limit keeps clean; the same
    // for every segment, so worked out once per size.
    int cleaningStep(int dn) const
    {
        int &known = m_cleaning[dn];
        if (known == 0)
            known = findCleaningStep(dn);
        return known;
    }

    int findCleaningStep(int dn) const
    {
        const DesignLimit *vmin
            = findLimit(LimitKind::MinVelocity, checkService(m_options.service), dn, false, false);
        const DesignLimit *imin = findLimit(LimitKind::MinSlopeAtMinDiameter,
                                            checkService(m_options.service), dn, false, false);
        const int step = firstStep(
            [&](int k) {
                const double slope = slopeOfStep(k);
                return (!vmin || m_pipes.limitVelocity(dn, slope) >= vmin->value)
                    && (!imin || slope >= imin->value);
            },
            stepAbove(m_pipes.cleaningSlopeEstimate(dn)));
        return step < 0 ? kSteepest : step;
    }

    // The flattest passing slope of `dn`, following the ground where it falls more steeply;
    // with `steeper` false only when that slope is no steeper than the ground or the
    // cleaning slope of the size.
    //
    // `larger` turns false when no larger size can do better: a sewer held steep by its
    // minimum velocity needs a steeper slope yet in a larger pipe, where the flow runs
    // shallower, while the slope allowed only falls with the size.
    std::optional<Choice> slopeFor(int dn, double flowM3s, int ground, bool steeper,
                                   bool &larger) const
    {
        const Pipes::Estimate estimate = m_pipes.passingSlopeEstimate(dn, flowM3s);
        const int near = stepAbove(estimate.slope);
        const int allowed = std::max(ground, cleaningStep(dn));
        // The estimate is good to a step: far above the allowed slope, the size is out.
        if (!steeper && (near < 0 || near > allowed + 2)) {
            const int velocityStep = stepAbove(estimate.velocitySlope);
            if (velocityStep < 0 || velocityStep > allowed + 2)
                larger = false;
            return std::nullopt;
        }
        // Storm pipes are checked directly (no depth to solve for); sewage pipes by the
        // depth the flow may reach, then checked at the step found.
        const bool full = fullFlowing(m_options.service);
        int pass = firstStep(
            [&](int k) {
                return full ? Pipes::lowerPassed(m_pipes.at(dn, slopeOfStep(k), flowM3s))
                            : m_pipes.reachesNoDeeper(dn, slopeOfStep(k), flowM3s, estimate.reach);
            },
            near);
        if (pass < 0)
            return std::nullopt;
        Hydraulics h = m_pipes.at(dn, slopeOfStep(pass), flowM3s);
        // Rounding may leave the found step a hair short: the next ones then.
        for (int extra = 0; !Pipes::lowerPassed(h) && extra < 4 && pass < kSteepest; ++extra)
            h = m_pipes.at(dn, slopeOfStep(++pass), flowM3s);
        if (!Pipes::lowerPassed(h))
            return std::nullopt;
        if (!steeper && pass > allowed)
            return std::nullopt;
        int step = std::max(pass, ground);
        if (step != pass)
            h = m_pipes.at(dn, slopeOfStep(step), flowM3s);
        if (!Pipes::upperPassed(h)) {
            step = lastStep(pass, step, [&](int k) {
                return Pipes::upperPassed(m_pipes.at(dn, slopeOfStep(k), flowM3s));
            });
            if (step < 0)
                return std::nullopt;
            h = m_pipes.at(dn, slopeOfStep(step), flowM3s);
        }
        return Choice{ dn, slopeOfStep(step), std::move(h) };
    }

    Choice fallback(int dn, double flowM3s, int ground) const
    {
        const int step = std::max(ground, cleaningStep(dn));
        return { dn, slopeOfStep(step), m_pipes.at(dn, slopeOfStep(step), flowM3s) };
    }

    Choice sizeAtSlope(double slope, double flowM3s, int smallest) const
    {
        std::optional<Choice> carried;
        for (const int dn : m_sizes) {
            if (dn < smallest)
                continue;
            Hydraulics h = m_pipes.at(dn, slope, flowM3s);
            if (Pipes::lowerPassed(h) && Pipes::upperPassed(h))
                return { dn, slope, std::move(h) };
            if (h.carried && !carried)
                carried = Choice{ dn, slope, std::move(h) };
        }
        if (carried)
            return *carried;
        const int dn = m_sizes.back() >= smallest ? m_sizes.back() : smallest;
        return { dn, slope, m_pipes.at(dn, slope, flowM3s) };
    }

    const LineOptions &m_options;
    const std::vector<int> &m_sizes;
    const Pipes &m_pipes;
    mutable std::map<int, int> m_cleaning;
};

// The grade of `dn` in the list: its position.
int gradeOf(const std::vector<int> &sizes, int dn)
{
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), dn);
    return static_cast<int>(at - sizes.begin());
}

} // namespace

double defaultRoughness(LineService service)
{
    return fullFlowing(service) ? kFullRoughness : kPartialRoughness;
}

const CoverLimit &coverLimit()
{
    // Secondary sources quoting GB 50014: the minimum cover over the crown 0.6 m under
    // sidewalks and 0.7 m under roads; the clause's own text was not at hand.
    static const CoverLimit limit{ 0.7, 0.6,
                                   "secondary sources: 0.6 m under sidewalks, 0.7 m under roads",
                                   Confirmation::Unconfirmed };
    return limit;
}

LineDesign designLine(const std::vector<LineSegment> &segments, const LineOptions &options)
{
    std::vector<int> sizes = sizeList(options);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    if (sizes.empty() || sizes.front() <= 0)
        throw LineInputError(kNone, "sizes", "the list of sizes must hold sizes above 0");
    validate(segments, sizes);
    if (fullFlowing(options.service) && !options.rain)
        throw LineInputError(kNone, "rain", "a storm or combined line needs the rain formula");
    LineDesign design;
    design.roughness = options.roughness.value_or(defaultRoughness(options.service));
    if (!(design.roughness > 0.0))
        throw LineInputError(kNone, "n", "Manning's n must be above 0");

    std::vector<std::vector<std::size_t>> incoming;
    std::vector<std::size_t> downstream;
    const std::vector<std::size_t> order = flowOrder(segments, incoming, downstream, design.outlet);

    const Pipes pipes(options.service, design.roughness);
    const Designer designer(options, sizes, pipes);
    // Per segment: the accumulated sums, and where its row is.
    std::vector<Extended> areaSum(segments.size()), runoffAreaSum(segments.size()),
        averageSum(segments.size()), pointSum(segments.size());
    std::vector<std::size_t> rowOf(segments.size(), kNone);
    design.rows.reserve(segments.size());

    for (const std::size_t k : order) {
        const LineSegment &s = segments[k];
        LineRow row;
        row.input = k;
        Incoming in;
        Extended area = s.area.value_or(0.0);
        Extended runoffArea = 0;
        if (fullFlowing(options.service) && s.area && *s.area > 0.0) {
            if (!s.runoff)
                throw LineInputError(
                    k, "runoff",
                    "segment " + s.id + ": an area of a storm line needs its runoff coefficient");
            runoffArea = Extended(*s.runoff) * *s.area;
        }
        Extended average = Extended(s.flow.value_or(0.0))
            + (options.service == LineService::Storm
                   ? Extended(0)
                   : Extended(s.area.value_or(0.0)) * options.specificFlow);
        Extended point = s.pointFlow.value_or(0.0);
        if (options.service == LineService::Storm)
            point += s.flow.value_or(0.0); // a flow let into a storm sewer adds as it is
        for (const std::size_t u : incoming[k]) {
            const LineRow &up = design.rows[rowOf[u]];
            area += areaSum[u];
            runoffArea += runoffAreaSum[u];
            average += averageSum[u];
            point += pointSum[u];
            if (up.sizeMm > in.largestDn) {
                in.largestDn = up.sizeMm;
                in.slopeOfLargest = up.slope;
            }
            const double crown = store(Extended(up.invertTo) + Pipes::diameter(up.sizeMm));
            in.crown = std::min(in.crown.value_or(crown), crown);
            in.water = std::min(in.water.value_or(up.waterTo), up.waterTo);
            in.invert = std::min(in.invert.value_or(up.invertTo), up.invertTo);
            in.time = std::max(in.time, store(Extended(up.time) + up.flowTime));
        }
        areaSum[k] = area;
        runoffAreaSum[k] = runoffArea;
        averageSum[k] = average;
        pointSum[k] = point;
        row.area = store(area);
        row.averageFlow = store(average);

        Extended flow = point;
        if (options.service == LineService::Sewage) {
            row.kz = options.kz.value_or(totalVariationCoefficient(row.averageFlow));
            flow += Extended(row.kz) * row.averageFlow;
        } else {
            row.time = in.time;
            row.intensity = rainIntensity(*options.rain, options.returnPeriod,
                                          store(Extended(options.inletTime) + in.time));
            flow += Extended(row.intensity) * store(runoffArea);
            if (options.service == LineService::Combined)
                flow += average;
        }
        row.flow = store(flow);
        const double flowM3s = store(divide(Extended(row.flow), Extended(1000)));
        if (!(row.flow > 0.0))
            throw LineInputError(k, "flow",
                                 "segment " + s.id
                                     + ": no design flow reaches it (give a flow, an area or a "
                                       "point flow upstream)");

        const double groundSlope
            = store(divide(Extended(s.groundFrom) - s.groundTo, Extended(s.length)));
        const Choice choice = designer.choose(s, flowM3s, in.largestDn, groundSlope);
        row.sized = !(s.sizeMm && s.slope);
        row.sizeMm = choice.dn;
        row.slope = choice.slope;
        const Hydraulics &h = choice.h;
        row.velocity = h.velocity;
        row.fill = h.carried ? h.fill : 0.0;
        row.capacity = store(Extended(h.capacity) * 1000);
        const double d = Pipes::diameter(row.sizeMm);
        row.waterDepth = store(Extended(row.fill) * d);
        row.fall = store(Extended(row.slope) * s.length);
        if (fullFlowing(options.service) && row.velocity > 0.0)
            row.flowTime = store(divide(Extended(s.length), Extended(60) * row.velocity));

        // The upper invert: given, or from the connection at the node, never above the
        // lowest incoming invert, and deep enough for the cover.
        const double coverInvert = store(Extended(s.groundFrom) - options.minCover - d);
        if (s.invertFrom) {
            row.invertFrom = *s.invertFrom;
        } else if (incoming[k].empty()) {
            row.invertFrom = options.startDepth
                ? store(Extended(s.groundFrom) - *options.startDepth)
                : coverInvert;
        } else {
            double connected = options.connection == Connection::Crown
                ? store(Extended(*in.crown) - d)
                : store(Extended(*in.water) - row.waterDepth);
            connected = std::min(connected, *in.invert);
            row.invertFrom = std::min(connected, coverInvert);
        }
        row.invertTo = store(Extended(row.invertFrom) - row.fall);
        row.waterFrom = store(Extended(row.invertFrom) + row.waterDepth);
        row.waterTo = store(Extended(row.invertTo) + row.waterDepth);
        row.depthFrom = store(Extended(s.groundFrom) - row.invertFrom);
        row.depthTo = store(Extended(s.groundTo) - row.invertTo);
        row.coverFrom = store(Extended(row.depthFrom) - d);
        row.coverTo = store(Extended(row.depthTo) - d);

        // The checks: the gravity pipe's, the capacity, the size downstream, the node's
        // levels and the cover.
        if (!h.carried) {
            row.checks.push_back(ownCheck("GB 50014-2021 5.2.4", "Q", row.flow, true, row.capacity,
                                          Strength::Shall, Confirmation::StandardText,
                                          fullFlowing(options.service) ? " (flowing full)"
                                                                       : " (the section's peak)"));
        } else if (fullFlowing(options.service)) {
            row.checks.push_back(ownCheck("GB 50014-2021 5.2.4", "Q", row.flow, true, row.capacity,
                                          Strength::Shall, Confirmation::StandardText,
                                          " (flowing full)"));
        }
        for (const DesignCheck &c : h.checks)
            row.checks.push_back(fromDesign(c));
        if (in.largestDn > 0) {
            // The size never falls downstream; where the slope steepens it may fall by two
            // grades of the list at most.
            const bool steepens = row.slope > in.slopeOfLargest;
            const int allowed = steepens ? std::max(0, gradeOf(sizes, in.largestDn) - 2)
                                         : gradeOf(sizes, in.largestDn);
            const int limit = sizes[static_cast<std::size_t>(allowed)];
            row.checks.push_back(ownCheck("GB 50014-2021 5.2.11", "DN", row.sizeMm, false, limit,
                                          Strength::Shall, Confirmation::Unconfirmed,
                                          steepens ? " (steeper: two grades below DN "
                                                  + std::to_string(in.largestDn) + ")"
                                                   : " (the largest incoming)"));
            row.checks.push_back(ownCheck("connection", "invert", row.invertFrom, true, *in.invert,
                                          Strength::Shall, Confirmation::StandardText,
                                          " (the lowest incoming invert)"));
        }
        const CoverLimit &cover = coverLimit();
        // Levels are set out to the millimetre: the cover is compared at that resolution.
        const double shallowest = store(divide(
            Extended(std::llround(store(Extended(std::min(row.coverFrom, row.coverTo)) * 1000))),
            Extended(1000)));
        row.checks.push_back(ownCheck("minimum cover", "cover", shallowest, false, options.minCover,
                                      Strength::Should, cover.confirmation));
        for (const LineCheck &c : row.checks) {
            design.allPassed = design.allPassed && c.passed;
            if (c.strength == Strength::Shall)
                design.requiredPassed = design.requiredPassed && c.passed;
        }
        rowOf[k] = design.rows.size();
        design.rows.push_back(std::move(row));
    }

    // The main line: from the start farthest from the outlet, along the pipes.
    std::vector<Extended> toOutlet(segments.size());
    for (std::size_t j = order.size(); j-- > 0;) {
        const std::size_t k = order[j];
        toOutlet[k] = Extended(segments[k].length)
            + (downstream[k] == kNone ? Extended(0) : toOutlet[downstream[k]]);
    }
    std::size_t start = kNone;
    for (const std::size_t k : order)
        if (incoming[k].empty() && (start == kNone || toOutlet[k] > toOutlet[start]))
            start = k;
    for (std::size_t k = start; k != kNone; k = downstream[k])
        design.mainLine.push_back(rowOf[k]);
    return design;
}

} // namespace varnholt
