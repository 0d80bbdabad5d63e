// SPDX-License-Identifier: MIT
#include "app/report/sheetsteps.h"

#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/sectiongeometry.h"

#include <QRegularExpression>

#include <optional>

namespace varnholt::report {

namespace {

// The given and computed values that the steps read, from the report's lines.
struct Values {
    std::optional<double> dM; // inner diameter, m
    std::optional<double> q; // flow, m3/s
    std::optional<double> fill; // h/D
    std::optional<double> length; // m
    QString v, i, friction; // the page's results as shown
};

std::optional<double> numberOf(const QString &text)
{
    const std::string utf8 = text.trimmed().toStdString();
    for (const char *separator : { ".", "," }) {
        try {
            return readFloat(utf8, NumberLocale{ separator, "" });
        } catch (const std::exception &) {
        }
    }
    return std::nullopt;
}

QString shown(Extended value)
{
    return QString::fromStdString(formatFloat("0.######", value, NumberLocale{}));
}

Values valuesOf(const Report &report)
{
    Values values;
    if (const std::optional<double> mm = numberOf(report.facts.innerDiameterMm))
        values.dM = double(Extended(*mm) / Extended(1000));
    for (const ReportLine &line : report.lines) {
        const QString &caption = line.caption;
        if (line.section == Section::Inputs && caption.contains(QLatin1String("m3/s")))
            values.q = numberOf(line.value);
        else if (caption.startsWith(QStringLiteral("充满度")))
            values.fill = numberOf(line.value);
        else if (caption.contains(QStringLiteral("长度")))
            values.length = numberOf(line.value);
        else if (caption.startsWith(QStringLiteral("平均流速"))
                 || caption.startsWith(QStringLiteral("流速")))
            values.v = line.value;
        else if (caption.startsWith(QStringLiteral("水力坡降")))
            values.i = line.value;
        else if (caption.startsWith(QStringLiteral("沿程损失")))
            values.friction = line.value;
    }
    return values;
}

// The branch of a formula written "condition：expression；condition：expression" that the
// velocity takes ("v < 1.2 m/s"); the expression itself when it has no branches.
QString branchFor(const QString &equation, const std::optional<double> &v)
{
    static const QRegularExpression condition(
        QStringLiteral("^v\\s*([<≥])\\s*([0-9.]+)\\s*m/s：(.*)$"));
    for (const QString &branch : equation.split(QStringLiteral("；"))) {
        const QRegularExpressionMatch m = condition.match(branch.trimmed());
        if (!m.hasMatch())
            return branch.trimmed();
        const std::optional<double> bound = numberOf(m.captured(2));
        if (v && bound && ((m.captured(1) == QStringLiteral("<")) == (*v < *bound)))
            return m.captured(3).trimmed();
    }
    return {};
}

// The expression's symbols replaced by their values; "·" written as "×".
QString substituted(QString expression, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[symbol, value] : values) {
        if (value.isEmpty())
            continue;
        const QRegularExpression token(
            QStringLiteral("(?<![A-Za-z0-9_.])%1(?![A-Za-z0-9_])").arg(symbol));
        expression.replace(token, value);
    }
    return expression.replace(QStringLiteral("·"), QStringLiteral(" × "));
}

void addSection(QList<SheetStep> &steps, const Values &values, const Report &report)
{
    const Extended d = *values.dM;
    const bool partly = values.fill && report.facts.formulaName.contains(QLatin1String("0.014"));
    steps << SheetStep{ QStringLiteral("计算内径"),
                        QStringLiteral("d = %1 mm").arg(report.facts.innerDiameterMm), shown(d),
                        QStringLiteral("m") };
    if (partly) {
        const SectionGeometry section = partlyFullSection(double(d), *values.fill);
        const Extended &area = section.area;
        const Extended &radius = section.hydraulicRadius;
        steps << SheetStep{
            QStringLiteral("过水断面面积"),
            QStringLiteral("A：d = %1 m，h/D = %2 的圆弓形").arg(shown(d), shown(*values.fill)),
            shown(area), QStringLiteral("m²")
        };
        steps << SheetStep{ QStringLiteral("水力半径"),
                            QStringLiteral("R = (K·n)<sup>3/2</sup>，K = R<sup>2/3</sup>/n"),
                            shown(radius), QStringLiteral("m") };
        steps << SheetStep{ QStringLiteral("湿周"),
                            QStringLiteral("χ = A / R = %1 / %2").arg(shown(area), shown(radius)),
                            shown(section.wettedPerimeter), QStringLiteral("m") };
        return;
    }
    const SectionGeometry section = fullSection(d);
    const Extended &area = section.area;
    const Extended &perimeter = section.wettedPerimeter;
    steps << SheetStep{ QStringLiteral("过水断面面积"),
                        QStringLiteral("A = π·d²/4 = 3.14159 × ") + shown(d)
                            + QStringLiteral("² / 4"),
                        shown(area), QStringLiteral("m²") };
    steps << SheetStep{ QStringLiteral("湿周"),
                        QStringLiteral("χ = π·d = 3.14159 × %1").arg(shown(d)), shown(perimeter),
                        QStringLiteral("m") };
    steps << SheetStep{ QStringLiteral("水力半径"),
                        QStringLiteral("R = A / χ = d / 4 = %1 / 4").arg(shown(d)),
                        shown(section.hydraulicRadius), QStringLiteral("m") };
}

// The value of a step, found by its quantity; empty when there is none.
QString stepValue(const QList<SheetStep> &steps, const QString &quantity)
{
    for (const SheetStep &step : steps)
        if (step.quantity == quantity)
            return step.value;
    return {};
}

// The formula of the report with its symbols replaced by the values: "i = 0.000912 ×
// 1.1549² × (1 + 0.867/1.1549)^0.3 / 0.105^1.3", and the page's result.
void addFormulaStep(QList<SheetStep> &steps, const Values &values, const Report &report)
{
    const QString branch = branchFor(report.facts.equation, numberOf(values.v));
    const qsizetype equals = branch.indexOf(QLatin1Char('='));
    if (equals <= 0 || branch.left(equals).trimmed().size() != 1)
        return;
    const bool velocity = branch.left(equals).trimmed() == QLatin1String("v");
    const bool partly = report.facts.formulaName.contains(QLatin1String("0.014"));
    const QString roughness = partly ? QStringLiteral("0.014") : QStringLiteral("0.013");
    // What follows the first "，" defines the symbols ("R = d/4"), shown as steps above.
    const QString expression = branch.mid(equals + 1).section(QStringLiteral("，"), 0, 0);
    QList<std::pair<QString, QString>> known;
    // Constants that the formula defines after it ("C = 100").
    static const QRegularExpression constant(QStringLiteral("^\\s*(\\w+)\\s*=\\s*([0-9.]+)\\s*$"));
    for (const QString &definition : branch.mid(equals + 1).split(QStringLiteral("，")).mid(1))
        if (const QRegularExpressionMatch m = constant.match(definition); m.hasMatch())
            known << std::pair{ m.captured(1), m.captured(2) };
    const QString rhs
        = substituted(expression,
                      known
                          + QList<std::pair<QString, QString>>{
                              { QStringLiteral("v"), values.v },
                              { QStringLiteral("i"), values.i },
                              { QStringLiteral("d"), stepValue(steps, QStringLiteral("计算内径")) },
                              { QStringLiteral("q"), values.q ? shown(*values.q) : QString() },
                              { QStringLiteral("R"), stepValue(steps, QStringLiteral("水力半径")) },
                              { QStringLiteral("n"), roughness } });
    steps << SheetStep{
        velocity ? QStringLiteral("平均流速") : QStringLiteral("水力坡降"),
        formulaHtml(branch.left(equals + 1) + expression + QStringLiteral(" =") + rhs),
        velocity ? values.v : values.i, velocity ? QStringLiteral("m/s") : QStringLiteral("—")
    };
}

} // namespace

QString formulaHtml(const QString &equation)
{
    QString html = equation.toHtmlEscaped();
    static const QRegularExpression grouped(QStringLiteral("\\^\\(([^()]*)\\)"));
    static const QRegularExpression plain(QStringLiteral("\\^([0-9.]+)"));
    html.replace(grouped, QStringLiteral("<sup>\\1</sup>"));
    html.replace(plain, QStringLiteral("<sup>\\1</sup>"));
    return html;
}

QList<SheetStep> calculationSteps(const Report &report)
{
    QList<SheetStep> steps;
    const Values values = valuesOf(report);
    if (!values.dM)
        return steps;
    addSection(steps, values, report);
    const bool pressure = !report.facts.formulaName.contains(QStringLiteral("曼宁"));
    if (pressure && values.q && !values.v.isEmpty())
        steps << SheetStep{
            QStringLiteral("平均流速"),
            QStringLiteral("v = q / A = %1 / %2").arg(shown(*values.q), steps[1].value), values.v,
            QStringLiteral("m/s")
        };
    addFormulaStep(steps, values, report);
    if (values.length && !values.i.isEmpty() && !values.friction.isEmpty())
        steps << SheetStep{
            QStringLiteral("沿程损失"),
            QStringLiteral("h<sub>f</sub> = i·L = %1 × %2").arg(values.i, shown(*values.length)),
            values.friction, QStringLiteral("m")
        };
    return steps;
}

QList<SheetSymbol> formulaSymbols(const QString &equation, const QList<SheetStep> &steps)
{
    static const SheetSymbol known[] = {
        { QStringLiteral("i"), QStringLiteral("水力坡降"), QStringLiteral("—") },
        { QStringLiteral("v"), QStringLiteral("平均流速"), QStringLiteral("m/s") },
        { QStringLiteral("q"), QStringLiteral("流量"), QStringLiteral("m³/s") },
        { QStringLiteral("Q"), QStringLiteral("流量"), QStringLiteral("m³/s") },
        { QStringLiteral("d"), QStringLiteral("计算内径"), QStringLiteral("m") },
        { QStringLiteral("C"), QStringLiteral("海曾-威廉系数"), QStringLiteral("—") },
        { QStringLiteral("n"), QStringLiteral("粗糙系数"), QStringLiteral("—") },
        { QStringLiteral("A"), QStringLiteral("过水断面面积"), QStringLiteral("m²") },
        { QStringLiteral("χ"), QStringLiteral("湿周"), QStringLiteral("m") },
        { QStringLiteral("R"), QStringLiteral("水力半径"), QStringLiteral("m") },
        { QStringLiteral("K"), QStringLiteral("流量模数（单位坡降的流速）"),
          QStringLiteral("m/s") },
        { QStringLiteral("h/D"), QStringLiteral("充满度"), QStringLiteral("—") },
        { QStringLiteral("L"), QStringLiteral("管道长度"), QStringLiteral("m") },
    };
    QString used = equation;
    for (const SheetStep &step : steps)
        used += QLatin1Char(' ') + step.expression;
    QList<SheetSymbol> symbols;
    for (const SheetSymbol &symbol : known) {
        const QRegularExpression token(QStringLiteral("(?<![A-Za-z0-9_])%1(?![A-Za-z0-9_])")
                                           .arg(QRegularExpression::escape(symbol.symbol)));
        if (token.match(used).hasMatch())
            symbols << symbol;
    }
    return symbols;
}

} // namespace varnholt::report
