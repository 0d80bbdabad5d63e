// SPDX-License-Identifier: MIT
#include "app/report/sheetcontent.h"

#include "app/pages/designmarks.h"
#include "app/report/sheetsteps.h"

#include <QTextDocumentFragment>

namespace varnholt::report {

namespace {

using Kind = SheetBlock::Kind;

// Captions, values and units line up in every table of captions and values.
const QList<int> kCaptionValueUnit{ 40, 42, 18 };

QString cell(const QString &text)
{
    return text.toHtmlEscaped();
}

SheetBlock block(Kind kind, const QString &html)
{
    return SheetBlock{ kind, html, {} };
}

SheetBlock table(const QStringList &columns, const QList<int> &widths,
                 const QList<QStringList> &rows)
{
    return SheetBlock{ Kind::Table, QString(), SheetTable{ columns, widths, rows } };
}

// A check's text split into its standard, its clause, its strength and what it compares:
// "GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55" gives "GB 50014-2021", "5.2.4", "应" and
// "h/D 0.85 > 0.55"; a text led by "warning: " is a failed check that only warns.
struct CheckParts {
    QString standard;
    QString clause;
    QString strength; // "应", "宜"; "—" for the user's own range
    QString comparison;
    bool warning = false;
};

CheckParts partsOf(QString text)
{
    CheckParts parts;
    parts.warning = text.startsWith(QLatin1String("warning: "));
    if (parts.warning)
        text = text.mid(9);
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    QStringList reference = colon < 0 ? QStringList() : text.left(colon).split(QLatin1Char(' '));
    parts.comparison = pages::chineseCheckText(text.mid(colon < 0 ? 0 : colon + 2));
    if (reference.size() < 2) { // the user's own velocity range
        parts.standard = QStringLiteral("设置的流速范围");
        parts.clause = parts.strength = QStringLiteral("—");
        return parts;
    }
    const QString last = reference.constLast();
    parts.strength = last == QStringLiteral("应") || last == QStringLiteral("宜")
        ? reference.takeLast()
        : QStringLiteral("未确认");
    parts.clause = reference.takeLast();
    parts.standard = reference.join(QLatin1Char(' '));
    return parts;
}

QList<const ReportLine *> linesOf(const Report &report, Section section)
{
    QList<const ReportLine *> lines;
    for (const ReportLine &line : report.lines)
        // The display pattern is how the window shows numbers, no design value; the checks'
        // service stands in 四、设计校核's own line, not among the checks.
        if (line.section == section && line.caption != QStringLiteral("精度")
            && line.caption != serviceCaption())
            lines << &line;
    return lines;
}

void addTitleBlock(SheetContent &content, const Report &report, const SheetHeading &heading)
{
    content.blocks << block(Kind::Title, QStringLiteral("计算书"));
    content.blocks << block(
        Kind::Paragraph,
        QStringLiteral("<p align=\"center\">%1水力计算</p>").arg(cell(report.title)));
    if (report.stale)
        content.blocks << block(Kind::Paragraph,
                                QStringLiteral("<p><b>%1</b></p>").arg(staleNotice()));
    const QString date = heading.date.isValid() ? heading.date.toString(Qt::ISODate) : QString();
    content.blocks << table({}, kCaptionValueUnit,
                            { { QStringLiteral("工程名称"), cell(heading.project), {} },
                              { QStringLiteral("子项名称"), cell(heading.subproject), {} },
                              { QStringLiteral("计算书编号"), cell(heading.number), {} },
                              { QStringLiteral("设计单位"), cell(heading.institute), {} },
                              { QStringLiteral("日期"), cell(date), {} } });
    // The lines to sign: a name and an empty cell for each signature and its date.
    QList<QStringList> signatures;
    const std::pair<const char *, const QString *> roles[] = {
        { "设计", &heading.designer },
        { "校核", &heading.checker },
        { "审核", &heading.reviewer },
        { "审定", &heading.approver },
    };
    for (const auto &[role, name] : roles)
        signatures << QStringList{ QString::fromUtf8(role), cell(*name), QString(), QString() };
    content.blocks << table({ QStringLiteral("职责"), QStringLiteral("姓名"),
                              QStringLiteral("签名"), QStringLiteral("日期") },
                            { 16, 34, 30, 20 }, signatures);
}

void addBasis(SheetContent &content, const Report &report)
{
    content.blocks << block(Kind::Heading, QStringLiteral("一、计算依据"));
    QList<QStringList> rows;
    if (!report.facts.formulaName.isEmpty())
        rows << QStringList{ QStringLiteral("计算公式"), cell(report.facts.formulaName),
                             QStringLiteral("—") };
    QStringList seen;
    for (const ReportLine *line : linesOf(report, Section::Checks)) {
        const CheckParts parts = partsOf(line->caption);
        if (seen.contains(parts.standard + parts.clause))
            continue;
        seen << parts.standard + parts.clause;
        rows << QStringList{ cell(parts.standard),
                             QStringLiteral("第 %1 条").arg(cell(parts.clause)), parts.strength };
    }
    content.blocks << table(
        { QStringLiteral("依据"), QStringLiteral("条文"), QStringLiteral("强度") }, { 40, 42, 18 },
        rows);
}

void addFormula(SheetContent &content, const Report &report, const QList<SheetStep> &steps)
{
    content.blocks << block(Kind::Heading, QStringLiteral("二、计算公式"));
    if (report.facts.equation.isEmpty())
        return;
    QString html = QStringLiteral("<p>%1：</p>").arg(cell(report.facts.formulaName));
    for (const QString &branch : report.facts.equation.split(QStringLiteral("；")))
        html += QStringLiteral("<p>%1</p>").arg(formulaHtml(branch));
    content.blocks << block(Kind::Paragraph, html);
    QList<QStringList> rows;
    for (const SheetSymbol &symbol : formulaSymbols(report.facts.equation, steps))
        rows << QStringList{ cell(symbol.symbol), cell(symbol.meaning), cell(symbol.unit) };
    content.blocks << table(
        { QStringLiteral("符号"), QStringLiteral("含义"), QStringLiteral("单位") },
        kCaptionValueUnit, rows);
}

QList<QStringList> valueRows(const QList<const ReportLine *> &lines)
{
    QList<QStringList> rows;
    for (const ReportLine *line : lines)
        rows << QStringList{ cell(line->caption), cell(line->value), cell(unitOf(line->caption)) };
    return rows;
}

void addProcess(SheetContent &content, const Report &report, const QList<SheetStep> &steps)
{
    content.blocks << block(Kind::Heading, QStringLiteral("三、计算过程"));
    const QStringList valueColumns{ QStringLiteral("项目"), QStringLiteral("数值"),
                                    QStringLiteral("单位") };
    content.blocks << block(Kind::Heading, QStringLiteral("（一）已知条件"));
    content.blocks << table(
        valueColumns, kCaptionValueUnit,
        valueRows(linesOf(report, Section::Inputs) + linesOf(report, Section::Settings)));
    if (!steps.isEmpty()) {
        QList<QStringList> rows;
        for (const SheetStep &step : steps)
            rows << QStringList{ cell(step.quantity), step.expression, cell(step.value),
                                 cell(step.unit) };
        content.blocks << block(Kind::Heading, QStringLiteral("（二）代入计算"));
        content.blocks << table({ QStringLiteral("项目"), QStringLiteral("算式"),
                                  QStringLiteral("结果"), QStringLiteral("单位") },
                                { 16, 52, 20, 12 }, rows);
    }
    content.blocks << block(Kind::Heading, QStringLiteral("（三）计算结果"));
    content.blocks << table(valueColumns, kCaptionValueUnit,
                            valueRows(linesOf(report, Section::Results)));
}

void addChecksAndConclusion(SheetContent &content, const Report &report)
{
    const QList<const ReportLine *> checks = linesOf(report, Section::Checks);
    content.blocks << block(Kind::Heading, QStringLiteral("四、设计校核"));
    const QString service
        = report.facts.service.isEmpty() ? QStringLiteral("不校核") : report.facts.service;
    content.blocks << block(Kind::Paragraph,
                            QStringLiteral("<p>排水性质：%1</p>").arg(cell(service)));
    QList<QStringList> rows;
    QStringList failed, warned;
    for (const ReportLine *line : checks) {
        const CheckParts parts = partsOf(line->caption);
        const bool passed = line->value == pages::passText(true);
        const QString clause
            = parts.standard + QStringLiteral(" 第 ") + parts.clause + QStringLiteral(" 条");
        rows << QStringList{ cell(parts.standard + QLatin1Char(' ') + parts.clause),
                             cell(parts.comparison), parts.strength,
                             passed              ? QStringLiteral("满足")
                                 : parts.warning ? QStringLiteral("不满足（提示）")
                                                 : QStringLiteral("不满足") };
        if (!passed)
            (parts.warning ? warned : failed) << clause;
    }
    if (!rows.isEmpty())
        content.blocks << table({ QStringLiteral("条文"), QStringLiteral("校核内容"),
                                  QStringLiteral("强度"), QStringLiteral("结论") },
                                { 30, 40, 12, 18 }, rows);
    content.blocks << block(Kind::Heading, QStringLiteral("五、结论"));
    QString conclusion;
    if (checks.isEmpty())
        conclusion = QStringLiteral("本计算未做设计校核。");
    else if (failed.isEmpty())
        conclusion = QStringLiteral("计算结果满足所列设计标准条文的规定。");
    else
        conclusion
            = QStringLiteral("计算结果不满足 %1 的规定。").arg(failed.join(QStringLiteral("、")));
    if (!warned.isEmpty())
        conclusion += QStringLiteral("另未达到 %1 宜遵守的要求，请复核。")
                          .arg(warned.join(QStringLiteral("、")));
    content.blocks << block(Kind::Paragraph, QStringLiteral("<p>%1</p>").arg(cell(conclusion)));
}

} // namespace

SheetContent sheetContent(const Report &report, const SheetHeading &heading)
{
    SheetContent content;
    content.project = heading.project;
    content.number = heading.number;
    const QList<SheetStep> steps = calculationSteps(report);
    addTitleBlock(content, report, heading);
    addBasis(content, report);
    addFormula(content, report, steps);
    addProcess(content, report, steps);
    addChecksAndConclusion(content, report);
    return content;
}

QString sheetPlainText(const SheetContent &content)
{
    QString text = content.project + QLatin1Char('\n') + content.number;
    for (const SheetBlock &block : content.blocks) {
        text += QTextDocumentFragment::fromHtml(block.html).toPlainText();
        text += block.table.columns.join(QString());
        for (const QStringList &row : block.table.rows)
            for (const QString &html : row)
                text += QTextDocumentFragment::fromHtml(html).toPlainText();
    }
    return text;
}

} // namespace varnholt::report
