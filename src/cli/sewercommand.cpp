// SPDX-License-Identifier: MIT
// size concrete-partial --slope: the sewer sizing of the design checks.
#include "cli/commands.h"

#include "cli/pagerows.h"
#include "cli/ranges.h"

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
    if (design.method != FrictionMethod::Handbook || design.zetaSum)
        throw UsageError("--method", "sizing takes the page's formula (n = 0.014)");
    checkDesignOptionsApply(design, m.id);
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
    const SewerSizing sizing = sizeSewer(flow, gradient, service, diameters);
    auto text = [&](Extended value) { return formatFloat(settings.displayPattern, value, point); };
    // Without the checks the smallest size that carries the flow is taken: flowing full, for
    // a service designed so.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t chosen = sizing.smallest.value_or(kNone);
    if (!design.options.checks) {
        chosen = kNone;
        for (std::size_t k = sizing.rows.size(); k-- > 0;)
            if (full ? sizing.rows[k].fullFlow >= flow : sizing.rows[k].carried)
                chosen = k;
    }
    const bool byMinimumSize = design.options.checks && sizing.minimumSizeRule;
    std::vector<Column> columns{
        { "size", m.sizeCaption },      { "fill", "充满度 (h/D)" },
        { "flow_m3s", "流量 Q(m3/s)" }, { "velocity", "流速 v(m/s)" },
        { "gradient", "水力坡降 (i)" }, { "peak_flow_m3s", "最大流量(m3/s)" }
    };
    // A service designed flowing full is sized by the pipe flowing full.
    if (full) {
        columns.push_back({ "full_flow_m3s", "满流流量(m3/s)" });
        columns.push_back({ "full_velocity", "满流流速(m/s)" });
    }
    for (Column c : { Column{ "selected", "选用" }, errorColumn(), checksColumn() })
        columns.push_back(std::move(c));
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(columns);
    for (std::size_t k = 0; k < sizing.rows.size(); ++k) {
        const SewerSizeRow &row = sizing.rows[k];
        const std::vector<DesignCheck> none;
        const std::vector<DesignCheck> &checks = design.options.checks ? row.checks : none;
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
        cells.push_back(row.carried ? "" : "more than the peak flow of this size at this slope");
        cells.push_back(checksCell(checks, common.format));
        writer->row(cells);
    }
    writer->end({});
    if (chosen == kNone) {
        io.err << "varnholt-calc: no listed size carries " << o.flow << " m3/s at i " << o.slope
               << (design.options.checks ? " and passes every check" : "") << '\n';
        return kExitChecks;
    }
    if (byMinimumSize)
        io.err << "varnholt-calc: no listed size passes every check; DN "
               << sizing.rows[chosen].diameterMm
               << ", the minimum size of GB 50014-2021 5.2.10, is selected at i " << o.slope
               << ", its velocity below the minimum (5.2.7 item 4: 应增设防淤积或清淤措施)\n";
    return kExitOk;
}

} // namespace varnholt::cli
