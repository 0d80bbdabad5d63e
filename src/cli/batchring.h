// SPDX-License-Identifier: MIT
// The batch's ring of blocks: worker threads take the next chunk of the input from the
// reader in turn, parse and compute it on their own, and write every computed block whose
// turn has come, in input order. Only the reader's cut and the writing run one at a time.
#pragma once

#include "cli/batchreader.h"
#include "cli/batchrows.h"

#include <cstddef>
#include <vector>

// Worker threads wherever the standard library has them: not with MinGW's win32 thread
// model, nor in WebAssembly built without threads. Without them the batch runs on one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VARNHOLT_BATCH_THREADS 0
#elif defined(__GLIBCXX__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define VARNHOLT_BATCH_THREADS 0
#else
#define VARNHOLT_BATCH_THREADS 1
#endif

namespace varnholt::cli {

// Emits the blocks in order: their rows, their messages, and the running total.
class BlockEmitter {
public:
    BlockEmitter(Format format, RowWriter &writer, const Streams &io, std::size_t columns);

    void emit(Block &block);

    // The output failed: the caller reports it, and no more rows are wanted.
    bool outputFailed() const { return m_io.out.bad(); }
    Extended total() const { return m_total; }
    // The rows whose total loss the total holds, and the rows that failed (left out of it).
    std::size_t added() const { return m_added; }
    std::size_t failedRows() const { return m_failedRows; }
    // The totals rows skipped (合计, ...), and the line of the first.
    std::size_t totalsRows() const { return m_totalsRows; }
    std::size_t firstTotalsLine() const { return m_firstTotalsLine; }
    bool allDone() const { return m_allDone; }
    bool allPassed() const { return m_allPassed; }

private:
    void writeText(const RowBuffer &out);

    Format m_format;
    RowWriter &m_writer;
    const Streams &m_io;
    std::size_t m_columns;
    Extended m_total = 0;
    std::size_t m_added = 0;
    std::size_t m_failedRows = 0;
    std::size_t m_totalsRows = 0;
    std::size_t m_firstTotalsLine = 0;
    bool m_wroteRows = false;
    bool m_allDone = true;
    bool m_allPassed = true;
};

// Reads, computes and emits every row after the header with `jobs` threads (this one among
// them) over the blocks of `ring`; rethrows the first fault of a block or of the reader.
void runBlocks(BatchReader &reader, const BatchContext &context, unsigned jobs,
               std::vector<Block> &ring, BlockEmitter &emitter);

} // namespace varnholt::cli
