// SPDX-License-Identifier: MIT
// The pipe, table and size commands: one page calculation, or many, printed as rows.
#include "cli/commands.h"

#include "cli/messages.h"
#include "cli/names.h"
#include "cli/pagerows.h"
#include "cli/ranges.h"
#include "cli/safetext.h"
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

bool findSetting(const PageEntry &page, SettingId id)
{
    for (const SettingId s : page.settings)
        if (s == id)
            return true;
    return false;
}

std::string listText(const std::vector<std::string> &entries)
{
    std::string text;
    for (const std::string &e : entries)
        text += (text.empty() ? "" : ", ") + e;
    return text;
}

// "DN100", "dn 100" or "DN100mm" as spreadsheets of pipe lists write a size: its number.
std::string_view withoutDn(std::string_view text)
{
    if (text.size() > 2 && (text[0] == 'D' || text[0] == 'd')
        && (text[1] == 'N' || text[1] == 'n')) {
        text.remove_prefix(2);
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        if (text.size() > 2
            && (text.substr(text.size() - 2) == "mm" || text.substr(text.size() - 2) == "MM"))
            text.remove_suffix(2);
    }
    return text;
}

// The settings that a physical pipe bounds, as the command line gives them: a wall and a
// local loss are not negative. (The window's settings page keeps its own rules.)
void checkSettingRanges(const CommonOptions &common)
{
    checkNumber("--wall", common.wall);
    checkNumber("--local-ratio", common.localRatio);
    const NumberLocale point;
    if (readFloat(common.wall, point) < 0)
        throw UsageError("--wall",
                         trf("'%s' mm is below 0; a wall is at least 0 mm", { common.wall }));
    if (readFloat(common.localRatio, point) < 0)
        throw UsageError("--local-ratio",
                         trf("'%s' is below 0; a local loss is at least 0", { common.localRatio }));
}

// A wall that the page takes off the diameter (steel from DN 100) leaves a bore: it is
// thinner than half the DN.
void checkWallFits(const MaterialInfo &m, const PageInput &in)
{
    const auto &settings = m.page->settings;
    if (in.size.empty()
        || std::find(settings.begin(), settings.end(), SettingId::WallThickness) == settings.end())
        return;
    const NumberLocale point;
    const double dn = readFloat(in.size, point);
    if (dn >= 100 && !(2 * readFloat(in.settings.wallThickness, point) < dn))
        throw UsageError(
            "--wall",
            trf("'%s' mm is not below half of DN %s (%s mm)",
                { in.settings.wallThickness, in.size, formatFloat("0.##", dn / 2, point) }));
}

const std::string &sizeEntry(const MaterialInfo &material, const std::string &text)
{
    const std::string *entry = matchEntry(material.sizes, withoutDn(text));
    if (!entry)
        throw UsageError("--size",
                         trf("'%s' is not in the list of %s: %s",
                             { text, material.name, listText(material.sizes) }));
    return *entry;
}

const std::string &fillEntry(const std::string &text)
{
    const std::string *entry = matchEntry(fillRatios(), text);
    if (!entry)
        throw UsageError(
            "--fill",
            trf("'%s' is not in the fill-ratio list: %s", { text, listText(fillRatios()) }));
    return *entry;
}

// Options that only the pages that read their field have.
void refuseUnless(const MaterialInfo &m, FieldRole role, const char *option,
                  const std::string &text)
{
    if (text.empty())
        return;
    const PageFieldEntry *field = findField(*m.page, role);
    if (!field || !isRead(field->use))
        throw UsageError(
            option,
            trf("applies to %s only", { joinNames(pageNamesReading(role), ", ", tr(" and ")) }));
}

} // namespace

std::vector<std::pair<std::string, std::string>> pipeInputsUsed(const PageInput &in,
                                                                const MaterialInfo &m)
{
    std::vector<std::pair<std::string, std::string>> used{ { "material", m.name },
                                                           { "size", in.size } };
    if (findField(*m.page, FieldRole::FillRatio))
        used.push_back({ "fill", in.fillRatio });
    if (findField(*m.page, FieldRole::Mode))
        used.push_back({ "mode", std::to_string(in.partialMode) });
    if (!in.flow.empty()) {
        used.push_back({ "flow", in.flow });
        used.push_back(
            { "unit",
              flowUnit(m.page->usesFlowPanel ? in.unit : FlowUnit::CubicMetresPerSecond).name });
    }
    if (!in.gradient.empty())
        used.push_back({ "slope", in.gradient });
    if (!in.velocity.empty())
        used.push_back({ "velocity", in.velocity });
    used.push_back({ "length", in.length });
    return used;
}

std::vector<std::pair<std::string, std::string>>
pipeSettingsUsed(const PageSettings &s, const MaterialInfo &m, const FrictionOptions &friction)
{
    std::vector<std::pair<std::string, std::string>> used;
    const std::vector<std::pair<std::string, std::string>> method = methodUsed(friction);
    const bool hasFormula = findSetting(*m.page, SettingId::Formula);
    for (const SettingId setting : m.page->settings) {
        switch (setting) {
        case SettingId::LocalLossRatio:
            if (friction.zetaSum)
                used.push_back({ "zeta", formatGeneral(*friction.zetaSum, NumberLocale{}) });
            else
                used.push_back({ "local_ratio", s.localLossRatio });
            if (!hasFormula)
                used.insert(used.end(), method.begin(), method.end());
            break;
        case SettingId::Formula:
            if (!method.empty())
                used.insert(used.end(), method.begin(), method.end());
            for (const FormulaEntry &f : formulas())
                if (f.id == s.formula && method.empty())
                    used.push_back({ "formula", f.name });
            break;
        case SettingId::WallThickness:
            used.push_back({ "wall", s.wallThickness });
            break;
        case SettingId::Precision:
            used.push_back({ "pattern", s.displayPattern });
            break;
        case SettingId::UpvcRating:
            for (const RatingEntry &r : upvcRatings())
                if (r.id == s.upvcRating)
                    used.push_back({ "rating", r.name });
            break;
        }
    }
    return used;
}

int exitStatus(bool allDone, bool allPassed)
{
    return !allDone ? kExitFailed : !allPassed ? kExitChecks : kExitOk;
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

// The inputs of which a mode of the partly-full page reads some: one of them picks the mode.
struct ModeInput {
    const char *option;
    FieldRole role;
    const std::string &text;
};

// The mode of a page with modes: the one given, or the one that the only input given of
// flow, slope and velocity picks (the first mode that reads that input and none of the
// others); an input that the mode does not read is refused.
int pageMode(const PipeOptions &o, const MaterialInfo &m, int modes)
{
    const ModeInput inputs[] = { { "--flow", FieldRole::FlowM3s, o.flow },
                                 { "--slope", FieldRole::Gradient, o.slope },
                                 { "--velocity", FieldRole::Velocity, o.velocity } };
    if (o.mode == 0) {
        const ModeInput *given = nullptr;
        for (const ModeInput &input : inputs) {
            if (input.text.empty())
                continue;
            if (given)
                throw UsageError(input.option,
                                 trf("give one of --flow, --slope and --velocity, not both "
                                     "this and %s; the one given picks the mode (or give --mode)",
                                     { given->option }));
            given = &input;
        }
        if (!given)
            throw UsageError("--flow",
                             trf("%s needs one of --flow (mode 1 Q+DN+h/D => v+i), --slope "
                                 "(mode 2 DN+h/D+i => Q+v) or --velocity (mode 3 DN+h/D+v "
                                 "=> Q+i)",
                                 { m.name }));
        for (int mode = 1; mode <= modes; ++mode) {
            bool only = true;
            for (const ModeInput &input : inputs)
                only = only
                    && modeReads(static_cast<PartialFlowMode>(mode), input.role)
                        == (&input == given);
            if (only)
                return mode;
        }
        throw UsageError(given->option, trf("picks no mode of %s", { m.name }));
    }
    if (o.mode < 1 || o.mode > modes)
        throw UsageError("--mode",
                         trf("%s is not a mode from 1 to %s",
                             { std::to_string(o.mode), std::to_string(modes) }));
    if (o.mode <= 3)
        for (const ModeInput &input : inputs)
            if (!input.text.empty() && !modeReads(static_cast<PartialFlowMode>(o.mode), input.role))
                throw UsageError(
                    input.option,
                    trf("does not apply to %s mode %s", { m.name, partialModeText(o.mode) }));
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
    refuseUnless(m, FieldRole::Gradient, "--slope", o.slope);
    refuseUnless(m, FieldRole::FillRatio, "--fill", o.fill);
    refuseUnless(m, FieldRole::Velocity, "--velocity", o.velocity);
    const PageFieldEntry *mode = findField(*m.page, FieldRole::Mode);
    if (!mode && o.mode != 0)
        throw UsageError("--mode",
                         trf("applies to %s only",
                             { joinNames(pageNamesReading(FieldRole::Mode), ", ", tr(" and ")) }));
    // A page with the flow panel and a gradient field computes from one of them.
    if (!mode && m.page->usesFlowPanel && !o.flow.empty() && !o.slope.empty())
        throw UsageError("--slope",
                         trf("%s computes from a flow or from a slope, not from both", { m.name }));
    in.material = m.id;
    in.unit = flowUnitNamed("--unit", o.unit);
    if (!m.page->usesFlowPanel && !o.unit.empty() && in.unit != FlowUnit::CubicMetresPerSecond)
        throw UsageError("--unit", trf("the %s page takes its flow in m3/s", { m.name }));
    in.partialMode = mode ? pageMode(o, m, static_cast<int>(mode->options.size())) : 1;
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
    checkWallFits(m, in);
}

namespace {

std::vector<Column> fieldColumns(const MaterialInfo &m)
{
    std::vector<Column> columns;
    for (PageField f : pageFields(m.id))
        columns.push_back(fieldColumn(m.id, f));
    return columns;
}

} // namespace

void checkNumber(const std::string &option, const std::string &text)
{
    try {
        (void)readFloat(text, NumberLocale{});
    } catch (const CalcError &error) {
        std::string detail = errorBoxText(error.message());
        if (text.find(',') != std::string::npos)
            detail += tr(" Numbers take a decimal point; decimal commas are read in batch files "
                         "whose cells are separated by semicolons.");
        throw UsageError(option, detail);
    }
}

const MaterialInfo &materialNamed(const std::string &name)
{
    if (const MaterialInfo *m = findMaterial(name))
        return *m;
    throw refusedName("MATERIAL", name, materialEntries());
}

FlowUnit flowUnitNamed(const char *option, const std::string &name)
{
    if (name.empty())
        return flowUnits()[0].id;
    if (const FlowUnitEntry *unit = findFlowUnit(name))
        return unit->id; // a unit's own name as it is (its folded name is itself)
    if (const FlowUnitEntry *unit = findFlowUnit(foldedName(name)))
        return unit->id; // the common case: a unit's own name
    if (const FlowUnitEntry *unit = findFlowUnit(foldedUnit(name)))
        return unit->id;
    throw refusedName(option, name, flowUnitEntries());
}

PageSettings pageSettings(const CommonOptions &common)
{
    PageSettings s;
    // A formula by its name in any case, or by the caption of its option.
    const std::string folded = foldedName(common.formula);
    const FormulaEntry *formula = findFormula(folded);
    for (const FormulaEntry &f : formulas())
        if (!formula && folded == foldedName(f.caption))
            formula = &f;
    if (!formula) {
        std::vector<NameEntry> entries;
        for (const FormulaEntry &f : formulas())
            entries.push_back({ f.name, f.caption });
        throw refusedName("--formula", common.formula, entries);
    }
    s.formula = formula->id;
    // A rating by value, as the sizes are: "1" is "1.00".
    const std::vector<std::string> ratings = ratingNames();
    const std::string *ratingText = matchEntry(ratings, common.rating);
    const RatingEntry *rating = ratingText ? findRating(*ratingText) : nullptr;
    if (!rating)
        throw UsageError(
            "--rating",
            trf("'%s' is not one of %s (MPa)", { common.rating, joinNames(ratings, ", ", ", ") }));
    s.upvcRating = rating->id;
    checkSettingRanges(common);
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

void reportMessage(const PageResult &result, const std::string &where, const Streams &io)
{
    for (const std::string &notice : result.notices)
        io.err << "varnholt-calc: " << escapeControls(where + notice) << '\n';
    if (result.end != PageEnd::Done)
        io.err << "varnholt-calc: " << escapeControls(where + result.message) << '\n';
}

int runPipe(const PipeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    const PageInput in = pipeInput(o, m, pageSettings(common));
    checkPipeNumbers(o);
    const DesignSettings design = designSettings(common.design);
    checkDesignOptionsApply(design, in.material);
    checkDesignApplies(design, in);
    PageResult result = calculatePage(in, design.calculation());
    const std::vector<DesignCheck> &checks = result.checks;
    std::vector<Column> columns{ { fieldKey(FieldRole::Size), m.sizeCaption } };
    for (const Column &c : fieldColumns(m))
        columns.push_back(c);
    columns.push_back(checksColumn());
    std::vector<std::string> cells{ in.size };
    appendFieldCells(m.id, result, cells);
    cells.push_back(checksCell(checks, common.format));
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(columns);
    writer->row(cells);
    Summary summary;
    if (common.format == Format::Json || common.format == Format::Xlsx) {
        summary.push_back({ "status",
                            result.end == PageEnd::Done         ? "done"
                                : result.end == PageEnd::Notice ? "notice"
                                                                : "error",
                            {} });
        summary.push_back({ "message", result.message, {} });
    }
    if (common.format != Format::Csv) {
        summary.push_back({ "inputs", "", pipeInputsUsed(in, m) });
        summary.push_back({ "settings", "", pipeSettingsUsed(in.settings, m, design.friction) });
    }
    if (common.format == Format::Xlsx) // every check, passed or not, on the second sheet
        summary.push_back({ "checks", "", checkOutcomes(checks) });
    writer->end(summary);
    reportMessage(result, "", io);
    return exitStatus(result.end == PageEnd::Done, allPassed(checks));
}

} // namespace varnholt::cli
