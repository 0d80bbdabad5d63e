// SPDX-License-Identifier: MIT
// The calculation of a page, for a report or a chat: the inputs (the flow of the flow panel
// where the page uses it), the settings in force for the page's calculation and the results,
// each with its caption, as tab-separated text or as a PDF calculation sheet. A report
// shows what the page's last calculation read and wrote, taken when it ended; when the
// page's inputs or settings have been changed since, it says that its results are stale.
#pragma once

#include "app/report/sheetfacts.h"

#include <QFont>
#include <QList>
#include <QString>

class QWidget;

namespace varnholt::pages {
class FormFields;
} // namespace varnholt::pages

namespace varnholt::report {

// Checks: the design checks of the page's last calculation, each with its clause, limit and
// whether it passed.
enum class Section { Inputs, Settings, Results, Checks };

struct ReportLine {
    Section section;
    QString caption;
    QString value; // exactly as displayed

    friend bool operator==(const ReportLine &a, const ReportLine &b)
    {
        return a.section == b.section && a.caption == b.caption && a.value == b.value;
    }
};

// What a report prints: the page's caption, its lines in section order, and whether the
// page has changed since they were taken.
struct Report {
    QString title;
    QList<ReportLine> lines;
    bool stale = false;
    SheetFacts facts; // the inner diameter, formula and mode of the page
};

// The heading of a section: "输入", "设置", "结果", "设计检查".
QString sectionTitle(Section section);

// "结果已过期，请重新计算": what a stale report says above its lines.
QString staleNotice();

// The lines of a calculator page of the form as it stands; none for the tools page.
QList<ReportLine> reportLines(const QWidget *form, const QWidget *page);
// The same from the form's controls found once, into `lines` (whose room is used again).
void readReportLines(const pages::FormFields &fields, const QWidget *page,
                     QList<ReportLine> &lines);
// "校核管道类别": the caption of the checks' service among the checks' lines.
inline QString serviceCaption()
{
    return QStringLiteral("校核管道类别");
}

// The checks' lines of the page's last calculation: the service they assumed (a gravity
// page's), then each check with "通过" or "未通过".
QList<ReportLine> checkReportLines(const QWidget *page);

// The report of a page: `recorded` (the lines taken when its last calculation ended),
// stale when the page's inputs or settings now differ from them; the page as it stands
// when it has not been calculated (recorded is null).
Report pageReport(const QWidget *form, const QWidget *page, const QList<ReportLine> *recorded);

// The results of a calculator page as one sentence, "结果：caption value，caption value",
// then its failed design checks; empty when every result is empty.
QString resultSentence(const QWidget *form, const QWidget *page);
// The same from the page's report lines.
QString resultSentence(const QList<ReportLine> &lines, const QWidget *page);

// The title on the first line, the stale notice on the next when the report is stale, then
// one "caption<TAB>value" line each; tabs and line breaks inside a caption or value are
// written as spaces, so that every line stays one caption and one value.
QString reportText(const Report &report);

// The reason of a failed file operation as the box shows it: the system's text
// ("No space left on device") after what it means in Chinese ("磁盘空间已满"), for the errors
// that a file save meets; any other text as it is.
QString readableReason(const QString &systemText);

// Writes the report as a PDF calculation sheet, flowing onto as many A4 pages as it takes,
// each numbered "第 N 页 共 M 页". The sheet is laid out in memory, written aside with every
// write's count checked and renamed over `path` only when complete, so an existing file
// survives any failure. On failure returns false and sets `reason` (readableReason).
bool writeReportPdf(const Report &report, const QFont &font, const QString &path, QString *reason,
                    const SheetHeading &heading = {});

} // namespace varnholt::report
