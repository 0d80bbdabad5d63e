// SPDX-License-Identifier: MIT
// size concrete-partial --slope: the sewer sizing of the design checks.
#include "cli/commands.h"

#include "cli/pagerows.h"

#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/sewersizing.h"

#include <memory>

namespace varnholt::cli {

int runSewerSizing(const SizeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed("concrete-partial");
    if (!o.fill.empty())
        throw UsageError("--fill", "sizing with --slope finds the fill ratio of each size");
    if (!o.vmin.empty() || !o.vmax.empty())
        throw UsageError(o.vmin.empty() ? "--vmax" : "--vmin",
                         "sizing with --slope checks the velocities of the standard");
    if (!o.unit.empty() && o.unit != "m3/s")
        throw UsageError("--unit", "the concrete-partial page takes its flow in m3/s");
    checkNumber("--flow", o.flow);
    checkNumber("--slope", o.slope);
    const DesignSettings design = designSettings(common.design);
    if (design.friction.method != FrictionMethod::Handbook || design.friction.zetaSum)
        throw UsageError("--method", "sizing takes the page's formula (n = 0.014)");
    const PageSettings settings = pageSettings(common);
    const NumberLocale point;
    const double flow = readFloat(o.flow, point);
    const double gradient = readFloat(o.slope, point);
    if (!gravityInputsArePositive(gradient, flow, io))
        return kExitFailed;
    const SewerSizing sizing
        = sizeSewer(flow, gradient, design.options.service.value_or(Service::Sewage));
    auto text = [&](Extended value) { return formatFloat(settings.displayPattern, value, point); };
    // Without the checks the smallest size that carries the flow is taken.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t chosen = sizing.smallest.value_or(kNone);
    if (!design.options.checks) {
        chosen = kNone;
        for (std::size_t k = sizing.rows.size(); k-- > 0;)
            if (sizing.rows[k].carried)
                chosen = k;
    }
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin({ roleColumn(m.id, FieldRole::Size), roleColumn(m.id, FieldRole::FillRatio),
                    roleColumn(m.id, FieldRole::FlowM3s), roleColumn(m.id, FieldRole::Velocity),
                    roleColumn(m.id, FieldRole::Gradient), listedColumn(ColumnId::PeakFlow),
                    listedColumn(ColumnId::Selected), errorColumn(), checksColumn() });
    for (std::size_t k = 0; k < sizing.rows.size(); ++k) {
        const SewerSizeRow &row = sizing.rows[k];
        const std::vector<DesignCheck> none;
        const std::vector<DesignCheck> &checks = design.options.checks ? row.checks : none;
        writer->row({ std::to_string(row.diameterMm), row.carried ? text(row.fillRatio) : "",
                      o.flow, row.carried ? text(row.velocity) : "", o.slope, text(row.peak.flow),
                      chosen == k ? "yes" : "",
                      row.carried ? "" : "more than the peak flow of this size at this slope",
                      checksCell(checks, common.format) });
    }
    writer->end({});
    if (chosen == kNone) {
        io.err << "varnholt-calc: no listed size carries " << o.flow << " m3/s at i " << o.slope
               << (design.options.checks ? " and passes every check" : "") << '\n';
        return kExitChecks;
    }
    return kExitOk;
}

} // namespace varnholt::cli
