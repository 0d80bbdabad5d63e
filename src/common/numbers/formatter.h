// SPDX-License-Identifier: MIT
// Writing a number with a display pattern such as "0.####" or "#,##0.00;(#,##0.00);'zero'".
#pragma once

#include "common/numbers/checked.h"
#include "common/numbers/numberlocale.h"

#include <string>
#include <string_view>

namespace varnholt {

// The longest pattern that formatFloat accepts.
inline constexpr std::size_t kMaxPatternLength = 224;

// Writes value with pattern: sections "positive;negative;zero", "0" and "#" digit places,
// the first "." as decimal point, "," for digit grouping, "E+ E- e+ e-" for scientific
// notation, quoted literal text; 18 significant digits, then rounding half away from zero
// at the pattern's decimals. An empty first section writes the general format
// (15 significant digits). The separators written come from locale.
// Throws ConversionError("Format string too long") for a pattern of more than 224 bytes.
std::string formatFloat(std::string_view pattern, Extended value, const NumberLocale &locale);

// The general format: up to 15 significant digits, plain notation from 1E-4 up to but
// excluding 1E15, otherwise "1E15" / "9E-5" style.
std::string formatGeneral(Extended value, const NumberLocale &locale);

} // namespace varnholt
