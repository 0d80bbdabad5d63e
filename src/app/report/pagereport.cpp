// SPDX-License-Identifier: MIT
#include "app/report/pagereport.h"

#include "app/pages/designmarks.h"
#include "app/pages/pagetable.h"

#include <algorithm>

#include <QWidget>

namespace varnholt::report {

namespace {

using pages::Row;
using pages::RowKind;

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
    QList<ReportLine> lines;
    readReportLines(pages::FormFields::of(form), page, lines);
    return lines;
}

void readReportLines(const pages::FormFields &fields, const QWidget *page, QList<ReportLine> &lines)
{
    lines.clear();
    const pages::FormFields::Page *bound = fields.page(page);
    if (!bound)
        return;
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
}

QList<ReportLine> checkReportLines(const QWidget *page)
{
    QList<ReportLine> lines;
    if (const QString service = pages::pageCheckService(page); !service.isEmpty())
        lines << ReportLine{ Section::Checks, serviceCaption(), service };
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

QString resultSentence(const QWidget *form, const QWidget *page)
{
    return resultSentence(reportLines(form, page), page);
}

QString resultSentence(const QList<ReportLine> &lines, const QWidget *page)
{
    // "结果：" and "，" before each result, a blank between its caption and value: sized once,
    // then copied in.
    const QStringView lead = u"结果：";
    qsizetype size = 0;
    for (const ReportLine &line : lines)
        if (line.section == Section::Results && !line.value.isEmpty())
            size += 1 + line.caption.size() + 1 + line.value.size();
    if (size == 0)
        return {};
    QString sentence(lead.size() - 1 + size, Qt::Uninitialized);
    QChar *at = sentence.data();
    const auto put = [&at](QStringView text) {
        std::copy(text.begin(), text.end(), at);
        at += text.size();
    };
    put(lead);
    bool first = true;
    for (const ReportLine &line : lines) {
        if (line.section != Section::Results || line.value.isEmpty())
            continue;
        if (!first)
            *at++ = u'，';
        first = false;
        put(line.caption);
        *at++ = QLatin1Char(' ');
        put(line.value);
    }
    // The failed design checks, each with its clause, after the results: nothing on the
    // screen reads them out otherwise.
    QStringList failed;
    for (const pages::CheckLine &check : pages::pageCheckLines(page))
        if (!check.passed)
            failed << pages::chineseCheckText(check.text);
    if (!failed.isEmpty())
        sentence += QStringLiteral("。未通过的设计检查：") + failed.join(QStringLiteral("；"));
    return sentence;
}

} // namespace varnholt::report
