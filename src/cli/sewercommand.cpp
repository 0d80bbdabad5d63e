// SPDX-License-Identifier: MIT
// size concrete-partial --slope: the sewer sizing of the design checks.
#include "cli/commands.h"

#include "cli/messages.h"
#include "cli/pagerows.h"
#include "cli/ranges.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/sewersizing.h"

#include <memory>
#include <optional>

namespace varnholt::cli {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The design options of sizing, checked: the page's formula, a gravity service.
DesignSettings sizingDesign(const SizeOptions &o, const CommonOptions &common,
                            const MaterialInfo &m)
{
    if (!o.fill.empty())
        throw UsageError("--fill", tr("sizing with --slope finds the fill ratio of each size"));
    if (!o.vmin.empty() || !o.vmax.empty())
        throw UsageError(o.vmin.empty() ? "--vmax" : "--vmin",
                         tr("sizing with --slope checks the velocities of the standard"));
    if (!o.unit.empty() && o.unit != "m3/s")
        throw UsageError("--unit", tr("the concrete-partial page takes its flow in m3/s"));
    checkNumber("--flow", o.flow);
    checkNumber("--slope", o.slope);
    const DesignSettings design = designSettings(common.design);
    if (design.friction.method != FrictionMethod::Handbook || design.friction.zetaSum)
        throw UsageError("--method", tr("sizing takes the page's formula (n = 0.014)"));
    checkDesignOptionsApply(design, m.id);
    return design;
}

// The row taken: the sizing's; without the checks the smallest size that carries the flow
// (flowing full, for a service designed so).
std::size_t chosenRow(const SewerSizing &sizing, bool checks, bool full, double flow)
{
    if (checks)
        return sizing.smallest.value_or(kNone);
    std::size_t chosen = kNone;
    for (std::size_t k = sizing.rows.size(); k-- > 0;)
        if (full ? sizing.rows[k].fullFlow >= flow : sizing.rows[k].carried)
            chosen = k;
    return chosen;
}

std::vector<Column> sizingColumns(const MaterialInfo &m, bool full)
{
    std::vector<Column> columns{
        roleColumn(m.id, FieldRole::Size),     roleColumn(m.id, FieldRole::FillRatio),
        roleColumn(m.id, FieldRole::FlowM3s),  roleColumn(m.id, FieldRole::Velocity),
        roleColumn(m.id, FieldRole::Gradient), listedColumn(ColumnId::PeakFlow)
    };
    // A service designed flowing full is sized by the pipe flowing full.
    if (full) {
        columns.push_back(listedColumn(ColumnId::FullFlow));
        columns.push_back(listedColumn(ColumnId::FullVelocity));
    }
    for (Column c : { listedColumn(ColumnId::Selected), errorColumn(), checksColumn() })
        columns.push_back(std::move(c));
    return columns;
}

// The sizing; none, the refusal written, for a flow so small that its depth lies below what
// the section's functions resolve (their arithmetic fails), as the fill command refuses it.
std::optional<SewerSizing> sizingOf(double flow, double gradient, Service service,
                                    const std::vector<int> &diameters, const std::string &flowText,
                                    const Streams &io)
{
    try {
        return sizeSewer(flow, gradient, service, diameters);
    } catch (const CalcError &) {
        io.err << "varnholt-calc: --flow: "
               << trf("%s m3/s is too small for a depth that the section's functions resolve",
                      { flowText })
               << '\n';
        return std::nullopt;
    }
}

} // namespace

namespace {

// Why no size, or the minimum size though no size passes, was chosen.
std::string choiceMessage(const SizeOptions &o, const SewerSizing &sizing, std::size_t chosen,
                          bool checks)
{
    if (chosen != kNone)
        return trf(
            "no listed size passes every check; DN %s, the minimum size of GB "
            "50014-2021 5.2.10, is selected at i %s, its velocity below the minimum "
            "(5.2.7 item 4: %s)",
            { std::to_string(sizing.rows[chosen].diameterMm), o.slope, "应增设防淤积或清淤措施" });
    return checks
        ? trf("no listed size carries %s m3/s at i %s and passes every check", { o.flow, o.slope })
        : trf("no listed size carries %s m3/s at i %s", { o.flow, o.slope });
}

} // namespace

int runSewerSizing(const SizeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed("concrete-partial");
    const DesignSettings design = sizingDesign(o, common, m);
    std::vector<int> diameters;
    for (const std::string &size :
         pickEntries("--sizes", o.sizes.empty() ? "all" : o.sizes, m.sizes))
        diameters.push_back(std::stoi(size));
    const PageSettings settings = pageSettings(common);
    const NumberLocale point;
    const double flow = readFloat(o.flow, point);
    const double gradient = readFloat(o.slope, point);
    if (!gravityInputsArePositive(gradient, flow, io))
        return kExitFailed;
    const Service service = design.options.service.value_or(Service::Sewage);
    const bool full = flowsFull(service);
    const std::optional<SewerSizing> found
        = sizingOf(flow, gradient, service, diameters, o.flow, io);
    if (!found)
        return kExitFailed;
    const SewerSizing &sizing = *found;
    auto text = [&](Extended value) { return formatFloat(settings.displayPattern, value, point); };
    const std::size_t chosen = chosenRow(sizing, design.options.checks, full, flow);
    const bool byMinimumSize = design.options.checks && sizing.minimumSizeRule;
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(sizingColumns(m, full));
    for (std::size_t k = 0; k < sizing.rows.size(); ++k) {
        const SewerSizeRow &row = sizing.rows[k];
        const std::vector<DesignCheck> none;
        std::vector<std::string> cells{ std::to_string(row.diameterMm),
                                        row.carried ? text(row.fillRatio) : "",
                                        o.flow,
                                        row.carried ? text(row.velocity) : "",
                                        o.slope,
                                        text(row.peak.flow) };
        if (full) {
            cells.push_back(text(row.fullFlow));
            cells.push_back(text(row.fullVelocity));
        }
        cells.push_back(chosen != k ? "" : byMinimumSize ? "yes (5.2.10 minimum size)" : "yes");
        cells.push_back(row.carried ? ""
                                    : tr("more than the peak flow of this size at this slope"));
        cells.push_back(checksCell(design.options.checks ? row.checks : none, common.format));
        writer->row(cells);
    }
    writer->end({});
    if (chosen == kNone || byMinimumSize)
        io.err << "varnholt-calc: " << choiceMessage(o, sizing, chosen, design.options.checks)
               << '\n';
    return chosen == kNone ? kExitChecks : kExitOk;
}

} // namespace varnholt::cli
