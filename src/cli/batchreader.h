// SPDX-License-Identifier: MIT
// The batch's reader: it cuts the input into chunks of whole records, so that every worker
// runs the CSV parser over a chunk of its own. Cutting needs only a light scan that follows
// the quotes as libcsv does (a quoted field's line breaks never end a chunk) and counts the
// lines as CsvParser does, so that each chunk knows the line it begins on. The header, and
// a record too long for a chunk, the reader parses itself.
#pragma once

#include "cli/csvrows.h"

#include <array>
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace varnholt::cli {

// Whole records of the input.
struct CsvChunk {
    std::string bytes;
    std::size_t line = 1; // on which the bytes begin
    std::size_t endLine = 1; // on which they end: where the next chunk begins
    bool last = false; // the input ends with them
};

class BatchReader {
public:
    // Where chunks are cut: after the last record that ends within `bytes` bytes and
    // `lines` line breaks; a record longer than `bytes` is a chunk of its own, and one longer
    // than `record` (at most CsvRowReader::kChunk) is parsed by the reader.
    struct Limits {
        std::size_t bytes = 16 * 1024;
        std::size_t lines = 256;
        std::size_t record = CsvRowReader::kChunk;
    };

    // `delimiter` as for CsvRowReader; `source` names the input in messages.
    BatchReader(std::istream &in, char delimiter, const std::string &source);
    BatchReader(std::istream &in, char delimiter, const std::string &source, Limits limits);

    // The first row; false when the input has none. Called once, before next().
    bool header(CsvRow &row);
    char delimiter() const { return m_delimiter; }

    // The input that follows: rows that the reader parsed itself appended to `rows`, and
    // after them the records of `chunk`, for CsvParser to parse (parseChunk); false at the
    // end of the input. A failing read throws UsageError naming the reason.
    bool next(CsvRecords &rows, CsvChunk &chunk);

private:
    void fill();
    void parseOn(std::size_t rows, std::size_t bytes, bool mayCut);
    void parsePiece();
    enum class Cut { Chunk, TooLong, End };
    Cut cut(CsvChunk &chunk);
    bool mayCutAfter(std::size_t end) const;

    std::istream &m_in;
    const std::string &m_source;
    Limits m_limits;
    char m_delimiter;
    std::array<unsigned char, 256> m_classes{}; // of the bytes, for the scan
    std::array<unsigned char, 8 * 256> m_steps{}; // the scan's steps by state and byte
    // What was read and not yet handed on: m_buffer[m_begin, m_end).
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_ended = false; // the stream has no more
    std::size_t m_line = 1; // of m_begin, while cutting chunks
    // The reader parses itself until the parser is between records at a place where a
    // chunk may begin.
    bool m_parsing = true;
    bool m_finished = false; // the parser saw the end of the input
    CsvParser m_parser;
    CsvRecords m_parsed;
    std::size_t m_taken = 0; // rows of m_parsed handed on
};

// Parses `chunk` into `rows` with `parser`, which holds nothing from the chunk before; a
// chunk that does not end between records is a fault of the reader (std::logic_error).
void parseChunk(CsvParser &parser, const CsvChunk &chunk, CsvRecords &rows);

} // namespace varnholt::cli
