// SPDX-License-Identifier: MIT
#include "sheetbindings.h"

#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/sectiongeometry.h"

#include <exception>
#include <optional>
#include <utility>

namespace varnholt::web {

using emscripten::val;

// What a check found, without its clause, strength and warning lead, which a sheet's table
// gives in columns of their own: "h/D 0.85 > 0.55 (unconfirmed)".
std::string checkedText(const DesignCheck &c)
{
    std::string text = checkText(c);
    const std::string warning = "warning: ";
    if (text.compare(0, warning.size(), warning) == 0)
        text.erase(0, warning.size());
    if (text.compare(0, c.reference.size(), c.reference) == 0) {
        const std::size_t colon = text.find(": ");
        if (colon != std::string::npos)
            text.erase(0, colon + 2);
    }
    return text;
}

namespace {

// A value of the sheet's steps as the window's sheet writes it.
std::string shown(Extended value)
{
    return formatFloat("0.######", value, NumberLocale{});
}

val step(const char *quantity, const std::string &expression, const std::string &value,
         const char *unit)
{
    val s = val::object();
    s.set("quantity", std::string(quantity));
    s.set("expression", expression);
    s.set("value", value);
    s.set("unit", std::string(unit));
    return s;
}

// The formula with its equation and each symbol's meaning and unit; null without one.
val formulaValue(const PageRecord &record)
{
    val formula = val::null();
    if (record.formula) {
        formula = val::object();
        formula.set("name", record.formula->name);
        formula.set("equation", record.formula->equation);
        val symbols = val::array();
        for (const FormulaSymbol &sym : record.formula->symbols) {
            val entry = val::object();
            entry.set("symbol", sym.symbol);
            entry.set("meaning", sym.meaning);
            entry.set("unit", sym.unit);
            symbols.call<void>("push", entry);
        }
        formula.set("symbols", symbols);
    }
    return formula;
}

// The steps of a section running partly full at fill ratio h/D.
void partlyFullSteps(val &steps, Extended d, double fill)
{
    const SectionGeometry section = partlyFullSection(double(d), fill);
    steps.call<void>("push",
                     step("过水断面面积",
                          "A：d = " + shown(d) + " m，h/D = " + shown(Extended(fill)) + " 的圆弓形",
                          shown(section.area), "m²"));
    steps.call<void>(
        "push",
        step("水力半径", "R = (K·n)^(3/2)，K = R^(2/3)/n", shown(section.hydraulicRadius), "m"));
    steps.call<void>(
        "push",
        step("湿周", "χ = A / R = " + shown(section.area) + " / " + shown(section.hydraulicRadius),
             shown(section.wettedPerimeter), "m"));
}

// The steps of a section flowing full, then the velocity and the friction loss as the page
// wrote them, with the values they come from substituted.
void fullSteps(val &steps, Extended d, const PageRecord &record)
{
    const SectionGeometry section = fullSection(d);
    steps.call<void>("push",
                     step("过水断面面积", "A = π·d²/4 = 3.14159 × " + shown(d) + "² / 4",
                          shown(section.area), "m²"));
    steps.call<void>(
        "push",
        step("湿周", "χ = π·d = 3.14159 × " + shown(d), shown(section.wettedPerimeter), "m"));
    steps.call<void>("push",
                     step("水力半径", "R = A / χ = d / 4 = " + shown(d) + " / 4",
                          shown(section.hydraulicRadius), "m"));
    const auto shownText = [&record](PageField field, const std::string &typed) {
        const PageEvent *event = record.written(field);
        return event ? event->text : typed;
    };
    const std::string q = shownText(PageField::FlowM3s, record.inputs.flow.cubicMetresPerSecond);
    if (const PageEvent *v = record.written(PageField::Velocity); v && !q.empty())
        steps.call<void>(
            "push",
            step("平均流速", "v = Q / A = " + q + " / " + shown(section.area), v->text, "m/s"));
    const std::string i = shownText(PageField::Gradient, record.inputs[FieldRole::Gradient]);
    const std::string &length = record.inputs[FieldRole::Length];
    if (const PageEvent *hf = record.written(PageField::FrictionLoss);
        hf && !i.empty() && !length.empty())
        steps.call<void>("push",
                         step("沿程损失", "h_f = i·L = " + i + " × " + length, hf->text, "m"));
}

} // namespace

val sheetValue(const PageRecord &record)
{
    val sheet = val::object();
    sheet.set("formula", formulaValue(record));
    val steps = val::array();
    if (record.innerDiameterMm && record.outcome.end == PageEnd::Done) {
        const Extended d = Extended(*record.innerDiameterMm) / Extended(1000);
        steps.call<void>("push",
                         step("计算内径", "d = " + shown(Extended(*record.innerDiameterMm)) + " mm",
                              shown(d), "m"));
        std::optional<double> fill;
        if (record.formula && record.formula->id == FormulaId::ManningPartial) {
            try {
                fill = readFloat(record.inputs[FieldRole::FillRatio], NumberLocale{});
            } catch (const std::exception &) {
            }
        }
        if (fill && *fill > 0 && *fill <= 1)
            partlyFullSteps(steps, d, *fill);
        else if (!fill)
            fullSteps(steps, d, record);
    }
    sheet.set("steps", steps);
    return sheet;
}

} // namespace varnholt::web
