// SPDX-License-Identifier: MIT
#include "app/pages/designmarks.h"

#include "app/widgets/markcolours.h"
#include "hydraulics/design/checknotation.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QWidget>

#include <algorithm>
#include <array>
#include <optional>

namespace varnholt::pages {

namespace {

constexpr const char *kWarningLead = "warning: "; // of a failed check that only warns
constexpr int kFrameWidth = 2;
constexpr int kSignSize = 7; // the corner triangle's legs, in pixels

// The mark of one field, kept by the object that paints it (a child of the field, made on
// its first mark): what it shows now and what the field showed before its first mark.
struct FieldMark {
    QString text; // the failed checks, one a line; empty: not marked
    access::MarkKind kind = access::MarkKind::Failure;
    QString serviceLine; // what the tooltip and description name before the checks
    QString ownTip;
    QString ownDescription;
};

class MarkPainter;
// The checks of a page's last calculation and the service chosen in its menu.
class PageChecks;

// The marks and the pages' checks, by their widget: each entry lives as long as its
// object, a child of that widget. Never destroyed, so that a widget destroyed at exit
// finds it still there.
QHash<const QWidget *, MarkPainter *> &fieldMarks()
{
    static auto *marks = new QHash<const QWidget *, MarkPainter *>;
    return *marks;
}

QHash<const QWidget *, PageChecks *> &pageChecks()
{
    static auto *checks = new QHash<const QWidget *, PageChecks *>;
    return *checks;
}

// Paints the frame over a marked field after the field has painted itself, so the field
// keeps its own look, size and text.
class MarkPainter : public QObject {
public:
    explicit MarkPainter(QWidget *field) : QObject(field), m_field(field)
    {
        m_mark.ownTip = field->toolTip();
        m_mark.ownDescription = field->accessibleDescription();
        field->installEventFilter(this);
        fieldMarks().insert(field, this);
    }
    ~MarkPainter() override { fieldMarks().remove(m_field); }

    FieldMark &mark() { return m_mark; }
    const FieldMark &mark() const { return m_mark; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_mark.text.isEmpty())
            return false;
        auto *field = static_cast<QWidget *>(watched);
        // The field's own painting first (QObject::event is the public entry to it).
        static_cast<QObject *>(field)->event(event);
        QPainter painter(field);
        paintMark(painter, field->rect(), field->palette(), m_mark.kind);
        return true;
    }

private:
    const QWidget *m_field;
    FieldMark m_mark;
};

class PageChecks : public QObject {
public:
    explicit PageChecks(QWidget *page) : QObject(page), m_page(page)
    {
        pageChecks().insert(page, this);
    }
    ~PageChecks() override { pageChecks().remove(m_page); }

    static PageChecks *of(QWidget *page)
    {
        PageChecks *found = pageChecks().value(page);
        return found ? found : new PageChecks(page);
    }

    QList<CheckLine> lines; // of the last calculation
    QString service; // that the last checks assumed
    std::optional<ServiceChoice> chosen; // in the page's menu

private:
    const QWidget *m_page;
};

const FieldMark *markOf(const QWidget *field)
{
    const MarkPainter *painter = field ? fieldMarks().value(field) : nullptr;
    return painter ? &painter->mark() : nullptr;
}

const PageChecks *checksOf(const QWidget *page)
{
    return page ? pageChecks().value(page) : nullptr;
}

// Marks `field` with the failed checks' `text` (empty: clears it); its tooltip and description
// name `serviceLine` before them. A mark that stays as it is leaves the field alone.
void mark(QWidget *field, const QString &text, access::MarkKind kind, const QString &serviceLine)
{
    if (!field)
        return;
    MarkPainter *painter = fieldMarks().value(field);
    if (!painter && text.isEmpty())
        return; // nothing to clear
    if (!painter)
        painter = new MarkPainter(field);
    FieldMark &now = painter->mark();
    // Without a mark, the kind and the service do not show.
    if (now.text == text
        && (text.isEmpty() || (now.kind == kind && now.serviceLine == serviceLine)))
        return;
    now.text = text;
    now.kind = kind;
    now.serviceLine = serviceLine;
    if (text.isEmpty()) {
        field->setToolTip(now.ownTip);
        field->setAccessibleDescription(now.ownDescription);
    } else {
        const QString told = serviceLine.isEmpty() ? text : serviceLine + QLatin1Char('\n') + text;
        field->setToolTip(now.ownTip.isEmpty() ? told : now.ownTip + QLatin1Char('\n') + told);
        field->setAccessibleDescription(
            now.ownDescription.isEmpty() ? told : now.ownDescription + QLatin1Char('\n') + told);
    }
    field->update();
}

// The place of a checked quantity's field in showChecks' fields.
std::size_t groupOf(CheckedQuantity quantity)
{
    switch (quantity) {
    case CheckedQuantity::Velocity:
        return 0;
    case CheckedQuantity::Gradient:
        return 1;
    case CheckedQuantity::FillRatio:
        return 2;
    case CheckedQuantity::Diameter:
    case CheckedQuantity::Flow: // the capacity flowing full: the size carries the flow
        break;
    }
    return 3;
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
    if (const PageChecks *checks = checksOf(page); checks && checks->chosen)
        return *checks->chosen;
    return designPageOf(entry) == DesignPage::PartialFlowConcrete ? ServiceChoice::Sewage
                                                                  : ServiceChoice::Storm;
}

void choosePageService(QWidget *page, ServiceChoice choice)
{
    if (page)
        PageChecks::of(page)->chosen = choice;
}

QString pageCheckService(const QWidget *page)
{
    const PageChecks *checks = checksOf(page);
    return checks ? checks->service : QString();
}

void showChecks(QWidget *page, const std::vector<DesignCheck> &checks, const CheckedFields &fields,
                const QString &service)
{
    // The fields of the velocity, the gradient, the fill ratio and the size, in that order.
    const std::array<QWidget *, 4> shown{ fields.velocity, fields.gradient, fields.fillRatio,
                                          fields.size };
    std::array<QStringList, 4> failed;
    QList<CheckLine> kept;
    for (const DesignCheck &check : checks) {
        const QString text = QString::fromStdString(checkText(check));
        kept << CheckLine{ text, check.passed };
        if (!check.passed)
            failed[groupOf(check.quantity)] << text;
    }
    const QString serviceLine
        = service.isEmpty() ? QString() : QStringLiteral("校核管道类别：") + service;
    for (std::size_t g = 0; g < shown.size(); ++g) {
        QWidget *field = shown[g];
        if (!field || std::find(shown.begin(), shown.begin() + g, field) != shown.begin() + g)
            continue;
        // One field may show two quantities (a page without its own fill field); its texts
        // join.
        QStringList all;
        for (std::size_t other = g; other < shown.size(); ++other)
            if (shown[other] == field)
                all << failed[other];
        // A field whose failed checks are all warnings (an advisory limit, a relieved one)
        // is marked as advice, any failure of a required limit as a failure.
        const bool advice = std::all_of(all.cbegin(), all.cend(), [](const QString &text) {
            return text.startsWith(QLatin1String(kWarningLead));
        });
        mark(field, all.join(QLatin1Char('\n')),
             advice ? access::MarkKind::Advice : access::MarkKind::Failure, serviceLine);
    }
    if (page) {
        PageChecks *stored = PageChecks::of(page);
        stored->lines = std::move(kept);
        stored->service = service;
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
    const FieldMark *mark = markOf(field);
    return mark && !mark->text.isEmpty();
}

QString markText(const QWidget *field)
{
    const FieldMark *mark = markOf(field);
    return mark ? mark->text : QString();
}

const QList<CheckLine> &pageCheckLines(const QWidget *page)
{
    static const QList<CheckLine> none;
    const PageChecks *checks = checksOf(page);
    return checks ? checks->lines : none;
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
