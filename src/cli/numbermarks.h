// SPDX-License-Identifier: MIT
// The decimal and thousands marks of the numbers in a batch file. Spreadsheet programs write
// numbers with the marks of their locale: "1.500" is 1500 from a German LibreOffice and 1.5
// from an English one. A cell whose value depends on which it is is refused, naming the
// options that decide, instead of being read one way silently.
#pragma once

#include <string>
#include <string_view>

namespace varnholt::cli {

struct NumberMarks {
    char decimal = '.'; // '.' or ','
    bool decimalGiven = false; // by --decimal; otherwise the file's delimiter picked it
    char thousands = 0; // '.', ',' or 0 for none
    bool thousandsGiven = false; // by --thousands
};

// The marks of a file: --decimal and --thousands as given ("" when not), the decimal mark
// otherwise ',' in a file separated by semicolons (as spreadsheets write them where the comma
// is the decimal separator) and '.' in any other. Throws UsageError for a value that is not a
// mark, or the same mark for both.
NumberMarks numberMarks(const std::string &decimal, const std::string &thousands, char delimiter);

// The number of a cell as the number reader takes it, with a decimal point and no thousands
// marks, in `out`; false with the reason in `out` when the cell's marks do not fit, or when
// its value depends on the marks and the options do not say which they are. A cell without
// marks comes back as it is, and so does one that is no number in any reading (the number
// reader then names it).
bool normalizeMarks(std::string_view cell, const NumberMarks &marks, std::string &out);

} // namespace varnholt::cli
