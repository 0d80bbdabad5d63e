// SPDX-License-Identifier: MIT
#include "hydraulics/line/sewerline.h"

#include "common/numbers/checked.h"
#include "common/numbers/formatter.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/line/linepipes.h"
#include "hydraulics/line/linesizing.h"
#include "hydraulics/line/linetree.h"

#include <algorithm>
#include <cmath>

namespace varnholt {

using namespace linedesign;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string number(double value)
{
    return formatFloat("0.####", value, NumberLocale{});
}

LineCheck fromDesign(const DesignCheck &check)
{
    LineCheck c;
    c.reference = check.reference;
    c.text = checkText(check);
    c.strength = check.warning() ? Strength::Advisory : check.strength;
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
    // As the design checks write theirs: a failed advisory check is a warning, a clause of
    // the standard has its word.
    c.text = (!c.passed && strength == Strength::Advisory ? "warning: " : "") + reference;
    if (reference.rfind("GB ", 0) == 0)
        c.text += std::string(" ") + strengthWord(strength);
    c.text += ": " + quantity + ' ' + number(value) + relation + number(limit) + note;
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

namespace {

// The sums that accumulate down the tree, per segment.
struct Sums {
    Extended area = 0;
    Extended runoffArea = 0; // psi F
    Extended average = 0; // average sewage flow, L/s
    Extended point = 0; // point flows, L/s
};

// The design of one line, from the top down.
class LineDesigner {
public:
    LineDesigner(const std::vector<LineSegment> &segments, const LineOptions &options,
                 std::vector<int> sizes, LineDesign &design)
        : m_segments(segments), m_options(options), m_sizes(std::move(sizes)), m_design(design),
          m_pipes(options.service, design.roughness), m_designer(options, m_sizes, m_pipes),
          m_sums(segments.size()), m_rowOf(segments.size(), kNone)
    {
        m_order = flowOrder(segments, m_incoming, m_downstream, design.outlet);
    }

    void run()
    {
        m_design.rows.reserve(m_segments.size());
        for (const std::size_t k : m_order) {
            LineRow row;
            row.input = k;
            const Incoming in = accumulate(k, row);
            size(k, in, row);
            setLevels(k, in, row);
            addChecks(in, row);
            for (const LineCheck &c : row.checks) {
                m_design.allPassed = m_design.allPassed && c.passed;
                if (c.strength == Strength::Required)
                    m_design.requiredPassed = m_design.requiredPassed && c.passed;
            }
            m_rowOf[k] = m_design.rows.size();
            m_design.rows.push_back(std::move(row));
        }
        findMainLine();
    }

private:
    // The segment's own sums.
    Sums ownSums(std::size_t k) const
    {
        const LineSegment &s = m_segments[k];
        const LineService service = m_options.service;
        Sums own;
        own.area = s.area.value_or(0.0);
        if (fullFlowing(service) && s.area && *s.area > 0.0) {
            if (!s.runoff)
                throw LineInputError(
                    k, "runoff",
                    "segment " + s.id + ": an area of a storm line needs its runoff coefficient");
            own.runoffArea = Extended(*s.runoff) * *s.area;
        }
        own.average = Extended(s.flow.value_or(0.0));
        if (service != LineService::Storm)
            own.average += Extended(s.area.value_or(0.0)) * m_options.specificFlow;
        own.point = s.pointFlow.value_or(0.0);
        if (service == LineService::Storm)
            own.point += s.flow.value_or(0.0); // a flow let into a storm sewer adds as it is
        return own;
    }

    // The sums down to the segment, what the segments entering it leave at its node, and its
    // design flow.
    Incoming accumulate(std::size_t k, LineRow &row)
    {
        Incoming in;
        Sums sums = ownSums(k);
        for (const std::size_t u : m_incoming[k]) {
            const LineRow &up = m_design.rows[m_rowOf[u]];
            sums.area += m_sums[u].area;
            sums.runoffArea += m_sums[u].runoffArea;
            sums.average += m_sums[u].average;
            sums.point += m_sums[u].point;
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
        m_sums[k] = sums;
        row.area = store(sums.area);
        row.averageFlow = store(sums.average);
        Extended flow = sums.point;
        if (m_options.service == LineService::Sewage) {
            row.kz = m_options.kz.value_or(totalVariationCoefficient(row.averageFlow));
            flow += Extended(row.kz) * row.averageFlow;
        } else {
            row.time = in.time;
            row.intensity = rainIntensity(*m_options.rain, m_options.returnPeriod,
                                          store(Extended(m_options.inletTime) + in.time));
            flow += Extended(row.intensity) * store(sums.runoffArea);
            if (m_options.service == LineService::Combined)
                flow += sums.average;
        }
        row.flow = store(flow);
        if (!(row.flow > 0.0))
            throw LineInputError(k, "flow",
                                 "segment " + m_segments[k].id
                                     + ": no design flow reaches it (give a flow, an area or a "
                                       "point flow upstream)");
        return in;
    }

    void size(std::size_t k, const Incoming &in, LineRow &row) const
    {
        const LineSegment &s = m_segments[k];
        const double flowM3s = store(divide(Extended(row.flow), Extended(1000)));
        const double groundSlope
            = store(divide(Extended(s.groundFrom) - s.groundTo, Extended(s.length)));
        const Choice choice = m_designer.choose(s, flowM3s, in.largestDn, groundSlope);
        row.sized = !(s.sizeMm && s.slope);
        row.sizeMm = choice.dn;
        row.slope = choice.slope;
        const Hydraulics &h = choice.h;
        row.velocity = h.velocity;
        row.fill = h.carried ? h.fill : 0.0;
        row.capacity = store(Extended(h.capacity) * 1000);
        row.waterDepth = store(Extended(row.fill) * Pipes::diameter(row.sizeMm));
        row.fall = store(Extended(row.slope) * s.length);
        if (fullFlowing(m_options.service) && row.velocity > 0.0)
            row.flowTime = store(divide(Extended(s.length), Extended(60) * row.velocity));
        // The checks of the gravity pipe (a storm pipe's capacity among them), after the
        // section's peak where a sewer's flow is above it.
        if (!h.carried && !fullFlowing(m_options.service))
            row.checks.push_back(ownCheck("GB 50014-2021 5.2.4", "Q", row.flow, true, row.capacity,
                                          Strength::Required, Confirmation::StandardText,
                                          " (the section's peak)"));
        for (const DesignCheck &c : h.checks)
            row.checks.push_back(fromDesign(c));
    }

    // The upper invert: given, or from the connection at the node, never above the lowest
    // incoming invert, and deep enough for the cover; the levels below it.
    void setLevels(std::size_t k, const Incoming &in, LineRow &row) const
    {
        const LineSegment &s = m_segments[k];
        const double d = Pipes::diameter(row.sizeMm);
        const double coverInvert = store(Extended(s.groundFrom) - m_options.minCover - d);
        if (s.invertFrom) {
            row.invertFrom = *s.invertFrom;
        } else if (m_incoming[k].empty()) {
            row.invertFrom = m_options.startDepth
                ? store(Extended(s.groundFrom) - *m_options.startDepth)
                : coverInvert;
        } else {
            double connected = m_options.connection == Connection::Crown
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
    }

    // The checks of the line beside the pipe's: the size downstream, the node's levels and
    // the cover.
    void addChecks(const Incoming &in, LineRow &row) const
    {
        if (in.largestDn > 0) {
            // The size never falls downstream; where the slope steepens it may fall by two
            // grades of the list at most.
            const bool steepens = row.slope > in.slopeOfLargest;
            const int allowed = steepens ? std::max(0, gradeOf(m_sizes, in.largestDn) - 2)
                                         : gradeOf(m_sizes, in.largestDn);
            const int limit = m_sizes[static_cast<std::size_t>(allowed)];
            row.checks.push_back(ownCheck("GB 50014-2021 5.2.11", "DN", row.sizeMm, false, limit,
                                          Strength::Required, Confirmation::Unconfirmed,
                                          steepens ? " (steeper: two grades below DN "
                                                  + std::to_string(in.largestDn) + ")"
                                                   : " (the largest incoming)"));
            row.checks.push_back(ownCheck("connection", "invert", row.invertFrom, true, *in.invert,
                                          Strength::Required, Confirmation::StandardText,
                                          " (the lowest incoming invert)"));
        }
        // Levels are set out to the millimetre: the cover is compared at that resolution.
        const double shallowest = store(divide(
            Extended(std::llround(store(Extended(std::min(row.coverFrom, row.coverTo)) * 1000))),
            Extended(1000)));
        row.checks.push_back(ownCheck("minimum cover", "cover", shallowest, false,
                                      m_options.minCover, Strength::Advisory,
                                      coverLimit().confirmation));
    }

    // The main line: from the start farthest from the outlet, along the pipes.
    void findMainLine()
    {
        std::vector<Extended> toOutlet(m_segments.size());
        for (std::size_t j = m_order.size(); j-- > 0;) {
            const std::size_t k = m_order[j];
            toOutlet[k] = Extended(m_segments[k].length)
                + (m_downstream[k] == kNone ? Extended(0) : toOutlet[m_downstream[k]]);
        }
        std::size_t start = kNone;
        for (const std::size_t k : m_order)
            if (m_incoming[k].empty() && (start == kNone || toOutlet[k] > toOutlet[start]))
                start = k;
        for (std::size_t k = start; k != kNone; k = m_downstream[k])
            m_design.mainLine.push_back(m_rowOf[k]);
    }

    const std::vector<LineSegment> &m_segments;
    const LineOptions &m_options;
    const std::vector<int> m_sizes;
    LineDesign &m_design;
    const Pipes m_pipes;
    const Designer m_designer;
    std::vector<std::vector<std::size_t>> m_incoming;
    std::vector<std::size_t> m_downstream;
    std::vector<std::size_t> m_order;
    std::vector<Sums> m_sums;
    std::vector<std::size_t> m_rowOf;
};

} // namespace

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
    LineDesigner(segments, options, std::move(sizes), design).run();
    return design;
}

} // namespace varnholt
