// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include "cli/batchring.h"
#include "cli/encoding.h"
#include "cli/messages.h"
#include "cli/names.h"
#include "cli/pagerows.h"
#include "cli/safetext.h"
#include "common/numbers/formatter.h"

#include <algorithm>
#include <memory>

#if VARNHOLT_BATCH_THREADS
#include <thread>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace varnholt::cli {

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

namespace {

char delimiterNamed(const std::string &name)
{
    if (name.empty())
        return 0;
    static const std::vector<NameEntry> names{
        { ",", {} }, { "comma", {} }, { ";", {} }, { "semicolon", {} }, { "\t", {} }, { "tab", {} }
    };
    const int k = entryIndex(name, names);
    if (k < 0)
        throw UsageError("--delimiter", trf("'%s' is not one of , ; tab", { name }));
    return ",,;;\t\t"[k];
}

} // namespace

namespace {

// The total: the summed total loss (empty when no row was computed) and how many rows it
// holds and how many failed and are left out, as the last row ("rows 2, failed_rows 1" in
// its error column), in JSON as the members total_loss and total; none with --no-total.
void writeTotal(RowWriter &writer, const BatchLayout &layout, const CommonOptions &common,
                const BatchOptions &options, const BlockEmitter &emitter)
{
    if (options.noTotal) {
        writer.end({});
        return;
    }
    const std::string totalText = emitter.added() == 0
        ? std::string()
        : formatFloat(common.pattern, emitter.total(), NumberLocale{});
    const std::string rows = std::to_string(emitter.added());
    const std::string failed = std::to_string(emitter.failedRows());
    if (common.format == Format::Json) {
        writer.end({ { "total_loss", totalText, {} },
                     { "total", {}, { { "rows", rows }, { "failed_rows", failed } } } });
        return;
    }
    std::vector<std::string> last(layout.output.size());
    last[0] = "total";
    last[layout.totalColumn] = totalText;
    for (std::size_t k = 0; k < layout.output.size(); ++k)
        if (layout.output[k].key == errorColumn().key)
            last[k] = "rows " + rows + ", failed_rows " + failed;
    writer.row(last);
    writer.end({});
}

} // namespace

int runBatch(std::istream &in, const std::string &source, const CommonOptions &common,
             const BatchOptions &options, const Streams &io)
{
    const PageSettings checkedDefaults = pageSettings(common);
    const DesignSettings design = designSettings(common.design);
    const Encoding encoding = encodingNamed(options.encoding);
    const char delimiter = delimiterNamed(options.delimiter);
    // By default one worker per core, up to 64: beyond that the reader is the bottleneck.
    const unsigned jobs = options.jobs == 0 ? std::min(usableCores(), 64u) : options.jobs;
    BatchReader reader(in, delimiter, source);
    CsvRow row;
    if (!reader.header(row))
        throw UsageError(source, tr("the input is empty; a header row must name the columns"));
    CellDecoder headerDecoder(encoding);
    if (!options.unit.empty())
        (void)flowUnitNamed("--unit", options.unit);
    const BatchLayout layout = readHeader(row, source, headerDecoder, !options.unit.empty());
    // A semicolon between the cells is what spreadsheets write where the comma is the
    // decimal separator: their numbers then have decimal commas, unless --decimal says.
    const BatchContext context{ layout,
                                common,
                                checkedDefaults,
                                design,
                                design.calculation(),
                                source,
                                encoding,
                                numberMarks(options.decimal, options.thousands, reader.delimiter()),
                                layout.flowUnit.empty() ? options.unit : layout.flowUnit };

    const std::unique_ptr<RowWriter> writer = makeWriter(common.format, io.out);
    writer->begin(layout.output);
    // One block per worker, and half as many again waiting to be written behind a slow one.
    std::vector<Block> ring(jobs <= 1 ? 1 : jobs + std::max<std::size_t>(2, jobs / 2));
    for (Block &block : ring)
        block.out.emplace(common.format, layout.output);
    BlockEmitter emitter(common.format, *writer, io, layout.output.size());
    runBlocks(reader, context, jobs, ring, emitter);

    if (emitter.totalsRows() > 0) {
        const std::string line = std::to_string(emitter.firstTotalsLine());
        io.err << "varnholt-calc: " << escapeControls(source) << ": "
               << (emitter.totalsRows() > 1
                       ? trf("row %s: a totals row (合计, 总计 or 小计 as material) and %s more "
                             "skipped",
                             { line, std::to_string(emitter.totalsRows() - 1) })
                       : trf("row %s: a totals row (合计, 总计 or 小计 as material) skipped",
                             { line }))
               << '\n';
    }
    writeTotal(*writer, layout, common, options, emitter);
    return exitStatus(emitter.allDone(), emitter.allPassed());
}

bool isUtf8(std::string_view text)
{
    return invalidUtf8At(text) == std::string_view::npos;
}

} // namespace varnholt::cli
