// SPDX-License-Identifier: MIT
// The design checks on the window: a result field whose value fails a check gets a frame and
// a corner sign in the mark's colour (markcolours.h, never the focus frame's), a tooltip
// naming the clause and the limit, and the same text as its accessible description; its
// text stays as the calculation wrote it. The page keeps the
// list of its last checks for the copy and the calculation sheet.
#pragma once

#include "app/widgets/markcolours.h"
#include "hydraulics/catalogue/catalogue.h"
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

// The service that a gravity page's checks assume, as its page menu offers it: sewage (污水),
// storm (雨水) or combined (合流) pipes, or no checks (不校核).
enum class ServiceChoice { Sewage, Storm, Combined, NoChecks };
inline constexpr ServiceChoice kServiceChoices[]
    = { ServiceChoice::Sewage, ServiceChoice::Storm, ServiceChoice::Combined,
        ServiceChoice::NoChecks };

// "污水", "雨水", "合流", "不校核".
QString serviceText(ServiceChoice choice);
// The design options of the choice: the standard's service, or no checks.
DesignOptions designOptionsOf(ServiceChoice choice);
// Whether the page's checks assume a service (the concrete pages); the pressure pages have
// no checks in the window.
bool offersService(const PageEntry &page);
// The page's choice: the one made in its menu, else its own (sewage partly full, storm full).
ServiceChoice pageService(const QWidget *page, const PageEntry &entry);
void choosePageService(QWidget *page, ServiceChoice choice);

// Marks the fields that fail a check and clears the others; keeps the checks on `page`, with
// `service` (a gravity page's choice; empty elsewhere), which a marked field's tooltip and
// description name before the failed checks.
void showChecks(QWidget *page, const std::vector<DesignCheck> &checks, const CheckedFields &fields,
                const QString &service = {});

// The service that the page's last checks assumed; empty before a calculation of a gravity
// page, or on a pressure page.
QString pageCheckService(const QWidget *page);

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
const QList<CheckLine> &pageCheckLines(const QWidget *page);

// A check's text in the notation of a Chinese sheet: "≤" and "≥" for "<=" and ">=", and
// "（未确认）" for a limit that is not confirmed ("GB 50014-2021 5.2.4: h/D 0.8355 > 0.55").
QString chineseCheckText(const QString &text);

// "通过" or "未通过".
QString passText(bool passed);

} // namespace varnholt::pages
