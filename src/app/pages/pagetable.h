// SPDX-License-Identifier: MIT
// What each calculator page shows, as a table of captioned controls built from the page
// catalogue: the rows that the screen-reader names and the copied or printed calculation
// sheet are built from.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace varnholt::pages {

// A control that the catalogue or the window names is not in the form (or not of the class
// it must have): the window cannot start. what() names the control and its class.
class MissingControl : public std::runtime_error {
public:
    MissingControl(const char *name, const char *className);
    const std::string &name() const { return m_name; }

private:
    std::string m_name;
};

// The control of the form named `name` (an objectName of the catalogue); throws
// MissingControl when the form has none of that class.
template <class T> T *control(const QWidget *form, const char *name)
{
    T *found = form->findChild<T *>(QLatin1String(name));
    if (!found)
        throw MissingControl(name, T::staticMetaObject.className());
    return found;
}

// Whether a row holds an input or a result of its page. On the partial-flow page the mode
// decides: the mode enables its inputs, the fields it leaves disabled are its results.
enum class RowKind { Input, Result, ByMode };

// One captioned value. The caption is the object name of a label or a group box, or, where
// the window shows no caption of its own, a literal text. The value is the object name of an
// edit field or a pick list, or of a container whose checked radio button is the value.
struct Row {
    const char *caption;
    const char *value;
    RowKind kind = RowKind::Input;
    const char *literalCaption = nullptr;
};

struct CalculatorPage {
    const char *page; // the tab sheet
    const char *okButton;
    bool usesFlowPanel; // the partial-flow page has a flow field of its own
    QList<Row> rows; // in the page's order, top to bottom
    QList<Row> settings; // the settings of the tools page that its calculation reads
};

// The calculator pages, in the order of their tabs.
const QList<CalculatorPage> &calculatorPages();

// The flow fields with their unit labels; the panel's caption ("流量：") stands before them.
const QList<Row> &flowPanelRows();

// The page whose tab sheet is page, or nullptr for the tools page.
const CalculatorPage *calculatorPage(const QWidget *page);

// The caption of a page's tab in the tab widget that holds it; empty for any other widget.
QString pageCaption(const QWidget *page);

// The caption as the window shows it, without a trailing colon (full-width or ASCII).
QString captionText(const QWidget *form, const Row &row);

// The value as the window shows it: a field's or pick list's text, the checked radio
// button's caption (without the blanks around it).
QString valueText(const QWidget *form, const Row &row);

// The name of a flow field, "流量 m3/h" and so on, from the panel's own labels.
QString flowCaption(const QWidget *form, const Row &row);

} // namespace varnholt::pages
