// SPDX-License-Identifier: MIT
// The two reinforced-concrete gravity-pipe pages: flowing full and flowing partly full.
#include "app/window/tform1.h"

#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pages/concretepages.h"
#include "ui_tform1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using varnholt::PageField;

namespace varnholt {

namespace {

std::string textOf(const QLineEdit *field)
{
    return field->text().toStdString();
}

std::string textOf(const QComboBox *list)
{
    return list->currentText().toStdString();
}

constexpr std::size_t at(PageField field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

void TForm1::calculateFullConcretePipe()
{
    varnholt::FullFlowConcreteInput input;
    input.flow = flowTexts();
    input.size = textOf(ui->ComboBox4_1);
    input.length = textOf(ui->Edit4_2);
    input.gradient = textOf(ui->Edit4_3);
    input.settings = pageSettings();

    FieldMap fields = flowFields();
    fields[at(PageField::Gradient)] = ui->Edit4_3;
    fields[at(PageField::FrictionLoss)] = ui->Edit4_5;
    fields[at(PageField::LocalLoss)] = ui->Edit4_6;
    fields[at(PageField::TotalLoss)] = ui->Edit4_7;
    fields[at(PageField::Velocity)] = ui->Edit4_4;
    apply(varnholt::calculateFullFlowConcrete(input), fields);
}

void TForm1::calculatePartialConcretePipe()
{
    using Mode = varnholt::PartialFlowMode;
    const std::pair<QRadioButton *, Mode> modes[] = {
        { ui->RadioButton5_1, Mode::FromFlow },
        { ui->RadioButton5_2, Mode::FromGradient },
        { ui->RadioButton5_3, Mode::FromVelocity },
        { ui->RadioButton5_4, Mode::FlowAndVelocity },
        { ui->RadioButton5_5, Mode::VelocityAndGradient },
    };
    varnholt::PartialFlowConcreteInput input;
    input.mode = Mode::None;
    for (const auto &[button, mode] : modes) {
        if (button->isChecked()) {
            input.mode = mode;
            break;
        }
    }
    input.flow = textOf(ui->Edit5_1);
    input.size = textOf(ui->ComboBox5_2);
    input.fillRatio = textOf(ui->ComboBox5_3);
    input.velocity = textOf(ui->Edit5_4);
    input.gradient = textOf(ui->Edit5_5);
    input.length = textOf(ui->Edit5_9);
    input.settings = pageSettings();

    FieldMap fields{};
    fields[at(PageField::FlowM3s)] = ui->Edit5_1;
    fields[at(PageField::Velocity)] = ui->Edit5_4;
    fields[at(PageField::Gradient)] = ui->Edit5_5;
    fields[at(PageField::FrictionLoss)] = ui->Edit5_6;
    fields[at(PageField::LocalLoss)] = ui->Edit5_7;
    fields[at(PageField::TotalLoss)] = ui->Edit5_8;
    apply(varnholt::calculatePartialFlowConcrete(input), fields);
}

void TForm1::choosePartialFlowMode(int mode)
{
    const varnholt::PartialFlowInputs inputs
        = varnholt::partialFlowInputs(static_cast<varnholt::PartialFlowMode>(mode));
    ui->Edit5_1->setEnabled(inputs.flow);
    ui->ComboBox5_2->setEnabled(inputs.size);
    ui->ComboBox5_3->setEnabled(inputs.fillRatio);
    ui->Edit5_4->setEnabled(inputs.velocity);
    ui->Edit5_5->setEnabled(inputs.gradient);
}

// The lists start with nothing picked.
void TForm1::fillConcreteSizeLists()
{
    const std::pair<QComboBox *, const std::vector<int> *> sizeLists[] = {
        { ui->ComboBox4_1, &varnholt::fullFlowConcreteSizes() },
        { ui->ComboBox5_2, &varnholt::partialFlowConcreteSizes() },
    };
    for (const auto &[list, sizes] : sizeLists) {
        for (const int size : *sizes)
            list->addItem(QString::number(size));
        list->setCurrentIndex(-1);
    }
    fillFillRatioList();
}

// The fill ratios as the core writes them, with a full stop; nothing picked.
void TForm1::fillFillRatioList()
{
    for (const std::string &ratio : varnholt::fillRatios())
        ui->ComboBox5_3->addItem(QString::fromStdString(ratio));
    ui->ComboBox5_3->setCurrentIndex(-1);
}

} // namespace varnholt
