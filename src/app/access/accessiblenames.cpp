// SPDX-License-Identifier: MIT
#include "app/access/accessiblenames.h"

#include "app/access/regions.h"
#include "app/access/updownaccessible.h"
#include "app/pages/pagetable.h"
#include "hydraulics/catalogue/catalogue.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

namespace varnholt::access {

namespace {

using pages::Row;

// The form's widgets by name, found in one walk over the form (a search per name walks it
// every time).
class Named {
public:
    explicit Named(QWidget *form)
    {
        for (QWidget *widget : form->findChildren<QWidget *>())
            m_widgets.insert(widget->objectName(), widget);
    }

    template <class T = QWidget> T *get(const char *name) const
    {
        return name ? qobject_cast<T *>(m_widgets.value(QLatin1String(name))) : nullptr;
    }

private:
    QHash<QString, QWidget *> m_widgets;
};

// A label names its field as the field's buddy (assistive tools read the label for it).
void pairWithLabel(const Named &named, const Row &row)
{
    auto *label = named.get<QLabel>(row.caption);
    QWidget *field = named.get(row.value);
    if (label && field && !qobject_cast<QLabel *>(field))
        label->setBuddy(field);
}

void nameCalculatorPages(const Named &named)
{
    for (const pages::CalculatorPage &page : pages::calculatorPages()) {
        for (const Row &row : page.rows)
            pairWithLabel(named, row);
        auto *ok = named.get<QAbstractButton>(page.okButton);
        QWidget *sheet = named.get(page.page);
        if (ok && sheet)
            ok->setAccessibleDescription(
                QStringLiteral("%1页的计算").arg(pages::pageCaption(sheet)));
    }
}

void nameFlowPanel(QWidget *form, const Named &named)
{
    for (const Row &row : pages::flowPanelRows()) {
        pairWithLabel(named, row);
        if (QWidget *field = named.get(row.value))
            field->setAccessibleName(pages::flowCaption(form, row));
    }
}

// The settings page: the ratio has a label; the wall thickness and the pattern list take
// the captions of their group boxes, which assistive tools read for a lone field.
void nameSettingsPage(QWidget *form, const Named &named)
{
    const SettingEntry &ratio = settingEntry(SettingId::LocalLossRatio);
    pairWithLabel(named, Row{ ratio.captionControl, ratio.control });
    const struct {
        const char *tabs;
        const char *name;
    } tabBars[] = { { "PageControl1", "计算页面" }, { "PageControl2", "说明" } };
    for (const auto &t : tabBars)
        if (auto *tabs = named.get<QTabWidget>(t.tabs)) {
            tabs->setAccessibleName(QString::fromUtf8(t.name));
            tabs->tabBar()->setAccessibleName(QString::fromUtf8(t.name));
        }
    for (auto *notice : form->findChildren<QPlainTextEdit *>())
        if (QWidget *page = notice->parentWidget())
            notice->setAccessibleName(pages::pageCaption(page));
}

} // namespace

void installAccessibleNames(QWidget *form)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&UpDownAccessible::factory);
        return true;
    }();
    (void)factoryInstalled;
    const Named named(form);
    nameCalculatorPages(named);
    nameFlowPanel(form, named);
    nameSettingsPage(form, named);
}

} // namespace varnholt::access
