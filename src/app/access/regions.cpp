// SPDX-License-Identifier: MIT
#include "app/access/regions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

namespace varnholt::access {

namespace {

const QString kWindowName = QStringLiteral("Varnholt");

// A widget with the role given here instead of the one of its class; its name is the
// widget's accessible name.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }
};

// The interface is registered before any screen reader asks for one, so the cache hands it
// out instead of the one that Qt's own factory makes for the class (which is asked first,
// ahead of any installed factory).
void giveRole(QWidget *widget, QAccessible::Role role, const QString &name)
{
    if (!widget)
        return;
    widget->setAccessibleName(name);
    if (QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)))
        QAccessible::deleteAccessibleInterface(id);
    QAccessible::registerAccessibleInterface(new RoleAccessible(widget, role));
}

// The page of every tab widget in the form, named by its tab, and the panels on it.
void groupPages(QWidget *form)
{
    for (auto *tabs : form->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            const QString caption = tabs->tabText(i);
            giveRole(page, QAccessible::Grouping, caption);
            for (auto *panel : page->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
                if (QLatin1String(panel->metaObject()->className()) == QLatin1String("QFrame"))
                    giveRole(panel, QAccessible::Grouping, caption);
            for (auto *picture : page->findChildren<QLabel *>(QStringLiteral("Image%1").arg(i + 1)))
                picture->setAccessibleName(QStringLiteral("%1图片").arg(caption));
        }
}

// While a screen reader listens, a text field handles its focus (selecting its text, placing
// its caret) once Qt has told the reader of the focus, not before. Qt tells the caret first;
// Orca then follows the caret to the field silently and, when the focus event comes, finds
// the field focused already and says nothing: an empty field was never announced.
class FocusFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || m_replaying || !QAccessible::isActive())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QPointer<QWidget> field = static_cast<QWidget *>(watched);
        QMetaObject::invokeMethod(
            this,
            [this, field, reason] {
                if (!field || !field->hasFocus())
                    return;
                m_replaying = true;
                QFocusEvent focusIn(QEvent::FocusIn, reason);
                QCoreApplication::sendEvent(field, &focusIn);
                m_replaying = false;
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    bool m_replaying = false;
};

} // namespace

ResultNotice::ResultNotice(QWidget *form) : QWidget(form)
{
    setObjectName(QStringLiteral("ResultNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    giveRole(this, QAccessible::Notification, QString());
    hide();
}

void ResultNotice::announce(const QString &sentence)
{
    hide();
    if (sentence.isEmpty())
        return;
    setAccessibleName(sentence);
    show();
}

ResultNotice *installRegions(QWidget *form)
{
    giveRole(form, QAccessible::Window, kWindowName);
    groupPages(form);
    if (auto *flowPanel = form->findChild<QFrame *>(QStringLiteral("Panel1")))
        giveRole(flowPanel, QAccessible::Grouping, QStringLiteral("流量"));

    auto *focusFirst = new FocusFirst(form);
    for (auto *field : form->findChildren<QLineEdit *>())
        field->installEventFilter(focusFirst);
    return new ResultNotice(form);
}

} // namespace varnholt::access
