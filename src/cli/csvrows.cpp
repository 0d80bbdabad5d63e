// SPDX-License-Identifier: MIT
#include "cli/csvrows.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace varnholt::cli {

namespace {

// libcsv grows its field buffer with this; refusing a size beyond the field limit makes
// csv_parse stop with CSV_ENOMEM, so a huge field never occupies memory.
void *boundedRealloc(void *block, std::size_t size)
{
    if (size > CsvParser::kMaxField + CsvRowReader::kChunk)
        return nullptr;
    return std::realloc(block, size);
}

// Blanks around an unquoted field are dropped (libcsv's default: spaces and tabs); with tabs
// between the fields only spaces are.
int isSpace(unsigned char c)
{
    return c == ' ';
}

// libcsv's state after a quote inside a quoted field (the field may end there, or the quote
// be the first of two); its parser states are not named in its header.
constexpr int kAfterQuoteInQuotedField = 3;

} // namespace

void CsvRecords::append(const CsvRecords &from, const Row &row)
{
    rows.push_back({ fieldEnds.size(), row.fieldCount, row.line, row.tooLong });
    for (std::size_t k = row.firstField; k < row.firstField + row.fieldCount; ++k) {
        fields += from.field(k);
        fieldEnds.push_back(fields.size());
    }
}

char likelyDelimiter(const char *data, std::size_t size)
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
    return semicolons > commas && semicolons >= tabs ? ';' : tabs > commas ? '\t' : ',';
}

// Every line break outside quotes is reported (as the end of a row without fields when it
// ends none), so that the parser can count lines.
CsvParser::CsvParser(char delimiter)
{
    if (csv_init(&m_parser, CSV_APPEND_NULL | CSV_REPALL_NL) != 0)
        throw std::bad_alloc();
    csv_set_realloc_func(&m_parser, &boundedRealloc);
    if (delimiter != 0)
        setDelimiter(delimiter);
}

CsvParser::~CsvParser()
{
    csv_free(&m_parser);
}

void CsvParser::setDelimiter(char delimiter)
{
    csv_set_delim(&m_parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&m_parser, delimiter == '\t' ? &isSpace : nullptr);
}

void CsvParser::restart(std::size_t line)
{
    m_parser.pstate = 0;
    m_parser.quoted = 0;
    m_parser.spaces = 0;
    m_parser.entry_pos = 0;
    m_parser.status = 0;
    m_rowBegun = false;
    m_afterCarriageReturn = false;
    m_rowBytes = 0;
    m_line = line;
}

// Line breaks inside a quoted field: a carriage return and line feed count once.
void CsvParser::countLineBreaks(const char *data, std::size_t size)
{
    for (std::size_t k = 0; k < size; ++k)
        if (data[k] == '\n' || (data[k] == '\r' && (k + 1 == size || data[k + 1] != '\n')))
            ++m_line;
}

void CsvParser::beginRow()
{
    if (m_rowBegun)
        return;
    m_rowBegun = true;
    m_row = { m_records->fieldEnds.size(), 0, m_line, false };
    m_rowStart = m_records->fields.size();
}

// The row is too long: the fields it has so far go, and no more are kept.
void CsvParser::dropFields()
{
    m_row.tooLong = true;
    m_records->fields.resize(m_rowStart);
    m_records->fieldEnds.resize(m_row.firstField);
}

void CsvParser::onField(void *data, std::size_t size, void *self)
{
    auto *parser = static_cast<CsvParser *>(self);
    parser->beginRow();
    parser->m_afterCarriageReturn = false;
    parser->countLineBreaks(static_cast<const char *>(data), size);
    parser->m_rowBytes += size + 1;
    if (!parser->m_row.tooLong && (parser->m_rowBytes > kMaxRow || size > kMaxField))
        parser->dropFields();
    if (!parser->m_row.tooLong) {
        CsvRecords &records = *parser->m_records;
        records.fields.append(static_cast<const char *>(data), size);
        records.fieldEnds.push_back(records.fields.size());
    }
}

void CsvParser::onRowEnd(int terminator, void *self)
{
    auto *parser = static_cast<CsvParser *>(self);
    const bool begun = parser->m_rowBegun;
    if (terminator == '\r' || (terminator == '\n' && (begun || !parser->m_afterCarriageReturn)))
        ++parser->m_line;
    parser->m_afterCarriageReturn = terminator == '\r';
    if (!begun) // a line break that ends no row is an empty line, or a CR LF's line feed
        return;
    CsvRecords &records = *parser->m_records;
    parser->m_row.fieldCount = records.fieldEnds.size() - parser->m_row.firstField;
    records.rows.push_back(parser->m_row);
    parser->m_rowBegun = false;
    parser->m_rowBytes = 0;
}

// A field outgrew the parser's buffer (CSV_ENOMEM): the row is marked too long and the
// field's bytes so far are dropped, but the parser keeps its state, inside or outside the
// quotes, and reads on to the real end of the row. (Starting a fresh parser at the next line
// feed would take a line feed inside the quotes for the end of the row and read the rest of
// the field as rows of its own.) The line breaks among the dropped bytes are counted; a
// carriage return at their end is kept, so that a line feed after it counts with it once.
void CsvParser::dropLongField()
{
    beginRow();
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
    if (!m_row.tooLong)
        dropFields();
    if (kept == 1)
        bytes[0] = afterQuote ? bytes[quoteAt] : '\r';
    m_parser.entry_pos = kept;
    m_parser.spaces = 0; // blanks counted for trimming, of the dropped bytes
    m_parser.status = 0;
}

void CsvParser::parse(const char *data, std::size_t size, CsvRecords &records)
{
    m_records = &records;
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

void CsvParser::finish(CsvRecords &records)
{
    m_records = &records;
    csv_fini(&m_parser, &onField, &onRowEnd, this);
}

void CsvParser::dropEnded(CsvRecords &records)
{
    if (!m_rowBegun) {
        records.fields.clear();
        records.fieldEnds.clear();
        records.rows.clear();
        return;
    }
    records.fields.erase(0, m_rowStart);
    records.fieldEnds.erase(records.fieldEnds.begin(),
                            records.fieldEnds.begin()
                                + static_cast<std::ptrdiff_t>(m_row.firstField));
    for (std::size_t &end : records.fieldEnds)
        end -= m_rowStart;
    records.rows.clear();
    m_row.firstField = 0;
    m_rowStart = 0;
}

CsvRowReader::CsvRowReader(std::istream &in, char delimiter)
    : m_in(in), m_chunk(kChunk), m_parser(delimiter), m_delimiter(delimiter)
{
    // A stream buffer that fails to read throws; the exception reaches the caller of next()
    // instead of the failure passing for the end of the input.
    m_in.exceptions(m_in.exceptions() | std::ios::badbit);
}

void CsvRowReader::feedChunk()
{
    m_in.read(m_chunk.data(), static_cast<std::streamsize>(m_chunk.size()));
    const auto got = static_cast<std::size_t>(m_in.gcount());
    if (m_delimiter == 0) {
        m_delimiter = likelyDelimiter(m_chunk.data(), got);
        m_parser.setDelimiter(m_delimiter);
    }
    if (got > 0)
        m_parser.parse(m_chunk.data(), got, m_records);
    if (got < m_chunk.size()) {
        m_parser.finish(m_records);
        m_ended = true;
    }
}

bool CsvRowReader::next(CsvRow &row)
{
    while (m_taken == m_records.rows.size() && !m_ended) {
        m_parser.dropEnded(m_records);
        m_taken = 0;
        feedChunk();
    }
    if (m_taken == m_records.rows.size())
        return false;
    const CsvRecords::Row &r = m_records.rows[m_taken++];
    row.record = ++m_count;
    row.line = r.line;
    row.tooLong = r.tooLong;
    row.fields.resize(r.fieldCount);
    for (std::size_t k = 0; k < r.fieldCount; ++k)
        row.fields[k].assign(m_records.field(r.firstField + k));
    return true;
}

} // namespace varnholt::cli
