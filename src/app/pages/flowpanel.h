// SPDX-License-Identifier: MIT
// The flow entry panel beside every page: its three fields (one per flow unit of the
// catalogue), their texts for the procedures, the clear button, and the panel's disabled
// state while a page with a flow field of its own is shown.
#pragma once

#include "hydraulics/catalogue/catalogue.h"

#include <QList>

#include <array>

class QLineEdit;
class QWidget;

namespace varnholt::pages {

// Where a page shows each field of the procedures; null for a field it has not.
using FieldMap = std::array<QLineEdit *, kPageFieldCount>;

class FlowPanel {
public:
    // Finds the panel's controls in the built form.
    explicit FlowPanel(const QWidget *form);

    // The texts of the fields, as the procedures read them.
    FlowTexts texts() const;
    // The flow fields; a page adds its own result fields.
    FieldMap fields() const;
    void clear();
    // The panel's captions, buttons and fields; the Close button beside it stays enabled.
    void setEnabled(bool enabled);

private:
    std::array<QLineEdit *, kFlowUnitCount> m_fields{};
    QList<QWidget *> m_controls;
};

} // namespace varnholt::pages
