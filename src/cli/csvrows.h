// SPDX-License-Identifier: MIT
// Reading CSV rows one at a time from a stream, with flat memory: libcsv parses the input
// in fixed-size chunks, and a row or field beyond the limits is reported instead of kept.
#pragma once

#include <csv.h>

#include <cstddef>
#include <deque>
#include <istream>
#include <string>
#include <vector>

namespace varnholt::cli {

struct CsvRow {
    std::size_t record = 0; // 1 for the first row of the input (the header), and so on
    std::size_t line = 0; // the line of the input on which the row starts, from 1
    std::vector<std::string> fields;
    // Set when the row broke a limit; the fields are then dropped.
    bool tooLong = false;
};

class CsvRowReader {
public:
    // A field may hold up to kMaxField bytes and a row up to kMaxRow; a longer row is
    // reported as tooLong (its fields dropped) and the reader goes on with the next line.
    static constexpr std::size_t kMaxField = 64 * 1024;
    static constexpr std::size_t kMaxRow = 256 * 1024;
    static constexpr std::size_t kChunk = 64 * 1024;
    static constexpr std::size_t kMaxSpareFields = 64;

    // `delimiter` separates the fields: ',', ';' or '\t'; 0 picks the one of these that the
    // first line holds most often outside quotes (a comma when it holds none).
    explicit CsvRowReader(std::istream &in, char delimiter = ',');
    ~CsvRowReader();
    CsvRowReader(const CsvRowReader &) = delete;
    CsvRowReader &operator=(const CsvRowReader &) = delete;

    // The next row; false at the end of the input. A failing read throws what the stream
    // buffer threw (std::ios_base::failure, or a std::system_error naming the reason).
    bool next(CsvRow &row);

    // The delimiter in use; when it is to be picked, known once the first row was read.
    char delimiter() const { return m_delimiter; }

private:
    static void onField(void *data, std::size_t size, void *self);
    static void onRowEnd(int terminator, void *self);
    void feedChunk();
    void parse(const char *data, std::size_t size);
    void dropLongField();
    void finishRow();
    void pickDelimiter(const char *data, std::size_t size);
    void countLineBreaks(const char *data, std::size_t size);

    std::istream &m_in;
    csv_parser m_parser{};
    std::vector<char> m_chunk;
    std::deque<CsvRow> m_ready;
    CsvRow m_current;
    // The emptied field lists of rows handed out; rows read later take them over, so a
    // row's list keeps its capacity instead of growing anew. There are never more of them
    // than rows waiting in m_ready.
    std::vector<std::vector<std::string>> m_spares;
    std::size_t m_rowBytes = 0;
    std::size_t m_records = 0;
    char m_delimiter;
    // Line numbers: the line at the reading position, whether the current row has begun,
    // and whether the last line ended with a carriage return (whose line feed ends no line).
    std::size_t m_line = 1;
    bool m_rowBegun = false;
    bool m_afterCarriageReturn = false;
    bool m_ended = false;
};

} // namespace varnholt::cli
