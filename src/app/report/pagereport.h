// SPDX-License-Identifier: MIT
// The calculation of a page as the window shows it, for a report or a chat: the inputs
// (the flow of the flow panel where the page uses it), the settings in force for the page's
// calculation and the results, each with its caption, as tab-separated text or as a PDF
// calculation sheet.
#pragma once

#include "app/report/sheetfacts.h"

#include <QList>
#include <QString>

class QWidget;

namespace varnholt::report {

// Checks: the design checks of the page's last calculation, each with its clause, limit and
// whether it passed.
enum class Section { Inputs, Settings, Results, Checks };

struct ReportLine {
    Section section;
    QString caption;
    QString value; // exactly as displayed
};

// The heading of a section: "输入", "设置", "结果", "设计检查".
QString sectionTitle(Section section);

// The lines of a calculator page of the form; none for the tools page.
QList<ReportLine> reportLines(const QWidget *form, const QWidget *page);

// The page's caption on its first line, then one "caption<TAB>value" line each.
QString reportText(const QWidget *form, const QWidget *page);

// Writes the calculation sheet of the page as a PDF file; false if it cannot be written.
// The heading lines (project, calculated by, checked by, date) stand above the calculation.
bool writeReportPdf(const QWidget *form, const QWidget *page, const QString &path,
                    const SheetHeading &heading = {});

// The sheet as the HTML that the PDF is laid out from.
QString sheetHtml(const QWidget *form, const QWidget *page, const SheetHeading &heading);

} // namespace varnholt::report
