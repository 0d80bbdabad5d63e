// SPDX-License-Identifier: MIT
#include "app/pages/calculatorpages.h"

#include "app/pages/pagetable.h"
#include "hydraulics/gravity/concretesizes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace varnholt::pages {

namespace {

std::string textOf(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return utf8Text(edit->text());
    return utf8Text(static_cast<const QComboBox *>(field)->currentText());
}

// The mode of the checked option, 1 for the first; None when no option is checked.
PartialFlowMode checkedMode(const std::vector<QRadioButton *> &options)
{
    for (std::size_t k = 0; k < options.size(); ++k)
        if (options[k]->isChecked())
            return static_cast<PartialFlowMode>(k + 1);
    return PartialFlowMode::None;
}

void fill(QComboBox *list, const std::vector<std::string> &entries)
{
    for (const std::string &entry : entries)
        list->addItem(QString::fromStdString(entry));
    list->setCurrentIndex(-1);
}

// Whether `shown` is the text of `utf8`: ASCII compared a byte a character.
bool sameText(const QString &shown, std::string_view utf8)
{
    // A text has at most as many UTF-16 units as UTF-8 bytes, as many when it is ASCII.
    const auto size = static_cast<std::size_t>(shown.size());
    if (size > utf8.size())
        return false;
    const QUtf8StringView text(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (size < utf8.size())
        return QAnyStringView::equal(shown, text);
    const QChar *at = shown.constData();
    for (std::size_t k = 0; k < size; ++k) {
        const auto byte = static_cast<unsigned char>(utf8[k]);
        if (byte >= 0x80)
            return QAnyStringView::equal(shown, text);
        if (at[k].unicode() != byte)
            return false;
    }
    return true;
}

} // namespace

void writeResult(QLineEdit *field, std::string_view utf8)
{
    const QString shown = field->text();
    if (sameText(shown, utf8) && !field->isModified() && !field->hasSelectedText()
        && field->cursorPosition() == shown.size() && !field->isUndoAvailable()
        && !field->isRedoAvailable())
        return;
    field->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

CalculatorPages::CalculatorPages(const QWidget *form)
{
    for (const PageEntry &page : pageCatalogue()) {
        Controls &controls = m_pages[static_cast<std::size_t>(page.id)];
        controls.tab = control<QWidget>(form, page.tab);
        controls.ok = control<QAbstractButton>(form, page.okButton);
        for (const PageFieldEntry &field : page.fields) {
            controls.fields.push_back(control<QWidget>(form, field.control));
            if (field.role == FieldRole::Size || field.role == FieldRole::FillRatio)
                control<QComboBox>(form, field.control); // a list, which fillLists fills
            if (field.role == FieldRole::FillRatio)
                m_fillRatioLists.push_back(control<QComboBox>(form, field.control));
            for (const char *option : field.options)
                controls.modes.push_back(control<QRadioButton>(form, option));
        }
    }
}

std::vector<QComboBox *> CalculatorPages::fillLists(const QWidget *tab)
{
    std::vector<QComboBox *> filledRatios;
    for (const PageEntry &page : pageCatalogue()) {
        const auto at = static_cast<std::size_t>(page.id);
        const Controls &controls = m_pages[at];
        if (m_filled[at] || (tab && controls.tab != tab))
            continue;
        m_filled[at] = true;
        for (std::size_t k = 0; k < page.fields.size(); ++k) {
            const FieldRole role = page.fields[k].role;
            if (role != FieldRole::Size && role != FieldRole::FillRatio)
                continue;
            // A list: the constructor found it one.
            auto *list = static_cast<QComboBox *>(controls.fields[k]);
            if (role == FieldRole::Size) {
                fill(list, sizeTexts(page.id));
            } else {
                // The ratios as the core writes them, with a full stop.
                fill(list, fillRatios());
                filledRatios.push_back(list);
            }
        }
    }
    return filledRatios;
}

PageTexts CalculatorPages::texts(PageId id) const
{
    const PageEntry &page = pageEntry(id);
    const Controls &controls = m_pages[static_cast<std::size_t>(id)];
    PageTexts texts;
    for (std::size_t k = 0; k < page.fields.size(); ++k) {
        const PageFieldEntry &field = page.fields[k];
        if (!isRead(field.use))
            continue;
        if (field.role == FieldRole::Mode)
            texts.mode = checkedMode(controls.modes);
        else
            texts[field.role] = textOf(controls.fields[k]);
    }
    return texts;
}

void CalculatorPages::addFields(PageId id, FieldMap &fields) const
{
    const PageEntry &page = pageEntry(id);
    const Controls &controls = m_pages[static_cast<std::size_t>(id)];
    for (std::size_t k = 0; k < page.fields.size(); ++k) {
        const auto at = static_cast<std::size_t>(page.fields[k].role);
        if (isWritten(page.fields[k].use) && at < kPageFieldCount)
            fields[at] = qobject_cast<QLineEdit *>(controls.fields[k]);
    }
}

void CalculatorPages::chooseMode(PageId id, int mode)
{
    const PageEntry &page = pageEntry(id);
    const Controls &controls = m_pages[static_cast<std::size_t>(id)];
    for (std::size_t k = 0; k < page.fields.size(); ++k)
        if (page.fields[k].use == FieldUse::ByMode)
            controls.fields[k]->setEnabled(
                modeReads(static_cast<PartialFlowMode>(mode), page.fields[k].role));
}

QWidget *CalculatorPages::field(PageId id, FieldRole role) const
{
    const PageEntry &page = pageEntry(id);
    for (std::size_t k = 0; k < page.fields.size(); ++k)
        if (page.fields[k].role == role)
            return m_pages[static_cast<std::size_t>(id)].fields[k];
    return nullptr;
}

QAbstractButton *CalculatorPages::okButton(PageId id) const
{
    return m_pages[static_cast<std::size_t>(id)].ok;
}

QWidget *CalculatorPages::tab(PageId id) const
{
    return m_pages[static_cast<std::size_t>(id)].tab;
}

const PageEntry *CalculatorPages::pageOf(const QWidget *tab) const
{
    for (const PageEntry &page : pageCatalogue())
        if (tab && m_pages[static_cast<std::size_t>(page.id)].tab == tab)
            return &page;
    return nullptr;
}

} // namespace varnholt::pages
