// SPDX-License-Identifier: MIT
// The batch's blocks of rows and the row computer: a block holds the fields of its rows, a
// worker computes every row of it into its output bytes, and the emitter writes it.
#pragma once

#include "cli/batchlayout.h"
#include "cli/commands.h"
#include "cli/numbermarks.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

// The input: the rows (CsvRecords) that the reader or a worker parsed.
struct Block : CsvRecords {
    // Output.
    std::optional<RowBuffer> out;
    std::vector<std::optional<Extended>> totals; // per row: its total loss, when computed
    std::string errors; // the messages for standard error
    bool failed = false;
    bool passed = true; // every design check of its rows passed (or none ran)
    // Totals rows of a spreadsheet (合计, ...) skipped, and the line of the first.
    std::size_t totalsRows = 0;
    std::size_t firstTotalsLine = 0;
    std::exception_ptr fault;

    void clear();
};

// What every row shares.
struct BatchContext {
    const BatchLayout &layout;
    const CommonOptions &defaults;
    const PageSettings &checkedDefaults;
    const DesignSettings &design;
    CalculationOptions calculation; // the design's options of the core's calculation
    const std::string &source;
    Encoding encoding;
    NumberMarks marks;
    std::string defaultUnit; // of a row without a unit cell: the header's, --unit's, or ""
};

// One worker's state, kept from row to row so that its texts keep their memory.
class RowComputer {
public:
    explicit RowComputer(const BatchContext &context);

    void computeBlock(Block &block, bool firstBlock);

private:
    bool decodeCells(const Block &block, const Block::Row &row, std::size_t count);
    bool decodeOtherCells(const Block &block, const Block::Row &row, std::size_t count);
    bool badByte(std::size_t column, std::size_t offset, unsigned char byte);
    std::string_view cell(std::size_t column) const;
    void take(std::size_t column, std::string &text) const;
    const PageSettings &rowSettings();
    void readPipe();
    void passThrough(RowBuffer &out, const std::vector<std::size_t> &columns) const;
    void beginCells(RowBuffer &out, bool first, std::string_view line, std::string_view material,
                    std::string_view size, std::string_view fill) const;
    void writeRefused(Block &block, const Block::Row &row, bool first);
    bool cellsUsable(Block &block, const Block::Row &row);
    bool isTotalsRow(const Block &block, const Block::Row &row, bool usable) const;
    void computeRow(Block &block, const Block::Row &row, bool first);
    void writeResult(Block &block, const Block::Row &row, bool first, const PageResult &result,
                     const PageSettings &settings);

    const BatchContext &m_context;
    CellDecoder m_decoder;
    std::string m_decoded;
    std::vector<std::size_t> m_ends; // of the decoded cells in m_decoded
    std::vector<std::string_view> m_cells;
    bool m_cellsUsable = false;
    PipeOptions m_pipe;
    PageInput m_input;
    PageRecord m_record;
    PageResult m_result;
    PageSettings m_ownSettings;
    std::string m_fill;
    std::string m_column; // the column and message of a refused row
    std::string m_detail;
    std::string m_scratch;
};

} // namespace varnholt::cli
