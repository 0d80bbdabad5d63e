// SPDX-License-Identifier: MIT
// The batch command: one pipe segment per row of a spreadsheet file (CSV with commas,
// semicolons or tabs; UTF-8 or GB18030), computed by worker threads in blocks of rows and
// written in input order, so memory stays bounded for any number of rows.
#pragma once

#include "cli/commands.h"

#include <istream>
#include <string>
#include <vector>

namespace varnholt::cli {

struct BatchOptions {
    std::string delimiter; // ",", ";", "tab" (or a tab); empty: picked from the header
    std::string encoding = "utf-8";
    std::string decimal; // "." or ","; empty: ',' in a file separated by semicolons, else '.'
    std::string thousands; // ".", "," or "none"; empty: a number that depends on it is refused
    unsigned jobs = 0; // worker threads; 0: the cores this process may use
    std::string unit; // --unit: the flow unit of rows without a unit cell
    bool noTotal = false; // --no-total: no total row (in JSON no total members)
};

// The keys of the columns a batch file may have; the first five must be present. Each
// optional one overrides, for its row, the command-line option of the same name (wall,
// local_ratio, ...) when its cell is not empty.
const std::vector<std::string> &batchInputColumns();

// The names that a header cell may give each input column, beside its key: the captions of
// the window's fields (as folded by foldedName).
const std::vector<std::vector<std::string>> &batchColumnCaptions();

// Reads segments from `in` (named `source` in messages), writes one result row per segment
// and a last row with the sum of the total head losses. Throws UsageError for an input that
// cannot be read at all (no header, a header without the required columns).
int runBatch(std::istream &in, const std::string &source, const CommonOptions &common,
             const BatchOptions &options, const Streams &io);

// The worker threads to use by default: the cores that this process may run on.
unsigned usableCores();

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isUtf8(std::string_view text);

} // namespace varnholt::cli
