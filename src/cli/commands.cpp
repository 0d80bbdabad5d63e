// SPDX-License-Identifier: MIT
// The pipe, table and size commands: one page calculation, or many, printed as rows.
#include "cli/commands.h"

#include "cli/pagerows.h"
#include "cli/ranges.h"
#include "cli/usage.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pages/pageoutcome.h"

#include <cmath>
#include <memory>
#include <utility>

namespace varnholt::cli {

namespace {

std::string listText(const std::vector<std::string> &entries)
{
    std::string text;
    for (const std::string &e : entries)
        text += (text.empty() ? "" : ", ") + e;
    return text;
}

const std::string &sizeEntry(const MaterialInfo &material, const std::string &text)
{
    const std::string *entry = matchEntry(material.sizes, text);
    if (!entry)
        throw UsageError("--size",
                         "'" + text + "' is not in the list of " + material.name + ": "
                             + listText(material.sizes));
    return *entry;
}

const std::string &fillEntry(const std::string &text)
{
    const std::string *entry = matchEntry(fillRatios(), text);
    if (!entry)
        throw UsageError("--fill",
                         "'" + text + "' is not in the fill-ratio list: " + listText(fillRatios()));
    return *entry;
}

// Options that only some pages have.
void refuseUnless(bool applies, const std::string &option, const std::string &text,
                  const char *pages)
{
    if (!applies && !text.empty())
        throw UsageError(option, std::string("applies to ") + pages + " only");
}

// The notices that the window would show, on standard error: those after which the page went
// on, and the closing one.
void reportMessage(const PageResult &result, const std::string &where, const Streams &io)
{
    for (const std::string &notice : result.notices)
        io.err << "varnholt-calc: " << where << notice << '\n';
    if (result.end != PageEnd::Done)
        io.err << "varnholt-calc: " << where << result.message << '\n';
}

// "size 100, h/D 0.50, 0.3: " for the message of a table or size row.
std::string rowName(const PageInput &in, const std::string &value)
{
    return "size " + in.size + (in.fillRatio.empty() ? "" : ", h/D " + in.fillRatio) + ", " + value
        + ": ";
}

} // namespace

std::vector<std::pair<std::string, std::string>> pipeInputsUsed(const PageInput &in,
                                                                const MaterialInfo &m)
{
    std::vector<std::pair<std::string, std::string>> used{ { "material", m.name },
                                                           { "size", in.size } };
    const bool partial = m.id == Material::ConcretePartial;
    if (partial) {
        used.push_back({ "fill", in.fillRatio });
        used.push_back({ "mode", std::to_string(in.partialMode) });
    }
    if (!in.flow.empty()) {
        used.push_back({ "flow", in.flow });
        used.push_back({ "unit",
                         partial || in.unit == FlowUnit::CubicMetresPerSecond ? "m3/s"
                             : in.unit == FlowUnit::LitresPerSecond           ? "l/s"
                                                                              : "m3/h" });
    }
    if (!in.gradient.empty())
        used.push_back({ "slope", in.gradient });
    if (!in.velocity.empty())
        used.push_back({ "velocity", in.velocity });
    used.push_back({ "length", in.length });
    return used;
}

std::vector<std::pair<std::string, std::string>> pipeSettingsUsed(const PageSettings &s,
                                                                  const MaterialInfo &m)
{
    std::vector<std::pair<std::string, std::string>> used;
    if (m.id == Material::Steel || m.id == Material::CastIron)
        used.push_back(
            { "formula",
              s.formula == FrictionFormula::HazenWilliams ? "hazen-williams" : "shevelev" });
    if (m.id == Material::Steel)
        used.push_back({ "wall", s.wallThickness });
    if (m.id == Material::Upvc)
        used.push_back({ "rating", s.upvcRating == UpvcRating::Mpa100 ? "1.00" : "0.63" });
    used.push_back({ "local_ratio", s.localLossRatio });
    used.push_back({ "pattern", s.displayPattern });
    return used;
}

void checkPipeNumbers(const PipeOptions &o)
{
    for (const auto &[option, text] :
         { std::pair<const char *, const std::string &>{ "--flow", o.flow },
           { "--length", o.length },
           { "--slope", o.slope },
           { "--velocity", o.velocity } })
        if (!text.empty())
            checkNumber(option, text);
}

const char *partialModeText(int mode)
{
    static const char *const kModes[]
        = { "", "1 Q+DN+h/D => v+i", "2 DN+h/D+i => Q+v", "3 DN+h/D+v => Q+i" };
    return mode >= 1 && mode <= 3 ? kModes[mode] : "";
}

namespace {

// The partly-full page's mode: the one given, or the one that the flow, slope or velocity
// given picks; an option that the mode does not read is refused.
int partialMode(const PipeOptions &o)
{
    const std::pair<const char *, const std::string *> inputs[]
        = { { "--flow", &o.flow }, { "--slope", &o.slope }, { "--velocity", &o.velocity } };
    if (o.mode == 0) {
        int picked = 0;
        for (int k = 0; k < 3; ++k) {
            if (inputs[k].second->empty())
                continue;
            if (picked != 0)
                throw UsageError(inputs[k].first,
                                 std::string("give one of --flow, --slope and --velocity, not "
                                             "both this and ")
                                     + inputs[picked - 1].first
                                     + "; the one given picks the mode (or give --mode)");
            picked = k + 1;
        }
        if (picked == 0)
            throw UsageError("--flow",
                             "concrete-partial needs one of --flow (mode 1 Q+DN+h/D => v+i), "
                             "--slope (mode 2 DN+h/D+i => Q+v) or --velocity (mode 3 "
                             "DN+h/D+v => Q+i)");
        return picked;
    }
    if (o.mode < 1 || o.mode > 5)
        throw UsageError("--mode", std::to_string(o.mode) + " is not a mode from 1 to 5");
    if (o.mode <= 3)
        for (int k = 0; k < 3; ++k)
            if (k != o.mode - 1 && !inputs[k].second->empty())
                throw UsageError(inputs[k].first,
                                 std::string("does not apply to concrete-partial mode ")
                                     + partialModeText(o.mode));
    return o.mode;
}

} // namespace

PageInput pipeInput(const PipeOptions &o, const MaterialInfo &m, const PageSettings &settings)
{
    PageInput in;
    fillPipeInput(o, m, settings, in);
    return in;
}

void fillPipeInput(const PipeOptions &o, const MaterialInfo &m, const PageSettings &settings,
                   PageInput &in)
{
    const bool full = m.id == Material::ConcreteFull;
    const bool partial = m.id == Material::ConcretePartial;
    refuseUnless(full || partial, "--slope", o.slope, "concrete-full and concrete-partial");
    refuseUnless(partial, "--fill", o.fill, "concrete-partial");
    refuseUnless(partial, "--velocity", o.velocity, "concrete-partial");
    if (!partial && o.mode != 0)
        throw UsageError("--mode", "applies to concrete-partial only");
    if (full && !o.flow.empty() && !o.slope.empty())
        throw UsageError("--slope",
                         "concrete-full computes from a flow or from a slope, not from both");
    in.material = m.id;
    in.unit = flowUnitNamed("--unit", o.unit);
    if (partial && !o.unit.empty() && in.unit != FlowUnit::CubicMetresPerSecond)
        throw UsageError("--unit", "the concrete-partial page takes its flow in m3/s");
    in.partialMode = partial ? partialMode(o) : 1;
    in.flow = o.flow;
    if (o.size.empty())
        in.size.clear();
    else
        in.size = sizeEntry(m, o.size);
    in.length = o.length;
    in.gradient = o.slope;
    in.velocity = o.velocity;
    if (o.fill.empty())
        in.fillRatio.clear();
    else
        in.fillRatio = fillEntry(o.fill);
    in.settings = settings;
}

namespace {

std::vector<Column> fieldColumns(const MaterialInfo &m)
{
    std::vector<Column> columns;
    for (PageField f : pageFields(m.id))
        columns.push_back(fieldColumn(m.id, f));
    return columns;
}

// The columns of a table or size listing: size, [fill ratio], the fields, 1000i, extras.
std::vector<Column> listingColumns(const MaterialInfo &m, const std::vector<Column> &extras)
{
    std::vector<Column> columns{ { "size", m.sizeCaption } };
    if (m.id == Material::ConcretePartial)
        columns.push_back({ "fill", "充满度 (h/D)" });
    for (const Column &c : fieldColumns(m))
        columns.push_back(c);
    columns.push_back(thousandGradientColumn());
    columns.insert(columns.end(), extras.begin(), extras.end());
    columns.push_back(errorColumn());
    return columns;
}

std::vector<std::string> listingCells(const PageInput &in, const PageResult &result)
{
    std::vector<std::string> cells{ in.size };
    if (in.material == Material::ConcretePartial)
        cells.push_back(in.fillRatio);
    appendFieldCells(in.material, result, cells);
    cells.push_back(thousandGradientText(result, in.settings));
    return cells;
}

} // namespace

void checkNumber(const std::string &option, const std::string &text)
{
    try {
        (void)readFloat(text, NumberLocale{});
    } catch (const CalcError &error) {
        std::string detail = errorBoxText(error.message());
        if (text.find(',') != std::string::npos)
            detail += " Numbers take a decimal point; decimal commas are read in batch files "
                      "whose cells are separated by semicolons.";
        throw UsageError(option, detail);
    }
}

const MaterialInfo &materialNamed(const std::string &name)
{
    if (const MaterialInfo *m = findMaterial(name))
        return *m;
    throw UsageError("MATERIAL", "'" + name + "' is not one of " + materialNames());
}

FlowUnit flowUnitNamed(const std::string &option, const std::string &name)
{
    const std::string unit = foldedName(name);
    if (unit == "m3/h" || unit.empty())
        return FlowUnit::CubicMetresPerHour;
    if (unit == "m3/s")
        return FlowUnit::CubicMetresPerSecond;
    if (unit == "l/s")
        return FlowUnit::LitresPerSecond;
    throw UsageError(option, "'" + name + "' is not one of m3/h, m3/s, l/s");
}

PageSettings pageSettings(const CommonOptions &common)
{
    PageSettings s;
    const std::string formula = foldedName(common.formula);
    if (formula != "shevelev" && formula != "hazen-williams" && formula != "舍维列夫"
        && formula != "海曾-威廉")
        throw UsageError("--formula",
                         "'" + common.formula + "' is not one of shevelev, hazen-williams");
    s.formula = formula == "hazen-williams" || formula == "海曾-威廉"
        ? FrictionFormula::HazenWilliams
        : FrictionFormula::Shevelev;
    static const std::vector<std::string> ratings{ "0.63", "1.00" };
    const std::string *rating = matchEntry(ratings, common.rating);
    if (!rating)
        throw UsageError("--rating", "'" + common.rating + "' is not one of 0.63, 1.00 (MPa)");
    s.upvcRating = *rating == "1.00" ? UpvcRating::Mpa100 : UpvcRating::Mpa063;
    checkNumber("--wall", common.wall);
    checkNumber("--local-ratio", common.localRatio);
    s.wallThickness = common.wall;
    s.localLossRatio = common.localRatio;
    try {
        (void)formatFloat(common.pattern, 0, NumberLocale{});
    } catch (const CalcError &error) {
        throw UsageError("--pattern", errorBoxText(error.message()));
    }
    s.displayPattern = common.pattern;
    return s;
}

int runPipe(const PipeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    const PageInput in = pipeInput(o, m, pageSettings(common));
    checkPipeNumbers(o);
    const PageResult result = calculatePage(in);
    std::vector<Column> columns{ { "size", m.sizeCaption } };
    for (const Column &c : fieldColumns(m))
        columns.push_back(c);
    std::vector<std::string> cells{ in.size };
    appendFieldCells(m.id, result, cells);
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(columns);
    writer->row(cells);
    Summary summary;
    if (common.format == Format::Json) {
        summary.push_back({ "status",
                            result.end == PageEnd::Done         ? "done"
                                : result.end == PageEnd::Notice ? "notice"
                                                                : "error",
                            {} });
        summary.push_back({ "message", result.message, {} });
    }
    if (common.format != Format::Csv) {
        summary.push_back({ "inputs", "", pipeInputsUsed(in, m) });
        summary.push_back({ "settings", "", pipeSettingsUsed(in.settings, m) });
    }
    writer->end(summary);
    reportMessage(result, "", io);
    return result.end == PageEnd::Done ? kExitOk : kExitFailed;
}

int runTable(const TableOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    const bool full = m.id == Material::ConcreteFull;
    const bool partial = m.id == Material::ConcretePartial;
    if (o.flows.empty() == o.slopes.empty())
        throw UsageError(full ? "" : "--flows",
                         full ? "give either --flows or --slopes" : "is required");
    refuseUnless(full, "--slopes", o.slopes, "concrete-full");
    if (!partial && !o.fills.empty())
        throw UsageError("--fills", "applies to concrete-partial only");
    PipeOptions base;
    base.material = o.material;
    base.unit = o.unit;
    base.length = o.length;
    // Written one at a time: a table of a million flows holds no list of them.
    const RangeValues values
        = o.slopes.empty() ? RangeValues("--flows", o.flows) : RangeValues("--slopes", o.slopes);
    const std::vector<std::string> sizes
        = pickEntries("--sizes", o.sizes.empty() ? "all" : o.sizes, m.sizes);
    const std::vector<std::string> fills = partial
        ? pickEntries("--fills", o.fills.empty() ? "all" : o.fills, fillRatios())
        : std::vector<std::string>{ "" };
    const PageSettings settings = pageSettings(common);
    // Every row takes the same options: a usage error shows in the first, before any output.
    PipeOptions first = base;
    first.size = sizes.front();
    first.fill = fills.front();
    (o.slopes.empty() ? first.flow : first.slope) = values[0];
    (void)pipeInput(first, m, settings);
    checkPipeNumbers(first);
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(listingColumns(m, {}));
    bool allDone = true;
    for (const std::string &size : sizes) {
        for (const std::string &fill : fills) {
            for (std::size_t k = 0; k < values.size(); ++k) {
                const std::string value = values[k];
                PipeOptions row = base;
                row.size = size;
                row.fill = fill;
                (o.slopes.empty() ? row.flow : row.slope) = value;
                const PageInput in = pipeInput(row, m, settings);
                const PageResult result = calculatePage(in);
                std::vector<std::string> cells = listingCells(in, result);
                cells.push_back(result.message);
                writer->row(cells);
                reportMessage(result, rowName(in, value), io);
                allDone = allDone && result.end == PageEnd::Done;
            }
        }
    }
    writer->end({});
    return allDone ? kExitOk : kExitFailed;
}

int runSize(const SizeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    const bool partial = m.id == Material::ConcretePartial;
    if (o.flow.empty())
        throw UsageError("--flow", "is required");
    if (partial && o.fill.empty())
        throw UsageError("--fill", "is required for concrete-partial");
    // A bound of "none" (or none given) leaves that side of the range open.
    auto bound = [](const char *option, const std::string &text, double open) {
        if (text.empty() || foldedName(text) == "none")
            return open;
        checkNumber(option, text);
        return readFloat(text, NumberLocale{});
    };
    const double vmin = bound("--vmin", o.vmin, -HUGE_VAL);
    const double vmax = bound("--vmax", o.vmax, HUGE_VAL);
    if (vmin > vmax)
        throw UsageError("--vmin",
                         o.vmin + " is above --vmax " + o.vmax + "; the range is VMIN to VMAX");
    const PageSettings settings = pageSettings(common);
    auto rowOptions = [&](const std::string &size) {
        return PipeOptions{ o.material, size, o.flow, o.unit, o.length, "", o.fill, "", 0 };
    };
    // Usage errors before any output.
    (void)pipeInput(rowOptions(m.sizes.front()), m, settings);
    checkPipeNumbers(rowOptions(m.sizes.front()));
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(listingColumns(m, { { "in_range", "流速范围内" } }));
    bool allDone = true;
    for (const std::string &size : m.sizes) {
        const PageInput in = pipeInput(rowOptions(size), m, settings);
        const PageResult result = calculatePage(in);
        std::vector<std::string> cells = listingCells(in, result);
        const auto &v = result.value(PageField::Velocity);
        cells.push_back(!v ? "" : (*v >= vmin && *v <= vmax) ? "yes" : "no");
        cells.push_back(result.message);
        writer->row(cells);
        reportMessage(result, rowName(in, o.flow), io);
        allDone = allDone && result.end == PageEnd::Done;
    }
    writer->end({});
    return allDone ? kExitOk : kExitFailed;
}

} // namespace varnholt::cli
