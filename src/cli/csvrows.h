// SPDX-License-Identifier: MIT
// Reading CSV rows with flat memory: libcsv parses the input in pieces, and a row or field
// beyond the limits is reported instead of kept. CsvParser parses the pieces it is given
// into rows whose fields lie one after another in one buffer; CsvRowReader reads a stream
// with it one row at a time.
#pragma once

#include <csv.h>

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

struct CsvRow {
    std::size_t record = 0; // 1 for the first row of the input (the header), and so on
    std::size_t line = 0; // the line of the input on which the row starts, from 1
    std::vector<std::string> fields;
    // Set when the row broke a limit; the fields are then dropped.
    bool tooLong = false;
};

// Rows with the fields of all of them one after another in `fields`.
struct CsvRecords {
    struct Row {
        std::size_t firstField = 0; // in fieldEnds
        std::size_t fieldCount = 0;
        std::size_t line = 0; // as CsvRow::line
        bool tooLong = false; // as CsvRow::tooLong: no fields
    };
    std::string fields;
    std::vector<std::size_t> fieldEnds;
    std::vector<Row> rows;

    std::string_view field(std::size_t k) const
    {
        const std::size_t begin = k == 0 ? 0 : fieldEnds[k - 1];
        return std::string_view(fields).substr(begin, fieldEnds[k] - begin);
    }
    // Appends the row `row` of `from`.
    void append(const CsvRecords &from, const Row &row);
};

// The delimiter that a CSV text most likely uses: of ',', ';' and '\t' the one that its first
// line holds most often outside quotes (a comma when it holds none).
char likelyDelimiter(const char *data, std::size_t size);

// libcsv with the reader's limits and line numbers, over the pieces of an input given in
// turn. The rows found are appended to the records given; a row begun at the end of a piece
// is appended when a later piece ends it.
class CsvParser {
public:
    // A field may hold up to kMaxField bytes and a row up to kMaxRow; a longer row is
    // reported as tooLong (its fields dropped), and the parser goes on with the next line.
    static constexpr std::size_t kMaxField = 64 * 1024;
    static constexpr std::size_t kMaxRow = 256 * 1024;

    // `delimiter`: ',', ';' or '\t'.
    explicit CsvParser(char delimiter);
    ~CsvParser();
    CsvParser(const CsvParser &) = delete;
    CsvParser &operator=(const CsvParser &) = delete;

    void setDelimiter(char delimiter);
    // Starts afresh between two records, the next on line `line`.
    void restart(std::size_t line);
    void parse(const char *data, std::size_t size, CsvRecords &records);
    // The input has ended: a row it leaves open is ended.
    void finish(CsvRecords &records);
    // Drops the rows appended to `records` so far, the fields of a row begun kept.
    void dropEnded(CsvRecords &records);

    // Between two records: no row begun and no field open. After a carriage return that
    // ended a row, a line feed or blanks may follow that count as the same line end.
    bool betweenRecords() const { return m_parser.pstate == 0 && !m_rowBegun; }
    bool afterCarriageReturn() const { return m_afterCarriageReturn; }
    // The bytes in `records` of the rows ended (those before a row begun).
    std::size_t endedBytes(const CsvRecords &records) const
    {
        return m_rowBegun ? m_rowStart : records.fields.size();
    }
    // The line at the parsing position.
    std::size_t line() const { return m_line; }

private:
    static void onField(void *data, std::size_t size, void *self);
    static void onRowEnd(int terminator, void *self);
    void beginRow();
    void dropFields();
    void dropLongField();
    void countLineBreaks(const char *data, std::size_t size);

    csv_parser m_parser{};
    CsvRecords *m_records = nullptr; // while parsing
    // The row begun: where in m_records it begins, its line, whether it is too long.
    CsvRecords::Row m_row;
    std::size_t m_rowStart = 0; // its first byte in m_records->fields
    std::size_t m_rowBytes = 0;
    // Line numbers: the line at the parsing position, whether the current row has begun,
    // and whether the last line ended with a carriage return (whose line feed ends no line).
    std::size_t m_line = 1;
    bool m_rowBegun = false;
    bool m_afterCarriageReturn = false;
};

class CsvRowReader {
public:
    static constexpr std::size_t kMaxField = CsvParser::kMaxField;
    static constexpr std::size_t kMaxRow = CsvParser::kMaxRow;
    static constexpr std::size_t kChunk = 64 * 1024; // bytes read at a time

    // `delimiter` separates the fields: ',', ';' or '\t'; 0 picks the likely one of the first
    // chunk read (likelyDelimiter).
    explicit CsvRowReader(std::istream &in, char delimiter = ',');

    // The next row; false at the end of the input. A failing read throws what the stream
    // buffer threw (std::ios_base::failure, or a std::system_error naming the reason).
    bool next(CsvRow &row);

    // The delimiter in use; when it is to be picked, known once the first row was read.
    char delimiter() const { return m_delimiter; }

private:
    void feedChunk();

    std::istream &m_in;
    std::vector<char> m_chunk;
    CsvParser m_parser;
    CsvRecords m_records;
    std::size_t m_taken = 0; // rows of m_records handed out
    std::size_t m_count = 0; // rows handed out in all
    char m_delimiter;
    bool m_ended = false;
};

} // namespace varnholt::cli
