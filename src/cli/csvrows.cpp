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

// Blanks around an unquoted field are dropped (libcsv's default: spaces and tabs); with tabs
// between the fields only spaces are.
int isSpace(unsigned char c)
{
    return c == ' ';
}

// Every line break outside quotes is reported (as the end of a row without fields when it
// ends none), so that the reader can count lines.
void initParser(csv_parser &parser, char delimiter)
{
    if (csv_init(&parser, CSV_APPEND_NULL | CSV_REPALL_NL) != 0)
        throw std::bad_alloc();
    csv_set_realloc_func(&parser, &boundedRealloc);
    if (delimiter != 0)
        csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    if (delimiter == '\t')
        csv_set_space_func(&parser, &isSpace);
}

// libcsv's state after a quote inside a quoted field (the field may end there, or the quote
// be the first of two); its parser states are not named in its header.
constexpr int kAfterQuoteInQuotedField = 3;

} // namespace

CsvRowReader::CsvRowReader(std::istream &in, char delimiter)
    : m_in(in), m_chunk(kChunk), m_delimiter(delimiter)
{
    // A stream buffer that fails to read throws; the exception reaches the caller of next()
    // instead of the failure passing for the end of the input.
    m_in.exceptions(m_in.exceptions() | std::ios::badbit);
    initParser(m_parser, delimiter);
}

void CsvRowReader::pickDelimiter(const char *data, std::size_t size)
{
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    for (std::size_t k = 0; k < size && (quoted || (data[k] != '\n' && data[k] != '\r')); ++k) {
        const char c = data[k];
        quoted = c == '"' ? !quoted : quoted;
        if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
            tabs += c == '\t';
        }
    }
    m_delimiter = semicolons > commas && semicolons >= tabs ? ';' : tabs > commas ? '\t' : ',';
    csv_set_delim(&m_parser, static_cast<unsigned char>(m_delimiter));
    if (m_delimiter == '\t')
        csv_set_space_func(&m_parser, &isSpace);
}

// Line breaks inside a quoted field: a carriage return and line feed count once.
void CsvRowReader::countLineBreaks(const char *data, std::size_t size)
{
    for (std::size_t k = 0; k < size; ++k)
        if (data[k] == '\n' || (data[k] == '\r' && (k + 1 == size || data[k + 1] != '\n')))
            ++m_line;
}

CsvRowReader::~CsvRowReader()
{
    csv_free(&m_parser);
}

void CsvRowReader::onField(void *data, std::size_t size, void *self)
{
    auto *reader = static_cast<CsvRowReader *>(self);
    if (!reader->m_rowBegun) {
        reader->m_rowBegun = true;
        reader->m_current.line = reader->m_line;
    }
    reader->m_afterCarriageReturn = false;
    reader->countLineBreaks(static_cast<const char *>(data), size);
    reader->m_rowBytes += size + 1;
    if (reader->m_rowBytes > kMaxRow || size > kMaxField) {
        reader->m_current.tooLong = true;
        reader->m_current.fields.clear();
        reader->m_current.fields.shrink_to_fit();
    }
    if (!reader->m_current.tooLong)
        reader->m_current.fields.emplace_back(static_cast<const char *>(data), size);
}

void CsvRowReader::onRowEnd(int terminator, void *self)
{
    auto *reader = static_cast<CsvRowReader *>(self);
    const bool begun = reader->m_rowBegun;
    if (terminator == '\r' || (terminator == '\n' && (begun || !reader->m_afterCarriageReturn)))
        ++reader->m_line;
    reader->m_afterCarriageReturn = terminator == '\r';
    if (begun) // a line break that ends no row is an empty line, or a CR LF's line feed
        reader->finishRow();
}

void CsvRowReader::finishRow()
{
    m_rowBegun = false;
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
// the field as rows of its own.) The line breaks among the dropped bytes are counted; a
// carriage return at their end is kept, so that a line feed after it counts with it once.
void CsvRowReader::dropLongField()
{
    if (!m_rowBegun) {
        m_rowBegun = true;
        m_current.line = m_line;
    }
    m_afterCarriageReturn = false;
    auto *bytes = reinterpret_cast<char *>(m_parser.entry_buf);
    // Right after a quote inside a quoted field the parser holds that quote (and any blanks
    // after it) in the buffer: it takes them off again when the field ends there, so the
    // quote is kept; the blanks counted with it are dropped with the rest.
    const bool afterQuote = m_parser.pstate == kAfterQuoteInQuotedField;
    const std::size_t quoteAt = m_parser.entry_pos - 1 - (afterQuote ? m_parser.spaces : 0);
    const bool endsWithCarriageReturn = !afterQuote && bytes[m_parser.entry_pos - 1] == '\r';
    const std::size_t kept = afterQuote || endsWithCarriageReturn ? 1 : 0;
    countLineBreaks(bytes, afterQuote ? quoteAt : m_parser.entry_pos - kept);
    m_current.tooLong = true;
    m_current.fields.clear();
    m_current.fields.shrink_to_fit();
    if (kept == 1)
        bytes[0] = afterQuote ? bytes[quoteAt] : '\r';
    m_parser.entry_pos = kept;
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
    if (m_delimiter == 0)
        pickDelimiter(m_chunk.data(), got);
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
