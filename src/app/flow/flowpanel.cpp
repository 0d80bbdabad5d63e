// SPDX-License-Identifier: MIT
// The flow entry panel: the priority rule, the write-back, the clear and convert buttons,
// select on click, and the panel's disabled state while the partial-flow page is shown.
#include "app/tform1.h"

#include "ui_tform1.h"

#include <QLineEdit>

#include <array>

// A field counts as filled when its text has at least one character, blanks included; only
// the first filled field of m3/h, m3/s, l/s is read.
std::optional<varnholt::FlowTriple> TForm1::readFlow() const
{
    using varnholt::FlowTriple;
    if (!ui->Edit1_1->text().isEmpty())
        return FlowTriple::fromCubicMetresPerHour(readNumber(ui->Edit1_1->text()));
    if (!ui->Edit1_12->text().isEmpty())
        return FlowTriple::fromCubicMetresPerSecond(readNumber(ui->Edit1_12->text()));
    if (!ui->Edit1_13->text().isEmpty())
        return FlowTriple::fromLitresPerSecond(readNumber(ui->Edit1_13->text()));
    return std::nullopt;
}

void TForm1::writeFlow(const varnholt::FlowTriple &flow)
{
    writeNumber(ui->Edit1_1, flow.cubicMetresPerHour);
    writeNumber(ui->Edit1_12, flow.cubicMetresPerSecond);
    writeNumber(ui->Edit1_13, flow.litresPerSecond);
}

void TForm1::Button1Click()
{
    ui->Edit1_1->clear();
    ui->Edit1_12->clear();
    ui->Edit1_13->clear();
}

void TForm1::Button2Click()
{
    if (const std::optional<varnholt::FlowTriple> flow = readFlow())
        writeFlow(*flow);
}

void TForm1::Edit1_1Click()
{
    ui->Edit1_1->selectAll();
}
void TForm1::Edit1_12Click()
{
    ui->Edit1_12->selectAll();
}
void TForm1::Edit1_13Click()
{
    ui->Edit1_13->selectAll();
}

void TForm1::TabSheet5Show()
{
    setFlowInputsEnabled(false);
}
void TForm1::TabSheet5Exit()
{
    setFlowInputsEnabled(true);
}

// The panel itself and the Close button stay enabled.
void TForm1::setFlowInputsEnabled(bool enabled)
{
    const std::array<QWidget *, 9> inputs{ ui->Label1_1,  ui->Label1_11, ui->Label1_12,
                                           ui->Label1_13, ui->Button1,   ui->Button2,
                                           ui->Edit1_1,   ui->Edit1_12,  ui->Edit1_13 };
    for (QWidget *input : inputs)
        input->setEnabled(enabled);
}
