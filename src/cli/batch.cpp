// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include "cli/checkedio.h"
#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "cli/numbermarks.h"
#include "cli/pagerows.h"
#include "cli/safetext.h"
#include "common/numbers/formatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

// Worker threads wherever the standard library has them: not with MinGW's win32 thread
// model, nor in WebAssembly built without threads. Without them the batch runs on one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VARNHOLT_BATCH_THREADS 0
#elif defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define VARNHOLT_BATCH_THREADS 0
#else
#define VARNHOLT_BATCH_THREADS 1
#endif

#if VARNHOLT_BATCH_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace varnholt::cli {

namespace {

constexpr std::size_t kRequiredColumns = 5;
constexpr std::size_t npos = std::string::npos;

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

// The columns whose cells are numbers, where a decimal comma is read as a point.
constexpr bool isNumberColumn(std::size_t c)
{
    return c == kSize || c == kFlow || c == kLength || c == kSlope || c == kFill || c == kVelocity
        || c == kFirstSetting + 1 || c == kFirstSetting + 2 || c == kFirstSetting + 3;
}

// ---------------------------------------------------------------------------------------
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

template <PageField F> std::string_view fieldCell(const RowContext &row, std::string &)
{
    return row.result.field(F);
}

std::string_view thousandGradientCell(const RowContext &row, std::string &scratch)
{
    scratch = thousandGradientText(row.result, row.settings);
    return scratch;
}

const std::vector<ResultColumn> &resultColumns()
{
    using F = PageField;
    static const std::vector<ResultColumn> columns = [] {
        const std::array<std::string_view (*)(const RowContext &, std::string &), kPageFieldCount>
            cells{ &fieldCell<F::FlowM3h>,   &fieldCell<F::FlowM3s>,      &fieldCell<F::FlowLs>,
                   &fieldCell<F::Gradient>,  &fieldCell<F::FrictionLoss>, &fieldCell<F::LocalLoss>,
                   &fieldCell<F::TotalLoss>, &fieldCell<F::Velocity> };
        std::vector<ResultColumn> all;
        for (PageField f : pageFields(Material::Steel))
            all.push_back({ fieldColumn(Material::Steel, f), cells[static_cast<std::size_t>(f)] });
        all.push_back({ thousandGradientColumn(), &thousandGradientCell });
        return all;
    }();
    return columns;
}

// ---------------------------------------------------------------------------------------
// The header: which file column holds which input, and what the output's columns are.

struct Layout {
    std::size_t width = 0; // header cells that count: trailing empty ones do not
    std::vector<std::size_t> where; // per input column: its file column, or npos
    std::vector<std::string> names; // per file column: its name in messages
    std::vector<std::size_t> lead, middle, tail; // file columns passed through, in order
    std::vector<Column> output;
    std::size_t totalColumn = 0; // the output column of total_loss
};

// Where an input column's name sits in a folded header cell: the key (with "-" or "_"), or
// a caption, a trailing colon dropped.
std::size_t inputColumnNamed(std::string name)
{
    for (const char *colon : { ":", "\xEF\xBC\x9A" })
        if (name.size() >= std::strlen(colon)
            && name.compare(name.size() - std::strlen(colon), npos, colon) == 0)
            name.resize(name.size() - std::strlen(colon));
    std::replace(name.begin(), name.end(), '-', '_');
    const std::vector<std::string> &keys = batchInputColumns();
    const std::vector<std::vector<std::string>> &captions = batchColumnCaptions();
    for (std::size_t c = 0; c < keys.size(); ++c) {
        if (name == keys[c])
            return c;
        for (const std::string &caption : captions[c])
            if (name == caption)
                return c;
    }
    return npos;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string all;
    for (const std::string &n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}

Layout readHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder)
{
    if (header.tooLong)
        throw UsageError(source, "the header row is too long");
    Layout layout;
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        std::string_view field = header.fields[k];
        if (k == 0 && field.rfind("\xEF\xBB\xBF", 0) == 0)
            field.remove_prefix(3); // a byte-order mark
        std::string text;
        std::size_t bad = 0;
        if (!decoder.decode(field, text, bad))
            throw UsageError(source,
                             "line " + std::to_string(header.line) + ", header column "
                                 + std::to_string(k + 1) + ": the byte at offset "
                                 + std::to_string(bad) + " of the cell is not " + decoder.name()
                                 + " (see --encoding)");
        texts.push_back(foldedName(text));
        if (!texts.back().empty())
            layout.width = k + 1;
        else
            texts.back().clear();
        layout.names.push_back(text);
    }
    layout.names.resize(layout.width);
    const std::vector<std::string> &keys = batchInputColumns();
    layout.where.assign(keys.size(), npos);
    std::vector<std::size_t> passed;
    std::vector<std::string> outputKeys{ "row" };
    for (const ResultColumn &r : resultColumns())
        outputKeys.push_back(r.column.key);
    outputKeys.push_back(errorColumn().key);
    outputKeys.push_back(checksColumn().key);
    for (std::size_t k = 0; k < layout.width; ++k) {
        const std::size_t c = inputColumnNamed(texts[k]);
        if (texts[k].empty())
            throw UsageError(source,
                             "header column " + std::to_string(k + 1)
                                 + " is empty; name it, or leave it out");
        if (c == npos) {
            if (std::find(outputKeys.begin(), outputKeys.end(), texts[k]) != outputKeys.end())
                throw UsageError(source,
                                 "header column " + std::to_string(k + 1) + " '" + layout.names[k]
                                     + "' is a column of the results; the input columns are "
                                     + joined(keys));
            for (std::size_t p : passed)
                if (texts[p] == texts[k])
                    throw UsageError(source,
                                     "the header names column '" + layout.names[k] + "' twice");
            passed.push_back(k);
            continue;
        }
        if (layout.where[c] != npos)
            throw UsageError(source, "the header names column '" + keys[c] + "' twice");
        layout.where[c] = k;
        layout.names[k] = keys[c];
    }
    for (std::size_t c = 0; c < kRequiredColumns; ++c) // material, size, flow, unit, length
        if (layout.where[c] == npos)
            throw UsageError(source,
                             "the header lacks the column '" + keys[c] + "'; the columns are "
                                 + joined(keys)
                                 + " (the first five required), and any others are passed "
                                   "through");
    std::size_t first = npos;
    std::size_t last = 0;
    for (std::size_t w : layout.where)
        if (w != npos) {
            first = std::min(first, w);
            last = std::max(last, w);
        }
    for (std::size_t k : passed)
        (k < first ? layout.lead : k > last ? layout.tail : layout.middle).push_back(k);

    // Cells copied from the input (`copied`: CSV output guards them against formulas).
    auto passedColumn = [&](std::size_t k) {
        return Column{ layout.names[k], layout.names[k], true };
    };
    layout.output.push_back({ "row", "行" });
    for (std::size_t k : layout.lead)
        layout.output.push_back(passedColumn(k));
    layout.output.push_back({ "material", "管材", true });
    layout.output.push_back({ "size", "管径(mm)", true });
    layout.output.push_back({ "fill", "充满度 (h/D)", true });
    for (std::size_t k : layout.middle)
        layout.output.push_back(passedColumn(k));
    for (const ResultColumn &r : resultColumns()) {
        if (r.column.key == "total_loss")
            layout.totalColumn = layout.output.size();
        layout.output.push_back(r.column);
    }
    layout.output.push_back(errorColumn());
    layout.output.push_back(checksColumn());
    for (std::size_t k : layout.tail)
        layout.output.push_back(passedColumn(k));
    return layout;
}

// ---------------------------------------------------------------------------------------
// Blocks of rows: the reader fills one, a worker computes it, the writer emits it.

struct Block {
    struct Row {
        std::size_t firstField = 0;
        std::size_t fieldCount = 0;
        std::size_t line = 0;
        bool tooLong = false;
    };
    // Small enough that the blocks in flight of many workers stay within a few MiB even in
    // JSON (about 70 KiB of output per block), large enough that handing them over costs
    // nothing next to computing them.
    static constexpr std::size_t kRows = 256;
    static constexpr std::size_t kBytes = 16 * 1024; // input bytes after which a block is full

    // Input: the fields of every row one after another.
    std::string fields;
    std::vector<std::size_t> fieldEnds;
    std::vector<Row> rows;
    // Output.
    std::optional<RowBuffer> out;
    std::vector<std::optional<Extended>> totals; // per row: its total loss, when computed
    std::string errors; // the messages for standard error
    bool failed = false;
    bool passed = true; // every design check of its rows passed (or none ran)
    std::exception_ptr fault;

    std::string_view field(std::size_t k) const
    {
        const std::size_t begin = k == 0 ? 0 : fieldEnds[k - 1];
        return std::string_view(fields).substr(begin, fieldEnds[k] - begin);
    }
    void clear()
    {
        fields.clear();
        fieldEnds.clear();
        rows.clear();
        out->clear();
        totals.clear();
        errors.clear();
        failed = false;
        passed = true;
        fault = nullptr;
    }
    void add(const CsvRow &row)
    {
        rows.push_back({ fieldEnds.size(), row.fields.size(), row.line, row.tooLong });
        for (const std::string &f : row.fields) {
            fields += f;
            fieldEnds.push_back(fields.size());
        }
    }
};

// What every row shares.
struct BatchContext {
    const Layout &layout;
    const CommonOptions &defaults;
    const PageSettings &checkedDefaults;
    const DesignSettings &design;
    const std::string &source;
    Encoding encoding;
    NumberMarks marks;
};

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

// One worker's state, kept from row to row so that its texts keep their memory.
class RowComputer {
public:
    explicit RowComputer(const BatchContext &context)
        : m_context(context), m_decoder(context.encoding)
    {
    }

    void computeBlock(Block &block, bool firstBlock)
    {
        for (std::size_t r = 0; r < block.rows.size(); ++r)
            computeRow(block, block.rows[r], firstBlock && r == 0);
    }

private:
    // The cells of the row as UTF-8 in m_cells (views into the block or m_decoded); false
    // with the message set when a cell holds a byte of another encoding.
    bool decodeCells(const Block &block, const Block::Row &row, std::size_t count)
    {
        m_cells.assign(count, std::string_view());
        if (m_context.encoding == Encoding::Utf8) {
            for (std::size_t k = 0; k < count; ++k) {
                m_cells[k] = block.field(row.firstField + k);
                if (const std::size_t bad = invalidUtf8At(m_cells[k]); bad != npos)
                    return badByte(k, bad, static_cast<unsigned char>(m_cells[k][bad]));
            }
            return true;
        }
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

    bool badByte(std::size_t column, std::size_t offset, unsigned char byte)
    {
        static const char kHex[] = "0123456789ABCDEF";
        std::string value = "0x";
        value += kHex[byte >> 4];
        value += kHex[byte & 0xF];
        m_column = m_context.layout.names[column];
        m_detail = "the byte " + value + " at offset " + std::to_string(offset)
            + " of the cell is not " + m_decoder.name()
            + (m_context.encoding == Encoding::Utf8 ? " (see --encoding)" : "");
        return false;
    }

    std::string_view cell(std::size_t column) const
    {
        const std::size_t w = m_context.layout.where[column];
        return w == npos ? std::string_view() : m_cells[w];
    }

    // The cell of an input column; a number with the file's decimal and thousands marks
    // written with a decimal point, one whose marks do not say which it is refused.
    void take(std::size_t column, std::string &text) const
    {
        const std::string_view c = cell(column);
        if (!isNumberColumn(column)) {
            text.assign(c.data(), c.size());
            return;
        }
        if (!normalizeMarks(c, m_context.marks, text))
            throw UsageError(batchInputColumns()[column], text);
    }

    // The settings of one row: the command line's (checked once, before the first row),
    // unless a settings cell of the row overrides one.
    const PageSettings &rowSettings()
    {
        constexpr std::size_t kSettings = 5;
        bool overridden = false;
        for (std::size_t k = 0; k < kSettings; ++k)
            overridden = overridden || !cell(kFirstSetting + k).empty();
        if (!overridden)
            return m_context.checkedDefaults;
        CommonOptions c = m_context.defaults;
        const std::array<std::string *, kSettings> settings{ &c.formula, &c.wall, &c.localRatio,
                                                             &c.rating, &c.pattern };
        for (std::size_t k = 0; k < kSettings; ++k)
            if (!cell(kFirstSetting + k).empty())
                take(kFirstSetting + k, *settings[k]);
        m_ownSettings = pageSettings(c);
        return m_ownSettings;
    }

    void readPipe()
    {
        take(kMaterial, m_pipe.material);
        take(kSize, m_pipe.size);
        take(kFlow, m_pipe.flow);
        take(kUnit, m_pipe.unit);
        take(kLength, m_pipe.length);
        take(kSlope, m_pipe.slope);
        take(kFill, m_pipe.fill);
        take(kVelocity, m_pipe.velocity);
        m_pipe.mode = 0;
        if (const std::string_view mode = cell(kMode); !mode.empty()) {
            if (mode.size() != 1 || mode[0] < '1' || mode[0] > '5')
                throw UsageError("mode", "'" + std::string(mode) + "' is not a mode from 1 to 5");
            m_pipe.mode = mode[0] - '0';
        }
    }

    void passThrough(RowBuffer &out, const std::vector<std::size_t> &columns) const
    {
        for (std::size_t k : columns)
            out.cell(k < m_cells.size() ? m_cells[k] : std::string_view());
    }

    // A row refused before its calculation: its message in the error column.
    void writeRefused(Block &block, const Block::Row &row, bool first)
    {
        const Layout &layout = m_context.layout;
        RowBuffer &out = *block.out;
        std::array<char, 24> number{};
        const std::string_view line = lineText(row.line, number);
        out.beginRow(first);
        out.cell(line);
        passThrough(out, layout.lead);
        out.cell(m_cellsUsable ? cell(kMaterial) : std::string_view());
        out.cell(m_cellsUsable ? cell(kSize) : std::string_view());
        out.cell(m_cellsUsable ? cell(kFill) : std::string_view());
        passThrough(out, layout.middle);
        for (std::size_t k = 0; k < resultColumns().size(); ++k)
            out.cell({});
        m_scratch.clear();
        if (!m_column.empty())
            m_scratch += "column " + m_column + ": ";
        m_scratch += m_detail;
        out.cell(escapeControls(m_scratch)); // it may quote a cell of the input
        out.cell({}); // no checks of a row not computed
        passThrough(out, layout.tail);
        out.endRow();
        block.totals.emplace_back();
        block.failed = true;
        block.errors += "varnholt-calc: " + m_context.source + ": row " + std::string(line)
            + (m_column.empty() ? "" : ", column " + m_column) + ": " + m_detail + '\n';
    }

    void computeRow(Block &block, const Block::Row &row, bool first)
    {
        const Layout &layout = m_context.layout;
        m_column.clear();
        m_cellsUsable = false;
        m_cells.clear();
        if (row.tooLong) {
            m_detail = "the row is longer than " + std::to_string(CsvRowReader::kMaxRow / 1024)
                + " KiB (or a field longer than " + std::to_string(CsvRowReader::kMaxField / 1024)
                + " KiB)";
            return writeRefused(block, row, first);
        }
        std::size_t count = row.fieldCount;
        while (count > layout.width && block.field(row.firstField + count - 1).empty())
            --count; // trailing empty cells, as spreadsheets write them
        if (count != layout.width) {
            m_detail = std::to_string(count) + " columns where the header has "
                + std::to_string(layout.width);
            return writeRefused(block, row, first);
        }
        if (!decodeCells(block, row, count)) {
            m_cells.clear();
            return writeRefused(block, row, first);
        }
        m_cellsUsable = true;
        const PageSettings *settings = nullptr;
        std::optional<PageResult> result;
        try {
            readPipe();
            const MaterialInfo &m = materialNamed(m_pipe.material);
            settings = &rowSettings();
            fillPipeInput(m_pipe, m, *settings, m_input);
            checkDesignApplies(m_context.design, m_input);
            m_fill = m_input.fillRatio;
            result.emplace(calculatePage(m_input));
            if (result->end == PageEnd::Error)
                checkPipeNumbers(m_pipe); // a cell that is no number is named by its column
            applyDesign(m_context.design, m_input, *result);
        } catch (const UsageError &error) {
            m_column = columnOf(error.option());
            m_detail = error.detail();
            return writeRefused(block, row, first);
        }
        RowBuffer &out = *block.out;
        std::array<char, 24> number{};
        const std::string_view line = lineText(row.line, number);
        out.beginRow(first);
        out.cell(line);
        passThrough(out, layout.lead);
        out.cell(cell(kMaterial));
        out.cell(cell(kSize));
        out.cell(m_fill);
        passThrough(out, layout.middle);
        const RowContext context{ *result, *settings };
        for (const ResultColumn &r : resultColumns())
            out.cell(r.cell(context, m_scratch));
        out.cell(result->message);
        const std::vector<DesignCheck> checks = resultChecks(m_context.design, m_input, *result);
        block.passed = block.passed && allPassed(checks);
        out.cell(checksCell(checks, m_context.defaults.format));
        passThrough(out, layout.tail);
        out.endRow();
        if (result->end == PageEnd::Done) {
            block.totals.push_back(result->value(PageField::TotalLoss));
        } else {
            block.totals.emplace_back();
            block.failed = true;
            block.errors += "varnholt-calc: " + m_context.source + ": row " + std::string(line)
                + ": " + result->message + '\n';
        }
    }

    const BatchContext &m_context;
    CellDecoder m_decoder;
    std::string m_decoded;
    std::vector<std::size_t> m_ends; // of the decoded cells in m_decoded
    std::vector<std::string_view> m_cells;
    bool m_cellsUsable = false;
    PipeOptions m_pipe;
    PageInput m_input;
    PageSettings m_ownSettings;
    std::string m_fill;
    std::string m_column; // the column and message of a refused row
    std::string m_detail;
    std::string m_scratch;
};

// Emits the blocks in order: their rows, their messages, and the running total.
class BlockEmitter {
public:
    BlockEmitter(Format format, RowWriter &writer, const Streams &io, std::size_t columns)
        : m_format(format), m_writer(writer), m_io(io), m_columns(columns)
    {
    }

    void emit(Block &block)
    {
        if (block.fault)
            std::rethrow_exception(block.fault);
        const RowBuffer &out = *block.out;
        if (m_format == Format::Text) {
            std::vector<std::string> cells(m_columns);
            std::size_t begin = 0;
            const std::vector<std::size_t> &ends = out.cellEnds();
            for (std::size_t k = 0; k + m_columns <= ends.size(); k += m_columns) {
                for (std::size_t c = 0; c < m_columns; ++c) {
                    cells[c].assign(out.bytes(), begin, ends[k + c] - begin);
                    begin = ends[k + c];
                }
                m_writer.row(cells);
            }
        } else {
            m_io.out.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
        }
        // Each message on a line of its own, any control character of an echoed cell escaped.
        for (std::size_t begin = 0; begin < block.errors.size();) {
            const std::size_t end = std::min(block.errors.find('\n', begin), block.errors.size());
            m_io.err << escapeControls(std::string_view(block.errors).substr(begin, end - begin))
                     << '\n';
            begin = end + 1;
        }
        // In row order, as a single thread would add them: the sum is the same to the bit.
        for (const std::optional<Extended> &loss : block.totals)
            if (loss)
                m_total = checked(m_total + *loss);
        m_allDone = m_allDone && !block.failed;
        m_allPassed = m_allPassed && block.passed;
    }

    // The output failed: the caller reports it, and no more rows are wanted.
    bool outputFailed() const { return m_io.out.bad(); }
    Extended total() const { return m_total; }
    bool allDone() const { return m_allDone; }
    bool allPassed() const { return m_allPassed; }

private:
    Format m_format;
    RowWriter &m_writer;
    const Streams &m_io;
    std::size_t m_columns;
    Extended m_total = 0;
    bool m_allDone = true;
    bool m_allPassed = true;
};

// The next row of the reader. A failing read ends the command as an input that cannot be
// used, naming the reason; the rows read so far are not summed as if the input had ended.
bool nextRow(CsvRowReader &reader, CsvRow &row, const std::string &source)
{
    try {
        return reader.next(row);
    } catch (const std::system_error &error) {
        throw UsageError(source, readErrorText(error));
    }
}

// Fills `block` with the next rows; false when the input had none left.
bool fillBlock(CsvRowReader &reader, CsvRow &row, Block &block, const std::string &source)
{
    block.clear();
    while (block.rows.size() < Block::kRows && block.fields.size() < Block::kBytes
           && nextRow(reader, row, source))
        block.add(row);
    return !block.rows.empty();
}

// `jobs` threads (this one among them) each take the next block of rows from the reader,
// compute it, and write every computed block whose turn it is, in input order. No thread
// waits for another to be woken in the common case: whoever finishes the block next in
// line writes it and those behind it. A thread waits only when every block of the ring is
// taken, i.e. when one block is far behind the others; so at most ring.size() blocks are
// read and not yet written.
void runBlocks(CsvRowReader &reader, const BatchContext &context, unsigned jobs,
               std::vector<Block> &ring, BlockEmitter &emitter)
{
    if (jobs <= 1 || !VARNHOLT_BATCH_THREADS) {
        CsvRow row;
        RowComputer computer(context);
        Block &block = ring.front();
        for (bool first = true; fillBlock(reader, row, block, context.source); first = false) {
            computer.computeBlock(block, first);
            emitter.emit(block);
            if (emitter.outputFailed())
                break;
        }
        return;
    }
#if VARNHOLT_BATCH_THREADS
    enum class Slot : unsigned char { Free, Taken, Done };
    std::vector<Slot> slots(ring.size(), Slot::Free);
    std::vector<std::size_t> sequence(ring.size(), 0); // the block that each slot holds
    std::mutex readMutex; // the reader and its row
    std::mutex writeMutex; // the emitter, the slots and what follows
    std::condition_variable slotFreed;
    CsvRow row;
    std::size_t read = 0; // blocks read so far (under readMutex)
    std::size_t next = 0; // the next block to write
    bool ended = false; // the input is used up, or a fault stops the run
    bool stopped = false; // the output failed: nothing more is written
    std::exception_ptr fault;

    auto stopWith = [&](std::exception_ptr error) {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (!fault)
            fault = error;
        ended = true;
        slotFreed.notify_all();
    };
    auto work = [&] {
        RowComputer computer(context);
        for (;;) {
            std::size_t slot = 0;
            std::size_t seq = 0;
            {
                std::unique_lock<std::mutex> lock(readMutex);
                {
                    // The slot of the block `read` is free once the block ring.size() before
                    // it has been written.
                    std::unique_lock<std::mutex> writeLock(writeMutex);
                    slotFreed.wait(writeLock, [&] {
                        return ended || slots[read % ring.size()] == Slot::Free;
                    });
                    if (ended)
                        return;
                    slot = read % ring.size();
                    slots[slot] = Slot::Taken;
                }
                seq = read;
                bool got = false;
                try {
                    got = fillBlock(reader, row, ring[slot], context.source);
                } catch (...) {
                    lock.unlock();
                    stopWith(std::current_exception());
                    return;
                }
                if (!got) {
                    std::lock_guard<std::mutex> writeLock(writeMutex);
                    slots[slot] = Slot::Free;
                    ended = true;
                    slotFreed.notify_all();
                    return;
                }
                ++read;
            }
            try {
                computer.computeBlock(ring[slot], seq == 0);
            } catch (...) {
                ring[slot].fault = std::current_exception();
            }
            std::lock_guard<std::mutex> writeLock(writeMutex);
            sequence[slot] = seq;
            slots[slot] = Slot::Done;
            bool freed = false;
            while (!fault && !stopped) {
                const std::size_t s = next % ring.size();
                if (slots[s] != Slot::Done || sequence[s] != next)
                    break;
                try {
                    emitter.emit(ring[s]);
                } catch (...) {
                    fault = std::current_exception();
                    ended = true;
                }
                if (emitter.outputFailed())
                    stopped = ended = true;
                slots[s] = Slot::Free;
                ++next;
                freed = true;
            }
            if (freed || fault || stopped)
                slotFreed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(jobs - 1);
    try {
        for (unsigned k = 1; k < jobs; ++k)
            workers.emplace_back(work);
    } catch (...) {
        stopWith(std::current_exception());
    }
    work();
    for (std::thread &t : workers)
        t.join();
    if (fault)
        std::rethrow_exception(fault);
#endif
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

const std::vector<std::vector<std::string>> &batchColumnCaptions()
{
    // In the order of batchInputColumns(), folded: the window's captions and the command
    // line's own output captions.
    static const std::vector<std::vector<std::string>> captions{
        { "管材", "材料" },
        { "管径(mm)", "管径", "管道公称直径(mm)", "管道计算内径(mm)", "管道直径(mm)", "管径 dn(mm)",
          "upvc管外径(mm)" },
        { "流量" },
        { "单位", "流量单位" },
        { "管道长度(m)", "管路长度 (m)", "管路长度(m)", "长度" },
        { "水力坡降(i)", "水力坡降 (i)", "水力坡降", "坡度" },
        { "充满度 (h/d)", "充满度(h/d)", "充满度" },
        { "平均流速(m/s)", "流速 v(m/s)", "流速" },
        { "计算类型" },
        { "钢管、铸铁管公式", "公式" },
        { "中、大管径钢管壁厚(mm)", "壁厚" },
        { "局部阻力为沿程阻力的倍数", "局部阻力" },
        { "upvc管道额定压力", "额定压力" },
        { "精度" },
    };
    return captions;
}

unsigned usableCores()
{
#if !VARNHOLT_BATCH_THREADS
    return 1;
#else
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
#endif
}

char delimiterNamed(const std::string &name)
{
    if (name.empty())
        return 0;
    if (name == "," || name == "comma")
        return ',';
    if (name == ";" || name == "semicolon")
        return ';';
    if (name == "\t" || name == "tab")
        return '\t';
    throw UsageError("--delimiter", "'" + name + "' is not one of , ; tab");
}

int runBatch(std::istream &in, const std::string &source, const CommonOptions &common,
             const BatchOptions &options, const Streams &io)
{
    const PageSettings checkedDefaults = pageSettings(common);
    const DesignSettings design = designSettings(common.design);
    const Encoding encoding = encodingNamed(options.encoding);
    const char delimiter = delimiterNamed(options.delimiter);
    // By default one worker per core, up to 64: beyond that the reader is the bottleneck.
    const unsigned jobs = options.jobs == 0 ? std::min(usableCores(), 64u) : options.jobs;
    CsvRowReader reader(in, delimiter);
    CsvRow row;
    if (!nextRow(reader, row, source))
        throw UsageError(source, "the input is empty; a header row must name the columns");
    CellDecoder headerDecoder(encoding);
    const Layout layout = readHeader(row, source, headerDecoder);
    // A semicolon between the cells is what spreadsheets write where the comma is the
    // decimal separator: their numbers then have decimal commas, unless --decimal says.
    const BatchContext context{ layout,
                                common,
                                checkedDefaults,
                                design,
                                source,
                                encoding,
                                numberMarks(options.decimal, options.thousands,
                                            reader.delimiter()) };

    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(layout.output);
    // One block per worker, and half as many again waiting to be written behind a slow one.
    std::vector<Block> ring(jobs <= 1 ? 1 : jobs + std::max<std::size_t>(2, jobs / 2));
    for (Block &block : ring)
        block.out.emplace(common.format, layout.output);
    BlockEmitter emitter(common.format, *writer, io, layout.output.size());
    runBlocks(reader, context, jobs, ring, emitter);

    const std::string totalText = formatFloat(common.pattern, emitter.total(), NumberLocale{});
    if (common.format == Format::Json) {
        writer->end({ { "total_loss", totalText, {} } });
    } else {
        std::vector<std::string> last(layout.output.size());
        last[0] = "total";
        last[layout.totalColumn] = totalText;
        writer->row(last);
        writer->end({});
    }
    return exitStatus(emitter.allDone(), emitter.allPassed());
}

bool isUtf8(std::string_view text)
{
    return invalidUtf8At(text) == std::string_view::npos;
}

} // namespace varnholt::cli
