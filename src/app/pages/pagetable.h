// SPDX-License-Identifier: MIT
// What each calculator page shows, as a table of captioned controls built from the page
// catalogue: the rows that the screen-reader names and the copied or printed calculation
// sheet are built from.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

class QRadioButton;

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

// While one lives, control() finds the form's objects in an index made by one walk over
// its children, instead of walking the whole form for every name: for building the window,
// which looks up every control of the catalogue. Made and dropped on the window's thread;
// no control is deleted or renamed while it lives (one made later is looked up by walking).
class ControlIndex {
public:
    explicit ControlIndex(const QWidget *form);
    ~ControlIndex();
    ControlIndex(const ControlIndex &) = delete;
    ControlIndex &operator=(const ControlIndex &) = delete;

    // The object of the form named `name` when an index of that form lives and the name is
    // one object's there; null otherwise.
    static QObject *find(const QWidget *form, const char *name);

private:
    const QWidget *m_form;
    QHash<QString, QObject *> m_objects; // null for a name that several objects have
    ControlIndex *m_outer;
};

// The control of the form named `name` (an objectName of the catalogue); throws
// MissingControl when the form has none of that class.
template <class T> T *control(const QWidget *form, const char *name)
{
    T *found = qobject_cast<T *>(ControlIndex::find(form, name));
    if (!found)
        found = form->findChild<T *>(QLatin1String(name));
    if (!found)
        throw MissingControl(name, T::staticMetaObject.className());
    return found;
}

// A control's text as the core reads it, in UTF-8 (as QString::toStdString).
std::string utf8Text(const QString &text);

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

// The controls of every row of the page tables in one form, found once from the catalogue's
// names: what the calculation's record reads after every OK (and the screen-reader notice
// tells), so that it reads the controls' values without looking a control up by name. Kept
// as a child of the form, made on first use.
class FormFields : public QObject {
public:
    // A row with its controls: the caption's label or group box (null for a literal
    // caption), the value's field or list, or the radio buttons of a container's value.
    struct Bound {
        // What the controls are, known when they are found.
        enum class Kind : unsigned char { None, Label, GroupBox, LineEdit, ComboBox, Options };
        const Row *row = nullptr;
        const QWidget *caption = nullptr;
        const QWidget *value = nullptr;
        Kind captionKind = Kind::None;
        Kind valueKind = Kind::None;
        QList<const QRadioButton *> options;
        // The caption as last read from its control, and without its colon; for a flow
        // field, also the panel's caption and its own as last joined, and the two joined.
        mutable QString readCaption;
        mutable QString shownCaption;
        mutable QString joinedPanel;
        mutable QString joinedUnit;
        mutable QString flowCaption;
    };
    struct Page {
        const CalculatorPage *table = nullptr;
        const QWidget *page = nullptr;
        std::vector<Bound> flow; // the flow panel's rows, when the page uses the panel
        std::vector<Bound> rows;
        std::vector<Bound> settings;
    };

    // The form's controls, found the first time they are asked for.
    static const FormFields &of(const QWidget *form);

    // The calculator page whose tab sheet is `page`; null for the tools page.
    const Page *page(const QWidget *page) const;

    // As captionText, valueText and flowCaption, from the controls found.
    QString captionText(const Bound &row) const;
    static QString valueText(const Bound &row);
    QString flowCaption(const Bound &row) const;

private:
    explicit FormFields(QWidget *form);
    Bound bind(const Row &row) const;

    QWidget *m_form;
    std::vector<Page> m_pages;
    Bound m_flowCaption; // the panel's own caption, "流量："
};

} // namespace varnholt::pages
