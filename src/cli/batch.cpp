// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include "cli/checkedio.h"
#include "cli/csvrows.h"
#include "cli/pagerows.h"
#include "cli/safetext.h"
#include "common/numbers/formatter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace varnholt::cli {

namespace {

constexpr std::size_t kRequiredColumns = 5;

// Where each input column sits in the file's rows; npos when the file lacks it.
using ColumnMap = std::vector<std::size_t>;

ColumnMap readHeader(const CsvRow &header, const std::string &source)
{
    const std::vector<std::string> &names = batchInputColumns();
    ColumnMap where(names.size(), std::string::npos);
    if (header.tooLong)
        throw UsageError(source, "the header row is too long");
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        std::string name = header.fields[k];
        if (k == 0 && name.rfind("\xEF\xBB\xBF", 0) == 0)
            name.erase(0, 3); // a byte-order mark
        const auto it = std::find(names.begin(), names.end(), name);
        if (!isUtf8(name) || it == names.end())
            throw UsageError(
                source, "header column " + std::to_string(k + 1) + " is not one of " + [&] {
                    std::string all;
                    for (const std::string &n : names)
                        all += (all.empty() ? "" : ", ") + n;
                    return all;
                }());
        const auto index = static_cast<std::size_t>(it - names.begin());
        if (where[index] != std::string::npos)
            throw UsageError(source, "the header names column '" + name + "' twice");
        where[index] = k;
    }
    for (std::size_t k = 0; k < kRequiredColumns; ++k) // material, size, flow, unit, length
        if (where[k] == std::string::npos)
            throw UsageError(source, "the header lacks the column '" + names[k] + "'");
    return where;
}

const std::string kNoCell;

inline const std::string &cell(const CsvRow &row, const ColumnMap &where, std::size_t column)
{
    return where[column] == std::string::npos ? kNoCell : row.fields[where[column]];
}

// The column numbers of batchInputColumns().
enum InputColumn : std::size_t {
    kMaterial,
    kSize,
    kFlow,
    kUnit,
    kLength,
    kSlope,
    kFill,
    kVelocity,
    kMode,
    kFirstSetting, // formula, wall, local_ratio, rating, pattern
};

// The pipe of a row, its cells moved out of it (the settings cells stay).
PipeOptions rowPipe(CsvRow &row, const ColumnMap &where)
{
    PipeOptions p;
    auto take = [&](std::size_t column, std::string &text) {
        text = where[column] == std::string::npos ? std::string()
                                                  : std::move(row.fields[where[column]]);
    };
    take(kMaterial, p.material);
    take(kSize, p.size);
    take(kFlow, p.flow);
    take(kUnit, p.unit);
    take(kLength, p.length);
    take(kSlope, p.slope);
    take(kFill, p.fill);
    take(kVelocity, p.velocity);
    if (const std::string &mode = cell(row, where, kMode); !mode.empty()) {
        if (mode.size() != 1 || mode[0] < '1' || mode[0] > '5')
            throw UsageError("mode", "'" + mode + "' is not a mode from 1 to 5");
        p.mode = mode[0] - '0';
    }
    return p;
}

// The settings of one row: the command line's (checked once, before the first row), unless a
// settings cell of the row overrides one.
const PageSettings &rowSettings(const CsvRow &row, const ColumnMap &where,
                                const CommonOptions &defaults, const PageSettings &checkedDefaults,
                                PageSettings &own)
{
    constexpr std::size_t kSettings = 5;
    bool overridden = false;
    for (std::size_t k = 0; k < kSettings; ++k)
        overridden = overridden || !cell(row, where, kFirstSetting + k).empty();
    if (!overridden)
        return checkedDefaults;
    CommonOptions c = defaults;
    const std::array<std::string *, kSettings> settings{ &c.formula, &c.wall, &c.localRatio,
                                                         &c.rating, &c.pattern };
    for (std::size_t k = 0; k < kSettings; ++k)
        if (const std::string &text = cell(row, where, kFirstSetting + k); !text.empty())
            *settings[k] = text;
    own = pageSettings(c);
    return own;
}

// "--local-ratio" to the batch column "local_ratio".
std::string columnOf(const std::string &option)
{
    std::string name = option.rfind("--", 0) == 0 ? option.substr(2) : option;
    std::replace(name.begin(), name.end(), '-', '_');
    return name == "MATERIAL" ? "material" : name;
}

std::vector<Column> outputColumns()
{
    std::vector<Column> columns{ { "row", "行" },
                                 { "material", "管材", true },
                                 { "size", "管径(mm)", true } };
    for (PageField f : pageFields(Material::Steel))
        columns.push_back(fieldColumn(Material::Steel, f));
    columns.push_back(errorColumn());
    columns.push_back(checksColumn());
    return columns;
}

struct RowOutcome {
    std::vector<std::string> cells;
    bool passed = true; // every design check passed (or none ran)
    std::optional<Extended> totalLoss;
    std::string error; // with the row and column, for standard error
};

// Fills `out` (kept from row to row, so its cells keep their memory) for one input row,
// whose pipe cells it takes.
void computeRow(CsvRow &row, const ColumnMap &where, const CommonOptions &defaults,
                const PageSettings &checkedDefaults, const DesignSettings &design, RowOutcome &out)
{
    const std::string number = std::to_string(row.record - 1);
    out.cells.resize(3);
    out.cells[0] = number;
    out.cells[1].clear();
    out.cells[2].clear();
    out.totalLoss.reset();
    out.error.clear();
    out.passed = true;
    auto fail = [&](const std::string &column, const std::string &detail) {
        out.cells.resize(3 + pageFields(Material::Steel).size());
        out.cells.push_back(column.empty() ? detail : "column " + column + ": " + detail);
        out.cells.emplace_back();
        out.error = "row " + number + (column.empty() ? "" : ", column " + column) + ": " + detail;
    };
    if (row.tooLong)
        return fail("",
                    "the row is longer than " + std::to_string(CsvRowReader::kMaxRow / 1024)
                        + " KiB (or a field longer than "
                        + std::to_string(CsvRowReader::kMaxField / 1024) + " KiB)");
    const std::size_t header = static_cast<std::size_t>(std::count_if(
        where.begin(), where.end(), [](std::size_t w) { return w != std::string::npos; }));
    if (row.fields.size() != header)
        return fail("",
                    std::to_string(row.fields.size()) + " columns where the header has "
                        + std::to_string(header));
    for (std::size_t k = 0; k < where.size(); ++k)
        if (!isUtf8(cell(row, where, k)))
            return fail(batchInputColumns()[k], "bytes that are not UTF-8");
    out.cells[1] = cell(row, where, 0);
    out.cells[2] = cell(row, where, 1);
    try {
        const PipeOptions pipe = rowPipe(row, where);
        const MaterialInfo &m = materialNamed(pipe.material);
        PageSettings own;
        const PageSettings &settings = rowSettings(row, where, defaults, checkedDefaults, own);
        const PageInput input = pipeInput(pipe, m, settings);
        checkDesignApplies(design, input);
        PageResult result = calculatePage(input);
        if (result.end == PageEnd::Error)
            checkPipeNumbers(pipe); // a cell that is no number is named by its column
        applyDesign(design, input, result);
        const std::vector<DesignCheck> checks = resultChecks(design, input, result);
        out.passed = allPassed(checks);
        if (result.end != PageEnd::Done)
            out.error = "row " + number + ": " + result.message;
        else
            out.totalLoss = result.value(PageField::TotalLoss);
        std::string message = std::move(result.message);
        // The partly-full page has only its m3/s field; the other two stay empty.
        appendFieldCells(Material::Steel, std::move(result), out.cells);
        out.cells.push_back(std::move(message));
        out.cells.push_back(checksCell(checks, defaults.format));
    } catch (const UsageError &error) {
        return fail(columnOf(error.option()), error.detail());
    }
}

} // namespace

const std::vector<std::string> &batchInputColumns()
{
    static const std::vector<std::string> names{ "material", "size",    "flow", "unit",
                                                 "length",   "slope",   "fill", "velocity",
                                                 "mode",     "formula", "wall", "local_ratio",
                                                 "rating",   "pattern" };
    return names;
}

int runBatch(std::istream &in, const std::string &source, const CommonOptions &common,
             const Streams &io)
{
    const PageSettings checkedDefaults = pageSettings(common);
    const DesignSettings design = designSettings(common.design);
    CsvRowReader reader(in);
    CsvRow row;
    // A failing read ends the command as an input that cannot be used, naming the reason;
    // the rows read so far are not summed as if the input had ended there.
    auto next = [&] {
        try {
            return reader.next(row);
        } catch (const std::system_error &error) {
            throw UsageError(source, readErrorText(error));
        }
    };
    if (!next())
        throw UsageError(source, "the input is empty; a header row must name the columns");
    const ColumnMap where = readHeader(row, source);
    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    const std::vector<Column> columns = outputColumns();
    writer->begin(columns);
    Extended total = 0;
    bool allDone = true;
    bool passed = true;
    RowOutcome out;
    while (next()) {
        if (io.out.bad())
            break; // the output failed: the caller reports it, and no more rows are wanted
        computeRow(row, where, common, checkedDefaults, design, out);
        writer->row(out.cells);
        passed = passed && out.passed;
        if (!out.error.empty()) {
            io.err << "varnholt-calc: " << escapeControls(source) << ": "
                   << escapeControls(out.error) << '\n';
            allDone = false;
        } else if (out.totalLoss) {
            total = checked(total + *out.totalLoss);
        }
    }
    const std::string totalText = formatFloat(common.pattern, total, NumberLocale{});
    if (common.format == Format::Json) {
        writer->end({ { "total_loss", totalText } });
    } else {
        std::vector<std::string> last(columns.size());
        last[0] = "total";
        const auto total = std::find_if(columns.begin(), columns.end(),
                                        [](const Column &c) { return c.key == "total_loss"; });
        last[static_cast<std::size_t>(total - columns.begin())] = totalText;
        writer->row(last);
        writer->end({});
    }
    return exitStatus(allDone, passed);
}

bool isUtf8(std::string_view text)
{
    std::size_t k = 0;
    while (k < text.size()) {
        const auto b = static_cast<unsigned char>(text[k]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++k;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07u;
        } else {
            return false;
        }
        if (k + extra >= text.size())
            return false;
        for (std::size_t j = 1; j <= extra; ++j) {
            const auto t = static_cast<unsigned char>(text[k + j]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            c = (c << 6) | (t & 0x3Fu);
        }
        const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        k += extra + 1;
    }
    return true;
}

} // namespace varnholt::cli
