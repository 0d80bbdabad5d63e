// SPDX-License-Identifier: MIT
// The fill command: the depth at which a partly full concrete pipe carries a flow.
#include "cli/commands.h"

#include "cli/materials.h"
#include "cli/messages.h"
#include "cli/pagerows.h"
#include "cli/ranges.h"
#include "cli/safetext.h"
#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/sewersizing.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/gravity/gravitypipe.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace varnholt::cli {

namespace {

// Whether the depth found carries the flow: a flow so small that its depth lies below what
// the section functions resolve (about 1E-16 D, where the arc cosine sees a full 1) does not.
bool reproduces(double diameter, double gradient, double ratio, double flow)
{
    try {
        const double carried = flowAtFillRatio(diameter, ratio, gradient);
        return abs(Extended(carried) - flow) <= EXT(1e-9) * flow;
    } catch (const CalcError &) {
        return false;
    }
}

// The inner diameter in m of the picked size, as the page's procedure takes it.
double innerDiameterM(const PageEntry &page, const std::string &size)
{
    return store(Extended(pageInnerDiameterMm(page, readInteger(size), UpvcRating::None))
                 / EXT(1000.0));
}

// The fill command's table: one row, and where two depths carry the flow the one a design
// takes (in CSV a column of the row, elsewhere a line after it).
void writeFill(const MaterialInfo &m, const std::array<std::string, 3> &inputs,
               const FillDepths &depths, const FillPeak &peak, double velocity,
               const std::function<std::string(Extended)> &text, Format format, std::ostream &out)
{
    const double ratio = depths.lower;
    const std::unique_ptr<RowWriter> writer = makeWriter(format, out);
    std::vector<Column> columns{
        roleColumn(m.id, FieldRole::Size),     roleColumn(m.id, FieldRole::Gradient),
        roleColumn(m.id, FieldRole::FlowM3s),  roleColumn(m.id, FieldRole::FillRatio),
        roleColumn(m.id, FieldRole::Velocity), listedColumn(ColumnId::PeakFlow),
        listedColumn(ColumnId::PeakFill),      listedColumn(ColumnId::UpperFill)
    };
    std::vector<std::string> cells{ inputs[0],        inputs[1],
                                    inputs[2],        text(ratio),
                                    text(velocity),   text(peak.flow),
                                    text(peak.ratio), depths.upper ? text(*depths.upper) : "" };
    // Between the full-pipe flow and the peak two depths carry the flow; the lower one, where
    // the depth rises with the flow, is the one a design takes. CSV is one table: the design's
    // depth is a column of it, not a line after it, and so is a workbook's sheet.
    const bool csv = format == Format::Csv || format == Format::Xlsx;
    if (csv) {
        columns.push_back(listedColumn(ColumnId::DesignDepth));
        cells.push_back(text(ratio));
    }
    writer->begin(columns);
    writer->row(cells);
    Summary summary;
    if (depths.upper && !csv)
        summary.push_back({ columnEntry(ColumnId::DesignDepth).key,
                            trf("fill %s (upper_fill %s also carries the flow: above the "
                                "full-pipe flow %s m3/s)",
                                { text(ratio), text(*depths.upper), text(depths.fullFlow) }),
                            {} });
    writer->end(summary);
}

} // namespace

bool gravityInputsArePositive(double gradient, double flow, const Streams &io)
{
    if (!(gradient > 0.0)) {
        io.err << "varnholt-calc: "
               << "--slope: " << tr("the gradient must be above 0") << '\n';
        return false;
    }
    if (!(flow > 0.0)) {
        io.err << "varnholt-calc: "
               << "--flow: " << tr("the flow must be above 0") << '\n';
        return false;
    }
    return true;
}

int runFill(const FillOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed("concrete-partial");
    const std::string *size = matchEntry(m.sizes, o.size);
    if (!size) {
        std::string list;
        for (const std::string &e : m.sizes)
            list += (list.empty() ? "" : ", ") + e;
        throw UsageError(
            "--size",
            trf("'%s' is not in the list of %s: %s", { o.size, "concrete-partial", list }));
    }
    checkNumber("--slope", o.slope);
    checkNumber("--flow", o.flow);
    const std::string pattern = pageSettings(common).displayPattern;

    const NumberLocale point;
    const double diameter = innerDiameterM(*m.page, *size);
    const double gradient = readFloat(o.slope, point);
    const double flow = readFloat(o.flow, point);
    auto text = [&](Extended value) { return formatFloat(pattern, value, point); };
    if (!gravityInputsArePositive(gradient, flow, io))
        return kExitFailed;
    const FillPeak peak = peakFlow(diameter, gradient);
    if (flow > peak.flow) {
        io.err << "varnholt-calc: --flow: "
               << trf("%s m3/s is more than this pipe can carry at this gradient: at most %s "
                      "m3/s, at h/D %s",
                      { escapeControls(o.flow), text(peak.flow), text(peak.ratio) })
               << '\n';
        return kExitFailed;
    }
    const FillDepths depths = fillDepths(diameter, gradient, flow);
    const double ratio = depths.lower;
    if (!reproduces(diameter, gradient, ratio, flow)) {
        io.err << "varnholt-calc: --flow: "
               << trf("%s m3/s is too small for a depth that the section's functions resolve",
                      { escapeControls(o.flow) })
               << '\n';
        return kExitFailed;
    }
    const GravityFlow pipe = partialPipeFromFlow(diameter, ratio, flow);
    writeFill(m, { *size, o.slope, o.flow }, depths, peak, pipe.velocity, text, common.format,
              io.out);
    return kExitOk;
}

} // namespace varnholt::cli
