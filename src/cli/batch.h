// SPDX-License-Identifier: MIT
// The batch command: one pipe segment per CSV row, computed in input order and written at
// once, so memory stays flat for any number of rows.
#pragma once

#include "cli/commands.h"

#include <istream>
#include <string>

namespace varnholt::cli {

// The columns a batch file may have; the first five must be present. Each optional one
// overrides, for its row, the command-line option of the same name (wall, local_ratio, ...)
// when its cell is not empty.
const std::vector<std::string> &batchInputColumns();

// Reads segments from `in` (named `source` in messages), writes one result row per segment
// and a last row with the sum of the total head losses. Throws UsageError for an input that
// cannot be read at all (no header, a header without the required columns).
int runBatch(std::istream &in, const std::string &source, const CommonOptions &common,
             const Streams &io);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool isUtf8(std::string_view text);

} // namespace varnholt::cli
