// SPDX-License-Identifier: MIT
// The calculator pages of the form, as the catalogue describes them: the texts a page's
// procedure reads, the fields it writes, its lists, its OK button and the partial-flow
// modes' enabled fields.
#pragma once

#include "app/pages/flowpanel.h"
#include "hydraulics/catalogue/catalogue.h"

#include <array>
#include <string_view>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace varnholt::pages {

// Writes a calculation's text, `utf8`, into `field`. A field that already shows it, as a write
// would leave it (the caret at the end, nothing selected, nothing to undo or redo, not
// modified), is left alone: QLineEdit::setText would only tell the screen reader of a
// change from the text to itself.
void writeResult(QLineEdit *field, std::string_view utf8);

class CalculatorPages {
public:
    // Finds every page's controls in the built form.
    explicit CalculatorPages(const QWidget *form);

    // Fills the size and fill-ratio lists of the page whose tab is `tab`, or of every page
    // not filled yet when tab is null, with nothing picked; returns the fill-ratio lists
    // filled, whose entries the caller localises.
    std::vector<QComboBox *> fillLists(const QWidget *tab = nullptr);
    // The page's own texts and the checked mode; the caller adds the flow and the settings.
    PageTexts texts(PageId id) const;
    // Adds the fields that the page writes to `fields`.
    void addFields(PageId id, FieldMap &fields) const;
    // Enables the fields that are inputs of the mode (1, 2, ...).
    void chooseMode(PageId id, int mode);

    // The control of the page's field of `role`; null where the page has none.
    QWidget *field(PageId id, FieldRole role) const;
    QAbstractButton *okButton(PageId id) const;
    QWidget *tab(PageId id) const;
    // The page whose tab is `tab`; null for any other widget.
    const PageEntry *pageOf(const QWidget *tab) const;
    // The fill-ratio lists, whose entries follow the locale.
    const std::vector<QComboBox *> &fillRatioLists() const { return m_fillRatioLists; }

private:
    struct Controls {
        QWidget *tab = nullptr;
        QAbstractButton *ok = nullptr;
        std::vector<QWidget *> fields; // in the order of the catalogue's fields
        std::vector<QRadioButton *> modes; // the options of its Mode group, if any
    };
    std::array<Controls, kPageCount> m_pages;
    std::array<bool, kPageCount> m_filled{};
    std::vector<QComboBox *> m_fillRatioLists;
};

} // namespace varnholt::pages
