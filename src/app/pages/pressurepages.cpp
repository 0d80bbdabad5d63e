// SPDX-License-Identifier: MIT
// The five pressure-pipe pages: steel, cast iron, asbestos-cement, plastic and UPVC. One
// table names each material's controls; the core's procedure does the rest.
#include "app/window/tform1.h"

#include "ui_tform1.h"

#include <QComboBox>
#include <QLineEdit>

namespace varnholt {

namespace {

using ComboField = QComboBox *Ui::TForm1::*;
using EditField = QLineEdit *Ui::TForm1::*;

// The controls of one pressure-pipe page.
struct PressurePage {
    varnholt::PressureMaterial material;
    ComboField sizeList;
    EditField length;
    std::array<EditField, 5> results; // i, friction loss, local loss, total loss, velocity
};

using M = varnholt::PressureMaterial;
using U = Ui::TForm1;
const PressurePage kPressurePages[] = {
    { M::Steel,
      &U::ComboBox1_1,
      &U::Edit1_3,
      { &U::Edit1_4, &U::Edit1_5, &U::Edit1_6, &U::Edit1_7, &U::Edit1_8 } },
    { M::CastIron,
      &U::ComboBox2_1,
      &U::Edit2_3,
      { &U::Edit2_4, &U::Edit2_5, &U::Edit2_6, &U::Edit2_7, &U::Edit2_8 } },
    { M::AsbestosCement,
      &U::ComboBox3_1,
      &U::Edit3_3,
      { &U::Edit3_4, &U::Edit3_5, &U::Edit3_6, &U::Edit3_7, &U::Edit3_8 } },
    { M::Plastic,
      &U::ComboBox6_1,
      &U::Edit6_3,
      { &U::Edit6_4, &U::Edit6_5, &U::Edit6_6, &U::Edit6_7, &U::Edit6_8 } },
    { M::Upvc,
      &U::ComboBox8_1,
      &U::Edit8_1,
      { &U::Edit8_2, &U::Edit8_3, &U::Edit8_4, &U::Edit8_5, &U::Edit8_6 } },
};

const PressurePage &pageOf(varnholt::PressureMaterial material)
{
    for (const PressurePage &page : kPressurePages)
        if (page.material == material)
            return page;
    return kPressurePages[0];
}

} // namespace

void TForm1::calculatePressurePipe(varnholt::PressureMaterial material)
{
    const PressurePage &page = pageOf(material);
    varnholt::PressurePageInput input;
    input.flow = flowTexts();
    input.size = (ui.get()->*page.sizeList)->currentText().toStdString();
    input.length = (ui.get()->*page.length)->text().toStdString();
    input.settings = pageSettings();

    FieldMap fields = flowFields();
    const varnholt::PageField results[]
        = { varnholt::PageField::Gradient, varnholt::PageField::FrictionLoss,
            varnholt::PageField::LocalLoss, varnholt::PageField::TotalLoss,
            varnholt::PageField::Velocity };
    for (std::size_t k = 0; k < page.results.size(); ++k)
        fields[static_cast<std::size_t>(results[k])] = ui.get()->*page.results[k];
    apply(varnholt::calculatePressurePipe(material, input), fields);
}

// The lists start with nothing picked.
void TForm1::fillPressureSizeLists()
{
    for (const PressurePage &page : kPressurePages) {
        QComboBox *list = ui.get()->*page.sizeList;
        for (const int size : varnholt::pressureSizes(page.material))
            list->addItem(QString::number(size));
        list->setCurrentIndex(-1);
    }
}

} // namespace varnholt
