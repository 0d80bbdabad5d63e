// SPDX-License-Identifier: MIT
// What a calculation sheet tells beside the page's fields: the inner diameter that the
// calculation used for the picked size, the formula by name, equation and symbols (both from
// the core, as the calculation takes them under the settings shown), the page's mode,
// the unit of each value, and the heading lines that the user gives the sheet (project,
// calculated by, checked by, date), which the program keeps while it runs and never saves.
#pragma once

#include "app/report/sheetheading.h"

#include <QDate>
#include <QString>

class QWidget;

namespace varnholt::report {

struct SheetFacts {
    QString innerDiameterMm; // empty where no size is picked
    QString formulaName;
    QString equation;
    QString symbols; // the equation's symbols with their meanings and units
    QString mode; // the partial-flow page's mode; empty elsewhere
    QString service; // the service the design checks assume; empty where none is checked
};

SheetFacts sheetFacts(const QWidget *form, const QWidget *page);

// The unit in a caption's last parentheses ("管道长度(m)" gives "m"), or of a flow caption
// ("流量 m3/h"); empty for a caption without a unit ("水力坡降(i)", a ratio).
QString unitOf(const QString &caption);

} // namespace varnholt::report
