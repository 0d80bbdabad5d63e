// SPDX-License-Identifier: MIT
// The gradient formulas of the calculations as a reader is shown them: each formula's name,
// its equation and the meaning and unit of every symbol in it, in one table. The equations
// are those that the core computes (pressure/frictiongradient, pressure/materialgradients,
// gravity/circularsection, design/frictionmethods), with their coefficients.
#pragma once

#include <string>
#include <vector>

namespace varnholt {

enum class FormulaId {
    Shevelev, // steel and cast iron, the settings page's first formula
    HazenWilliamsPage, // steel and cast iron with the settings page's Hazen-Williams, C fixed
    AsbestosCement,
    Plastic,
    Upvc,
    ManningFull, // reinforced concrete flowing full, n = 0.013
    ManningPartial, // reinforced concrete partly full, n = 0.014
    ColebrookWhite, // the friction methods of GB 50013-2018 7.2.2
    HazenWilliams,
    ChezyManning,
};
inline constexpr std::size_t kFormulaIdCount
    = static_cast<std::size_t>(FormulaId::ChezyManning) + 1;

struct FormulaSymbol {
    std::string symbol; // "v"
    std::string meaning; // "平均流速"
    std::string unit; // "m/s"; empty for a number without a unit
};

struct FormulaText {
    FormulaId id;
    std::string name; // "舍维列夫公式"
    std::string equation; // "i = 0.00107·v² / d^1.3", coefficients that the user gives aside
    std::vector<FormulaSymbol> symbols; // every symbol of the equation, in order of first use
};

const FormulaText &formulaText(FormulaId id);

} // namespace varnholt
