// SPDX-License-Identifier: MIT
// Fuzzes the CSV row reader and the batch command over it. The input is a CSV file. The
// reader must keep its limits and number its rows one by one; the batch command must end
// with status 0, 1, 2 or 3 and, unless it refused the input, write UTF-8 CSV with one row per
// input row, the header and the total, every row as wide as the header.
#include "cli/app.h"
#include "cli/batch.h"
#include "cli/csvrows.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using varnholt::cli::CsvRow;
using varnholt::cli::CsvRowReader;

namespace {

[[noreturn]] void fail(const char *what, std::size_t detail)
{
    std::fprintf(stderr, "%s: %zu\n", what, detail);
    std::abort();
}

// Reads every row; returns their number.
std::size_t readAll(const std::string &text, std::size_t *widest)
{
    std::istringstream in(text);
    CsvRowReader reader(in);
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
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t widest = 0;
    const std::size_t inputRows = readAll(text, &widest);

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
    std::size_t outputWidest = 0;
    const std::size_t outputRows = readAll(written, &outputWidest);
    if (outputRows != inputRows + 1) // less the input's header, plus the output's and the total
        fail("rows written", outputRows);
    std::istringstream again(written);
    CsvRowReader reader(again);
    CsvRow header;
    reader.next(header);
    for (CsvRow row; reader.next(row);)
        if (row.fields.size() != header.fields.size())
            fail("row narrower or wider than the header", row.record);
    return 0;
}
