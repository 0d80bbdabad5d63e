// SPDX-License-Identifier: MIT
// Reading numbers typed by the user.
#pragma once

#include "common/numbers/numberlocale.h"

#include <string_view>

namespace varnholt {

// Reads a decimal number: blanks (spaces only) before and after are skipped, then an
// optional sign, digits with at most one decimal separator (locale.decimalSeparator), and
// an optional exponent ("E" or "e", optional sign, digits; no digits counts as 0; an
// exponent reaching 500 makes the text invalid). A lone separator reads as 0. Any other
// character, an empty text, thousands separators and tabs make the text invalid.
// The result is correctly rounded to a double.
// Throws ConversionError("'<text>' is not a valid floating point value") for a bad text
// and OverflowError for a number beyond the range of a double.
double readFloat(std::string_view text, const NumberLocale &locale);

// Reads a whole number (the entries of the size lists): optional blanks around, an optional
// sign and decimal digits, within the range of a 32-bit int.
// Throws ConversionError("'<text>' is not a valid integer value") otherwise.
int readInteger(std::string_view text);

} // namespace varnholt
