// SPDX-License-Identifier: MIT
#include "app/access/tabchain.h"

#include "app/widgets/updownbutton.h"
#include "hydraulics/catalogue/catalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace varnholt::keyboard {

namespace {

// The controls of each page of PageControl1, in the page's tab order (the form's tab stops):
// a calculator page's fields with its OK button among them and a group of options as its
// options, the settings page's settings and what follows them.
// The chain cannot be read from the widgets' own focus chain: after the form is set up, Qt's
// chain runs in two separate loops (the notice texts and the flow panel form one of their
// own), which is the split this chain mends.
struct PageOrder {
    const char *page;
    QList<const char *> controls;
};

PageOrder calculatorOrder(const PageEntry &page)
{
    PageOrder order{ page.tab, {} };
    for (std::size_t k = 0; k < page.fields.size(); ++k) {
        if (k == page.okTabPlace)
            order.controls << page.okButton;
        const PageFieldEntry &field = page.fields[k];
        if (field.options.size() == 0)
            order.controls << field.control;
        for (const char *option : field.options)
            order.controls << option;
    }
    if (page.okTabPlace == page.fields.size())
        order.controls << page.okButton;
    return order;
}

PageOrder settingsOrder()
{
    const SettingsPageControls &page = settingsPageControls();
    PageOrder order{ page.tab, {} };
    for (const SettingEntry &setting : settingEntries()) {
        const std::vector<const char *> options = settingOptions(setting.id);
        if (options.empty())
            order.controls << setting.control;
        for (const char *option : options)
            order.controls << option;
    }
    order.controls << page.defaultButton;
    for (const char *notice : page.notices)
        order.controls << notice;
    return order;
}

const QList<PageOrder> &pageOrders()
{
    static const QList<PageOrder> orders = [] {
        QList<PageOrder> all;
        for (const PageEntry &page : pageCatalogue())
            all << calculatorOrder(page);
        all << settingsOrder();
        return all;
    }();
    return orders;
}

// The flow panel's fields and buttons, then the Close button.
const QList<const char *> &flowPanelOrder()
{
    static const QList<const char *> order = [] {
        QList<const char *> names;
        for (const FlowUnitEntry &unit : flowUnits())
            names << unit.control;
        names << flowPanelControls().clearButton << flowPanelControls().convertButton << "BitBtn0";
        return names;
    }();
    return order;
}

// A radio button is a stop when it is checked, or when no button of its group is.
bool isRadioStop(const QRadioButton *radio)
{
    if (radio->isChecked() || !radio->autoExclusive())
        return true;
    const QList<QRadioButton *> group = radio->parentWidget()->findChildren<QRadioButton *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (const QRadioButton *other : group)
        if (other->autoExclusive() && other->isChecked() && other->isEnabled())
            return false;
    return true;
}

// The control of the chain that holds the focus widget: itself, a tab widget whose tab bar
// has it, or else the innermost control around it (a pick list whose edit field has it; the
// page control holds every page, so it is matched by its tab bar only).
qsizetype stopHolding(const QList<QWidget *> &stops, const QWidget *focus)
{
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (stops[i] == focus || stops[i]->focusProxy() == focus)
            return i;
    qsizetype innermost = -1;
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (!qobject_cast<const QTabWidget *>(stops[i]) && stops[i]->isAncestorOf(focus)
            && (innermost < 0 || stops[innermost]->isAncestorOf(stops[i])))
            innermost = i;
    return innermost;
}

bool isTabKey(const QKeyEvent *key, bool *forward)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
        *forward = true;
        return true;
    }
    // Shift+Tab arrives as Backtab (with or without the Shift modifier, by platform).
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
        *forward = false;
        return true;
    }
    return false;
}

} // namespace

TabChain::TabChain(QWidget *form) : QObject(form), m_form(form) { }

TabChain *TabChain::install(QWidget *form)
{
    auto *chain = new TabChain(form);
    for (auto *notice : form->findChildren<QPlainTextEdit *>())
        notice->setTabChangesFocus(true);
    qApp->installEventFilter(chain);
    return chain;
}

QList<QWidget *> TabChain::eligibleStops() const
{
    QList<const char *> names{ "PageControl1" };
    const auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    const QString shown
        = pages && pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    for (const PageOrder &order : pageOrders())
        if (shown == QLatin1String(order.page))
            names << order.controls;
    names << flowPanelOrder();

    QList<QWidget *> stops;
    for (const char *name : names) {
        QWidget *control = m_form->findChild<QWidget *>(QLatin1String(name));
        if (!control || !control->isVisibleTo(m_form) || !control->isEnabled())
            continue;
        if (const auto *radio = qobject_cast<QRadioButton *>(control); radio && !isRadioStop(radio))
            continue;
        stops << control;
    }
    return stops;
}

QStringList TabChain::stops() const
{
    QStringList names;
    for (const QWidget *stop : eligibleStops())
        names << stop->objectName();
    return names;
}

bool TabChain::moveFocus(QWidget *from, bool forward)
{
    const QList<QWidget *> stops = eligibleStops();
    if (stops.isEmpty())
        return false;
    const qsizetype at = stopHolding(stops, from);
    const qsizetype n = stops.size();
    qsizetype next = 0;
    if (at >= 0)
        next = (at + (forward ? 1 : n - 1)) % n;
    else if (!forward)
        next = n - 1;
    stops[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Up and Down in the wall-thickness field step it as the arrows of its up-down control do.
bool TabChain::stepWallThickness(QWidget *target, const QKeyEvent *key)
{
    if (target->objectName() != QLatin1String(settingEntry(SettingId::WallThickness).control)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    auto *arrows = m_form->findChild<UpDownButton *>(QStringLiteral("UpDown1"));
    if (!arrows)
        return false;
    arrows->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
    return true;
}

bool TabChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // An open list or menu keeps its keys; so do the message boxes, windows of their own.
    if (target->window() != m_form || QApplication::activePopupWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    bool forward = true;
    if (isTabKey(key, &forward))
        return moveFocus(target, forward);
    return stepWallThickness(target, key);
}

} // namespace varnholt::keyboard
