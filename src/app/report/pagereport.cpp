// SPDX-License-Identifier: MIT
#include "app/report/pagereport.h"

#include "app/pages/designmarks.h"
#include "app/pages/pagetable.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>
#include <QWidget>

namespace varnholt::report {

namespace {

using pages::Row;
using pages::RowKind;

constexpr int kSheetPointSize = 11;
constexpr qreal kMarginMm = 20.0;
constexpr qreal kScreenDpi = 96.0;

// An input of the page, or, on the partial-flow page, a field that the mode enables.
Section sectionOf(const pages::FormFields::Bound &row)
{
    if (row.row->kind == RowKind::Result)
        return Section::Results;
    if (row.row->kind == RowKind::Input)
        return Section::Inputs;
    return row.value && row.value->isEnabled() ? Section::Inputs : Section::Results;
}

// Tabs and line breaks (pasted into a field) as spaces.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

// Every table of every sheet has the same columns, so that they line up page after page:
// caption, value, unit.
const QString kTableStart
    = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");

QString row(const QString &caption, const QString &value, const QString &unit)
{
    return QStringLiteral("<tr><td width=\"50%\">%1</td>"
                          "<td width=\"35%\" style=\"white-space:pre-wrap\">%2</td>"
                          "<td width=\"15%\">%3</td></tr>")
        .arg(caption.toHtmlEscaped(), value.toHtmlEscaped(), unit.toHtmlEscaped());
}

// The display pattern is no design setting: the sheet names it for what it is.
QString sheetCaption(const ReportLine &line)
{
    return line.caption == QStringLiteral("精度") ? QStringLiteral("显示精度") : line.caption;
}

bool sameInputsAndSettings(const QList<ReportLine> &a, const QList<ReportLine> &b)
{
    auto given = [](const QList<ReportLine> &lines) {
        QList<ReportLine> kept;
        for (const ReportLine &line : lines)
            if (line.section == Section::Inputs || line.section == Section::Settings)
                kept << line;
        return kept;
    };
    return given(a) == given(b);
}

} // namespace

QString sheetHtml(const Report &report, const SheetHeading &heading)
{
    const SheetFacts &facts = report.facts;
    QString html = QStringLiteral("<h2>计算书：%1</h2>").arg(report.title.toHtmlEscaped());
    if (report.stale)
        html += QStringLiteral("<p><b>%1</b></p>").arg(staleNotice());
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
        if (!facts.symbols.isEmpty())
            html += QStringLiteral("<tr><td colspan=\"3\">%1</td></tr>")
                        .arg(facts.symbols.toHtmlEscaped());
    }
    html += QStringLiteral("</table>");

    const bool checked
        = std::any_of(report.lines.cbegin(), report.lines.cend(),
                      [](const ReportLine &line) { return line.section == Section::Checks; });
    for (Section section :
         { Section::Inputs, Section::Settings, Section::Results, Section::Checks }) {
        if (section == Section::Checks && !checked)
            continue;
        html += QStringLiteral("<h3>%1</h3>").arg(sectionTitle(section)) + kTableStart;
        for (const ReportLine &line : report.lines)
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

QString staleNotice()
{
    return QStringLiteral("结果已过期，请重新计算");
}

QList<ReportLine> reportLines(const QWidget *form, const QWidget *page)
{
    return reportLines(pages::FormFields::of(form), page);
}

QList<ReportLine> reportLines(const pages::FormFields &fields, const QWidget *page)
{
    const pages::FormFields::Page *bound = fields.page(page);
    if (!bound)
        return {};
    QList<ReportLine> lines;
    lines.reserve(
        static_cast<qsizetype>(bound->flow.size() + bound->rows.size() + bound->settings.size()));
    for (const pages::FormFields::Bound &row : bound->flow)
        lines << ReportLine{ Section::Inputs, fields.flowCaption(row),
                             pages::FormFields::valueText(row) };
    for (const pages::FormFields::Bound &row : bound->rows)
        if (sectionOf(row) == Section::Inputs)
            lines << ReportLine{ Section::Inputs, fields.captionText(row),
                                 pages::FormFields::valueText(row) };
    for (const pages::FormFields::Bound &row : bound->settings)
        lines << ReportLine{ Section::Settings, fields.captionText(row),
                             pages::FormFields::valueText(row) };
    for (const pages::FormFields::Bound &row : bound->rows)
        if (sectionOf(row) == Section::Results)
            lines << ReportLine{ Section::Results, fields.captionText(row),
                                 pages::FormFields::valueText(row) };
    lines << checkReportLines(page);
    return lines;
}

QList<ReportLine> checkReportLines(const QWidget *page)
{
    QList<ReportLine> lines;
    if (const QString service = pages::pageCheckService(page); !service.isEmpty())
        lines << ReportLine{ Section::Checks, QStringLiteral("校核管道类别"), service };
    for (const pages::CheckLine &check : pages::pageCheckLines(page))
        lines << ReportLine{ Section::Checks, check.text, pages::passText(check.passed) };
    return lines;
}

Report pageReport(const QWidget *form, const QWidget *page, const QList<ReportLine> *recorded)
{
    Report report{ pages::pageCaption(page), reportLines(form, page), false,
                   sheetFacts(form, page) };
    if (recorded) {
        report.stale = !sameInputsAndSettings(*recorded, report.lines);
        report.lines = *recorded;
    }
    return report;
}

QString reportText(const Report &report)
{
    QString text = oneLine(report.title) + QLatin1Char('\n');
    if (report.stale)
        text += staleNotice() + QLatin1Char('\n');
    for (const ReportLine &line : report.lines)
        text += oneLine(line.caption) + QLatin1Char('\t') + oneLine(line.value) + QLatin1Char('\n');
    return text;
}

namespace {

// The sheet's document: the whole sheet in the window's embedded font, which holds its
// Latin letters and digits too: Qt embeds that TrueType font with a text map of every glyph,
// so a reader copies the digits and units as they are, and the sheet needs no font of the
// machine. Returns the font.
QFont layOutSheet(QTextDocument &sheet, const Report &report, const QFont &windowFont,
                  const SheetHeading &heading)
{
    QFont font = windowFont;
    font.setPointSize(kSheetPointSize);
    sheet.setDefaultFont(font);
    // A value without blanks (a long pasted text, a pattern of many decimals) breaks
    // anywhere rather than running off the page.
    QTextOption option = sheet.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    sheet.setDefaultTextOption(option);
    sheet.setHtml(sheetHtml(report, heading));
    return font;
}

} // namespace

bool writeReportPdf(const Report &report, const QFont &windowFont, const QString &path,
                    QString *reason, const SheetHeading &heading)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("计算书：%1").arg(report.title));
        writer.setCreator(QStringLiteral("Varnholt"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QTextDocument sheet;
        const QFont font = layOutSheet(sheet, report, windowFont, heading);
        QPainter painter;
        if (!painter.begin(&writer)) {
            *reason = file.errorString();
            file.cancelWriting();
            return false;
        }
        // The sheet is laid out at the screen's 96 dots per inch and scaled onto the page;
        // the foot of each page keeps two lines for its number.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal scale = writer.resolution() / kScreenDpi;
        // The number's font in the sheet's 96-dpi pixels, as the document lays out its own.
        QFont numberFont = font;
        numberFont.setPixelSize(qRound(kSheetPointSize * kScreenDpi / 72.0));
        const qreal footer = 2.0 * QFontMetricsF(numberFont).height();
        const QSizeF body(area.width() / scale, area.height() / scale - footer);
        sheet.setPageSize(body);
        const int pages = sheet.pageCount();
        painter.scale(scale, scale);
        painter.setFont(numberFont);
        for (int k = 0; k < pages; ++k) {
            if (k > 0)
                writer.newPage();
            const QRectF slice(0, k * body.height(), body.width(), body.height());
            painter.save();
            painter.translate(0, -slice.top());
            sheet.drawContents(&painter, slice);
            painter.restore();
            painter.drawText(QRectF(0, body.height(), body.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("第 %1 页 共 %2 页").arg(k + 1).arg(pages));
        }
        if (!painter.end()) {
            *reason = file.errorString();
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

QString resultSentence(const QWidget *form, const QWidget *page)
{
    return resultSentence(pages::FormFields::of(form), page);
}

QString resultSentence(const pages::FormFields &fields, const QWidget *page)
{
    // Only the results are read: the lines of the report that the sentence tells.
    const pages::FormFields::Page *bound = fields.page(page);
    if (!bound)
        return {};
    QString sentence;
    for (const pages::FormFields::Bound &row : bound->rows) {
        if (sectionOf(row) != Section::Results)
            continue;
        const QString value = pages::FormFields::valueText(row);
        if (value.isEmpty())
            continue;
        if (sentence.isEmpty()) {
            sentence.reserve(128);
            sentence += QStringLiteral("结果：");
        } else {
            sentence += u'，';
        }
        sentence += fields.captionText(row);
        sentence += QLatin1Char(' ');
        sentence += value;
    }
    return sentence;
}

} // namespace varnholt::report
