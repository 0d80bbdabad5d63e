// SPDX-License-Identifier: MIT
#include "app/pages/designmarks.h"

#include "app/widgets/markcolours.h"
#include "hydraulics/design/checknotation.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace varnholt::pages {

namespace {

constexpr const char *kMarkProperty = "varnholtCheckMark"; // the failed checks' text
constexpr const char *kOwnTipProperty = "varnholtOwnTip"; // the tooltip before any mark
constexpr const char *kOwnDescriptionProperty = "varnholtOwnDescription";
constexpr const char *kChecksProperty = "varnholtChecks"; // on the page: "1text" / "0text"
constexpr const char *kServiceProperty = "varnholtService"; // on the page: the menu's choice
constexpr const char *kCheckServiceProperty = "varnholtCheckService"; // of the last checks
constexpr const char *kKindProperty = "varnholtCheckAdvice"; // true: only advice failed
constexpr const char *kWarningLead = "warning: "; // of a failed check that only warns
constexpr int kFrameWidth = 2;
constexpr int kSignSize = 7; // the corner triangle's legs, in pixels

access::MarkKind markKindOf(const QWidget *field)
{
    return field->property(kKindProperty).toBool() ? access::MarkKind::Advice
                                                   : access::MarkKind::Failure;
}

// Paints the frame over a marked field after the field has painted itself, so the field
// keeps its own look, size and text.
class MarkPainter : public QObject {
public:
    explicit MarkPainter(QWidget *field) : QObject(field) { field->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *field = static_cast<QWidget *>(watched);
        if (!isMarked(field))
            return false;
        // The field's own painting first (QObject::event is the public entry to it).
        static_cast<QObject *>(field)->event(event);
        QPainter painter(field);
        paintMark(painter, field->rect(), field->palette(), markKindOf(field));
        return true;
    }
};

// Marks `field` with the failed checks' `text` (empty: clears it); its tooltip and description
// name `service` before them.
void mark(QWidget *field, const QString &text, access::MarkKind kind, const QString &service)
{
    if (!field)
        return;
    const bool everMarked = field->property(kOwnTipProperty).isValid();
    if (!everMarked && text.isEmpty())
        return; // nothing to clear
    if (!everMarked) {
        field->setProperty(kOwnTipProperty, field->toolTip());
        field->setProperty(kOwnDescriptionProperty, field->accessibleDescription());
        new MarkPainter(field);
    }
    const QString ownTip = field->property(kOwnTipProperty).toString();
    const QString ownDescription = field->property(kOwnDescriptionProperty).toString();
    field->setProperty(kMarkProperty, text);
    field->setProperty(kKindProperty, kind == access::MarkKind::Advice);
    if (text.isEmpty()) {
        field->setToolTip(ownTip);
        field->setAccessibleDescription(ownDescription);
    } else {
        const QString told = service.isEmpty() ? text : service + QLatin1Char('\n') + text;
        field->setToolTip(ownTip.isEmpty() ? told : ownTip + QLatin1Char('\n') + told);
        field->setAccessibleDescription(
            ownDescription.isEmpty() ? told : ownDescription + QLatin1Char('\n') + told);
    }
    field->update();
}

QWidget *fieldOf(CheckedQuantity quantity, const CheckedFields &fields)
{
    switch (quantity) {
    case CheckedQuantity::Velocity:
        return fields.velocity;
    case CheckedQuantity::Gradient:
        return fields.gradient;
    case CheckedQuantity::FillRatio:
        return fields.fillRatio;
    case CheckedQuantity::Diameter:
    case CheckedQuantity::Flow: // the capacity flowing full: the size carries the flow
        break;
    }
    return fields.size;
}

} // namespace

QString serviceText(ServiceChoice choice)
{
    switch (choice) {
    case ServiceChoice::Sewage:
        return QStringLiteral("污水");
    case ServiceChoice::Storm:
        return QStringLiteral("雨水");
    case ServiceChoice::Combined:
        return QStringLiteral("合流");
    case ServiceChoice::NoChecks:
        break;
    }
    return QStringLiteral("不校核");
}

DesignOptions designOptionsOf(ServiceChoice choice)
{
    DesignOptions options;
    switch (choice) {
    case ServiceChoice::Sewage:
        options.service = Service::Sewage;
        break;
    case ServiceChoice::Storm:
    case ServiceChoice::Combined: // the standard's limits of both are those of pipes flowing full
        options.service = Service::StormOrCombined;
        break;
    case ServiceChoice::NoChecks:
        options.checks = false;
        break;
    }
    return options;
}

bool offersService(const PageEntry &page)
{
    return designPageOf(page) != DesignPage::Pressure;
}

ServiceChoice pageService(const QWidget *page, const PageEntry &entry)
{
    const QVariant chosen = page ? page->property(kServiceProperty) : QVariant();
    if (chosen.isValid())
        return static_cast<ServiceChoice>(chosen.toInt());
    return designPageOf(entry) == DesignPage::PartialFlowConcrete ? ServiceChoice::Sewage
                                                                  : ServiceChoice::Storm;
}

void choosePageService(QWidget *page, ServiceChoice choice)
{
    if (page)
        page->setProperty(kServiceProperty, static_cast<int>(choice));
}

QString pageCheckService(const QWidget *page)
{
    return page ? page->property(kCheckServiceProperty).toString() : QString();
}

void showChecks(QWidget *page, const std::vector<DesignCheck> &checks, const CheckedFields &fields,
                const QString &service)
{
    const QString serviceLine
        = service.isEmpty() ? QString() : QStringLiteral("校核管道类别：") + service;
    QStringList kept;
    QStringList velocity, gradient, fill, size;
    for (const DesignCheck &check : checks) {
        const QString text = QString::fromStdString(checkText(check));
        kept << (check.passed ? QLatin1Char('1') : QLatin1Char('0')) + text;
        if (check.passed)
            continue;
        switch (check.quantity) {
        case CheckedQuantity::Velocity:
            velocity << text;
            break;
        case CheckedQuantity::Gradient:
            gradient << text;
            break;
        case CheckedQuantity::FillRatio:
            fill << text;
            break;
        case CheckedQuantity::Diameter:
        case CheckedQuantity::Flow:
            size << text;
            break;
        }
    }
    // One field may show two quantities (a page without its own fill field); its texts join.
    const std::pair<CheckedQuantity, QStringList *> groups[] = {
        { CheckedQuantity::Velocity, &velocity },
        { CheckedQuantity::Gradient, &gradient },
        { CheckedQuantity::FillRatio, &fill },
        { CheckedQuantity::Diameter, &size },
    };
    QList<QWidget *> done;
    for (const auto &[quantity, texts] : groups) {
        QWidget *field = fieldOf(quantity, fields);
        if (!field || done.contains(field))
            continue;
        QStringList all;
        for (const auto &[other, more] : groups)
            if (fieldOf(other, fields) == field)
                all << *more;
        // A field whose failed checks are all warnings (an advisory limit, a relieved one)
        // is marked as advice, any failure of a required limit as a failure.
        const bool advice = std::all_of(all.cbegin(), all.cend(), [](const QString &text) {
            return text.startsWith(QLatin1String(kWarningLead));
        });
        mark(field, all.join(QLatin1Char('\n')),
             advice ? access::MarkKind::Advice : access::MarkKind::Failure, serviceLine);
        done << field;
    }
    if (page) {
        page->setProperty(kChecksProperty, kept);
        page->setProperty(kCheckServiceProperty, service);
    }
}

void paintMark(QPainter &painter, const QRect &rect, const QPalette &palette, access::MarkKind kind)
{
    const QColor colour = access::markColour(palette, kind);
    painter.save();
    QPen pen(colour);
    pen.setWidth(kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    // A failure in a solid frame, an advice in a dashed one: told apart without the colour.
    if (kind == access::MarkKind::Advice)
        pen.setDashPattern({ 2.0, 1.5 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int inset = kFrameWidth / 2;
    painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
    // The sign: a triangle in the top right corner, filled for a failure, open for advice.
    const QPolygon sign({ QPoint(rect.right() - kSignSize, rect.top()), rect.topRight(),
                          QPoint(rect.right(), rect.top() + kSignSize) });
    painter.setPen(QPen(colour, 1));
    painter.setBrush(kind == access::MarkKind::Failure ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawPolygon(sign);
    painter.restore();
}

bool isMarked(const QWidget *field)
{
    return field && !field->property(kMarkProperty).toString().isEmpty();
}

QString markText(const QWidget *field)
{
    return field ? field->property(kMarkProperty).toString() : QString();
}

QList<CheckLine> pageCheckLines(const QWidget *page)
{
    QList<CheckLine> lines;
    if (!page)
        return lines;
    for (const QString &entry : page->property(kChecksProperty).toStringList())
        lines << CheckLine{ entry.mid(1), entry.startsWith(QLatin1Char('1')) };
    return lines;
}

QString chineseCheckText(const QString &text)
{
    return QString::fromStdString(chineseCheckNotation(text.toStdString()));
}

QString passText(bool passed)
{
    return passed ? QStringLiteral("通过") : QStringLiteral("未通过");
}

} // namespace varnholt::pages
