// SPDX-License-Identifier: MIT
// The table and size commands: a page calculation per size, fill ratio and flow or slope,
// each a row of one listing.
#include "cli/commands.h"

#include "cli/messages.h"
#include "cli/pagerows.h"
#include "cli/ranges.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/concretesizes.h"

#include <cmath>
#include <functional>
#include <memory>

namespace varnholt::cli {

namespace {

// The columns of a table or size listing: size, [fill ratio], the fields, 1000i, extras.
std::vector<Column> listingColumns(const MaterialInfo &m, const std::vector<Column> &extras)
{
    std::vector<Column> columns{ { fieldKey(FieldRole::Size), m.sizeCaption } };
    if (const PageFieldEntry *fill = findField(*m.page, FieldRole::FillRatio))
        columns.push_back({ fieldKey(FieldRole::FillRatio), fill->caption });
    for (PageField f : pageFields(m.id))
        columns.push_back(fieldColumn(m.id, f));
    columns.push_back(thousandGradientColumn());
    columns.insert(columns.end(), extras.begin(), extras.end());
    columns.push_back(errorColumn());
    columns.push_back(checksColumn());
    return columns;
}

// "size 100, h/D 0.50, 0.3: " for the message of a table or size row.
std::string rowName(const PageInput &in, const std::string &value)
{
    return (in.fillRatio.empty() ? trf("size %s, %s: ", { in.size, value })
                                 : trf("size %s, h/D %s, %s: ", { in.size, in.fillRatio, value }));
}

// The rows of a listing: each computed, written with its checks and its messages; the
// listing fails its checks only when no row passes them.
class ListingRows {
public:
    // The cells that a listing adds after the results (size: in_range).
    using Extra = std::function<void(const PageResult &, std::vector<std::string> &)>;

    ListingRows(RowWriter &writer, const DesignSettings &design, Format format, const Streams &io)
        : m_writer(writer), m_design(design), m_format(format), m_io(io)
    {
    }

    void add(const PageInput &in, const std::string &value, const Extra &extra = {})
    {
        const PageResult result = calculatePage(in, m_design.calculation());
        const std::vector<DesignCheck> &checks = result.checks;
        std::vector<std::string> cells{ in.size };
        if (findField(pageEntry(in.material), FieldRole::FillRatio))
            cells.push_back(in.fillRatio);
        appendFieldCells(in.material, result, cells);
        cells.push_back(thousandGradientText(result, in.settings));
        if (extra)
            extra(result, cells);
        cells.push_back(result.message);
        cells.push_back(checksCell(checks, m_format));
        m_writer.row(cells);
        reportMessage(result, rowName(in, value), m_io);
        m_allDone = m_allDone && result.end == PageEnd::Done;
        m_anyPassed = m_anyPassed || (result.end == PageEnd::Done && allPassed(checks));
    }

    // A table, like a size listing, is a choice among its rows: it fails its checks only
    // when no row passes.
    int exitStatus() const { return cli::exitStatus(m_allDone, m_anyPassed); }

private:
    RowWriter &m_writer;
    const DesignSettings &m_design;
    Format m_format;
    const Streams &m_io;
    bool m_allDone = true;
    bool m_anyPassed = false;
};

// The options of a table that its material does not take.
void checkTableOptions(const TableOptions &o, bool full, bool partial)
{
    if (o.flows.empty() == o.slopes.empty())
        throw UsageError(full ? "" : "--flows",
                         full ? tr("give either --flows or --slopes") : tr("is required"));
    if (!full && !o.slopes.empty())
        throw UsageError("--slopes", tr("applies to concrete-full only"));
    if (!partial && !o.fills.empty())
        throw UsageError(
            "--fills",
            trf("applies to %s only",
                { joinNames(pageNamesReading(FieldRole::FillRatio), ", ", tr(" and ")) }));
}

// The options of a size listing that its material does not take; true when it sizes a
// sewer instead.
bool checkSizeOptions(const SizeOptions &o, const MaterialInfo &m, bool partial)
{
    if (o.flow.empty())
        throw UsageError("--flow", tr("is required"));
    if (partial && !o.slope.empty())
        return true;
    if (!partial && !o.slope.empty())
        throw UsageError(
            "--slope",
            trf("applies to %s only",
                { joinNames(pageNamesReading(FieldRole::FillRatio), ", ", tr(" and ")) }));
    if (partial && o.fill.empty())
        throw UsageError("--fill",
                         trf("is required for %s (or --slope to size a sewer)", { m.name }));
    return false;
}

} // namespace

namespace {

// A range of flows that reaches below 0 is refused, with the message that the pages give a
// flow not above 0. A flow of 0 itself is a row of its own, answered by each page as the
// window answers it (参数不够！ on some, 请输入大于0的流量 on others).
bool flowsArePositive(const RangeValues &values, const TableOptions &o, const Streams &io)
{
    if (!o.slopes.empty() || values.size() == 0 || readFloat(values[0], NumberLocale{}) >= 0)
        return true;
    io.err << "varnholt-calc: --flows: "
           << trf("请输入大于0的流量 (the range %s reaches below 0)", { o.flows }) << '\n';
    return false;
}

// Every size's inputs are checked before any output: a wall too thick for the larger sizes
// is refused before the smaller ones are written.
template <typename RowOptions>
void checkEverySize(const std::vector<std::string> &sizes, const MaterialInfo &m,
                    const PageSettings &settings, const RowOptions &rowOptions)
{
    for (const std::string &size : sizes)
        (void)pipeInput(rowOptions(size), m, settings);
}

} // namespace

int runTable(const TableOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    // A table of gradients is the full-flow page's backward calculation.
    const bool full = m.page->procedure == ProcedureKind::FullFlowConcrete;
    const bool partial = findField(*m.page, FieldRole::FillRatio) != nullptr;
    checkTableOptions(o, full, partial);
    PipeOptions base;
    base.material = o.material;
    base.unit = o.unit;
    base.length = o.length;
    // Written one at a time: a table of a million flows holds no list of them.
    const RangeValues values
        = o.slopes.empty() ? RangeValues("--flows", o.flows) : RangeValues("--slopes", o.slopes);
    if (!flowsArePositive(values, o, io))
        return kExitFailed;
    const std::vector<std::string> sizes
        = pickEntries("--sizes", o.sizes.empty() ? "all" : o.sizes, m.sizes);
    const std::vector<std::string> fills = partial
        ? pickEntries("--fills", o.fills.empty() ? "all" : o.fills, fillRatios())
        : std::vector<std::string>{ "" };
    const PageSettings settings = pageSettings(common);
    auto rowOptions
        = [&](const std::string &size, const std::string &fill, const std::string &value) {
              PipeOptions row = base;
              row.size = size;
              row.fill = fill;
              (o.slopes.empty() ? row.flow : row.slope) = value;
              return row;
          };
    // Every row takes the same options: a usage error shows in the first, before any output.
    const PipeOptions first = rowOptions(sizes.front(), fills.front(), values[0]);
    const DesignSettings design = designSettings(common.design);
    checkDesignOptionsApply(design, m.id);
    checkDesignApplies(design, pipeInput(first, m, settings));
    checkPipeNumbers(first);
    checkEverySize(sizes, m, settings, [&](const std::string &size) {
        return rowOptions(size, fills.front(), values[0]);
    });
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(listingColumns(m, {}));
    ListingRows rows(*writer, design, common.format, io);
    for (const std::string &size : sizes)
        for (const std::string &fill : fills)
            for (std::size_t k = 0; k < values.size(); ++k) {
                const std::string value = values[k];
                rows.add(pipeInput(rowOptions(size, fill, value), m, settings), value);
            }
    writer->end({});
    return rows.exitStatus();
}

int runSize(const SizeOptions &o, const CommonOptions &common, const Streams &io)
{
    const MaterialInfo &m = materialNamed(o.material);
    const bool partial = findField(*m.page, FieldRole::FillRatio) != nullptr;
    if (checkSizeOptions(o, m, partial))
        return runSewerSizing(o, common, io);
    // A bound of "none" (or none given) leaves that side of the range open.
    auto bound = [](const char *option, const std::string &text, double open) {
        if (text.empty() || foldedName(text) == "none")
            return open;
        checkNumber(option, text);
        return readFloat(text, NumberLocale{});
    };
    double vmin = bound("--vmin", o.vmin, -HUGE_VAL);
    double vmax = bound("--vmax", o.vmax, HUGE_VAL);
    if (vmin > vmax)
        throw UsageError(
            "--vmin", trf("%s is above --vmax %s; the range is VMIN to VMAX", { o.vmin, o.vmax }));
    const PageSettings settings = pageSettings(common);
    auto rowOptions = [&](const std::string &size) {
        return PipeOptions{ o.material, size, o.flow, o.unit, o.length, "", o.fill, "", 0 };
    };
    // The velocity range is also the design check of the pressure pipes; the concrete pages
    // are checked against the standard's velocities, and the range only marks in_range.
    const bool pressure = m.page->procedure == ProcedureKind::PressurePipe;
    DesignTexts designTexts = common.design;
    designTexts.vmin = pressure && foldedName(o.vmin) != "none" ? o.vmin : std::string();
    designTexts.vmax = pressure && foldedName(o.vmax) != "none" ? o.vmax : std::string();
    const DesignSettings design = designSettings(designTexts);
    checkDesignOptionsApply(design, m.id);
    // A pressure sewer's range is 5.2.9's where the user leaves an end open.
    if (pressure && o.vmin.empty())
        vmin = lowestVelocity(design.options.service, std::nullopt).value_or(vmin);
    if (pressure && o.vmax.empty())
        vmax = highestVelocity(design.options.service, std::nullopt).value_or(vmax);
    const std::vector<std::string> sizes
        = pickEntries("--sizes", o.sizes.empty() ? "all" : o.sizes, m.sizes);
    // Usage errors before any output.
    checkDesignApplies(design, pipeInput(rowOptions(sizes.front()), m, settings));
    checkPipeNumbers(rowOptions(sizes.front()));
    checkEverySize(sizes, m, settings, rowOptions);
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(listingColumns(m, { listedColumn(ColumnId::InRange) }));
    ListingRows rows(*writer, design, common.format, io);
    const auto inRange = [vmin, vmax](const PageResult &result, std::vector<std::string> &cells) {
        const auto &v = result.value(PageField::Velocity);
        cells.push_back(!v ? "" : (*v >= vmin && *v <= vmax) ? "yes" : "no");
    };
    for (const std::string &size : sizes)
        rows.add(pipeInput(rowOptions(size), m, settings), o.flow, inRange);
    writer->end({});
    return rows.exitStatus();
}

} // namespace varnholt::cli
