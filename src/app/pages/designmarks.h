// SPDX-License-Identifier: MIT
// The design checks on the window: a result field whose value fails a check gets a frame and
// a corner sign in the mark's colour (markcolours.h, never the focus frame's), a tooltip
// naming the clause and the limit, and the same text as its accessible description; its
// text stays as the calculation wrote it. The page keeps the
// list of its last checks for the copy and the calculation sheet.
#pragma once

#include "app/access/markcolours.h"
#include "hydraulics/design/designchecks.h"

#include <QList>
#include <QString>

#include <vector>

class QPainter;
class QPalette;
class QRect;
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

// Draws the mark of `kind` over a field of `rect`: a frame 2 pixels wide, solid for a failure
// and dashed for advice, and a triangle in the top right corner, filled for a failure.
void paintMark(QPainter &painter, const QRect &rect, const QPalette &palette,
               access::MarkKind kind);

// Whether `field` carries a mark, and its text (the failed checks, one a line).
bool isMarked(const QWidget *field);
QString markText(const QWidget *field);

// One check of a page's last calculation: its text and whether it passed.
struct CheckLine {
    QString text;
    bool passed = true;
};

// The checks of the page's last calculation; none before one or after a refused one.
QList<CheckLine> pageCheckLines(const QWidget *page);

// A check's text in the notation of a Chinese sheet: "≤" and "≥" for "<=" and ">=", and
// "（未确认）" for a limit that is not confirmed ("GB 50014-2021 5.2.4: h/D 0.8355 > 0.55").
QString chineseCheckText(const QString &text);

// "通过" or "未通过".
QString passText(bool passed);

} // namespace varnholt::pages
