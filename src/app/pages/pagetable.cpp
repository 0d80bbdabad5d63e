// SPDX-License-Identifier: MIT
#include "app/pages/pagetable.h"

#include "hydraulics/catalogue/catalogue.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

namespace varnholt::pages {

MissingControl::MissingControl(const char *name, const char *className)
    : std::runtime_error(std::string("the form has no control '") + name + "' (" + className + ")"),
      m_name(name)
{
}

namespace {

RowKind rowKind(FieldUse use)
{
    switch (use) {
    case FieldUse::Read:
        return RowKind::Input;
    case FieldUse::Write:
    case FieldUse::ReadWrite:
        return RowKind::Result;
    case FieldUse::ByMode:
        break;
    }
    return RowKind::ByMode;
}

CalculatorPage tableOf(const PageEntry &entry)
{
    CalculatorPage page{ entry.tab, entry.okButton, entry.usesFlowPanel, {}, {} };
    for (const PageFieldEntry &field : entry.fields)
        page.rows << Row{ field.captionControl, field.control, rowKind(field.use),
                          field.captionControl ? nullptr : field.caption };
    for (const SettingId id : entry.settings)
        page.settings << Row{ settingEntry(id).captionControl, settingEntry(id).control };
    return page;
}

QWidget *named(const QWidget *form, const char *name)
{
    return name ? form->findChild<QWidget *>(QLatin1String(name)) : nullptr;
}

QString withoutTrailingColon(QString text)
{
    text = text.trimmed();
    while (text.endsWith(u'：') || text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

const QList<CalculatorPage> &calculatorPages()
{
    static const QList<CalculatorPage> pages = [] {
        QList<CalculatorPage> all;
        for (const PageEntry &entry : pageCatalogue())
            all << tableOf(entry);
        return all;
    }();
    return pages;
}

const QList<Row> &flowPanelRows()
{
    static const QList<Row> rows = [] {
        QList<Row> all;
        for (const FlowUnitEntry &unit : flowUnits())
            all << Row{ unit.unitControl, unit.control };
        return all;
    }();
    return rows;
}

const CalculatorPage *calculatorPage(const QWidget *page)
{
    if (!page)
        return nullptr;
    for (const CalculatorPage &p : calculatorPages())
        if (page->objectName() == QLatin1String(p.page))
            return &p;
    return nullptr;
}

QString pageCaption(const QWidget *page)
{
    for (const QWidget *p = page->parentWidget(); p; p = p->parentWidget())
        if (const auto *tabs = qobject_cast<const QTabWidget *>(p)) {
            const int index = tabs->indexOf(const_cast<QWidget *>(page));
            return index >= 0 ? tabs->tabText(index) : QString();
        }
    return {};
}

QString captionText(const QWidget *form, const Row &row)
{
    if (row.literalCaption)
        return QString::fromUtf8(row.literalCaption);
    const QWidget *caption = named(form, row.caption);
    if (const auto *label = qobject_cast<const QLabel *>(caption))
        return withoutTrailingColon(label->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(caption))
        return withoutTrailingColon(group->title());
    return {};
}

QString valueText(const QWidget *form, const Row &row)
{
    const QWidget *value = named(form, row.value);
    if (const auto *edit = qobject_cast<const QLineEdit *>(value))
        return edit->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(value))
        return combo->currentText();
    if (!value)
        return {};
    const QList<QRadioButton *> options
        = value->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QRadioButton *option : options)
        if (option->isChecked())
            return option->text().trimmed();
    return {};
}

QString flowCaption(const QWidget *form, const Row &row)
{
    const Row flow{ flowPanelControls().caption, nullptr };
    return captionText(form, flow) + QLatin1Char(' ') + captionText(form, row);
}

} // namespace varnholt::pages
