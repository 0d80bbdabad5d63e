// SPDX-License-Identifier: MIT
// What the browser's calculation sheet takes of a page's record beyond its fields: the formula
// with its symbols, the section's geometry from the inner diameter (and, partly full, the fill
// ratio) worked out by the core's section geometry, and the checks in the sheet's notation.
#pragma once

#include "hydraulics/design/designchecks.h"
#include "hydraulics/record/pagerecord.h"

#include <emscripten/val.h>

#include <string>

namespace varnholt::web {

// What a check found, without its clause, strength and warning lead.
std::string checkedText(const DesignCheck &c);

// The formula and the steps of the calculation, as the sheet prints them.
emscripten::val sheetValue(const PageRecord &record);

} // namespace varnholt::web
