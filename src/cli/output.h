// SPDX-License-Identifier: MIT
// The three output formats. A command hands its rows to a RowWriter one at a time, so a
// writer holds no more than it must: CSV and JSON stream every row at once; the text format
// keeps the first rows to measure its columns, then streams.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnholt::cli {

enum class Format { Text, Csv, Json };

struct Column {
    std::string key; // the CSV header and the JSON key
    std::string caption; // the header of the text format: the window's caption
    // Cells copied from the input file, not computed: CSV output guards them against being
    // taken for formulas (guardFormula).
    bool copied = false;
    bool json = false; // the JSON format takes the cell as JSON text (empty: an empty array)
};

// Facts about the whole output, written after the rows: the JSON object's extra members, a
// CSV and text trailer line "key,value".
using Summary = std::vector<std::pair<std::string, std::string>>;

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin(const std::vector<Column> &columns) = 0;
    // One cell per column, in the columns' order.
    virtual void row(const std::vector<std::string> &cells) = 0;
    virtual void end(const Summary &summary) = 0;
};

// The text format writes every cell with its control characters escaped (escapeControls);
// CSV writes the cells of `copied` columns through guardFormula; JSON escapes them itself.
std::unique_ptr<RowWriter> makeWriter(Format format, std::ostream &out);

// The width of a UTF-8 text in terminal columns: East Asian wide and full-width characters
// count two, combining marks none, everything else one.
std::size_t displayWidth(std::string_view text);

// A CSV field per RFC 4180: quoted (with inner quotes doubled) when it holds a comma, a
// quote, a line break or leading or trailing blanks; as it is otherwise.
std::string csvField(std::string_view text);
bool needsQuotes(std::string_view text);

} // namespace varnholt::cli
