// SPDX-License-Identifier: MIT
#include "cli/csvrows.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace varnholt::cli {

namespace {

// libcsv grows its field buffer with this; refusing a size beyond the field limit makes
// csv_parse stop with CSV_ENOMEM, so a huge field never occupies memory.
void *boundedRealloc(void *block, std::size_t size)
{
    if (size > CsvRowReader::kMaxField + CsvRowReader::kChunk)
        return nullptr;
    return std::realloc(block, size);
}

void initParser(csv_parser &parser)
{
    if (csv_init(&parser, CSV_APPEND_NULL) != 0)
        throw std::bad_alloc();
    csv_set_realloc_func(&parser, &boundedRealloc);
}

} // namespace

CsvRowReader::CsvRowReader(std::istream &in) : m_in(in), m_chunk(kChunk)
{
    // A stream buffer that fails to read throws; the exception reaches the caller of next()
    // instead of the failure passing for the end of the input.
    m_in.exceptions(m_in.exceptions() | std::ios::badbit);
    initParser(m_parser);
}

CsvRowReader::~CsvRowReader()
{
    csv_free(&m_parser);
}

void CsvRowReader::onField(void *data, std::size_t size, void *self)
{
    auto *reader = static_cast<CsvRowReader *>(self);
    reader->m_rowBytes += size + 1;
    if (reader->m_rowBytes > kMaxRow || size > kMaxField) {
        reader->m_current.tooLong = true;
        reader->m_current.fields.clear();
        reader->m_current.fields.shrink_to_fit();
    }
    if (!reader->m_current.tooLong)
        reader->m_current.fields.emplace_back(static_cast<const char *>(data), size);
}

void CsvRowReader::onRowEnd(int, void *self)
{
    static_cast<CsvRowReader *>(self)->finishRow();
}

void CsvRowReader::finishRow()
{
    m_current.record = ++m_records;
    m_ready.push_back(std::move(m_current));
    m_current = CsvRow{};
    if (!m_spares.empty()) {
        m_current.fields = std::move(m_spares.back());
        m_spares.pop_back();
    }
    m_rowBytes = 0;
}

// A field outgrew the parser's buffer (CSV_ENOMEM): the row is marked too long and the
// field's bytes so far are dropped, but the parser keeps its state, inside or outside the
// quotes, and reads on to the real end of the row. (Starting a fresh parser at the next line
// feed would take a line feed inside the quotes for the end of the row and read the rest of
// the field as rows of its own.)
void CsvRowReader::dropLongField()
{
    m_current.tooLong = true;
    m_current.fields.clear();
    m_current.fields.shrink_to_fit();
    m_parser.entry_pos = 0;
    m_parser.spaces = 0; // blanks counted for trimming, of the dropped bytes
    m_parser.status = 0;
}

void CsvRowReader::parse(const char *data, std::size_t size)
{
    while (size > 0) {
        const std::size_t used = csv_parse(&m_parser, data, size, &onField, &onRowEnd, this);
        if (used == size)
            return;
        // only CSV_ENOMEM (strict mode is off), with the buffer full to the limit
        if (m_parser.entry_pos == 0)
            throw std::bad_alloc();
        dropLongField();
        data += used;
        size -= used;
    }
}

void CsvRowReader::feedChunk()
{
    m_in.read(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    if (got > 0)
        parse(m_chunk.data(), got);
    if (got < m_chunk.size()) {
        csv_fini(&m_parser, &onField, &onRowEnd, this);
        m_ended = true;
    }
}

bool CsvRowReader::next(CsvRow &row)
{
    while (m_ready.empty() && !m_ended)
        feedChunk();
    if (m_ready.empty())
        return false;
    std::swap(row, m_ready.front());
    std::vector<std::string> &spare = m_ready.front().fields;
    spare.clear();
    // A list grown by a row of very many fields is let go, so that the kept ones stay small.
    if (spare.capacity() > 0 && spare.capacity() <= kMaxSpareFields)
        m_spares.push_back(std::move(spare));
    m_ready.pop_front();
    return true;
}

} // namespace varnholt::cli
