// SPDX-License-Identifier: MIT
// The two reinforced-concrete gravity-pipe pages: flowing full and flowing partly full.
#include "app/tform1.h"

#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pressure/resultblock.h"
#include "ui_tform1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <utility>

using varnholt::Extended;
using varnholt::FlowTriple;
using varnholt::GravityFlow;

namespace {

// One calculation mode of the partly-full page.
struct PartialFlowMode {
    QRadioButton *Ui::TForm1::*button;
    // Enabled states of Edit5_1 (Q), ComboBox5_2 (DN), ComboBox5_3 (h/D), Edit5_4 (v) and
    // Edit5_5 (i), set in that order.
    std::array<bool, 5> enabled;
    // The field holding the mode's own input, and its notice when empty; null when the mode
    // does not compute.
    QLineEdit *Ui::TForm1::*input;
    const char16_t *missingInput;
    GravityFlow (*solve)(double diameter, double ratio, double input);
};

const std::array<PartialFlowMode, 5> kPartialFlowModes{ {
    { &Ui::TForm1::RadioButton5_1,
      { true, true, true, false, false },
      &Ui::TForm1::Edit5_1,
      u"请输入流量!",
      &varnholt::partialPipeFromFlow },
    { &Ui::TForm1::RadioButton5_2,
      { false, true, true, false, true },
      &Ui::TForm1::Edit5_5,
      u"请输入水力坡降!",
      &varnholt::partialPipeFromGradient },
    { &Ui::TForm1::RadioButton5_3,
      { false, true, true, true, false },
      &Ui::TForm1::Edit5_4,
      u"请输入要求流速!",
      &varnholt::partialPipeFromVelocity },
    { &Ui::TForm1::RadioButton5_4, { true, true, false, true, false }, nullptr, nullptr, nullptr },
    { &Ui::TForm1::RadioButton5_5, { false, true, false, true, true }, nullptr, nullptr, nullptr },
} };

} // namespace

void TForm1::Button4_1Click()
{
    const std::optional<FlowTriple> flow = readFlow();
    if (!flow && ui->Edit4_3->text().isEmpty())
        return notice(QStringLiteral("参数不够流量或坡度须输入一项"));
    if (ui->ComboBox4_1->currentText().isEmpty())
        return notice(QStringLiteral("请选择公称直径"));
    const double diameter
        = varnholt::store(Extended(readInteger(ui->ComboBox4_1->currentText())) / 1000);
    if (ui->Edit4_2->text().isEmpty())
        return notice(QStringLiteral("请输入管路长度"));
    const double length = readNumber(ui->Edit4_2->text());
    const double localLossRatio = readLocalLossRatio();

    // The direction follows the flow in m3/s alone: none, or zero, works back from the gradient.
    const FlowTriple given = flow.value_or(FlowTriple{});
    GravityFlow pipe;
    if (given.cubicMetresPerSecond != 0.0) {
        writeFlow(given);
        pipe = varnholt::fullPipeFromFlow(diameter, given.cubicMetresPerSecond);
    } else {
        if (ui->Edit4_3->text().isEmpty())
            return notice(QStringLiteral("参数不够！"));
        pipe = varnholt::fullPipeFromGradient(diameter, readNumber(ui->Edit4_3->text()));
        writeFlow(FlowTriple::fromCubicMetresPerSecond(pipe.flow));
    }

    const varnholt::ResultBlock results{ pipe.gradient, length, localLossRatio, pipe.velocity };
    const std::array<QLineEdit *, 5> fields{ ui->Edit4_3, ui->Edit4_5, ui->Edit4_6, ui->Edit4_7,
                                             ui->Edit4_4 };
    const std::array<Extended, 5> values = results.inWritingOrder();
    for (std::size_t k = 0; k < fields.size(); ++k)
        writeNumber(fields[k], values[k]);
}

void TForm1::Button5_1Click()
{
    const double localLossRatio = readLocalLossRatio();
    const PartialFlowMode *mode = nullptr;
    for (const PartialFlowMode &candidate : kPartialFlowModes) {
        if ((ui.get()->*candidate.button)->isChecked()) {
            mode = &candidate;
            break;
        }
    }
    if (!mode)
        return notice(QStringLiteral("不可预知错误，请与设计人员联系。"));
    if (!mode->solve)
        return notice(QStringLiteral("You Can't do it now!"));

    QLineEdit *inputField = ui.get()->*mode->input;
    if (ui->Edit5_9->text().isEmpty())
        return notice(QStringLiteral("请输入管路长度!"));
    if (inputField->text().isEmpty())
        return notice(QString::fromUtf16(mode->missingInput));
    if (ui->ComboBox5_2->currentText().isEmpty())
        return notice(QStringLiteral("请选择管径!"));
    if (ui->ComboBox5_3->currentText().isEmpty())
        return notice(QStringLiteral("请选择充满度!"));

    const double input = readNumber(inputField->text());
    // The diameter entry is read as a decimal number here, unlike the full-flow list.
    const double diameter
        = varnholt::store(Extended(readNumber(ui->ComboBox5_2->currentText())) / 1000);
    const double ratio = readNumber(ui->ComboBox5_3->currentText());
    const double length = readNumber(ui->Edit5_9->text());
    const GravityFlow pipe = mode->solve(diameter, ratio, input);

    // The two quantities the mode solves for, in the order Q, v, i; the input stays as typed.
    const std::array<std::pair<QLineEdit *, double>, 3> solved{ { { ui->Edit5_1, pipe.flow },
                                                                  { ui->Edit5_4, pipe.velocity },
                                                                  { ui->Edit5_5,
                                                                    pipe.gradient } } };
    for (const auto &[field, value] : solved) {
        if (field != inputField)
            writeNumber(field, value);
    }

    const varnholt::ResultBlock results{ pipe.gradient, length, localLossRatio, pipe.velocity };
    const std::array<Extended, 5> values = results.inWritingOrder();
    writeNumber(ui->Edit5_6, values[1]);
    writeNumber(ui->Edit5_7, values[2]);
    writeNumber(ui->Edit5_8, values[3]);
}

void TForm1::setPartialFlowMode(int index)
{
    const std::array<QWidget *, 5> switched{ ui->Edit5_1, ui->ComboBox5_2, ui->ComboBox5_3,
                                             ui->Edit5_4, ui->Edit5_5 };
    const std::array<bool, 5> &enabled = kPartialFlowModes[static_cast<std::size_t>(index)].enabled;
    for (std::size_t k = 0; k < switched.size(); ++k)
        switched[k]->setEnabled(enabled[k]);
}

void TForm1::RadioButton5_1Click()
{
    setPartialFlowMode(0);
}

void TForm1::RadioButton5_2Click()
{
    setPartialFlowMode(1);
}

void TForm1::RadioButton5_3Click()
{
    setPartialFlowMode(2);
}

void TForm1::RadioButton5_4Click()
{
    setPartialFlowMode(3);
}

void TForm1::RadioButton5_5Click()
{
    setPartialFlowMode(4);
}
