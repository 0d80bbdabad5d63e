// SPDX-License-Identifier: MIT
#include "hydraulics/line/linetable.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

namespace varnholt {

namespace {

#define VARNHOLT_ROW(member)                                                                       \
    [](const LineRow &r, const LineSegment &) -> double { return r.member; }
#define VARNHOLT_INPUT(member)                                                                     \
    [](const LineRow &, const LineSegment &s) -> double { return s.member; }

const std::vector<LineColumn> kColumns{
    { "segment", "管段编号", "", nullptr },
    { "from", "起点", "", nullptr },
    { "to", "终点", "", nullptr },
    { "length", "管长(m)", "0.###", VARNHOLT_INPUT(length) },
    { "area", "汇水面积(hm2)", "0.00##", VARNHOLT_ROW(area) },
    { "average_flow", "平均流量(L/s)", "0.00", VARNHOLT_ROW(averageFlow) },
    { "kz", "总变化系数", "0.00", VARNHOLT_ROW(kz) },
    { "time", "管内流行时间累计(min)", "0.00", VARNHOLT_ROW(time) },
    { "intensity", "暴雨强度(L/(s·hm2))", "0.00", VARNHOLT_ROW(intensity) },
    { "flow", "设计流量(L/s)", "0.00", VARNHOLT_ROW(flow) },
    { "size", "管径(mm)", "0", VARNHOLT_ROW(sizeMm) },
    { "slope", "坡度", "0.0000##", VARNHOLT_ROW(slope) },
    { "velocity", "流速(m/s)", "0.00", VARNHOLT_ROW(velocity) },
    { "fill", "充满度(h/D)", "0.000", VARNHOLT_ROW(fill) },
    { "water_depth", "水深(m)", "0.000", VARNHOLT_ROW(waterDepth) },
    { "fall", "降落量(m)", "0.000", VARNHOLT_ROW(fall) },
    { "ground_from", "地面标高 起点(m)", "0.000", VARNHOLT_INPUT(groundFrom) },
    { "ground_to", "地面标高 终点(m)", "0.000", VARNHOLT_INPUT(groundTo) },
    { "water_from", "水面标高 起点(m)", "0.000", VARNHOLT_ROW(waterFrom) },
    { "water_to", "水面标高 终点(m)", "0.000", VARNHOLT_ROW(waterTo) },
    { "invert_from", "管内底标高 起点(m)", "0.000", VARNHOLT_ROW(invertFrom) },
    { "invert_to", "管内底标高 终点(m)", "0.000", VARNHOLT_ROW(invertTo) },
    { "depth_from", "埋深 起点(m)", "0.000", VARNHOLT_ROW(depthFrom) },
    { "depth_to", "埋深 终点(m)", "0.000", VARNHOLT_ROW(depthTo) },
    { "cover_from", "覆土 起点(m)", "0.000", VARNHOLT_ROW(coverFrom) },
    { "cover_to", "覆土 终点(m)", "0.000", VARNHOLT_ROW(coverTo) },
    { "checks", "校核", "", nullptr },
};

#undef VARNHOLT_ROW
#undef VARNHOLT_INPUT

double optionNumber(const std::string &option, const std::string &text)
{
    try {
        return readFloat(text, NumberLocale{});
    } catch (const CalcError &error) {
        throw LineOptionError(option, error.message());
    }
}

double positiveOption(const std::string &option, const std::string &text, bool zeroAllowed)
{
    const double value = optionNumber(option, text);
    if (zeroAllowed ? !(value >= 0.0) : !(value > 0.0))
        throw LineOptionError(option,
                              "'" + text + "' must be " + (zeroAllowed ? "0 or more" : "above 0"));
    return value;
}

std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        parts.push_back(
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos)
            return parts;
        begin = comma + 1;
    }
}

// --rain A1,C,b,n[,F]: required by storm and combined lines, refused by sewage ones.
std::optional<RainFormula> rainFormula(const LineOptionTexts &t, bool storm)
{
    if (t.rain.empty()) {
        if (storm)
            throw LineOptionError("--rain",
                                  "a " + t.service
                                      + " line needs the local storm formula A1,C,b,n "
                                        "(q = 167 A1 (1 + C lg P) / (t + b)^n)");
        return std::nullopt;
    }
    if (!storm)
        throw LineOptionError("--rain", "a sewage line takes no rain (see --service)");
    const std::vector<std::string> parts = split(t.rain);
    if (parts.size() != 4 && parts.size() != 5)
        throw LineOptionError("--rain", "'" + t.rain + "' is not A1,C,b,n or A1,C,b,n,F");
    RainFormula f;
    f.a1 = positiveOption("--rain", parts[0], false);
    f.c = optionNumber("--rain", parts[1]);
    f.b = positiveOption("--rain", parts[2], true);
    f.n = positiveOption("--rain", parts[3], false);
    if (parts.size() == 5)
        f.factor = positiveOption("--rain", parts[4], false);
    return f;
}

// --sizes: whole sizes above 0, separated by commas.
std::vector<int> sizeList(const std::string &text)
{
    std::vector<int> sizes;
    if (text.empty())
        return sizes;
    for (const std::string &part : split(text)) {
        int dn = 0;
        try {
            dn = readInteger(part);
        } catch (const CalcError &error) {
            throw LineOptionError("--sizes", error.message());
        }
        if (dn <= 0)
            throw LineOptionError("--sizes", "'" + part + "' is not a size above 0");
        sizes.push_back(dn);
    }
    return sizes;
}

} // namespace

const std::vector<std::string> &lineInputKeys()
{
    static const std::vector<std::string> keys{
        "segment", "from",       "to",     "length", "ground_from", "ground_to",   "flow",
        "area",    "point_flow", "runoff", "size",   "slope",       "invert_from",
    };
    return keys;
}

bool lineInputIsNumber(std::size_t k)
{
    // The names come first in lineInputKeys(); every column after them is read as a number.
    return k >= 3 && k < lineInputKeys().size();
}

const std::vector<std::vector<std::string>> &lineInputCaptions()
{
    // In the order of lineInputKeys(), folded.
    static const std::vector<std::vector<std::string>> captions{
        { "管段编号", "管段" },
        { "起点", "起点编号", "上游检查井" },
        { "终点", "终点编号", "下游检查井" },
        { "管长", "长度", "管段长度" },
        { "起点地面标高", "地面标高 起点" },
        { "终点地面标高", "地面标高 终点" },
        { "本段流量" },
        { "汇水面积", "本段汇水面积" },
        { "集中流量" },
        { "径流系数" },
        { "管径" },
        { "坡度" },
        { "起点管内底标高", "管内底标高 起点" },
    };
    return captions;
}

const std::vector<LineOptionEntry> &lineOptionEntries()
{
    static const LineOptionTexts defaults;
    static const std::vector<LineOptionEntry> entries{
        { "service",
          "--service",
          "排水类型",
          defaults.service.c_str(),
          false,
          { { "sewage", "污水" }, { "storm", "雨水" }, { "combined", "合流" } } },
        { "specificFlow", "--specific-flow", "比流量 L/(s·hm²)", "", true, {} },
        { "kz", "--kz", "总变化系数 Kz", defaults.kz.c_str(), false, {} },
        { "rain", "--rain", "暴雨强度公式 A1,C,b,n", "", false, {} },
        { "returnPeriod",
          "--return-period",
          "重现期 P (年)",
          defaults.returnPeriod.c_str(),
          true,
          {} },
        { "inletTime", "--t1", "地面集水时间 t1 (min)", defaults.inletTime.c_str(), true, {} },
        { "startDepth", "--start-depth", "起点埋深 (m)", "", true, {} },
        { "connection",
          "--connection",
          "衔接方式",
          defaults.connection.c_str(),
          false,
          { { "crown", "管顶平接" }, { "water", "水面平接" } } },
        { "minCover", "--min-cover", "最小覆土 (m)", defaults.minCover.c_str(), true, {} },
        { "sizes", "--sizes", "管径系列 (mm)", "", false, {} },
        { "n", "--n", "粗糙系数 n", "", true, {} },
    };
    return entries;
}

const std::vector<LineColumn> &lineColumns()
{
    return kColumns;
}

std::vector<const LineColumn *> lineColumnsOf(LineService service)
{
    const bool storm = service != LineService::Sewage;
    std::vector<const LineColumn *> shown;
    for (const LineColumn &c : kColumns) {
        const std::string_view key = c.key;
        const bool sewageOnly = key == "average_flow" || key == "kz";
        const bool stormOnly = key == "time" || key == "intensity";
        if ((storm && sewageOnly) || (!storm && stormOnly))
            continue;
        shown.push_back(&c);
    }
    return shown;
}

std::string failedLineChecks(const LineRow &row)
{
    std::string text;
    for (const LineCheck &c : row.checks)
        if (!c.passed)
            text += (text.empty() ? "" : "; ") + c.text;
    return text;
}

std::string lineCell(const LineColumn &column, const LineRow &row, const LineSegment &segment)
{
    if (column.value)
        return formatFloat(column.pattern, column.value(row, segment), NumberLocale{});
    const std::string_view key = column.key;
    if (key == "segment")
        return segment.id;
    if (key == "from")
        return segment.from;
    if (key == "to")
        return segment.to;
    return failedLineChecks(row);
}

LineOptions lineOptionsOf(const LineOptionTexts &t)
{
    LineOptions o;
    if (t.service == "sewage")
        o.service = LineService::Sewage;
    else if (t.service == "storm")
        o.service = LineService::Storm;
    else if (t.service == "combined")
        o.service = LineService::Combined;
    else
        throw LineOptionError("--service",
                              "'" + t.service + "' is not one of sewage, storm, combined");
    const bool storm = o.service != LineService::Sewage;
    if (!t.specificFlow.empty())
        o.specificFlow = positiveOption("--specific-flow", t.specificFlow, true);
    if (t.kz != "auto") {
        if (storm && o.service == LineService::Storm)
            throw LineOptionError("--kz", "a storm line has no sewage flow to vary");
        o.kz = positiveOption("--kz", t.kz, false);
    }
    o.rain = rainFormula(t, storm);
    o.returnPeriod = positiveOption("--return-period", t.returnPeriod, false);
    o.inletTime = positiveOption("--t1", t.inletTime, true);
    if (!t.startDepth.empty())
        o.startDepth = positiveOption("--start-depth", t.startDepth, true);
    if (t.connection == "crown")
        o.connection = Connection::Crown;
    else if (t.connection == "water")
        o.connection = Connection::WaterSurface;
    else
        throw LineOptionError("--connection", "'" + t.connection + "' is not one of crown, water");
    o.minCover = positiveOption("--min-cover", t.minCover, true);
    o.sizes = sizeList(t.sizes);
    if (!t.n.empty())
        o.roughness = positiveOption("--n", t.n, false);
    return o;
}

} // namespace varnholt
