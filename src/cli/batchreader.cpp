// SPDX-License-Identifier: MIT
#include "cli/batchreader.h"

#include "cli/checkedio.h"
#include "cli/usage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace varnholt::cli {

namespace {

constexpr std::size_t npos = std::string::npos;

// What a byte is to libcsv. Blanks are what it drops around an unquoted field (spaces and
// tabs; only spaces between tab-separated fields); the delimiter counts as itself first.
enum ByteClass : unsigned char { kOther, kQuote, kDelimiter, kCarriageReturn, kLineFeed, kBlank };

using ByteClasses = std::array<unsigned char, 256>;
using ScanSteps = std::array<unsigned char, 8 * 256>;

ByteClasses classesFor(char delimiter)
{
    ByteClasses classes{};
    classes[' '] = kBlank;
    classes['\t'] = kBlank;
    classes['"'] = kQuote;
    classes['\r'] = kCarriageReturn;
    classes['\n'] = kLineFeed;
    classes[static_cast<unsigned char>(delimiter)] = kDelimiter;
    return classes;
}

// The scan's states: csv_parse's, with two more for line counting (a carriage return ended
// the row, or was the last byte read inside quotes, so that a line feed right after it counts
// with it as one line break) and one for blanks after a closing quote (a quote after them is
// kept in the field).
enum ScanState : unsigned char {
    kRowStart,
    kRowStartAfterCr,
    kFieldStart,
    kUnquoted,
    kQuoted,
    kQuotedAfterCr,
    kAfterQuote,
    kAfterQuoteBlanks,
    kStates
};
// A step: the next state, and whether the byte breaks a line, ends a row with a line feed,
// or ends one with a carriage return.
constexpr unsigned char kBreaksLine = 8;
constexpr unsigned char kEndsWithLineFeed = 16;
constexpr unsigned char kEndsWithCr = 32;
constexpr unsigned char kStateOf = 7;

using ScanTable = std::array<std::array<unsigned char, 6>, kStates>;
static_assert(kStates * 256 == ScanSteps().size());

constexpr ScanTable byClass()
{
    ScanTable t{};
    const unsigned char crEnd = kRowStartAfterCr | kBreaksLine | kEndsWithCr;
    const unsigned char lfEnd = kRowStart | kBreaksLine | kEndsWithLineFeed;
    // By byte class: other, quote, delimiter, carriage return, line feed, blank.
    for (const unsigned char s : { kRowStart, kRowStartAfterCr, kFieldStart })
        t[s] = { kUnquoted, kQuoted, kFieldStart, crEnd, lfEnd, s };
    // The line feed of a CR LF, or after blanks that follow the carriage return, breaks no line.
    t[kRowStartAfterCr][kLineFeed] = kRowStart | kEndsWithLineFeed;
    t[kUnquoted] = { kUnquoted, kUnquoted, kFieldStart, crEnd, lfEnd, kUnquoted };
    t[kQuoted]
        = { kQuoted, kAfterQuote, kQuoted, kQuotedAfterCr | kBreaksLine, kQuoted | kBreaksLine,
            kQuoted };
    t[kQuotedAfterCr] = t[kQuoted];
    t[kQuotedAfterCr][kLineFeed] = kQuoted;
    // After a quote in a quoted field: a second quote is one in the field; after blanks, a
    // quote is kept and the field may still end.
    t[kAfterQuote] = { kQuoted, kQuoted, kFieldStart, crEnd, lfEnd, kAfterQuoteBlanks };
    t[kAfterQuoteBlanks] = { kQuoted, kAfterQuote, kFieldStart, crEnd, lfEnd, kAfterQuoteBlanks };
    return t;
}

// The steps by state and byte, for one delimiter.
ScanSteps stepsFor(const ByteClasses &classes)
{
    static constexpr ScanTable kByClass = byClass();
    ScanSteps steps{};
    for (std::size_t state = 0; state < kStates; ++state)
        for (std::size_t byte = 0; byte < 256; ++byte)
            steps[state * 256 + byte] = kByClass[state][classes[byte]];
    return steps;
}

// The places between records of a text, in turn, from a place between records: after a line
// feed that ends a row, or after a carriage return that ends one when the next byte is
// neither a line feed nor a blank (which CsvParser would count with it as one line end).
// Quotes are followed as libcsv follows them (csv_parse's four states, with blanks after a
// closing quote apart), and lines counted as CsvParser counts them. Runs without a quote, in
// which every carriage return is followed by a line feed, are passed over with memchr: there,
// every line feed ends a row and a line; so is a record whose quotes each enclose a whole
// field. Any other record is followed byte by byte.
class RecordScan {
public:
    RecordScan(const ByteClasses &classes, const ScanSteps &steps, const char *data,
               std::size_t size)
        : m_classes(classes), m_steps(steps), m_data(data), m_size(size)
    {
    }

    // The next place between records, or npos when the text ends first.
    std::size_t next();
    // The line breaks counted up to the last place returned.
    std::size_t lineBreaks() const { return m_lines; }

private:
    void extendPlain();
    std::size_t simpleQuotedRecord() const;
    std::size_t followQuotes();
    bool endsRecord(std::size_t k) const;

    const ByteClasses &m_classes;
    const ScanSteps &m_steps;
    const char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0; // the last place between records
    std::size_t m_lines = 0;
    // [m_pos, m_plain) holds no quote, nor a carriage return without a line feed after it;
    // m_special: the byte at m_plain is one of those. No line feed in [m_pos, m_searched).
    std::size_t m_plain = 0;
    std::size_t m_searched = 0;
    bool m_special = false;
};

void RecordScan::extendPlain()
{
    constexpr std::size_t kWindow = 4096;
    const std::size_t from = std::max(m_plain, m_pos);
    const std::size_t to = std::min(from + kWindow, m_size);
    const void *quote = std::memchr(m_data + from, '"', to - from);
    std::size_t limit
        = quote ? static_cast<std::size_t>(static_cast<const char *>(quote) - m_data) : to;
    m_special = quote != nullptr;
    for (std::size_t k = from; k < limit;) {
        const void *cr = std::memchr(m_data + k, '\r', limit - k);
        if (!cr)
            break;
        k = static_cast<std::size_t>(static_cast<const char *>(cr) - m_data);
        if (k + 1 >= limit || m_data[k + 1] != '\n') {
            limit = k;
            m_special = true;
            break;
        }
        k += 2;
    }
    m_plain = limit;
}

std::size_t RecordScan::next()
{
    for (;;) {
        const std::size_t from = std::max(m_searched, m_pos);
        if (from < m_plain) {
            if (const void *lf = std::memchr(m_data + from, '\n', m_plain - from)) {
                m_pos = static_cast<std::size_t>(static_cast<const char *>(lf) - m_data) + 1;
                ++m_lines;
                return m_pos;
            }
        }
        m_searched = m_plain;
        if (m_special) {
            std::size_t end = simpleQuotedRecord();
            if (end != npos) {
                m_pos = end;
                ++m_lines;
            } else {
                end = followQuotes();
            }
            m_plain = m_searched = m_pos;
            m_special = false;
            return end;
        }
        if (m_plain == m_size)
            return npos;
        extendPlain();
    }
}

// The end of the record at m_pos when its quotes are plain: each opens a field right at
// the record's start or after a delimiter, the next closes it right before a delimiter or the
// line end, and no carriage return is there but one before the line feed: "a","b c",1 CR LF.
// npos for any other record, which followQuotes then reads byte by byte.
std::size_t RecordScan::simpleQuotedRecord() const
{
    const auto offset = [this](const void *at) {
        return static_cast<std::size_t>(static_cast<const char *>(at) - m_data);
    };
    const void *lf = std::memchr(m_data + m_pos, '\n', m_size - m_pos);
    if (!lf)
        return npos;
    const std::size_t end = offset(lf);
    const std::size_t text = end > m_pos && m_data[end - 1] == '\r' ? end - 1 : end;
    if (std::memchr(m_data + m_pos, '\r', text - m_pos))
        return npos;
    const auto delimiterAt = [this](std::size_t k) {
        return m_classes[static_cast<unsigned char>(m_data[k])] == kDelimiter;
    };
    for (std::size_t k = m_pos; k < text;) {
        const void *open = std::memchr(m_data + k, '"', text - k);
        if (!open)
            break;
        const std::size_t first = offset(open);
        if (first != m_pos && !delimiterAt(first - 1))
            return npos;
        const void *close = std::memchr(m_data + first + 1, '"', text - first - 1);
        if (!close)
            return npos;
        k = offset(close) + 1;
        if (k < text && !delimiterAt(k))
            return npos;
    }
    return end + 1;
}

// Whether a chunk may begin after the carriage return at k that ends a row.
bool RecordScan::endsRecord(std::size_t k) const
{
    if (k + 1 >= m_size)
        return false;
    const unsigned char next = m_classes[static_cast<unsigned char>(m_data[k + 1])];
    return next != kLineFeed && next != kBlank;
}

// From m_pos byte by byte to the next place between records.
std::size_t RecordScan::followQuotes()
{
    unsigned state = kRowStart;
    std::size_t lines = m_lines;
    for (std::size_t k = m_pos; k < m_size; ++k) {
        const unsigned char step = m_steps[state * 256 + static_cast<unsigned char>(m_data[k])];
        state = step & kStateOf;
        if (step < kBreaksLine)
            continue;
        lines += (step & kBreaksLine) != 0;
        if ((step & kEndsWithLineFeed) != 0 || ((step & kEndsWithCr) != 0 && endsRecord(k))) {
            m_pos = k + 1;
            m_lines = lines;
            return m_pos;
        }
    }
    return npos;
}

} // namespace

BatchReader::BatchReader(std::istream &in, char delimiter, const std::string &source)
    : BatchReader(in, delimiter, source, Limits{})
{
}

BatchReader::BatchReader(std::istream &in, char delimiter, const std::string &source, Limits limits)
    : m_in(in), m_source(source), m_limits(limits), m_delimiter(delimiter),
      m_buffer(CsvRowReader::kChunk), m_parser(delimiter)
{
    // The fields of a chunk stay below the parser's buffer, so that libcsv never runs out of
    // it on a chunk (which only the reader's own parsing handles).
    m_limits.record = std::min(m_limits.record, m_buffer.size());
    m_limits.bytes = std::max<std::size_t>(m_limits.bytes, 1);
    m_limits.lines = std::max<std::size_t>(m_limits.lines, 1);
    m_in.exceptions(m_in.exceptions() | std::ios::badbit);
    if (delimiter != 0) {
        m_classes = classesFor(delimiter);
        m_steps = stepsFor(m_classes);
    }
}

// Reads on into the buffer, what was handed on dropped.
void BatchReader::fill()
{
    std::copy(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
              m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end), m_buffer.begin());
    m_end -= m_begin;
    m_begin = 0;
    const std::size_t room = m_buffer.size() - m_end;
    try {
        m_in.read(m_buffer.data() + m_end, static_cast<std::streamsize>(room));
    } catch (const std::system_error &error) {
        throw UsageError(m_source, readErrorText(error));
    }
    const auto got = static_cast<std::size_t>(m_in.gcount());
    if (m_delimiter == 0) { // the first read, of the whole buffer
        m_delimiter = likelyDelimiter(m_buffer.data(), got);
        m_parser.setDelimiter(m_delimiter);
        m_classes = classesFor(m_delimiter);
        m_steps = stepsFor(m_classes);
    }
    m_end += got;
    m_ended = got < room;
}

// Whether a chunk may begin at `at`, where the reader's own parsing has come to.
bool BatchReader::mayCutAfter(std::size_t at) const
{
    if (!m_parser.betweenRecords())
        return false;
    if (!m_parser.afterCarriageReturn())
        return true;
    // A line feed or blanks after the carriage return would be taken with it.
    if (at >= m_end)
        return false;
    const unsigned char next = m_classes[static_cast<unsigned char>(m_buffer[at])];
    return next != kLineFeed && next != kBlank;
}

// Parses the input up to and with its next line break.
void BatchReader::parsePiece()
{
    std::size_t k = m_begin;
    while (k < m_end && m_buffer[k] != '\n' && m_buffer[k] != '\r')
        ++k;
    k = std::min(k + 1, m_end);
    m_parser.parse(m_buffer.data() + m_begin, k - m_begin, m_parsed);
    m_begin = k;
}

// Parses on until `rows` rows were found beyond those handed on, or `bytes` bytes of fields,
// or (when `mayCut`) a chunk may begin, or the input ends.
void BatchReader::parseOn(std::size_t rows, std::size_t bytes, bool mayCut)
{
    while (m_parsed.rows.size() - m_taken < rows && m_parser.endedBytes(m_parsed) < bytes
           && !m_finished) {
        if (m_begin == m_end && !m_ended)
            fill();
        if (mayCut && mayCutAfter(m_begin)) {
            m_parsing = false;
            m_line = m_parser.line();
            return;
        }
        if (m_begin < m_end) {
            parsePiece();
        } else {
            m_parser.finish(m_parsed);
            m_finished = true;
        }
    }
}

bool BatchReader::header(CsvRow &row)
{
    parseOn(1, npos, false);
    if (m_parsed.rows.empty())
        return false;
    const CsvRecords::Row &first = m_parsed.rows.front();
    row.record = 1;
    row.line = first.line;
    row.tooLong = first.tooLong;
    row.fields.clear();
    for (std::size_t k = 0; k < first.fieldCount; ++k)
        row.fields.emplace_back(m_parsed.field(first.firstField + k));
    m_taken = 1;
    return true;
}

// Cuts the next chunk off the buffer, reading on as needed.
BatchReader::Cut BatchReader::cut(CsvChunk &chunk)
{
    for (;;) {
        const std::size_t size = m_end - m_begin;
        RecordScan scan(m_classes, m_steps, m_buffer.data() + m_begin, size);
        std::size_t last = 0; // the end of the chunk so far
        std::size_t lines = 0;
        bool stopped = false;
        while (!stopped) {
            const std::size_t at = scan.next();
            if (at == npos)
                break;
            stopped = last > 0 && at > m_limits.bytes; // the chunk ends before that record
            if (!stopped) {
                last = at;
                lines = scan.lineBreaks();
                stopped = at >= m_limits.bytes || lines >= m_limits.lines;
            }
        }
        const bool full = m_begin == 0 && m_end == m_buffer.size();
        const bool firstTooLong = last == 0 && (size > m_limits.record || full);
        if (!stopped && !m_ended && !full && !firstTooLong) {
            fill();
            continue;
        }
        if (firstTooLong || last > m_limits.record)
            return Cut::TooLong;
        const bool rest = !stopped && m_ended && (last == 0 || size <= m_limits.bytes);
        if (rest && size == 0)
            return Cut::End;
        const std::size_t end = rest ? size : last;
        chunk.bytes.assign(m_buffer.data() + m_begin, end);
        chunk.line = m_line;
        chunk.last = rest;
        m_line += lines;
        chunk.endLine = m_line;
        m_begin += end;
        return Cut::Chunk;
    }
}

bool BatchReader::next(CsvRecords &rows, CsvChunk &chunk)
{
    chunk.bytes.clear();
    chunk.last = false;
    for (;;) {
        if (!m_parsing) {
            const Cut cutDone = cut(chunk);
            if (cutDone != Cut::TooLong)
                return cutDone == Cut::Chunk;
            // The record is longer than a chunk may be: the reader parses it itself.
            m_parsing = true;
            m_parser.restart(m_line);
            parsePiece();
        }
        parseOn(m_limits.lines, m_limits.bytes, true);
        const bool any = m_parsed.rows.size() > m_taken;
        for (std::size_t k = m_taken; k < m_parsed.rows.size(); ++k)
            rows.append(m_parsed, m_parsed.rows[k]);
        m_parser.dropEnded(m_parsed);
        m_taken = 0;
        if (any)
            return true;
        if (m_finished)
            return false;
    }
}

void parseChunk(CsvParser &parser, const CsvChunk &chunk, CsvRecords &rows)
{
    if (chunk.bytes.empty())
        return;
    parser.restart(chunk.line);
    parser.parse(chunk.bytes.data(), chunk.bytes.size(), rows);
    if (chunk.last)
        parser.finish(rows);
    else if (!parser.betweenRecords() || parser.line() != chunk.endLine)
        throw std::logic_error("the batch reader cut a record in two");
}

} // namespace varnholt::cli
