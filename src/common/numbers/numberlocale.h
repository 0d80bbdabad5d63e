// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace varnholt {

// The separators used to read and write numbers, taken from the user's regional settings
// by the window and handed to the reader and the formatter (which read no global state).
// Each separator is one character, held as UTF-8.
struct NumberLocale {
    std::string decimalSeparator = ".";
    std::string thousandSeparator = ",";
};

} // namespace varnholt
