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

enum class Format { Text, Csv, Json, Xlsx };

// What a header names its columns by: the keys (the default of CSV and JSON) or the window's
// captions (the default of the text format and of a workbook).
enum class Header { Default, Keys, Captions };

// How every writer of one run writes, chosen from the command line before a command runs:
// the header, and for a workbook the display pattern that wrote the numbers (to give their
// cells the same number format) and the rows of its second sheet (the command, its inputs,
// settings, method and design checks).
struct Detail {
    std::string group; // "command", "settings", "method", "checks", ...
    std::string name;
    std::string value;
};
struct OutputStyle {
    Header header = Header::Default;
    std::string pattern = "0.####";
    std::vector<Detail> details;
};
void setOutputStyle(OutputStyle style);
const OutputStyle &outputStyle();

// Whether the header of `format` names the columns by their captions under the run's style.
bool headerUsesCaptions(Format format);

struct Column {
    std::string key; // the CSV header and the JSON key
    std::string caption; // the header of the text format: the window's caption
    // Cells copied from the input file, not computed: CSV output guards them against being
    // taken for formulas (guardFormula).
    bool copied = false;
    // The JSON format takes the cell as JSON text (empty: an empty array): compact JSON that
    // the program wrote itself (nlohmann's dump()), valid UTF-8, copied as it is.
    bool json = false;
};

// Facts about the whole output, written after the rows: the JSON object's extra members
// (a text, or an object of texts when `members` is not empty), in the text format a line
// "key: value" or "key: name value, name value, ...".
struct SummaryItem {
    std::string key;
    std::string value;
    std::vector<std::pair<std::string, std::string>> members;
};
using Summary = std::vector<SummaryItem>;

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin(const std::vector<Column> &columns) = 0;
    // One cell per column, in the columns' order.
    virtual void row(const std::vector<std::string> &cells) = 0;
    virtual void end(const Summary &summary) = 0;
};

// The text format writes every cell with its control characters escaped (escapeControls);
// CSV writes the cells of `copied` columns through guardFormula; JSON escapes them itself; a
// workbook (Format::Xlsx) is written to `out` whole when the writer ends.
std::unique_ptr<RowWriter> makeWriter(Format format, std::ostream &out);

// The width of a UTF-8 text in terminal columns: East Asian wide and full-width characters
// count two, combining marks none, everything else one.
std::size_t displayWidth(std::string_view text);

// A CSV field per RFC 4180: quoted (with inner quotes doubled) when it holds a comma, a
// quote, a line break or leading or trailing blanks; as it is otherwise.
std::string csvField(std::string_view text);
bool needsQuotes(std::string_view text);

// Appends one CSV cell (quoted as csvField quotes it) to `out`.
void appendCsvCell(std::string &out, std::string_view text);

// Appends `text` as a JSON string, quotes included, to `out`: the characters that JSON must
// escape escaped, the others as they are (UTF-8); bytes that are not UTF-8 become U+FFFD.
void appendJsonString(std::string &out, std::string_view text);

// Cells written one at a time straight into a byte buffer, as the CSV and JSON writers write
// rows (CSV lines; JSON row objects, each after ",\n" but the first of the output after
// "\n"), or for the text format kept as cells for a TextWriter to line up.
// Appends a cell's value: a JSON string, or for a column of JSON cells the cell's compact
// JSON text as it is (an empty cell: an empty array).
void appendJsonCell(std::string &out, std::string_view text, bool json);

class RowBuffer {
public:
    RowBuffer(Format format, const std::vector<Column> &columns);

    void beginRow(bool firstOfOutput);
    void cell(std::string_view text)
    {
        if (m_format == Format::Csv)
            csvCell(text);
        else if (m_format == Format::Json)
            jsonCell(text);
        else
            otherCell(text);
        ++m_cell;
    }
    void endRow();

    // CSV or JSON: the bytes of the rows so far (complete after endRow). Text and workbooks:
    // the cells' bytes one after another.
    const std::string &bytes() const { return m_bytes; }
    // Text and workbooks: the end of every cell in bytes(), row by row (columns.size() cells
    // each).
    const std::vector<std::size_t> &cellEnds() const { return m_cellEnds; }
    void clear();

private:
    // Room for `count` more bytes after the ones written; where they go.
    char *room(std::size_t count);
    // The bytes written, for appending to them the string's way.
    std::string &written();
    void csvCell(std::string_view text);
    void csvCellQuoted(std::string_view text);
    void otherCell(std::string_view text);
    void jsonCell(std::string_view text);

    Format m_format;
    std::vector<std::string> m_jsonKeys; // "\"key\":" of each column
    std::vector<char> m_json; // the columns whose cells are JSON texts
    std::vector<char> m_copied; // the columns copied from the input: guarded in CSV
    // Within a row, the first m_used bytes are written and the rest is room for the next
    // cells (filled once, so that a cell is a copy rather than an append); endRow trims it.
    std::string m_bytes;
    std::size_t m_used = 0;
    std::vector<std::size_t> m_cellEnds;
    std::size_t m_cell = 0; // the next cell's column in the row
};

} // namespace varnholt::cli
