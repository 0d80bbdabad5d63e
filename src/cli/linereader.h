// SPDX-License-Identifier: MIT
// Reading a line's segments from a spreadsheet file: the header's columns by key or caption,
// the passed-through columns, and every cell that cannot be read named by its line and
// column.
#pragma once

#include "cli/csvrows.h"
#include "cli/encoding.h"
#include "hydraulics/line/sewerline.h"

#include <string>
#include <vector>

namespace varnholt::cli {

// Which file column holds each input column, and which are passed through.
struct LineLayout {
    std::vector<std::size_t> where; // per input column: its file column, or npos
    std::vector<std::size_t> passed; // file columns copied to the output
    std::vector<std::string> names; // per file column: its name in messages
    std::size_t width = 0;
};

// Throws UsageError naming `source` for a header that cannot be used: an empty or twice-named
// column, a column of the results (`resultKeys`), a near miss of a key, a required one
// missing.
LineLayout readLineHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder,
                          const std::vector<std::string> &resultKeys);

// The segments of the rows after the header, with the line each starts on and its copied
// cells; `errors` holds "line N, column KEY: why" for each cell that could not be read.
struct LineFile {
    std::vector<LineSegment> segments;
    std::vector<std::size_t> lines;
    std::vector<std::vector<std::string>> passed;
    std::vector<std::string> errors;
};

LineFile readLineSegments(CsvRowReader &reader, const LineLayout &layout, Encoding encoding,
                          const std::string &source, bool decimalComma);

} // namespace varnholt::cli
