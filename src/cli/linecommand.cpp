// SPDX-License-Identifier: MIT
#include "cli/linecommand.h"

#include "cli/checkedio.h"
#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "cli/linereader.h"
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
// The output columns; the row's cells come from the segment and its computed row.
using CellValue = double (*)(const LineRow &, const LineSegment &);
struct OutputColumn {
    const char *key;
    const char *caption;
    const char *pattern; // the digits shown; empty: a text
    CellValue value; // null: a text
};

#define VARNHOLT_ROW(member)                                                                       \
    [](const LineRow &r, const LineSegment &) -> double { return r.member; }
#define VARNHOLT_INPUT(member)                                                                     \
    [](const LineRow &, const LineSegment &s) -> double { return s.member; }

const OutputColumn kColumns[] = {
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

bool sewageOnly(std::string_view key)
{
    return key == "average_flow" || key == "kz";
}

bool stormOnly(std::string_view key)
{
    return key == "time" || key == "intensity";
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

// --rain A1,C,b,n[,F]: required by storm and combined lines, refused by sewage ones.
std::optional<RainFormula> rainFormula(const LineTexts &t, bool storm)
{
    if (t.rain.empty()) {
        if (storm)
            throw UsageError("--rain",
                             "a " + t.service
                                 + " line needs the local storm formula A1,C,b,n "
                                   "(q = 167 A1 (1 + C lg P) / (t + b)^n)");
        return std::nullopt;
    }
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
            throw UsageError("--sizes", error.message());
        }
        if (dn <= 0)
            throw UsageError("--sizes", "'" + part + "' is not a size above 0");
        sizes.push_back(dn);
    }
    return sizes;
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
        throw UsageError("--connection", "'" + t.connection + "' is not one of crown, water");
    o.minCover = positiveOption("--min-cover", t.minCover, true);
    o.sizes = sizeList(t.sizes);
    if (!t.n.empty())
        o.roughness = positiveOption("--n", t.n, false);
    return o;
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

// The file's layout and segments; exit 2 (with the messages) when a cell cannot be read.
struct ReadLine {
    LineLayout layout;
    LineFile file;
};

ReadLine readLine(std::istream &in, const std::string &source, const LineTexts &texts)
{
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
    std::vector<std::string> resultKeys;
    for (const OutputColumn &c : kColumns)
        resultKeys.emplace_back(c.key);
    CellDecoder headerDecoder(encoding);
    ReadLine read;
    read.layout = readLineHeader(header, source, headerDecoder, resultKeys);
    // A semicolon between the cells is what spreadsheets write where the comma is the
    // decimal separator: their numbers then have decimal commas.
    read.file = readLineSegments(reader, read.layout, encoding, source, reader.delimiter() == ';');
    return read;
}

// The row's message for a refusal of the design: its line and column when it names a
// segment; an option's refusal is thrown as the option's.
std::string refusalText(const LineInputError &error, const LineFile &file)
{
    if (error.segment() < file.lines.size()) {
        std::string where = "line " + std::to_string(file.lines[error.segment()]);
        if (!error.field().empty())
            where += ", column " + error.field();
        return where + ": " + error.what();
    }
    if (error.field() == "sizes" || error.field() == "n" || error.field() == "rain")
        throw UsageError("--" + error.field(), error.what());
    return error.what();
}

void writeTable(const LineDesign &design, const ReadLine &read, bool storm, Format format,
                std::ostream &out)
{
    std::vector<Column> columns;
    std::vector<const OutputColumn *> shown;
    for (const OutputColumn &c : kColumns) {
        if ((storm && sewageOnly(c.key)) || (!storm && stormOnly(c.key)))
            continue;
        const std::string_view key = c.key;
        Column column{ c.key, c.caption, !c.value && key != "checks" };
        column.json = key == "checks";
        columns.push_back(column);
        shown.push_back(&c);
    }
    for (const std::size_t p : read.layout.passed)
        columns.push_back({ read.layout.names[p], read.layout.names[p], true });
    const NumberLocale point;
    const std::unique_ptr<RowWriter> writer = makeWriter(format, out);
    writer->begin(columns);
    std::vector<std::string> cells;
    for (const LineRow &row : design.rows) {
        const LineSegment &s = read.file.segments[row.input];
        cells.clear();
        for (const OutputColumn *c : shown) {
            const std::string_view key = c->key;
            if (c->value)
                cells.push_back(formatFloat(c->pattern, c->value(row, s), point));
            else if (key == "checks")
                cells.push_back(checksCellOf(row, format));
            else
                cells.push_back(key == "segment" ? s.id : key == "from" ? s.from : s.to);
        }
        for (const std::string &copied : read.file.passed[row.input])
            cells.push_back(copied);
        writer->row(cells);
    }
    writer->end({ { "n", formatFloat("0.0##", design.roughness, point), {} },
                  { "outlet", design.outlet, {} } });
}

} // namespace

int runLine(std::istream &in, const std::string &source, const LineTexts &texts,
            const CommonOptions &common, const Streams &io)
{
    const LineOptions options = lineOptions(texts);
    const ReadLine read = readLine(in, source, texts);
    if (!read.file.errors.empty()) {
        for (const std::string &e : read.file.errors)
            io.err << "varnholt-calc: " << escapeControls(source + ": " + e) << '\n';
        return kExitUsage;
    }
    LineDesign design;
    try {
        design = designLine(read.file.segments, options);
    } catch (const LineInputError &error) {
        io.err << "varnholt-calc: " << escapeControls(source + ": " + refusalText(error, read.file))
               << '\n';
        return kExitUsage;
    }
    const bool storm = options.service != LineService::Sewage;
    writeTable(design, read, storm, common.format, io.out);
    if (!texts.profile.empty())
        writeFileAtomically(texts.profile,
                            profileSvg(design, read.file.segments,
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
