// SPDX-License-Identifier: MIT
// Fuzzes the CSV row reader and the batch command over it. The input is a CSV file. The
// reader must keep its limits, number its rows one by one and find the same rows as libcsv
// reading the whole input without limits: the same fields where a row is within the limits,
// a row reported too long where it is not, and never a row more or less (a long field that
// holds line breaks must not turn into rows of its own). The batch's reader, which cuts the
// input into chunks for the workers' parsers, must find the rows of the row reader, on the
// same lines, with its own limits and with small ones that cut nearly everywhere. The batch command
// must end with status 0, 1, 2 or 3 and, unless it refused the input, write UTF-8 CSV with one row
// per input row (rows of only blanks and totals rows may be skipped), the header and the total,
// every row as wide as the header. Inputs up to 300 KB reach the reader's path for fields longer
// than its buffer (fuzz with -max_len=300000).
#include "cli/app.h"
#include "cli/batch.h"
#include "cli/batchreader.h"
#include "cli/csvrows.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <csv.h>

using varnholt::cli::BatchReader;
using varnholt::cli::CsvRow;
using varnholt::cli::CsvRowReader;

namespace {

[[noreturn]] void fail(const char *what, std::size_t detail)
{
    std::fprintf(stderr, "%s: %zu\n", what, detail);
    std::abort();
}

// Whether the batch may skip the row: only blanks in every cell (a spreadsheet's row of
// separators), or a cell that marks a totals row.
bool skippable(const CsvRow &row)
{
    if (row.tooLong)
        return false;
    bool blank = true;
    for (const std::string &field : row.fields) {
        const std::size_t begin = field.find_first_not_of(' ');
        const std::size_t end = field.find_last_not_of(' ');
        const std::string folded
            = begin == std::string::npos ? std::string() : field.substr(begin, end - begin + 1);
        if (folded == "合计" || folded == "总计" || folded == "小计")
            return true;
        blank = blank && folded.empty();
    }
    return blank;
}

// Reads every row with the delimiter that the reader picks from the header, as the batch
// does; returns their number, and the delimiter picked and the rows that may be skipped.
std::size_t readAll(const std::string &text, std::size_t *widest, char *delimiter,
                    std::size_t *skippableRows)
{
    std::istringstream in(text);
    CsvRowReader reader(in, 0);
    std::size_t rows = 0;
    *widest = 0;
    for (CsvRow row; reader.next(row);) {
        if (row.record != ++rows)
            fail("row numbers out of step", row.record);
        std::size_t bytes = 0;
        for (const std::string &field : row.fields) {
            if (field.size() > CsvRowReader::kMaxField)
                fail("field beyond the limit", field.size());
            bytes += field.size() + 1;
        }
        if (bytes > CsvRowReader::kMaxRow + 1)
            fail("row beyond the limit", bytes);
        if (row.tooLong && !row.fields.empty())
            fail("a long row kept its fields", row.fields.size());
        *widest = row.fields.size() > *widest ? row.fields.size() : *widest;
        *skippableRows += rows > 1 && skippable(row);
    }
    *delimiter = reader.delimiter();
    return rows;
}

// The rows as libcsv reads the whole text with unlimited memory, as the reader does within
// its limits (the same options), each marked too long where the reader must mark it.
struct Reference {
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> tooLong;
    std::vector<std::string> current;
    std::size_t bytes = 0;
    bool long_ = false;
};

int isSpace(unsigned char c)
{
    return c == ' ';
}

std::vector<std::vector<std::string>> referenceRows(const std::string &text, char delimiter,
                                                    std::vector<bool> *tooLong)
{
    Reference ref;
    csv_parser parser{};
    if (csv_init(&parser, CSV_APPEND_NULL) != 0)
        std::abort();
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    if (delimiter == '\t') // blanks around a cell between tabs are spaces only
        csv_set_space_func(&parser, &isSpace);
    auto onField = [](void *data, std::size_t size, void *self) {
        auto *r = static_cast<Reference *>(self);
        r->bytes += size + 1;
        r->long_ = r->long_ || size > CsvRowReader::kMaxField || r->bytes > CsvRowReader::kMaxRow;
        r->current.emplace_back(static_cast<const char *>(data), size);
    };
    auto onRow = [](int, void *self) {
        auto *r = static_cast<Reference *>(self);
        r->rows.push_back(std::move(r->current));
        r->tooLong.push_back(r->long_);
        r->current.clear();
        r->bytes = 0;
        r->long_ = false;
    };
    if (csv_parse(&parser, text.data(), text.size(), onField, onRow, &ref) != text.size())
        std::abort();
    csv_fini(&parser, onField, onRow, &ref);
    csv_free(&parser);
    *tooLong = std::move(ref.tooLong);
    return std::move(ref.rows);
}

void compareWithReference(const std::string &text, char delimiter)
{
    std::vector<bool> tooLong;
    const std::vector<std::vector<std::string>> expected = referenceRows(text, delimiter, &tooLong);
    std::istringstream in(text);
    CsvRowReader reader(in, delimiter);
    std::size_t k = 0;
    for (CsvRow row; reader.next(row); ++k) {
        if (k >= expected.size())
            fail("a row that libcsv does not see", row.record);
        if (row.tooLong != tooLong[k])
            fail(row.tooLong ? "a row wrongly reported too long" : "a long row not reported",
                 row.record);
        if (!row.tooLong && row.fields != expected[k])
            fail("fields unlike libcsv's", row.record);
    }
    if (k != expected.size())
        fail("rows missing", k);
}

// The rows of the batch's reader and its chunks against those of the row reader.
void compareChunked(const std::string &text, BatchReader::Limits limits)
{
    std::istringstream whole(text);
    CsvRowReader expected(whole, 0);
    std::istringstream in(text);
    BatchReader reader(in, 0, "input", limits);
    CsvRow row;
    CsvRow want;
    if (reader.header(row) != expected.next(want))
        fail("a header in one reader only", 1);
    if (row.line != want.line || row.fields != want.fields || row.tooLong != want.tooLong)
        fail("the header unlike the row reader's", want.line);
    varnholt::cli::CsvParser parser(reader.delimiter());
    varnholt::cli::CsvRecords records;
    varnholt::cli::CsvChunk chunk;
    while (reader.next(records, chunk)) {
        parseChunk(parser, chunk, records);
        for (const varnholt::cli::CsvRecords::Row &r : records.rows) {
            if (!expected.next(want))
                fail("a row that the row reader does not see", r.line);
            bool same = r.line == want.line && r.tooLong == want.tooLong
                && r.fieldCount == want.fields.size();
            for (std::size_t k = 0; same && k < r.fieldCount; ++k)
                same = records.field(r.firstField + k) == want.fields[k];
            if (!same)
                fail("a row unlike the row reader's", want.record);
        }
        records = {};
    }
    if (expected.next(want))
        fail("a row missing from the chunks", want.record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t widest = 0;
    char delimiter = 0;
    std::size_t skippableRows = 0;
    const std::size_t inputRows = readAll(text, &widest, &delimiter, &skippableRows);
    compareWithReference(text, delimiter);
    compareChunked(text, BatchReader::Limits{});
    compareChunked(text, BatchReader::Limits{ 9, 2, 40 });

    // Two workers: the blocks go through the threads as in real runs, at little cost per run.
    const char *argv[] = { "varnholt-calc", "batch", "-", "--jobs", "2" };
    std::istringstream in(text);
    std::ostringstream out;
    std::ostringstream err;
    const int status = varnholt::cli::run(5, argv, in, out, err);
    if (status < 0 || status > 3)
        fail("exit status", static_cast<std::size_t>(status));
    if (status == 2)
        return 0;
    const std::string written = out.str();
    if (!varnholt::cli::isUtf8(written))
        fail("output that is not UTF-8", written.size());
    // Read back without limits: an error cell quotes the input's cell and may be longer than
    // the reader's field limit.
    std::vector<bool> unused;
    const std::vector<std::vector<std::string>> rows = referenceRows(written, ',', &unused);
    // Less the input's header, plus the output's and the total; rows of only blanks and
    // totals rows may be left out.
    if (rows.size() > inputRows + 1 || rows.size() + skippableRows < inputRows + 1)
        fail("rows written", rows.size());
    for (std::size_t k = 1; k < rows.size(); ++k)
        if (rows[k].size() != rows[0].size())
            fail("row narrower or wider than the header", k + 1);
    return 0;
}
