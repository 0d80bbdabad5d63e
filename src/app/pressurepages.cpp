// SPDX-License-Identifier: MIT
// The five pressure-pipe pages: steel, cast iron, asbestos-cement, plastic and UPVC. One
// procedure serves all five; each page hands it the rules and the controls of its material.
#include "app/tform1.h"

#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/innerdiameters.h"
#include "hydraulics/pressure/materialgradients.h"
#include "hydraulics/pressure/resultblock.h"
#include "ui_tform1.h"

#include <array>

struct TForm1::PressureMaterial {
    enum class Diameter { Steel, CastIron, AsPicked, Plastic, Upvc };
    enum class Factors { WallThickness, Unity, Untouched };
    enum class Gradient { Friction, AsbestosCement, Plastic, Upvc };
    using ComboField = QComboBox *Ui::TForm1::*;
    using EditField = QLineEdit *Ui::TForm1::*;

    const char *sizeMessage; // the notice when no size is picked
    Diameter diameter; // picked size to calculation inner diameter
    Factors factors; // the wall-thickness correction
    Gradient gradient;
    // The friction formulas have no gradient for a flow that is not positive.
    bool needsPositiveFlow;
    ComboField sizeList;
    EditField lengthField;
    std::array<EditField, 5> results; // i, friction loss, local loss, total loss, velocity
};

namespace {

const char *const kNominalSizeMissing = "请选择公称直径";

} // namespace

// Every input is read and checked before the first field is written; a notice or an error
// up to the flow write-back leaves the window as it was.
void TForm1::runPressureCalculation(const PressureMaterial &material)
{
    const std::optional<varnholt::FlowTriple> flow = readFlow();
    if (!flow) {
        notice(QStringLiteral("请输入流量"));
        return;
    }
    const QString sizeText = (ui.get()->*material.sizeList)->currentText();
    if (sizeText.isEmpty()) {
        notice(QString::fromUtf8(material.sizeMessage));
        return;
    }
    const int size = readInteger(sizeText);
    const double d = varnholt::store(pressureInnerDiameter(material, size) / 1000.0L);
    const QString lengthText = (ui.get()->*material.lengthField)->text();
    if (lengthText.isEmpty()) {
        notice(QStringLiteral("请输入管路长度"));
        return;
    }
    const double length = readNumber(lengthText);
    readLocalLossRatio();
    setCorrectionFactors(material, d);

    // The friction formulas refuse a flow that is not positive (all three units share its
    // sign); the user is told instead of being shown the refusal as a gradient.
    const double q = flow->cubicMetresPerSecond;
    if (material.needsPositiveFlow && !(q > 0.0)) {
        notice(QStringLiteral("请输入大于0的流量"));
        return;
    }

    writeFlow(*flow);
    const double velocityFactor
        = material.factors == PressureMaterial::Factors::Untouched ? 1.0 : m_values.velocityFactor;
    const double v = varnholt::FullPipeVelocity(q, d, velocityFactor);
    const double i = pressureGradient(material, q, d, v);
    const varnholt::ResultBlock block{ i, length, m_values.localLossRatio, v };
    const auto values = block.inWritingOrder();
    for (std::size_t k = 0; k < values.size(); ++k)
        writeNumber(ui.get()->*material.results[k], values[k]);
}

double TForm1::pressureInnerDiameter(const PressureMaterial &material, int size)
{
    using Diameter = PressureMaterial::Diameter;
    varnholt::DiameterLookup lookup;
    const char *outsideTable = nullptr;
    switch (material.diameter) {
    case Diameter::Steel:
        lookup = varnholt::SteelInnerDiameter(size);
        outsideTable = "管径大于2000mm或为非标准管径";
        break;
    case Diameter::CastIron:
        return varnholt::CastIronInnerDiameter(size);
    case Diameter::AsPicked:
        return size;
    case Diameter::Plastic:
        return varnholt::PlasticInnerDiameter(size);
    case Diameter::Upvc: {
        const varnholt::UpvcRating rating = ui->RadioButton7_3->isChecked()
            ? varnholt::UpvcRating::Mpa063
            : ui->RadioButton7_4->isChecked() ? varnholt::UpvcRating::Mpa100
                                              : varnholt::UpvcRating::None;
        lookup = varnholt::UpvcInnerDiameter(size, rating);
        outsideTable = "管径大于315mm或为非标准管径";
        break;
    }
    }
    if (!lookup.found)
        notice(QString::fromUtf8(outsideTable));
    return lookup.mm;
}

void TForm1::setCorrectionFactors(const PressureMaterial &material, double d)
{
    switch (material.factors) {
    case PressureMaterial::Factors::WallThickness: {
        // Each factor reads the wall itself, and only for pipes that it corrects.
        const varnholt::WallThickness wall = [this] { return readNumber(ui->Edit7_2->text()); };
        m_values.gradientFactor = varnholt::WallGradientFactor(d, wall);
        m_values.velocityFactor = varnholt::WallVelocityFactor(d, wall);
        break;
    }
    case PressureMaterial::Factors::Unity:
        m_values.gradientFactor = 1.0;
        m_values.velocityFactor = 1.0;
        break;
    case PressureMaterial::Factors::Untouched:
        break;
    }
}

double TForm1::pressureGradient(const PressureMaterial &material, double q, double d,
                                double v) const
{
    switch (material.gradient) {
    case PressureMaterial::Gradient::Friction: {
        const varnholt::FrictionFormula formula = ui->RadioButton7_1->isChecked()
            ? varnholt::FrictionFormula::Shevelev
            : ui->RadioButton7_2->isChecked() ? varnholt::FrictionFormula::HazenWilliams
                                              : varnholt::FrictionFormula::None;
        const double i = varnholt::FrictionGradient(formula, varnholt::HazenWilliamsC(), v, d, q);
        return varnholt::store(static_cast<varnholt::Extended>(i) * m_values.gradientFactor);
    }
    case PressureMaterial::Gradient::AsbestosCement:
        return varnholt::AsbestosCementGradient(v, d);
    case PressureMaterial::Gradient::Plastic:
        return varnholt::PlasticGradient(q, d);
    case PressureMaterial::Gradient::Upvc:
        return varnholt::UpvcGradient(q, d);
    }
    return -1.0;
}

void TForm1::Button1_1Click()
{
    using M = PressureMaterial;
    static const M steel{ kNominalSizeMissing,
                          M::Diameter::Steel,
                          M::Factors::WallThickness,
                          M::Gradient::Friction,
                          true,
                          &Ui::TForm1::ComboBox1_1,
                          &Ui::TForm1::Edit1_3,
                          { &Ui::TForm1::Edit1_4, &Ui::TForm1::Edit1_5, &Ui::TForm1::Edit1_6,
                            &Ui::TForm1::Edit1_7, &Ui::TForm1::Edit1_8 } };
    runPressureCalculation(steel);
}

void TForm1::Button2_1Click()
{
    using M = PressureMaterial;
    static const M castIron{ kNominalSizeMissing,
                             M::Diameter::CastIron,
                             M::Factors::Unity,
                             M::Gradient::Friction,
                             true,
                             &Ui::TForm1::ComboBox2_1,
                             &Ui::TForm1::Edit2_3,
                             { &Ui::TForm1::Edit2_4, &Ui::TForm1::Edit2_5, &Ui::TForm1::Edit2_6,
                               &Ui::TForm1::Edit2_7, &Ui::TForm1::Edit2_8 } };
    runPressureCalculation(castIron);
}

void TForm1::Button3_1Click()
{
    using M = PressureMaterial;
    // The list holds the calculation inner diameters themselves.
    static const M asbestosCement{ kNominalSizeMissing,
                                   M::Diameter::AsPicked,
                                   M::Factors::Untouched,
                                   M::Gradient::AsbestosCement,
                                   false,
                                   &Ui::TForm1::ComboBox3_1,
                                   &Ui::TForm1::Edit3_3,
                                   { &Ui::TForm1::Edit3_4, &Ui::TForm1::Edit3_5,
                                     &Ui::TForm1::Edit3_6, &Ui::TForm1::Edit3_7,
                                     &Ui::TForm1::Edit3_8 } };
    runPressureCalculation(asbestosCement);
}

void TForm1::Button6_1Click()
{
    using M = PressureMaterial;
    static const M plastic{ kNominalSizeMissing,
                            M::Diameter::Plastic,
                            M::Factors::Untouched,
                            M::Gradient::Plastic,
                            false,
                            &Ui::TForm1::ComboBox6_1,
                            &Ui::TForm1::Edit6_3,
                            { &Ui::TForm1::Edit6_4, &Ui::TForm1::Edit6_5, &Ui::TForm1::Edit6_6,
                              &Ui::TForm1::Edit6_7, &Ui::TForm1::Edit6_8 } };
    runPressureCalculation(plastic);
}

void TForm1::Button8_3Click()
{
    using M = PressureMaterial;
    static const M upvc{ "请选择UPVC管外径",
                         M::Diameter::Upvc,
                         M::Factors::Untouched,
                         M::Gradient::Upvc,
                         false,
                         &Ui::TForm1::ComboBox8_1,
                         &Ui::TForm1::Edit8_1,
                         { &Ui::TForm1::Edit8_2, &Ui::TForm1::Edit8_3, &Ui::TForm1::Edit8_4,
                           &Ui::TForm1::Edit8_5, &Ui::TForm1::Edit8_6 } };
    runPressureCalculation(upvc);
}
