// SPDX-License-Identifier: MIT
#include "cli/csvrows.h"

#include <cstdlib>
#include <cstring>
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
    m_rowBytes = 0;
}

// A field too long for the parser's buffer: the row is reported, the rest of its line
// dropped, and a fresh parser takes the next line.
void CsvRowReader::restartAfterLongField(const char *rest, std::size_t size)
{
    m_current.tooLong = true;
    m_current.fields.clear();
    finishRow();
    csv_free(&m_parser);
    initParser(m_parser);
    m_skippingLine = true;
    parse(rest, size);
}

void CsvRowReader::parse(const char *data, std::size_t size)
{
    if (m_skippingLine) {
        const void *lf = std::memchr(data, '\n', size);
        if (!lf)
            return;
        m_skippingLine = false;
        const std::size_t skipped
            = static_cast<std::size_t>(static_cast<const char *>(lf) - data) + 1;
        data += skipped;
        size -= skipped;
    }
    const std::size_t used = csv_parse(&m_parser, data, size, &onField, &onRowEnd, this);
    if (used < size) // only CSV_ENOMEM or CSV_ETOOBIG: strict mode is off
        restartAfterLongField(data + used, size - used);
}

void CsvRowReader::feedChunk()
{
    m_in.read(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    if (got > 0)
        parse(m_chunk.data(), got);
    if (got < m_chunk.size()) {
        if (!m_skippingLine)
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
    row = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

} // namespace varnholt::cli
