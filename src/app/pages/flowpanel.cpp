// SPDX-License-Identifier: MIT
// The flow entry panel: its texts for the procedures, the clear and convert buttons, select
// on click, and the panel's disabled state while the partial-flow page is shown.
#include "app/window/tform1.h"

#include "hydraulics/pages/flowconversion.h"
#include "ui_tform1.h"

#include <QLineEdit>

namespace varnholt {

varnholt::FlowTexts TForm1::flowTexts() const
{
    return { ui->Edit1_1->text().toStdString(), ui->Edit1_12->text().toStdString(),
             ui->Edit1_13->text().toStdString() };
}

// The flow fields; a page adds its own result fields.
TForm1::FieldMap TForm1::flowFields() const
{
    FieldMap fields{};
    fields[static_cast<std::size_t>(varnholt::PageField::FlowM3h)] = ui->Edit1_1;
    fields[static_cast<std::size_t>(varnholt::PageField::FlowM3s)] = ui->Edit1_12;
    fields[static_cast<std::size_t>(varnholt::PageField::FlowLs)] = ui->Edit1_13;
    return fields;
}

void TForm1::clearFlow()
{
    ui->Edit1_1->clear();
    ui->Edit1_12->clear();
    ui->Edit1_13->clear();
}

void TForm1::convertFlow()
{
    apply(varnholt::convertFlow(flowTexts(), pageSettings()), flowFields());
}

void TForm1::selectText(const char *objectName)
{
    if (auto *field = findChild<QLineEdit *>(QLatin1String(objectName)))
        field->selectAll();
}

// The panel itself and the Close button stay enabled.
void TForm1::setFlowPanelEnabled(bool enabled)
{
    const std::array<QWidget *, 9> inputs{ ui->Label1_1,  ui->Label1_11, ui->Label1_12,
                                           ui->Label1_13, ui->Button1,   ui->Button2,
                                           ui->Edit1_1,   ui->Edit1_12,  ui->Edit1_13 };
    for (QWidget *input : inputs)
        input->setEnabled(enabled);
}

} // namespace varnholt
