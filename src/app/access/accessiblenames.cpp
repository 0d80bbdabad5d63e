// SPDX-License-Identifier: MIT
#include "app/access/accessiblenames.h"

#include "app/access/updownaccessible.h"
#include "app/pages/pagetable.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

namespace varnholt::access {

namespace {

using pages::Row;

template <class T = QWidget> T *named(QWidget *form, const char *name)
{
    return name ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

// A label names its field as the field's buddy (assistive tools read the label for it).
void pairWithLabel(QWidget *form, const Row &row)
{
    auto *label = named<QLabel>(form, row.caption);
    QWidget *field = named(form, row.value);
    if (label && field && !qobject_cast<QLabel *>(field))
        label->setBuddy(field);
}

void nameCalculatorPages(QWidget *form)
{
    for (const pages::CalculatorPage &page : pages::calculatorPages()) {
        for (const Row &row : page.rows)
            pairWithLabel(form, row);
        auto *ok = named<QAbstractButton>(form, page.okButton);
        QWidget *sheet = named(form, page.page);
        if (ok && sheet)
            ok->setAccessibleDescription(
                QStringLiteral("%1页的计算").arg(pages::pageCaption(sheet)));
    }
}

void nameFlowPanel(QWidget *form)
{
    for (const Row &row : pages::flowPanelRows()) {
        pairWithLabel(form, row);
        if (QWidget *field = named(form, row.value))
            field->setAccessibleName(pages::flowCaption(form, row));
    }
}

// The settings page: the ratio has a label; the wall thickness and the pattern list take
// the captions of their group boxes, which assistive tools read for a lone field.
void nameSettingsPage(QWidget *form)
{
    pairWithLabel(form, Row{ "Label7_1", "Edit7_1" });
    const struct {
        const char *tabs;
        const char *name;
    } tabBars[] = { { "PageControl1", "计算页面" }, { "PageControl2", "说明" } };
    for (const auto &t : tabBars)
        if (auto *tabs = named<QTabWidget>(form, t.tabs)) {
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
    nameCalculatorPages(form);
    nameFlowPanel(form);
    nameSettingsPage(form);
}

} // namespace varnholt::access
