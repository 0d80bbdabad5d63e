// SPDX-License-Identifier: MIT
#include "app/report/pagereport.h"

#include "app/access/designmarks.h"
#include "app/pages/pagetable.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QWidget>

namespace varnholt::report {

namespace {

using pages::Row;
using pages::RowKind;

constexpr int kSheetPointSize = 11;
constexpr qreal kMarginMm = 20.0;

// An input of the page, or, on the partial-flow page, a field that the mode enables.
Section sectionOf(const QWidget *form, const Row &row)
{
    if (row.kind == RowKind::Result)
        return Section::Results;
    if (row.kind == RowKind::Input)
        return Section::Inputs;
    const auto *field = form->findChild<const QWidget *>(QLatin1String(row.value));
    return field && field->isEnabled() ? Section::Inputs : Section::Results;
}

} // namespace

namespace {

// Every table of every sheet has the same columns, so that they line up page after page:
// caption, value, unit.
const QString kTableStart
    = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");

QString row(const QString &caption, const QString &value, const QString &unit)
{
    return QStringLiteral("<tr><td width=\"50%\">%1</td>"
                          "<td width=\"35%\" style=\"white-space:pre\">%2</td>"
                          "<td width=\"15%\">%3</td></tr>")
        .arg(caption.toHtmlEscaped(), value.toHtmlEscaped(), unit.toHtmlEscaped());
}

// The display pattern is no design setting: the sheet names it for what it is.
QString sheetCaption(const ReportLine &line)
{
    return line.caption == QStringLiteral("精度") ? QStringLiteral("显示精度") : line.caption;
}

} // namespace

QString sheetHtml(const QWidget *form, const QWidget *page, const SheetHeading &heading)
{
    const QList<ReportLine> lines = reportLines(form, page);
    const SheetFacts facts = sheetFacts(form, page);
    QString html
        = QStringLiteral("<h2>计算书：%1</h2>").arg(pages::pageCaption(page).toHtmlEscaped());
    html += kTableStart;
    const QString date = heading.date.isValid() ? heading.date.toString(Qt::ISODate) : QString();
    html += row(QStringLiteral("项目名称"), heading.project, QString());
    html += row(QStringLiteral("设计"), heading.designer, QString());
    html += row(QStringLiteral("校核"), heading.checker, QString());
    html += row(QStringLiteral("日期"), date, QString());
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>计算方法</h3>") + kTableStart;
    if (!facts.mode.isEmpty())
        html += row(QStringLiteral("计算类型"), facts.mode, QString());
    if (!facts.innerDiameterMm.isEmpty())
        html += row(QStringLiteral("计算内径 d"), facts.innerDiameterMm, QStringLiteral("mm"));
    if (!facts.formulaName.isEmpty()) {
        html += row(QStringLiteral("公式"), facts.formulaName, QString());
        html += QStringLiteral("<tr><td colspan=\"3\">%1</td></tr>")
                    .arg(facts.equation.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");

    const bool checked = !access::pageCheckLines(page).isEmpty();
    for (Section section :
         { Section::Inputs, Section::Settings, Section::Results, Section::Checks }) {
        if (section == Section::Checks && !checked)
            continue;
        html += QStringLiteral("<h3>%1</h3>").arg(sectionTitle(section)) + kTableStart;
        for (const ReportLine &line : lines)
            if (line.section == section)
                html += row(sheetCaption(line), line.value, unitOf(line.caption));
        html += QStringLiteral("</table>");
    }
    return html;
}

QString sectionTitle(Section section)
{
    switch (section) {
    case Section::Inputs:
        return QStringLiteral("输入");
    case Section::Settings:
        return QStringLiteral("设置");
    case Section::Results:
        return QStringLiteral("结果");
    case Section::Checks:
        return QStringLiteral("设计检查");
    }
    return {};
}

QList<ReportLine> reportLines(const QWidget *form, const QWidget *page)
{
    const pages::CalculatorPage *table = pages::calculatorPage(page);
    if (!table)
        return {};
    QList<ReportLine> lines;
    if (table->usesFlowPanel)
        for (const Row &row : pages::flowPanelRows())
            lines << ReportLine{ Section::Inputs, pages::flowCaption(form, row),
                                 pages::valueText(form, row) };
    for (const Row &row : table->rows)
        if (sectionOf(form, row) == Section::Inputs)
            lines << ReportLine{ Section::Inputs, pages::captionText(form, row),
                                 pages::valueText(form, row) };
    for (const Row &row : table->settings)
        lines << ReportLine{ Section::Settings, pages::captionText(form, row),
                             pages::valueText(form, row) };
    for (const Row &row : table->rows)
        if (sectionOf(form, row) == Section::Results)
            lines << ReportLine{ Section::Results, pages::captionText(form, row),
                                 pages::valueText(form, row) };
    for (const access::CheckLine &check : access::pageCheckLines(page))
        lines << ReportLine{ Section::Checks, check.text, access::passText(check.passed) };
    return lines;
}

QString reportText(const QWidget *form, const QWidget *page)
{
    QString text = pages::pageCaption(page) + QLatin1Char('\n');
    for (const ReportLine &line : reportLines(form, page))
        text += line.caption + QLatin1Char('\t') + line.value + QLatin1Char('\n');
    return text;
}

bool writeReportPdf(const QWidget *form, const QWidget *page, const QString &path,
                    const SheetHeading &heading)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("计算书：%1").arg(pages::pageCaption(page)));
    writer.setCreator(QStringLiteral("Varnholt"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QTextDocument sheet;
    // The whole sheet in the window's embedded font, which holds its Latin letters and digits
    // too: Qt embeds that TrueType font with a text map of every glyph, so a reader copies
    // the digits and units as they are, and the sheet needs no font of the machine.
    QFont font = form->font();
    font.setPointSize(kSheetPointSize);
    sheet.setDefaultFont(font);
    sheet.setHtml(sheetHtml(form, page, heading));
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.remove();
        return false;
    }
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    // The sheet is laid out at the screen's 96 dots per inch and scaled onto the page.
    const qreal scale = writer.resolution() / 96.0;
    sheet.setPageSize(QSizeF(area.width() / scale, area.height() / scale));
    painter.scale(scale, scale);
    sheet.drawContents(&painter);
    return painter.end();
}

} // namespace varnholt::report
