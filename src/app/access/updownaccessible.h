// SPDX-License-Identifier: MIT
// The up-down arrows as assistive tools see them: a spin control named after its field's
// caption, whose value is the field's number and whose actions step it.
#pragma once

#include <QAccessibleWidget>

namespace varnholt {
class UpDownButton;
}

namespace varnholt::access {

class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDownButton *arrows);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The factory that gives every UpDownButton this interface.
    static QAccessibleInterface *factory(const QString &className, QObject *object);

private:
    UpDownButton *arrows() const;
};

} // namespace varnholt::access
