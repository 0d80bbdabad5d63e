// SPDX-License-Identifier: MIT
// The batch file's header: which file column holds which input, which columns are passed
// through and where, and the columns of the output with the result columns' cells.
#pragma once

#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "cli/output.h"
#include "cli/pagecalc.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

// A spreadsheet file's header row decoded: each cell's text (a leading byte-order mark
// dropped) appended to `names`, `width` set to the last non-empty cell's column, `names` cut
// to it; returns the cells folded to lower case. A cell that is not in the file's encoding is
// refused naming its line, column and byte.
std::vector<std::string> decodedHeader(const CsvRow &header, const std::string &source,
                                       CellDecoder &decoder, std::vector<std::string> &names,
                                       std::size_t &width);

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
    kColumnCount = kFirstSetting + 5,
};
constexpr std::size_t kRequiredColumns = 5; // material, size, flow, unit, length
constexpr std::size_t kSettingColumns = kColumnCount - kFirstSetting;

// The columns whose cells are numbers, where a decimal comma is read as a point.
constexpr bool isNumberColumn(std::size_t c)
{
    return c == kSize || c == kFlow || c == kLength || c == kSlope || c == kFill || c == kVelocity
        || c == kFirstSetting + 1 || c == kFirstSetting + 2 || c == kFirstSetting + 3;
}

// The result columns, after the echoed inputs: each writes its cell of a computed row.
struct RowContext {
    const PageResult &result;
    const PageSettings &settings;
};

struct ResultColumn {
    Column column;
    // The cell of a computed row; `scratch` may hold the text.
    std::string_view (*cell)(const RowContext &row, std::string &scratch);
};

const std::vector<ResultColumn> &resultColumns();

struct BatchLayout {
    std::size_t width = 0; // header cells that count: trailing empty ones do not
    std::vector<std::size_t> where; // per input column: its file column, or npos
    std::vector<std::string> names; // per file column: its name in messages
    std::vector<std::size_t> lead, middle, tail; // file columns passed through, in order
    std::vector<Column> output;
    std::size_t totalColumn = 0; // the output column of total_loss
    std::string flowUnit; // the unit that the flow column's header names ("流量(L/s)"), or ""
};

// The layout of the header row `header` of the file `source`; throws UsageError for a
// header that cannot be used (a byte of another encoding, an empty, repeated or missing
// column, a result column's name).
// `unitGiven`: --unit gives the flow unit, so that the unit column may be left out (as it may
// when the flow column's header names the unit).
BatchLayout readHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder,
                       bool unitGiven = false);

} // namespace varnholt::cli
