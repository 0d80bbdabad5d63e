// SPDX-License-Identifier: MIT
// The workbook format: the rows of any command as an .xlsx sheet (through libxlsxwriter),
// numbers as numbers whose number format makes a spreadsheet show exactly the text that the
// other formats print, beside a second sheet with the command's inputs and settings.
#pragma once

#include "cli/output.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace varnholt::cli {

// Whether this build writes workbooks (libxlsxwriter was found).
bool xlsxAvailable();

// A sheet of results and one of details; the workbook is written to `out` when the writer
// ends. Throws UsageError when this build has no workbook writer.
std::unique_ptr<RowWriter> makeXlsxWriter(std::ostream &out, const OutputStyle &style);

// A cell written as a number: its value and the spreadsheet number format that shows it as
// the text it came from.
struct NumberCell {
    double value = 0;
    std::string format;
};

// The number that `text` shows, when a spreadsheet can show it exactly so: a text that the
// display pattern writes for that value (the value is then the one shown, and the format the
// pattern's section in the spreadsheet's terms), or a plain decimal ("100", "0.50", "-2"),
// whose format keeps its decimals. Texts of 16 or more significant digits, the general
// format, NaN and the infinities stay texts. `plainOnly`: only plain decimals (cells copied
// from the input).
std::optional<NumberCell> numberCell(std::string_view text, const std::string &pattern,
                                     bool plainOnly);

} // namespace varnholt::cli
