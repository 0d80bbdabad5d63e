// SPDX-License-Identifier: MIT
#include "hydraulics/line/profilesvg.h"

#include "common/numbers/checked.h"
#include "common/numbers/formatter.h"

#include <algorithm>

namespace varnholt {

namespace {

// The sheet, in mm: A4 landscape, the profile above and the levels' band below it.
constexpr double kWidth = 297;
constexpr double kHeight = 210;
constexpr double kLeft = 40; // room for the band's captions
constexpr double kRight = 284;
constexpr double kTop = 28;
constexpr double kBottom = 128; // the profile's lowest line
constexpr double kBandTop = 140;
constexpr double kBandRow = 9;

std::string mm(double value)
{
    return formatFloat("0.##", value, NumberLocale{});
}

std::string level(double value)
{
    return formatFloat("0.000", value, NumberLocale{});
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters have no place in XML 1.0 text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

// The usual drawing scales: 1, 2, 2.5 and 5 times the powers of ten.
int fittingScale(double metres, double room)
{
    for (long long power = 1; power <= 100000000; power *= 10)
        for (const int step : { 10, 20, 25, 50 }) {
            const long long scale = power * step / 10;
            if (store(divide(Extended(metres) * 1000, Extended(scale))) <= room)
                return static_cast<int>(scale);
        }
    return 1000000000;
}

struct Extent {
    double length = 0.0;
    double lowest = 0.0;
    double highest = 0.0;
};

Extent extentOf(const LineDesign &design, const std::vector<LineSegment> &segments)
{
    Extent e;
    bool first = true;
    Extended length = 0;
    for (const std::size_t r : design.mainLine) {
        const LineRow &row = design.rows[r];
        const LineSegment &s = segments[row.input];
        length += s.length;
        for (const double v : { s.groundFrom, s.groundTo, row.invertFrom, row.invertTo }) {
            e.lowest = first ? v : std::min(e.lowest, v);
            e.highest = first ? v : std::max(e.highest, v);
            first = false;
        }
    }
    e.length = store(length);
    return e;
}

} // namespace

ProfileScale profileScale(const LineDesign &design, const std::vector<LineSegment> &segments)
{
    const Extent e = extentOf(design, segments);
    ProfileScale scale;
    scale.horizontal = fittingScale(e.length, kRight - kLeft);
    scale.vertical = fittingScale(store(Extended(e.highest) - e.lowest), kBottom - kTop - 8);
    return scale;
}

namespace {

// The drawing of one profile, part by part.
class Drawing {
public:
    Drawing(const LineDesign &design, const std::vector<LineSegment> &segments)
        : m_design(design), m_segments(segments), m_extent(extentOf(design, segments)),
          m_scale(profileScale(design, segments))
    {
    }

    std::string svg(const std::string &title)
    {
        std::string out = sheet(title);
        lines();
        out += m_lines + m_nodes + m_labels + band() + "</svg>\n";
        return out;
    }

private:
    // x of a chainage and y of a level, in mm on the sheet; the highest level sits 4 mm
    // below the top of the profile.
    double x(Extended chainage) const
    {
        return store(Extended(kLeft) + divide(chainage * 1000, Extended(m_scale.horizontal)));
    }
    double y(double value) const
    {
        return store(
            Extended(kTop) + 4
            + divide((Extended(m_extent.highest) - value) * 1000, Extended(m_scale.vertical)));
    }

    // The sheet, its frame, the title and the scales with the exaggeration.
    std::string sheet(const std::string &title) const
    {
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" height=\"210mm\" "
               "viewBox=\"0 0 297 210\" font-family=\"sans-serif\">\n";
        svg += "<title>" + escaped(title) + "</title>\n";
        svg += "<rect x=\"0\" y=\"0\" width=\"" + mm(kWidth) + "\" height=\"" + mm(kHeight)
            + "\" fill=\"white\"/>\n";
        svg += "<rect x=\"10\" y=\"10\" width=\"277\" height=\"190\" fill=\"none\" "
               "stroke=\"black\" stroke-width=\"0.5\"/>\n";
        svg += "<text x=\"148.5\" y=\"18\" font-size=\"5\" text-anchor=\"middle\">" + escaped(title)
            + "</text>\n";
        const int h = m_scale.horizontal;
        const int v = m_scale.vertical;
        const bool whole = v > 0 && h % v == 0;
        svg += "<text x=\"148.5\" y=\"24\" font-size=\"3\" text-anchor=\"middle\">横向 1:"
            + std::to_string(h) + "，竖向 1:" + std::to_string(v) + "，竖向放大 "
            + (whole ? std::to_string(h / v)
                     : formatFloat("0.##", divide(Extended(h), Extended(v)), NumberLocale{}))
            + " 倍</text>\n";
        return svg;
    }

    static void point(std::string &line, double px, double py)
    {
        line += (line.empty() ? "" : " ") + mm(px) + ',' + mm(py);
    }

    // A node: its line down to the band, its name, its levels in the band.
    void node(Extended at, const std::string &name, double groundLevel, double invertLevel)
    {
        const std::string px = mm(x(at));
        m_nodes += "<line x1=\"" + px + "\" y1=\"" + mm(y(groundLevel)) + "\" x2=\"" + px
            + "\" y2=\"" + mm(kBandTop) + "\" stroke=\"gray\" stroke-width=\"0.2\"/>\n";
        m_nodes += "<text x=\"" + px + "\" y=\"" + mm(store(Extended(y(groundLevel)) - 1.5))
            + "\" font-size=\"2.5\" text-anchor=\"middle\">" + escaped(name) + "</text>\n";
        const std::string texts[] = { level(groundLevel), level(invertLevel),
                                      level(store(Extended(groundLevel) - invertLevel)) };
        // Read from below, beside the node's line, inside the band's row.
        const std::string beside = mm(store(Extended(x(at)) + EXT(0.8)));
        for (int k = 0; k < 3; ++k)
            m_band += "<text transform=\"translate(" + beside + ","
                + mm(store(Extended(kBandTop) + (k + 1) * kBandRow - 1)) + ") rotate(-90)\" "
                + "font-size=\"2\">" + texts[k] + "</text>\n";
    }

    // The lines, one point per segment end: ground, crown, water surface and invert; the
    // nodes and the segments' labels.
    void lines()
    {
        std::string ground, crown, water, invert;
        Extended chainage = 0;
        const std::vector<std::size_t> &main = m_design.mainLine;
        for (std::size_t k = 0; k < main.size(); ++k) {
            const LineRow &row = m_design.rows[main[k]];
            const LineSegment &s = m_segments[row.input];
            const double d = store(divide(Extended(row.sizeMm), Extended(1000)));
            const Extended end = chainage + s.length;
            const double x0 = x(chainage);
            const double x1 = x(end);
            point(ground, x0, y(s.groundFrom));
            point(ground, x1, y(s.groundTo));
            point(invert, x0, y(row.invertFrom));
            point(invert, x1, y(row.invertTo));
            point(crown, x0, y(store(Extended(row.invertFrom) + d)));
            point(crown, x1, y(store(Extended(row.invertTo) + d)));
            point(water, x0, y(row.waterFrom));
            point(water, x1, y(row.waterTo));
            node(chainage, s.from, s.groundFrom, row.invertFrom);
            if (k + 1 == main.size())
                node(end, s.to, s.groundTo, row.invertTo);
            label(chainage, s, row);
            chainage = end;
        }
        auto polyline = [&](const char *style, const std::string &points, const char *name) {
            m_lines += std::string("<polyline fill=\"none\" ") + style + " points=\"" + points
                + "\"><title>" + name + "</title></polyline>\n";
        };
        polyline("stroke=\"#7a5230\" stroke-width=\"0.5\"", ground, "地面线");
        polyline("stroke=\"black\" stroke-width=\"0.35\"", crown, "管顶");
        polyline("stroke=\"#1f6fd1\" stroke-width=\"0.3\" stroke-dasharray=\"1.5,0.8\"", water,
                 "水面");
        polyline("stroke=\"black\" stroke-width=\"0.5\"", invert, "管内底");
    }

    // "S1 DN400 i=0.0017 L=120" above the segment's middle.
    void label(Extended chainage, const LineSegment &s, const LineRow &row)
    {
        const double middle = x(chainage + divide(Extended(s.length), Extended(2)));
        const double above = std::min(y(s.groundFrom), y(s.groundTo));
        m_labels += "<text x=\"" + mm(middle) + "\" y=\"" + mm(store(Extended(above) - 5))
            + "\" font-size=\"2.2\" text-anchor=\"middle\">" + escaped(s.id) + " DN"
            + std::to_string(row.sizeMm)
            + " i=" + formatFloat("0.0000##", row.slope, NumberLocale{})
            + " L=" + formatFloat("0.##", s.length, NumberLocale{}) + "</text>\n";
    }

    // The band: its captions, rules, the levels at each node, and the line's facts.
    std::string band() const
    {
        std::string svg;
        const char *captions[] = { "地面标高(m)", "管内底标高(m)", "埋深(m)" };
        for (int k = 0; k <= 3; ++k) {
            const std::string py = mm(store(Extended(kBandTop) + k * kBandRow));
            svg += "<line x1=\"12\" y1=\"" + py + "\" x2=\"" + mm(kRight) + "\" y2=\"" + py
                + "\" stroke=\"black\" stroke-width=\"0.25\"/>\n";
            if (k < 3)
                svg += "<text x=\"13\" y=\"" + mm(store(Extended(kBandTop) + k * kBandRow + 6))
                    + "\" font-size=\"2.8\">" + captions[k] + "</text>\n";
        }
        svg += m_band;
        svg += "<text x=\"13\" y=\"" + mm(store(Extended(kBandTop) + 3 * kBandRow + 8))
            + "\" font-size=\"2.8\">管线总长 "
            + formatFloat("0.##", m_extent.length, NumberLocale{})
            + " m，n = " + formatFloat("0.0##", m_design.roughness, NumberLocale{}) + "，出口 "
            + escaped(m_design.outlet) + "</text>\n";
        return svg;
    }

    const LineDesign &m_design;
    const std::vector<LineSegment> &m_segments;
    const Extent m_extent;
    const ProfileScale m_scale;
    std::string m_lines, m_nodes, m_labels, m_band;
};

} // namespace

std::string profileSvg(const LineDesign &design, const std::vector<LineSegment> &segments,
                       const std::string &title)
{
    return Drawing(design, segments).svg(title);
}

} // namespace varnholt
