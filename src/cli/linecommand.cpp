// SPDX-License-Identifier: MIT
#include "cli/linecommand.h"

#include "cli/checkedio.h"
#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "cli/materials.h"
#include "cli/safetext.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/line/profilesvg.h"
#include "hydraulics/line/sewerline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace varnholt::cli {

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::size_t kRequired = 6;

enum Input : std::size_t {
    kSegment,
    kFrom,
    kTo,
    kLength,
    kGroundFrom,
    kGroundTo,
    kFlow,
    kArea,
    kPointFlow,
    kRunoff,
    kSize,
    kSlope,
    kInvertFrom,
    kInputCount,
};

// The output columns after the input's; the row's cells are filled by key.
struct OutputColumn {
    const char *key;
    const char *caption;
    const char *pattern; // the digits shown; empty: a text
};

const OutputColumn kColumns[] = {
    { "segment", "管段编号", "" },
    { "from", "起点", "" },
    { "to", "终点", "" },
    { "length", "管长(m)", "0.###" },
    { "area", "汇水面积(hm2)", "0.00##" },
    { "average_flow", "平均流量(L/s)", "0.00" },
    { "kz", "总变化系数", "0.00" },
    { "time", "管内流行时间累计(min)", "0.00" },
    { "intensity", "暴雨强度(L/(s·hm2))", "0.00" },
    { "flow", "设计流量(L/s)", "0.00" },
    { "size", "管径(mm)", "0" },
    { "slope", "坡度", "0.0000##" },
    { "velocity", "流速(m/s)", "0.00" },
    { "fill", "充满度(h/D)", "0.000" },
    { "water_depth", "水深(m)", "0.000" },
    { "fall", "降落量(m)", "0.000" },
    { "ground_from", "地面标高 起点(m)", "0.000" },
    { "ground_to", "地面标高 终点(m)", "0.000" },
    { "water_from", "水面标高 起点(m)", "0.000" },
    { "water_to", "水面标高 终点(m)", "0.000" },
    { "invert_from", "管内底标高 起点(m)", "0.000" },
    { "invert_to", "管内底标高 终点(m)", "0.000" },
    { "depth_from", "埋深 起点(m)", "0.000" },
    { "depth_to", "埋深 终点(m)", "0.000" },
    { "cover_from", "覆土 起点(m)", "0.000" },
    { "cover_to", "覆土 终点(m)", "0.000" },
    { "checks", "校核", "" },
};

bool sewageOnly(std::string_view key)
{
    return key == "average_flow" || key == "kz";
}

bool stormOnly(std::string_view key)
{
    return key == "time" || key == "intensity";
}

std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                { row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}

// The input column a folded header cell names: its key (with "-" or "_"), or a caption, with
// or without a trailing colon or a unit in brackets.
std::size_t inputColumnNamed(std::string name)
{
    for (const char *colon : { ":", "\xEF\xBC\x9A" })
        if (name.size() >= std::strlen(colon)
            && name.compare(name.size() - std::strlen(colon), npos, colon) == 0)
            name.resize(name.size() - std::strlen(colon));
    std::replace(name.begin(), name.end(), '-', '_');
    std::string bare = name;
    if (const std::size_t open = bare.find('('); open != npos && bare.back() == ')') {
        bare.resize(open);
        while (!bare.empty() && bare.back() == ' ')
            bare.pop_back();
    }
    const std::vector<std::string> &keys = lineInputColumns();
    const std::vector<std::vector<std::string>> &captions = lineColumnCaptions();
    for (std::size_t c = 0; c < keys.size(); ++c) {
        if (name == keys[c])
            return c;
        for (const std::string &caption : captions[c])
            if (name == caption || bare == caption)
                return c;
    }
    return npos;
}

struct Layout {
    std::vector<std::size_t> where; // per input column: its file column, or npos
    std::vector<std::size_t> passed; // file columns copied to the output
    std::vector<std::string> names; // per file column: its name in messages
    std::size_t width = 0;
};

Layout readHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder)
{
    if (header.tooLong)
        throw UsageError(source, "the header row is too long");
    Layout layout;
    std::vector<std::string> folded;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        std::string_view field = header.fields[k];
        if (k == 0 && field.rfind("\xEF\xBB\xBF", 0) == 0)
            field.remove_prefix(3); // a byte-order mark
        std::string text;
        std::size_t bad = 0;
        if (!decoder.decode(field, text, bad))
            throw UsageError(source,
                             "line " + std::to_string(header.line) + ", header column "
                                 + std::to_string(k + 1) + ": the byte at offset "
                                 + std::to_string(bad) + " of the cell is not " + decoder.name()
                                 + " (see --encoding)");
        folded.push_back(foldedName(text));
        if (!folded.back().empty())
            layout.width = k + 1;
        layout.names.push_back(text);
    }
    layout.names.resize(layout.width);
    const std::vector<std::string> &keys = lineInputColumns();
    layout.where.assign(keys.size(), npos);
    for (std::size_t k = 0; k < layout.width; ++k) {
        const std::string &name = folded[k];
        if (name.empty())
            throw UsageError(source,
                             "header column " + std::to_string(k + 1)
                                 + " is empty; name it, or leave it out");
        const std::size_t c = inputColumnNamed(name);
        if (c != npos) {
            if (layout.where[c] != npos)
                throw UsageError(source, "the header names column '" + keys[c] + "' twice");
            layout.where[c] = k;
            layout.names[k] = keys[c];
            continue;
        }
        // A computed column cannot be given, and a near miss of a key is a slip, not a
        // column to pass through.
        for (const OutputColumn &out : kColumns)
            if (name == out.key)
                throw UsageError(source,
                                 "header column " + std::to_string(k + 1) + " '" + layout.names[k]
                                     + "' is a column of the results; the input "
                                       "columns are "
                                     + joined(keys));
        for (const std::string &key : keys)
            if (name.size() >= 4 && editDistance(name, key) <= 2)
                throw UsageError(source,
                                 "header column " + std::to_string(k + 1) + " '" + layout.names[k]
                                     + "' is no column; did you mean '" + key
                                     + "'? The columns are " + joined(keys));
        for (const std::size_t p : layout.passed)
            if (folded[p] == name)
                throw UsageError(source, "the header names column '" + layout.names[k] + "' twice");
        layout.passed.push_back(k);
    }
    for (std::size_t c = 0; c < kRequired; ++c)
        if (layout.where[c] == npos)
            throw UsageError(source,
                             "the header lacks the column '" + keys[c] + "'; the columns are "
                                 + joined(keys)
                                 + " (the first six required), and any others are "
                                   "passed through");
    return layout;
}

char delimiterOf(const std::string &name)
{
    if (name.empty())
        return 0;
    if (name == "," || name == "comma")
        return ',';
    if (name == ";" || name == "semicolon")
        return ';';
    if (name == "\t" || name == "tab")
        return '\t';
    throw UsageError("--delimiter", "'" + name + "' is not one of , ; tab");
}

double optionNumber(const std::string &option, const std::string &text)
{
    checkNumber(option, text);
    return readFloat(text, NumberLocale{});
}

double positiveOption(const std::string &option, const std::string &text, bool zeroAllowed)
{
    const double value = optionNumber(option, text);
    if (zeroAllowed ? !(value >= 0.0) : !(value > 0.0))
        throw UsageError(option,
                         "'" + text + "' must be " + (zeroAllowed ? "0 or more" : "above 0"));
    return value;
}

std::vector<std::string> split(const std::string &text)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        parts.push_back(text.substr(begin, comma == npos ? npos : comma - begin));
        if (comma == npos)
            return parts;
        begin = comma + 1;
    }
}

LineOptions lineOptions(const LineTexts &t)
{
    LineOptions o;
    if (t.service == "sewage")
        o.service = LineService::Sewage;
    else if (t.service == "storm")
        o.service = LineService::Storm;
    else if (t.service == "combined")
        o.service = LineService::Combined;
    else
        throw UsageError("--service", "'" + t.service + "' is not one of sewage, storm, combined");
    const bool storm = o.service != LineService::Sewage;
    if (!t.specificFlow.empty())
        o.specificFlow = positiveOption("--specific-flow", t.specificFlow, true);
    if (t.kz != "auto") {
        if (storm && o.service == LineService::Storm)
            throw UsageError("--kz", "a storm line has no sewage flow to vary");
        o.kz = positiveOption("--kz", t.kz, false);
    }
    if (!t.rain.empty()) {
        if (!storm)
            throw UsageError("--rain", "a sewage line takes no rain (see --service)");
        const std::vector<std::string> parts = split(t.rain);
        if (parts.size() != 4 && parts.size() != 5)
            throw UsageError("--rain", "'" + t.rain + "' is not A1,C,b,n or A1,C,b,n,F");
        RainFormula f;
        f.a1 = positiveOption("--rain", parts[0], false);
        f.c = optionNumber("--rain", parts[1]);
        f.b = positiveOption("--rain", parts[2], true);
        f.n = positiveOption("--rain", parts[3], false);
        if (parts.size() == 5)
            f.factor = positiveOption("--rain", parts[4], false);
        o.rain = f;
    } else if (storm) {
        throw UsageError("--rain",
                         "a " + t.service
                             + " line needs the local storm formula A1,C,b,n "
                               "(q = 167 A1 (1 + C lg P) / (t + b)^n)");
    }
    o.returnPeriod = positiveOption("--return-period", t.returnPeriod, false);
    o.inletTime = positiveOption("--t1", t.inletTime, true);
    if (!t.startDepth.empty())
        o.startDepth = positiveOption("--start-depth", t.startDepth, true);
    if (t.connection == "crown")
        o.connection = Connection::Crown;
    else if (t.connection == "water")
        o.connection = Connection::WaterSurface;
    else
        throw UsageError("--connection", "'" + t.connection + "' is not one of crown, water");
    o.minCover = positiveOption("--min-cover", t.minCover, true);
    if (!t.sizes.empty())
        for (const std::string &part : split(t.sizes)) {
            int dn = 0;
            try {
                dn = readInteger(part);
            } catch (const CalcError &error) {
                throw UsageError("--sizes", error.message());
            }
            if (dn <= 0)
                throw UsageError("--sizes", "'" + part + "' is not a size above 0");
            o.sizes.push_back(dn);
        }
    if (!t.n.empty())
        o.roughness = positiveOption("--n", t.n, false);
    return o;
}

// A file's rows as segments, with the cells that could not be read named by line and column.
struct ReadLine {
    std::vector<LineSegment> segments;
    std::vector<std::size_t> lines; // per segment: the line of the file it starts on
    std::vector<std::vector<std::string>> passed; // per segment: the copied cells
    std::vector<std::string> errors;
};

ReadLine readSegments(CsvRowReader &reader, const Layout &layout, Encoding encoding,
                      const std::string &source, bool decimalComma)
{
    ReadLine read;
    CellDecoder decoder(encoding);
    CsvRow row;
    const std::vector<std::string> &keys = lineInputColumns();
    for (;;) {
        try {
            if (!reader.next(row))
                break;
        } catch (const std::system_error &error) {
            throw UsageError(source, readErrorText(error));
        }
        const std::string where = "line " + std::to_string(row.line);
        if (row.tooLong) {
            read.errors.push_back(where + ": the row is too long");
            continue;
        }
        std::vector<std::string> cells;
        bool usable = true;
        for (std::size_t k = 0; k < row.fields.size() && usable; ++k) {
            std::string text;
            std::size_t bad = 0;
            if (!decoder.decode(row.fields[k], text, bad)) {
                read.errors.push_back(
                    where + ", column "
                    + (k < layout.names.size() ? layout.names[k] : std::to_string(k + 1))
                    + ": the byte at offset " + std::to_string(bad) + " of the cell is not "
                    + decoder.name() + " (see --encoding)");
                usable = false;
            }
            cells.push_back(std::move(text));
        }
        if (!usable)
            continue;
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string &c) { return c.find_first_not_of(" \t") == npos; }))
            continue; // an empty row
        auto cell = [&](std::size_t c) -> std::string {
            const std::size_t w = layout.where[c];
            if (w == npos || w >= cells.size())
                return {};
            std::string text = cells[w];
            const std::size_t first = text.find_first_not_of(' ');
            text = first == npos ? std::string()
                                 : text.substr(first, text.find_last_not_of(' ') - first + 1);
            return text;
        };
        bool fine = true;
        auto fail = [&](std::size_t c, const std::string &why) {
            read.errors.push_back(where + ", column " + keys[c] + ": " + why);
            fine = false;
        };
        auto number = [&](std::size_t c) -> std::optional<double> {
            std::string text = cell(c);
            if (text.empty())
                return std::nullopt;
            if (decimalComma && text.find('.') == npos
                && std::count(text.begin(), text.end(), ',') == 1)
                std::replace(text.begin(), text.end(), ',', '.');
            try {
                return readFloat(text, NumberLocale{});
            } catch (const CalcError &error) {
                fail(c, error.message());
                return std::nullopt;
            }
        };
        LineSegment s;
        s.id = cell(kSegment);
        s.from = cell(kFrom);
        s.to = cell(kTo);
        for (const std::size_t c : { kSegment, kFrom, kTo, kLength, kGroundFrom, kGroundTo })
            if (cell(c).empty())
                fail(c, "the cell is empty; the column is required");
        if (const auto v = number(kLength))
            s.length = *v;
        if (const auto v = number(kGroundFrom))
            s.groundFrom = *v;
        if (const auto v = number(kGroundTo))
            s.groundTo = *v;
        s.flow = number(kFlow);
        s.area = number(kArea);
        s.pointFlow = number(kPointFlow);
        s.runoff = number(kRunoff);
        if (const auto v = number(kSize)) {
            if (*v != static_cast<double>(static_cast<int>(*v)) || *v <= 0.0)
                fail(kSize, "'" + cell(kSize) + "' is not a whole size in mm");
            else
                s.sizeMm = static_cast<int>(*v);
        }
        s.slope = number(kSlope);
        s.invertFrom = number(kInvertFrom);
        if (!fine)
            continue;
        std::vector<std::string> copied;
        for (const std::size_t p : layout.passed)
            copied.push_back(p < cells.size() ? cells[p] : std::string());
        read.segments.push_back(std::move(s));
        read.lines.push_back(row.line);
        read.passed.push_back(std::move(copied));
    }
    return read;
}

std::string confirmationName(Confirmation c)
{
    switch (c) {
    case Confirmation::StandardText:
        return "standard";
    case Confirmation::Secondary:
        return "secondary";
    case Confirmation::Unconfirmed:
        break;
    }
    return "unconfirmed";
}

std::string checksCellOf(const LineRow &row, Format format)
{
    if (format == Format::Json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const LineCheck &c : row.checks) {
            nlohmann::ordered_json object;
            object["clause"] = c.reference;
            object["strength"] = c.strength == Strength::Shall ? "应" : "宜";
            object["passed"] = c.passed;
            object["confirmation"] = confirmationName(c.confirmation);
            object["text"] = c.text;
            list.push_back(std::move(object));
        }
        return list.dump();
    }
    std::string text;
    for (const LineCheck &c : row.checks)
        if (!c.passed)
            text += (text.empty() ? "" : "; ") + c.text
                + (c.strength == Strength::Should ? " [宜]" : " [应]");
    return text;
}

// Writes `text` to `path` through a temporary file beside it, renamed over it once written.
void writeFileAtomically(const std::string &path, const std::string &text)
{
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw UsageError("--profile", path + ": " + std::strerror(errno));
    CheckedOutput out(fd);
    out.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    if (const int error = out.finish(); error != 0) {
        std::remove(temp.c_str());
        throw UsageError("--profile", path + ": " + std::strerror(error));
    }
#ifdef _WIN32
    std::remove(path.c_str());
#endif
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temp.c_str());
        throw UsageError("--profile", path + ": " + std::strerror(error));
    }
}

} // namespace

const std::vector<std::string> &lineInputColumns()
{
    static const std::vector<std::string> keys{
        "segment", "from",       "to",     "length", "ground_from", "ground_to",   "flow",
        "area",    "point_flow", "runoff", "size",   "slope",       "invert_from",
    };
    return keys;
}

const std::vector<std::vector<std::string>> &lineColumnCaptions()
{
    // In the order of lineInputColumns(), folded.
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

int runLine(std::istream &in, const std::string &source, const LineTexts &texts,
            const CommonOptions &common, const Streams &io)
{
    const LineOptions options = lineOptions(texts);
    const Encoding encoding = encodingNamed(texts.encoding);
    CsvRowReader reader(in, delimiterOf(texts.delimiter));
    CsvRow header;
    bool any = false;
    try {
        any = reader.next(header);
    } catch (const std::system_error &error) {
        throw UsageError(source, readErrorText(error));
    }
    if (!any)
        throw UsageError(source, "the input is empty; a header row must name the columns");
    CellDecoder headerDecoder(encoding);
    const Layout layout = readHeader(header, source, headerDecoder);
    const ReadLine read = readSegments(reader, layout, encoding, source, reader.delimiter() == ';');
    if (!read.errors.empty()) {
        for (const std::string &e : read.errors)
            io.err << "varnholt-calc: " << escapeControls(source + ": " + e) << '\n';
        return kExitUsage;
    }
    LineDesign design;
    try {
        design = designLine(read.segments, options);
    } catch (const LineInputError &error) {
        std::string where;
        if (error.segment() < read.lines.size()) {
            where = "line " + std::to_string(read.lines[error.segment()]);
            if (!error.field().empty())
                where += ", column " + error.field();
            where += ": ";
        } else if (error.field() == "sizes" || error.field() == "n" || error.field() == "rain") {
            throw UsageError("--" + error.field(), error.what());
        }
        io.err << "varnholt-calc: " << escapeControls(source + ": " + where + error.what()) << '\n';
        return kExitUsage;
    }

    const bool storm = options.service != LineService::Sewage;
    std::vector<Column> columns;
    std::vector<const OutputColumn *> shown;
    for (const OutputColumn &c : kColumns) {
        if ((storm && sewageOnly(c.key)) || (!storm && stormOnly(c.key)))
            continue;
        Column column{ c.key, c.caption,
                       std::string_view(c.pattern).empty() && std::string_view(c.key) != "checks" };
        if (std::string_view(c.key) == "checks")
            column.json = true;
        columns.push_back(column);
        shown.push_back(&c);
    }
    for (const std::size_t p : layout.passed)
        columns.push_back({ layout.names[p], layout.names[p], true });

    const NumberLocale point;
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(columns);
    for (std::size_t r = 0; r < design.rows.size(); ++r) {
        const LineRow &row = design.rows[r];
        const LineSegment &s = read.segments[row.input];
        auto value = [&](std::string_view key) -> double {
            if (key == "length")
                return s.length;
            if (key == "area")
                return row.area;
            if (key == "average_flow")
                return row.averageFlow;
            if (key == "kz")
                return row.kz;
            if (key == "time")
                return row.time;
            if (key == "intensity")
                return row.intensity;
            if (key == "flow")
                return row.flow;
            if (key == "size")
                return row.sizeMm;
            if (key == "slope")
                return row.slope;
            if (key == "velocity")
                return row.velocity;
            if (key == "fill")
                return row.fill;
            if (key == "water_depth")
                return row.waterDepth;
            if (key == "fall")
                return row.fall;
            if (key == "ground_from")
                return s.groundFrom;
            if (key == "ground_to")
                return s.groundTo;
            if (key == "water_from")
                return row.waterFrom;
            if (key == "water_to")
                return row.waterTo;
            if (key == "invert_from")
                return row.invertFrom;
            if (key == "invert_to")
                return row.invertTo;
            if (key == "depth_from")
                return row.depthFrom;
            if (key == "depth_to")
                return row.depthTo;
            if (key == "cover_from")
                return row.coverFrom;
            return row.coverTo;
        };
        std::vector<std::string> cells;
        for (const OutputColumn *c : shown) {
            const std::string_view key = c->key;
            if (key == "segment")
                cells.push_back(s.id);
            else if (key == "from")
                cells.push_back(s.from);
            else if (key == "to")
                cells.push_back(s.to);
            else if (key == "checks")
                cells.push_back(checksCellOf(row, common.format));
            else
                cells.push_back(formatFloat(c->pattern, value(key), point));
        }
        for (const std::string &copied : read.passed[row.input])
            cells.push_back(copied);
        writer->row(cells);
    }
    Summary summary{
        { "n", formatFloat("0.0##", design.roughness, point), {} },
        { "outlet", design.outlet, {} },
    };
    writer->end(summary);
    if (!texts.profile.empty())
        writeFileAtomically(texts.profile,
                            profileSvg(design, read.segments,
                                       std::string(storm ? "雨水" : "污水") + "管道纵断面图"));
    if (!design.requiredPassed) {
        io.err << "varnholt-calc: a required check failed (see the checks column)\n";
        return kExitChecks;
    }
    return kExitOk;
}

int runLineFile(const std::string &file, const LineTexts &texts, const CommonOptions &common,
                const Streams &io)
{
    if (file == "-")
        return runLine(io.in, "standard input", texts, common, io);
#ifdef _WIN32
    // Bytes as they are: no CRLF turned into LF, no Ctrl+Z taken for the end.
    const int fd = ::open(file.c_str(), O_RDONLY | O_BINARY);
#else
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        throw UsageError(file, std::strerror(errno));
    CheckedInput buffer(fd, true);
    std::istream in(&buffer);
    return runLine(in, file, texts, common, io);
}

} // namespace varnholt::cli
