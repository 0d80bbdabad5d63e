// SPDX-License-Identifier: MIT
#include "hydraulics/record/formulatexts.h"

#include "hydraulics/pressure/frictiongradient.h"

#include <array>

namespace varnholt {

namespace {

// The symbols, each with its meaning and unit, as every formula uses them.
const FormulaSymbol kI{ "i", "水力坡降", "" };
const FormulaSymbol kV{ "v", "平均流速", "m/s" };
const FormulaSymbol kD{ "d", "计算内径", "m" };
const FormulaSymbol kQ{ "q", "流量", "m3/s" };
const FormulaSymbol kC{ "C", "海曾-威廉系数", "" };
const FormulaSymbol kN{ "n", "曼宁系数", "" };
const FormulaSymbol kR{ "R", "水力半径", "m" };
const FormulaSymbol kA{ "A", "过水断面面积", "m2" };
const FormulaSymbol kFill{ "h/D", "充满度", "" };
const FormulaSymbol kLambda{ "lambda", "沿程阻力系数", "" };
const FormulaSymbol kG{ "g", "重力加速度，9.81", "m/s2" };
const FormulaSymbol kK{ "k", "管壁的 k 值（--roughness）", "m" };
const FormulaSymbol kRe{ "Re", "Reynolds 数，v·d/nu", "" };
const FormulaSymbol kNu{ "nu", "水的运动粘度（--temperature）", "m2/s" };
const FormulaSymbol kY{ "y", "指数，1/6 或 Pavlovsky 公式", "" };

std::array<FormulaText, kFormulaIdCount> makeTable()
{
    const std::string c = std::to_string(kHazenWilliamsC);
    return { {
        { FormulaId::Shevelev,
          "舍维列夫公式",
          "v < 1.2 m/s：i = 0.000912·v²·(1 + 0.867/v)^0.3 / d^1.3；"
          "v ≥ 1.2 m/s：i = 0.00107·v² / d^1.3",
          { kI, kV, kD } },
        { FormulaId::HazenWilliamsPage,
          "海曾-威廉公式",
          "i = 10.67·q^1.852 / (C^1.852·d^4.87)，C = " + c,
          { kI, kQ, kC, kD } },
        { FormulaId::AsbestosCement,
          "石棉水泥管公式",
          "i = 0.000561·v²·(1 + 3.51/v)^0.19 / d^1.19",
          { kI, kV, kD } },
        { FormulaId::Plastic, "塑料给水管公式", "i = 0.000915·q^1.774 / d^4.774", { kI, kQ, kD } },
        { FormulaId::Upvc, "UPVC管公式", "i = 0.000875·q^1.761 / d^4.761", { kI, kQ, kD } },
        { FormulaId::ManningFull,
          "曼宁公式（n = 0.013）",
          "v = R^(2/3)·i^(1/2) / n，R = d/4",
          { kV, kR, kI, kN, kD } },
        { FormulaId::ManningPartial,
          "曼宁公式（n = 0.014）",
          "v = R^(2/3)·i^(1/2) / n，Q = A·v，A、R 由充满度 h/D 定",
          { kV, kR, kI, kN, { "Q", "流量", "m3/s" }, kA, kFill } },
        { FormulaId::ColebrookWhite,
          "Darcy-Weisbach 公式，Colebrook-White 公式",
          "i = lambda·v² / (2·g·d)，1/sqrt(lambda) = -2·lg(k/(3.7·d) + 2.51/(Re·sqrt(lambda)))",
          { kI, kLambda, kV, kG, kD, kK, kRe, kNu } },
        { FormulaId::HazenWilliams,
          "海曾-威廉公式",
          "i = 10.67·q^1.852 / (C^1.852·d^4.87)",
          { kI, kQ, kC, kD } },
        { FormulaId::ChezyManning,
          "Chezy 公式",
          "v = C·sqrt(R·i)，C = R^y / n，R = d/4",
          { kV, { "C", "Chezy 系数", "" }, kR, kI, kY, kN, kD } },
    } };
}

} // namespace

const FormulaText &formulaText(FormulaId id)
{
    static const std::array<FormulaText, kFormulaIdCount> table = makeTable();
    return table[static_cast<std::size_t>(id)];
}

} // namespace varnholt
