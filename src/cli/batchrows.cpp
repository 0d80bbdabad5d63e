// SPDX-License-Identifier: MIT
#include "cli/batchrows.h"

#include "cli/batch.h"
#include "cli/messages.h"
#include "cli/pagerows.h"
#include "cli/safetext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace varnholt::cli {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view lineText(std::size_t line, std::array<char, 24> &buffer)
{
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), line).ptr;
    return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

// "--local-ratio" to the batch column "local_ratio".
std::string columnOf(const std::string &option)
{
    std::string name = option.rfind("--", 0) == 0 ? option.substr(2) : option;
    std::replace(name.begin(), name.end(), '-', '_');
    return name == "MATERIAL" ? "material" : name;
}

// Whether every byte is below 0x80, eight at a time.
bool isAscii(std::string_view bytes)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t k = 0;
    for (; k + 8 <= bytes.size(); k += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + k, 8);
        if ((word & kHighBits) != 0)
            return false;
    }
    for (; k < bytes.size(); ++k)
        if (static_cast<unsigned char>(bytes[k]) >= 0x80)
            return false;
    return true;
}

// The bytes of a row's first `count` (> 0) fields, one after another in the block.
std::string_view rowBytes(const Block &block, const Block::Row &row, std::size_t count)
{
    const std::size_t begin = row.firstField == 0 ? 0 : block.fieldEnds[row.firstField - 1];
    const std::size_t end = block.fieldEnds[row.firstField + count - 1];
    return std::string_view(block.fields).substr(begin, end - begin);
}

} // namespace

void Block::clear()
{
    fields.clear();
    fieldEnds.clear();
    rows.clear();
    out->clear();
    totals.clear();
    errors.clear();
    failed = false;
    passed = true;
    totalsRows = 0;
    firstTotalsLine = 0;
    fault = nullptr;
}

RowComputer::RowComputer(const BatchContext &context)
    : m_context(context), m_decoder(context.encoding)
{
}

void RowComputer::computeBlock(Block &block, bool firstBlock)
{
    for (std::size_t r = 0; r < block.rows.size(); ++r)
        computeRow(block, block.rows[r], firstBlock && r == 0);
}

// The cells of the row as UTF-8 in m_cells (views into the block or m_decoded); false
// with the message set when a cell holds a byte of another encoding.
bool RowComputer::decodeCells(const Block &block, const Block::Row &row, std::size_t count)
{
    m_cells.assign(count, std::string_view());
    if (m_context.encoding != Encoding::Utf8)
        return decodeOtherCells(block, row, count);
    if (count > 0 && isAscii(rowBytes(block, row, count))) {
        for (std::size_t k = 0; k < count; ++k)
            m_cells[k] = block.field(row.firstField + k);
        return true; // the common case: nothing to check cell by cell
    }
    for (std::size_t k = 0; k < count; ++k) {
        m_cells[k] = block.field(row.firstField + k);
        if (const std::size_t bad = invalidUtf8At(m_cells[k]); bad != npos)
            return badByte(k, bad, static_cast<unsigned char>(m_cells[k][bad]));
    }
    return true;
}

// The same for a file in another encoding, converted into m_decoded.
bool RowComputer::decodeOtherCells(const Block &block, const Block::Row &row, std::size_t count)
{
    m_decoded.clear();
    m_ends.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view raw = block.field(row.firstField + k);
        std::size_t bad = 0;
        if (!m_decoder.decode(raw, m_decoded, bad))
            return badByte(k, bad, static_cast<unsigned char>(raw[bad]));
        m_ends.push_back(m_decoded.size());
    }
    std::size_t begin = 0;
    for (std::size_t k = 0; k < count; ++k) {
        m_cells[k] = std::string_view(m_decoded).substr(begin, m_ends[k] - begin);
        begin = m_ends[k];
    }
    return true;
}

bool RowComputer::badByte(std::size_t column, std::size_t offset, unsigned char byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string value = "0x";
    value += kHex[byte >> 4];
    value += kHex[byte & 0xF];
    m_column = m_context.layout.names[column];
    m_detail = m_context.encoding == Encoding::Utf8
        ? trf("the byte %s at offset %s of the cell is not %s (see --encoding)",
              { value, std::to_string(offset), m_decoder.name() })
        : trf("the byte %s at offset %s of the cell is not %s",
              { value, std::to_string(offset), m_decoder.name() });
    return false;
}

std::string_view RowComputer::cell(std::size_t column) const
{
    const std::size_t w = m_context.layout.where[column];
    return w == npos ? std::string_view() : m_cells[w];
}

// The cell of an input column; a number with the file's decimal and thousands marks
// written with a decimal point, one whose marks do not say which it is refused.
void RowComputer::take(std::size_t column, std::string &text) const
{
    const std::string_view c = cell(column);
    if (c.empty()) {
        text.clear(); // the common case of the columns a page does not read
        return;
    }
    if (!isNumberColumn(column)) {
        text.assign(c.data(), c.size());
        return;
    }
    if (!normalizeMarks(c, m_context.marks, text))
        throw UsageError(batchInputColumns()[column], text);
}

// The settings of one row: the command line's (checked once, before the first row),
// unless a settings cell of the row overrides one.
const PageSettings &RowComputer::rowSettings()
{
    bool overridden = false;
    for (std::size_t k = 0; k < kSettingColumns; ++k)
        overridden = overridden || !cell(kFirstSetting + k).empty();
    if (!overridden)
        return m_context.checkedDefaults;
    CommonOptions c = m_context.defaults;
    const std::array<std::string *, kSettingColumns> settings{ &c.formula, &c.wall, &c.localRatio,
                                                               &c.rating, &c.pattern };
    for (std::size_t k = 0; k < kSettingColumns; ++k)
        if (!cell(kFirstSetting + k).empty())
            take(kFirstSetting + k, *settings[k]);
    m_ownSettings = pageSettings(c);
    return m_ownSettings;
}

void RowComputer::readPipe()
{
    take(kMaterial, m_pipe.material);
    take(kSize, m_pipe.size);
    take(kFlow, m_pipe.flow);
    take(kUnit, m_pipe.unit);
    if (m_pipe.unit.empty())
        m_pipe.unit = m_context.defaultUnit;
    take(kLength, m_pipe.length);
    take(kSlope, m_pipe.slope);
    take(kFill, m_pipe.fill);
    take(kVelocity, m_pipe.velocity);
    m_pipe.mode = 0;
    if (const std::string_view mode = cell(kMode); !mode.empty()) {
        if (mode.size() != 1 || mode[0] < '1' || mode[0] > '5')
            throw UsageError("mode", trf("'%s' is not a mode from 1 to 5", { mode }));
        m_pipe.mode = mode[0] - '0';
    }
}

void RowComputer::passThrough(RowBuffer &out, const std::vector<std::size_t> &columns) const
{
    for (std::size_t k : columns)
        out.cell(k < m_cells.size() ? m_cells[k] : std::string_view());
}

// The cells up to the results: the row's line, the echoed inputs, the passed-through ones.
void RowComputer::beginCells(RowBuffer &out, bool first, std::string_view line,
                             std::string_view material, std::string_view size,
                             std::string_view fill) const
{
    const BatchLayout &layout = m_context.layout;
    out.beginRow(first);
    out.cell(line);
    passThrough(out, layout.lead);
    out.cell(material);
    out.cell(size);
    out.cell(fill);
    passThrough(out, layout.middle);
}

// A row refused before its calculation: its message in the error column.
void RowComputer::writeRefused(Block &block, const Block::Row &row, bool first)
{
    RowBuffer &out = *block.out;
    std::array<char, 24> number{};
    const std::string_view line = lineText(row.line, number);
    beginCells(out, first, line, m_cellsUsable ? cell(kMaterial) : std::string_view(),
               m_cellsUsable ? cell(kSize) : std::string_view(),
               m_cellsUsable ? cell(kFill) : std::string_view());
    for (std::size_t k = 0; k < resultColumns().size(); ++k)
        out.cell({});
    m_scratch.clear();
    if (m_column.empty())
        m_scratch += m_detail;
    else
        m_scratch += trf("column %s: %s", { m_column, m_detail });
    out.cell(escapeControls(m_scratch)); // it may quote a cell of the input
    out.cell({}); // no checks of a row not computed
    passThrough(out, m_context.layout.tail);
    out.endRow();
    block.totals.emplace_back();
    block.failed = true;
    block.errors += "varnholt-calc: "
        + (m_column.empty()
               ? trf("%s: row %s: %s", { m_context.source, line, m_detail })
               : trf("%s: row %s, column %s: %s", { m_context.source, line, m_column, m_detail }))
        + '\n';
}

// Whether the row's cells can be read at all; the message set when not.
bool RowComputer::cellsUsable(Block &block, const Block::Row &row)
{
    const BatchLayout &layout = m_context.layout;
    if (row.tooLong) {
        m_detail = trf("the row is longer than %s KiB (or a field longer than %s KiB)",
                       { std::to_string(CsvRowReader::kMaxRow / 1024),
                         std::to_string(CsvRowReader::kMaxField / 1024) });
        return false;
    }
    std::size_t count = row.fieldCount;
    while (count > layout.width && block.field(row.firstField + count - 1).empty())
        --count; // trailing empty cells, as spreadsheets write them
    if (count != layout.width) {
        m_detail = trf("%s columns where the header has %s",
                       { std::to_string(count), std::to_string(layout.width) });
        return false;
    }
    if (!decodeCells(block, row, count)) {
        m_cells.clear();
        return false;
    }
    return true;
}

namespace {

// A row of only separators (",,,,", as spreadsheets write the rows below a table), or of
// blanks: no row at all.
bool isBlankRow(const Block &block, const Block::Row &row)
{
    for (std::size_t k = 0; k < row.fieldCount; ++k)
        if (block.field(row.firstField + k).find_first_not_of(' ') != std::string_view::npos)
            return false;
    return !row.tooLong;
}

} // namespace

// A totals row that a spreadsheet adds under the segments: its material cell says 合计
// (total), 总计 (grand total) or 小计 (subtotal).
bool RowComputer::isTotalsRow(const Block &block, const Block::Row &row, bool usable) const
{
    const std::size_t w = m_context.layout.where[kMaterial];
    if (row.tooLong || w >= row.fieldCount)
        return false;
    const std::string_view cell = usable ? m_cells[w] : block.field(row.firstField + w);
    // The common case at once: a material named in ASCII.
    const std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos || static_cast<unsigned char>(cell[first]) < 0x80)
        return false;
    const std::string folded = foldedName(cell);
    return folded == "合计" || folded == "总计" || folded == "小计";
}

void RowComputer::computeRow(Block &block, const Block::Row &row, bool first)
{
    m_column.clear();
    m_cellsUsable = false;
    m_cells.clear();
    if (isBlankRow(block, row))
        return;
    const bool usable = cellsUsable(block, row);
    if (isTotalsRow(block, row, usable)) {
        if (block.totalsRows++ == 0)
            block.firstTotalsLine = row.line;
        return;
    }
    if (!usable)
        return writeRefused(block, row, first);
    m_cellsUsable = true;
    const PageSettings *settings = nullptr;
    try {
        readPipe();
        const MaterialInfo &m = materialNamed(m_pipe.material);
        settings = &rowSettings();
        fillPipeInput(m_pipe, m, *settings, m_input);
        checkDesignApplies(m_context.design, m_input);
        m_fill = m_input.fillRatio;
        calculatePage(m_input, m_context.calculation, m_record, m_result);
        if (m_result.end == PageEnd::Error)
            checkPipeNumbers(m_pipe); // a cell that is no number is named by its column
    } catch (const UsageError &error) {
        m_column = columnOf(error.option());
        m_detail = error.detail();
        return writeRefused(block, row, first);
    }
    writeResult(block, row, first, m_result, *settings);
}

// A computed row: its result cells, its checks, its total or its message.
void RowComputer::writeResult(Block &block, const Block::Row &row, bool first,
                              const PageResult &result, const PageSettings &settings)
{
    RowBuffer &out = *block.out;
    std::array<char, 24> number{};
    const std::string_view line = lineText(row.line, number);
    beginCells(out, first, line, cell(kMaterial), cell(kSize), m_fill);
    const RowContext context{ result, settings };
    for (const ResultColumn &r : resultColumns())
        out.cell(r.cell(context, m_scratch));
    out.cell(result.message);
    const std::vector<DesignCheck> &checks = result.checks;
    block.passed = block.passed && allPassed(checks);
    out.cell(checksCell(checks, m_context.defaults.format));
    passThrough(out, m_context.layout.tail);
    out.endRow();
    if (result.end == PageEnd::Done) {
        block.totals.push_back(result.value(PageField::TotalLoss));
    } else {
        block.totals.emplace_back();
        block.failed = true;
        block.errors += "varnholt-calc: "
            + trf("%s: row %s: %s", { m_context.source, line, result.message }) + '\n';
    }
}

} // namespace varnholt::cli
