// SPDX-License-Identifier: MIT
// The design checks on the window: a result field whose value fails a check gets a frame in
// the palette's link colour, a tooltip naming the clause and the limit, and the same text as
// its accessible description; its text stays as the calculation wrote it. The page keeps the
// list of its last checks for the copy and the calculation sheet.
#pragma once

#include "hydraulics/design/designchecks.h"

#include <QList>
#include <QString>

#include <vector>

class QWidget;

namespace varnholt::pages {

// Where a page shows the checked quantities; null where it has none.
struct CheckedFields {
    QWidget *velocity = nullptr;
    QWidget *gradient = nullptr;
    QWidget *fillRatio = nullptr;
    QWidget *size = nullptr;
};

// Marks the fields that fail a check and clears the others; keeps the checks on `page`.
void showChecks(QWidget *page, const std::vector<DesignCheck> &checks, const CheckedFields &fields);

// Whether `field` carries a mark, and its text (the failed checks, one a line).
bool isMarked(const QWidget *field);

// One check of a page's last calculation: its text and whether it passed.
struct CheckLine {
    QString text;
    bool passed = true;
};

// The checks of the page's last calculation; none before one or after a refused one.
QList<CheckLine> pageCheckLines(const QWidget *page);

// "通过" or "未通过".
QString passText(bool passed);

} // namespace varnholt::pages
