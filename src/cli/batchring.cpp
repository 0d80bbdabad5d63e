// SPDX-License-Identifier: MIT
#include "cli/batchring.h"

#include "cli/checkedio.h"
#include "cli/messages.h"
#include "cli/safetext.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>

#if VARNHOLT_BATCH_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace varnholt::cli {

namespace {

// A worker's own: the parser of its chunks and the computer of its rows.
struct Worker {
    Worker(const BatchContext &context, char delimiter) : parser(delimiter), computer(context) { }
    CsvParser parser;
    RowComputer computer;

    void compute(const CsvChunk &chunk, Block &block, bool first)
    {
        parseChunk(parser, chunk, block);
        computer.computeBlock(block, first);
    }
};

void runOnOneThread(BatchReader &reader, const BatchContext &context, Block &block,
                    BlockEmitter &emitter)
{
    Worker worker(context, reader.delimiter());
    CsvChunk chunk;
    for (bool first = true;; first = false) {
        block.clear();
        if (!reader.next(block, chunk))
            break;
        worker.compute(chunk, block, first);
        emitter.emit(block);
        if (emitter.outputFailed())
            break;
    }
}

#if VARNHOLT_BATCH_THREADS
// The threads over the ring. No thread waits for another to be woken in the common case:
// whoever finishes the block next in line writes it and those behind it. A thread waits only
// when every block of the ring is taken, i.e. when one block is far behind the others; so
// at most ring.size() blocks are read and not yet written.
class BlockRing {
public:
    BlockRing(BatchReader &reader, const BatchContext &context, std::vector<Block> &ring,
              BlockEmitter &emitter)
        : m_reader(reader), m_context(context), m_ring(ring), m_emitter(emitter),
          m_chunks(ring.size()), m_slots(ring.size(), Slot::Free), m_sequence(ring.size(), 0)
    {
    }

    void run(unsigned jobs)
    {
        std::vector<std::thread> workers;
        workers.reserve(jobs - 1);
        try {
            for (unsigned k = 1; k < jobs; ++k)
                workers.emplace_back([this] { work(); });
        } catch (...) {
            stopWith(std::current_exception());
        }
        work();
        for (std::thread &t : workers)
            t.join();
        if (m_fault)
            std::rethrow_exception(m_fault);
    }

private:
    enum class Slot : unsigned char { Free, Taken, Done };

    void stopWith(std::exception_ptr error)
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        if (!m_fault)
            m_fault = error;
        m_ended = true;
        m_slotFreed.notify_all();
    }

    void work()
    {
        std::optional<Worker> worker;
        try {
            worker.emplace(m_context, m_reader.delimiter());
        } catch (...) {
            stopWith(std::current_exception());
            return;
        }
        std::size_t slot = 0;
        std::size_t seq = 0;
        while (readNext(slot, seq)) {
            try {
                worker->compute(m_chunks[slot], m_ring[slot], seq == 0);
            } catch (...) {
                m_ring[slot].fault = std::current_exception();
            }
            writeDone(slot, seq);
        }
    }

    // Takes the slot of the next block and reads the next chunk into it; false when the run
    // ends.
    bool readNext(std::size_t &slot, std::size_t &seq)
    {
        std::unique_lock<std::mutex> lock(m_readMutex);
        {
            // The slot of the block m_read is free once the block ring.size() before it has
            // been written.
            std::unique_lock<std::mutex> writeLock(m_writeMutex);
            m_slotFreed.wait(writeLock, [&] {
                return m_ended || m_slots[m_read % m_ring.size()] == Slot::Free;
            });
            if (m_ended)
                return false;
            slot = m_read % m_ring.size();
            m_slots[slot] = Slot::Taken;
        }
        seq = m_read;
        bool got = false;
        try {
            m_ring[slot].clear();
            got = m_reader.next(m_ring[slot], m_chunks[slot]);
        } catch (...) {
            lock.unlock();
            stopWith(std::current_exception());
            return false;
        }
        if (!got) {
            std::lock_guard<std::mutex> writeLock(m_writeMutex);
            m_slots[slot] = Slot::Free;
            m_ended = true;
            m_slotFreed.notify_all();
            return false;
        }
        ++m_read;
        return true;
    }

    // Marks the block computed and writes every block whose turn has come.
    void writeDone(std::size_t slot, std::size_t seq)
    {
        std::lock_guard<std::mutex> writeLock(m_writeMutex);
        m_sequence[slot] = seq;
        m_slots[slot] = Slot::Done;
        bool freed = false;
        while (!m_fault && !m_stopped) {
            const std::size_t s = m_next % m_ring.size();
            if (m_slots[s] != Slot::Done || m_sequence[s] != m_next)
                break;
            try {
                m_emitter.emit(m_ring[s]);
            } catch (...) {
                m_fault = std::current_exception();
                m_ended = true;
            }
            if (m_emitter.outputFailed())
                m_stopped = m_ended = true;
            m_slots[s] = Slot::Free;
            ++m_next;
            freed = true;
        }
        if (freed || m_fault || m_stopped)
            m_slotFreed.notify_all();
    }

    BatchReader &m_reader;
    const BatchContext &m_context;
    std::vector<Block> &m_ring;
    BlockEmitter &m_emitter;
    std::vector<CsvChunk> m_chunks; // the chunk of each slot's block
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_sequence; // the block that each slot holds
    std::mutex m_readMutex; // the reader
    std::mutex m_writeMutex; // the emitter, the slots and what follows
    std::condition_variable m_slotFreed;
    std::size_t m_read = 0; // blocks read so far (under m_readMutex)
    std::size_t m_next = 0; // the next block to write
    bool m_ended = false; // the input is used up, or a fault stops the run
    bool m_stopped = false; // the output failed: nothing more is written
    std::exception_ptr m_fault;
};
#endif

} // namespace

BlockEmitter::BlockEmitter(Format format, RowWriter &writer, const Streams &io, std::size_t columns)
    : m_format(format), m_writer(writer), m_io(io), m_columns(columns)
{
}

void BlockEmitter::writeText(const RowBuffer &out)
{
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
}

void BlockEmitter::emit(Block &block)
{
    if (block.fault)
        std::rethrow_exception(block.fault);
    const RowBuffer &out = *block.out;
    if (m_format == Format::Text || m_format == Format::Xlsx) {
        writeText(out);
    } else {
        // The first row of JSON output has no comma before it, also when the rows before
        // it in its block were skipped.
        const std::size_t skip
            = m_format == Format::Json && !m_wroteRows && out.bytes().rfind(',', 0) == 0 ? 1 : 0;
        m_io.out.write(out.bytes().data() + skip,
                       static_cast<std::streamsize>(out.bytes().size() - skip));
    }
    m_wroteRows = m_wroteRows || !out.bytes().empty();
    if (block.totalsRows > 0 && m_totalsRows == 0)
        m_firstTotalsLine = block.firstTotalsLine;
    m_totalsRows += block.totalsRows;
    // Each message on a line of its own, any control character of an echoed cell escaped.
    for (std::size_t begin = 0; begin < block.errors.size();) {
        const std::size_t end = std::min(block.errors.find('\n', begin), block.errors.size());
        m_io.err << escapeControls(std::string_view(block.errors).substr(begin, end - begin))
                 << '\n';
        begin = end + 1;
    }
    // In row order, as a single thread would add them: the sum is the same to the bit.
    for (const std::optional<Extended> &loss : block.totals) {
        if (loss)
            m_total = checked(m_total + *loss);
        ++(loss ? m_added : m_failedRows);
    }
    m_allDone = m_allDone && !block.failed;
    m_allPassed = m_allPassed && block.passed;
}

void runBlocks(BatchReader &reader, const BatchContext &context, unsigned jobs,
               std::vector<Block> &ring, BlockEmitter &emitter)
{
#if VARNHOLT_BATCH_THREADS
    if (jobs > 1) {
        BlockRing(reader, context, ring, emitter).run(jobs);
        return;
    }
#else
    (void)jobs;
#endif
    runOnOneThread(reader, context, ring.front(), emitter);
}

} // namespace varnholt::cli
