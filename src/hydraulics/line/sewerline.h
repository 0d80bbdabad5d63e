// SPDX-License-Identifier: MIT
// The hydraulic calculation of a whole sewer line: segments given by their end nodes form a
// tree that drains to one outlet; the flows accumulate down it, each segment is sized (or
// checked, where its size or slope is fixed) from the top down, and its levels follow from
// the connection at its upper node.
//
//     LineOptions options; // sewage, crown to crown, the partly-full page's n
//     options.specificFlow = 0.8;
//     LineDesign line = designLine(segments, options); // throws LineInputError
//     for (const LineRow &row : line.rows) ...
#pragma once

#include "hydraulics/design/designlimits.h"
#include "hydraulics/line/rainfall.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnholt {

// One segment as the user gives it. Levels in m, length in m, flows in L/s, area in hm2.
struct LineSegment {
    std::string id;
    std::string from; // the upper node
    std::string to; // the lower node
    double length = 0.0;
    double groundFrom = 0.0;
    double groundTo = 0.0;
    std::optional<double> flow; // the segment's own (average) flow, L/s
    std::optional<double> area; // the area draining into the segment itself, hm2
    std::optional<double> pointFlow; // a concentrated flow entering here, L/s
    std::optional<double> runoff; // psi of the segment's own area (storm, combined)
    std::optional<int> sizeMm; // fixed nominal diameter
    std::optional<double> slope; // fixed slope
    std::optional<double> invertFrom; // fixed invert at the upper end, m
};

enum class LineService { Sewage, Storm, Combined };
enum class Connection {
    Crown, // 管顶平接: the crowns at a node level
    WaterSurface, // 水面平接: the water surfaces at a node level
};

struct LineOptions {
    LineService service = LineService::Sewage;
    double specificFlow = 0.0; // L/(s hm2) of sewage per hectare of area
    std::optional<double> kz; // a fixed total variation coefficient; none: the table's
    std::optional<RainFormula> rain; // required for storm and combined
    double returnPeriod = 1.0; // years
    double inletTime = 10.0; // t1, min
    std::optional<double> startDepth; // m to the invert where no invert_from is given;
                                      // none: the minimum cover above the crown
    Connection connection = Connection::Crown;
    double minCover = 0.7; // m above the crown
    std::vector<int> sizes; // empty: the concrete page's list of the service
    std::optional<double> roughness; // Manning's n; none: the concrete page's
};

// What a refusal names: the segment and the field, and why.
class LineInputError : public std::runtime_error {
public:
    LineInputError(std::size_t segment, std::string field, const std::string &message)
        : std::runtime_error(message), m_segment(segment), m_field(std::move(field))
    {
    }
    std::size_t segment() const { return m_segment; } // index in the input
    const std::string &field() const { return m_field; } // "to", "length", ...; may be empty

private:
    std::size_t m_segment;
    std::string m_field;
};

struct LineCheck {
    std::string reference; // "GB 50014-2021 5.2.4"
    std::string text; // "GB 50014-2021 5.2.4: h/D 0.6 > 0.55 (unconfirmed)"
    // Required: a failure fails the design; advisory (or a required limit relieved): a
    // failure is a warning.
    Strength strength = Strength::Required;
    Confirmation confirmation = Confirmation::StandardText;
    bool passed = true;
};

// One computed segment, in flow order.
struct LineRow {
    std::size_t input = 0; // index of the segment in the input
    double area = 0.0; // accumulated area, hm2
    double averageFlow = 0.0; // accumulated average sewage flow, L/s
    double kz = 0.0; // sewage: the total variation coefficient used; 0 otherwise
    double flow = 0.0; // design flow, L/s
    double intensity = 0.0; // storm and combined: q, L/(s hm2)
    double time = 0.0; // storm and combined: t2 at the upper end, min
    double flowTime = 0.0; // storm and combined: L / (60 v) of this segment, min
    int sizeMm = 0;
    double slope = 0.0;
    double velocity = 0.0; // m/s, at the design fill (sewage) or full
    double fill = 0.0; // h/D; 1 flowing full
    double capacity = 0.0; // L/s: full (storm) or at the fill limit (sewage)
    double waterDepth = 0.0; // m
    double fall = 0.0; // i L, m
    double waterFrom = 0.0, waterTo = 0.0;
    double invertFrom = 0.0, invertTo = 0.0;
    double depthFrom = 0.0, depthTo = 0.0; // ground to invert
    double coverFrom = 0.0, coverTo = 0.0; // ground to the inner crown
    bool sized = true; // false: size and slope were both fixed
    std::vector<LineCheck> checks;
};

struct LineDesign {
    std::vector<LineRow> rows; // in flow order
    std::vector<std::size_t> mainLine; // rows of the farthest start to the outlet, in order
    double roughness = 0.0; // n used
    std::string outlet;
    bool allPassed = true; // every check passed
    bool requiredPassed = true; // no required check failed (warnings aside)
};

// Refuses a tree that is not one (naming the segment) and values out of range.
LineDesign designLine(const std::vector<LineSegment> &segments, const LineOptions &options);

// The default Manning's n of a service: the partly-full page's 0.014 for sewage, the
// full-flow page's 0.013 for storm and combined.
double defaultRoughness(LineService service);

// The minimum cover of the options' default, with its source.
struct CoverLimit {
    double roads;
    double sidewalks;
    const char *source;
    Confirmation confirmation;
};
const CoverLimit &coverLimit();

} // namespace varnholt
