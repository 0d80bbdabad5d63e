// SPDX-License-Identifier: MIT
#include "app/pages/flowpanel.h"

#include "app/pages/pagetable.h"

#include <QLineEdit>

namespace varnholt::pages {

FlowPanel::FlowPanel(const QWidget *form)
{
    const FlowPanelControls &panel = flowPanelControls();
    m_controls << control<QWidget>(form, panel.caption);
    for (const FlowUnitEntry &unit : flowUnits()) {
        QLineEdit *field = control<QLineEdit>(form, unit.control);
        m_fields[static_cast<std::size_t>(unit.id)] = field;
        m_controls << control<QWidget>(form, unit.unitControl) << field;
    }
    m_controls << control<QWidget>(form, panel.clearButton)
               << control<QWidget>(form, panel.convertButton);
}

FlowTexts FlowPanel::texts() const
{
    FlowTexts texts;
    for (const FlowUnitEntry &unit : flowUnits())
        flowText(texts, unit.id) = utf8Text(m_fields[static_cast<std::size_t>(unit.id)]->text());
    return texts;
}

FieldMap FlowPanel::fields() const
{
    FieldMap fields{};
    for (const FlowUnitEntry &unit : flowUnits())
        fields[static_cast<std::size_t>(unit.field)] = m_fields[static_cast<std::size_t>(unit.id)];
    return fields;
}

void FlowPanel::clear()
{
    for (QLineEdit *field : m_fields)
        field->clear();
}

void FlowPanel::setEnabled(bool enabled)
{
    for (QWidget *control : m_controls)
        control->setEnabled(enabled);
}

} // namespace varnholt::pages
