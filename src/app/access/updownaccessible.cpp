// SPDX-License-Identifier: MIT
#include "app/access/updownaccessible.h"

#include "app/widgets/updownbutton.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace varnholt::access {

UpDownAccessible::UpDownAccessible(UpDownButton *arrows)
    : QAccessibleWidget(arrows, QAccessible::SpinBox)
{
}

UpDownButton *UpDownAccessible::arrows() const
{
    return static_cast<UpDownButton *>(widget());
}

void *UpDownAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Named as the field it steps: its own accessible name, else the field's, else the caption
// of the group that holds them.
QString UpDownAccessible::text(QAccessible::Text type) const
{
    const QLineEdit *field = arrows()->buddy();
    if (type == QAccessible::Value)
        return field ? field->text() : QString();
    if (type != QAccessible::Name)
        return QAccessibleWidget::text(type);
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    if (field && !field->accessibleName().isEmpty())
        return field->accessibleName();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget()->parentWidget()))
        return group->title();
    return QAccessibleWidget::text(type);
}

QStringList UpDownAccessible::actionNames() const
{
    return { QAccessibleActionInterface::increaseAction(),
             QAccessibleActionInterface::decreaseAction() };
}

QString UpDownAccessible::localizedActionDescription(const QString &name) const
{
    if (name == QAccessibleActionInterface::increaseAction())
        return QStringLiteral("增加1");
    if (name == QAccessibleActionInterface::decreaseAction())
        return QStringLiteral("减少1");
    return QAccessibleWidget::localizedActionDescription(name);
}

void UpDownAccessible::doAction(const QString &name)
{
    if (name == QAccessibleActionInterface::increaseAction())
        arrows()->stepBy(1);
    else if (name == QAccessibleActionInterface::decreaseAction())
        arrows()->stepBy(-1);
}

// The field's number, as the arrows read it; nothing while the field holds no number.
QVariant UpDownAccessible::currentValue() const
{
    const QLineEdit *field = arrows()->buddy();
    bool ok = false;
    const double shown = field ? QLocale::c().toDouble(field->text().trimmed(), &ok) : 0.0;
    return ok && std::isfinite(shown) ? QVariant(shown) : QVariant();
}

// A value set by an assistive tool is a whole number between the limits, as the arrows write.
void UpDownAccessible::setCurrentValue(const QVariant &value)
{
    QLineEdit *field = arrows()->buddy();
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    if (!field || !ok || !std::isfinite(wanted) || !arrows()->isEnabled())
        return;
    const double kept
        = std::clamp(wanted, double(arrows()->minimum()), double(arrows()->maximum()));
    field->setText(QString::number(std::llround(kept)));
}

QVariant UpDownAccessible::maximumValue() const
{
    return arrows()->maximum();
}

QVariant UpDownAccessible::minimumValue() const
{
    return arrows()->minimum();
}

QVariant UpDownAccessible::minimumStepSize() const
{
    return 1;
}

QAccessibleInterface *UpDownAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("varnholt::UpDownButton") && object && object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDownButton *>(object));
    return nullptr;
}

} // namespace varnholt::access
