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

ControlIndex *g_liveIndex = nullptr; // the innermost live index

} // namespace

ControlIndex::ControlIndex(const QWidget *form) : m_form(form), m_outer(g_liveIndex)
{
    const QList<QObject *> objects = form->findChildren<QObject *>();
    m_objects.reserve(objects.size());
    for (QObject *object : objects) {
        const QString name = object->objectName();
        if (name.isEmpty())
            continue;
        const auto at = m_objects.find(name);
        if (at == m_objects.end())
            m_objects.insert(name, object);
        else
            at.value() = nullptr;
    }
    g_liveIndex = this;
}

ControlIndex::~ControlIndex()
{
    g_liveIndex = m_outer;
}

QObject *ControlIndex::find(const QWidget *form, const char *name)
{
    for (const ControlIndex *index = g_liveIndex; index; index = index->m_outer)
        if (index->m_form == form)
            return index->m_objects.value(QLatin1String(name));
    return nullptr;
}

std::string utf8Text(const QString &text)
{
    // The fields hold numbers, mostly: ASCII is copied a character a byte, without the byte
    // array that QString::toStdString goes through.
    const auto size = static_cast<std::size_t>(text.size());
    std::string utf8(size, '\0');
    const QChar *from = text.constData();
    for (std::size_t k = 0; k < size; ++k) {
        if (from[k].unicode() >= 0x80)
            return text.toStdString();
        utf8[k] = static_cast<char>(from[k].unicode());
    }
    return utf8;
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

// Whether two texts are one: the same characters in memory (which a text shared with
// another keeps while that one lives).
bool sameData(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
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

FormFields::FormFields(QWidget *form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("FormFields"));
    static const Row flowRow{ flowPanelControls().caption, nullptr };
    m_flowCaption = bind(flowRow);
    for (const CalculatorPage &table : calculatorPages()) {
        Page page;
        page.table = &table;
        page.page = named(form, table.page);
        if (table.usesFlowPanel)
            for (const Row &row : flowPanelRows())
                page.flow.push_back(bind(row));
        for (const Row &row : table.rows)
            page.rows.push_back(bind(row));
        for (const Row &row : table.settings)
            page.settings.push_back(bind(row));
        m_pages.push_back(std::move(page));
    }
}

const FormFields &FormFields::of(const QWidget *form)
{
    if (const auto *found = form->findChild<const FormFields *>(QStringLiteral("FormFields"),
                                                                Qt::FindDirectChildrenOnly))
        return *found;
    // The map belongs to the form, which it only reads.
    return *new FormFields(const_cast<QWidget *>(form));
}

FormFields::Bound FormFields::bind(const Row &row) const
{
    Bound bound;
    bound.row = &row;
    bound.caption = row.literalCaption ? nullptr : named(m_form, row.caption);
    if (qobject_cast<const QLabel *>(bound.caption))
        bound.captionKind = Bound::Kind::Label;
    else if (qobject_cast<const QGroupBox *>(bound.caption))
        bound.captionKind = Bound::Kind::GroupBox;
    bound.value = named(m_form, row.value);
    if (qobject_cast<const QLineEdit *>(bound.value)) {
        bound.valueKind = Bound::Kind::LineEdit;
    } else if (qobject_cast<const QComboBox *>(bound.value)) {
        bound.valueKind = Bound::Kind::ComboBox;
    } else if (bound.value) {
        bound.valueKind = Bound::Kind::Options;
        for (const QRadioButton *option :
             bound.value->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly))
            bound.options << option;
    }
    return bound;
}

const FormFields::Page *FormFields::page(const QWidget *page) const
{
    for (const Page &p : m_pages)
        if (page && p.page == page)
            return &p;
    return nullptr;
}

QString FormFields::captionText(const Bound &row) const
{
    if (row.row->literalCaption)
        return QString::fromUtf8(row.row->literalCaption);
    QString text;
    switch (row.captionKind) {
    case Bound::Kind::Label:
        text = static_cast<const QLabel *>(row.caption)->text();
        break;
    case Bound::Kind::GroupBox:
        text = static_cast<const QGroupBox *>(row.caption)->title();
        break;
    default:
        return {};
    }
    // The captions rarely change: the colon is taken off again only when one has. The text
    // kept shares the control's until the control's changes.
    if (!sameData(text, row.readCaption) && text != row.readCaption) {
        row.shownCaption = withoutTrailingColon(text);
        row.readCaption = text;
    }
    return row.shownCaption;
}

QString FormFields::valueText(const Bound &row)
{
    switch (row.valueKind) {
    case Bound::Kind::LineEdit:
        return static_cast<const QLineEdit *>(row.value)->text();
    case Bound::Kind::ComboBox:
        return static_cast<const QComboBox *>(row.value)->currentText();
    case Bound::Kind::Options:
        for (const QRadioButton *option : row.options)
            if (option->isChecked())
                return option->text().trimmed();
        break;
    default:
        break;
    }
    return {};
}

QString FormFields::flowCaption(const Bound &row) const
{
    const QString panel = captionText(m_flowCaption);
    const QString unit = captionText(row);
    if (row.flowCaption.isNull() || !sameData(panel, row.joinedPanel)
        || !sameData(unit, row.joinedUnit)) {
        row.flowCaption = panel + QLatin1Char(' ') + unit;
        row.joinedPanel = panel;
        row.joinedUnit = unit;
    }
    return row.flowCaption;
}

QString flowCaption(const QWidget *form, const Row &row)
{
    const Row flow{ flowPanelControls().caption, nullptr };
    return captionText(form, flow) + QLatin1Char(' ') + captionText(form, row);
}

} // namespace varnholt::pages
