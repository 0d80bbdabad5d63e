// SPDX-License-Identifier: MIT
#include "app/report/sheetfacts.h"

#include "app/pages/pagetable.h"

#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/innerdiameters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace varnholt::report {

namespace {

bool checked(const QWidget *form, const char *name)
{
    const auto *option = form->findChild<const QAbstractButton *>(QLatin1String(name));
    return option && option->isChecked();
}

FrictionFormula formulaOf(const QWidget *form)
{
    for (const FormulaEntry &formula : formulas())
        if (checked(form, formula.control))
            return formula.id;
    return FrictionFormula::None;
}

UpvcRating ratingOf(const QWidget *form)
{
    for (const RatingEntry &rating : upvcRatings())
        if (checked(form, rating.control))
            return rating.id;
    return UpvcRating::None;
}

// The inner diameter in mm that the page's procedure takes for the picked size.
double innerDiameterMm(const QWidget *form, const PageEntry &entry, int size)
{
    if (entry.procedure != ProcedureKind::PressurePipe)
        return size; // the concrete lists give the inner diameter
    switch (entry.material) {
    case PressureMaterial::Steel:
        return steelInnerDiameter(size).mm;
    case PressureMaterial::CastIron:
        return castIronInnerDiameter(size);
    case PressureMaterial::AsbestosCement:
        return size; // its list gives the calculation inner diameter
    case PressureMaterial::Plastic:
        return plasticInnerDiameter(size).mm;
    case PressureMaterial::Upvc:
        return upvcInnerDiameter(size, ratingOf(form)).mm;
    }
    return size;
}

struct Formula {
    const char *name;
    const char *equation;
};

// The gradient formulas as frictiongradient.h, materialgradients.cpp and circularsection.h
// compute them (v in m/s, d in m, q in m3/s).
Formula formulaFor(const QWidget *form, const PageEntry &entry)
{
    if (entry.procedure == ProcedureKind::FullFlowConcrete)
        return { "曼宁公式（n = 0.013）", "v = R^(2/3)·i^(1/2) / n，R = d/4" };
    if (entry.procedure == ProcedureKind::PartialFlowConcrete)
        return { "曼宁公式（n = 0.014）",
                 "v = R^(2/3)·i^(1/2) / n，Q = A·v，A、R 由充满度 h/D 定" };
    switch (entry.material) {
    case PressureMaterial::Steel:
    case PressureMaterial::CastIron:
        switch (formulaOf(form)) {
        case FrictionFormula::Shevelev:
            return { "舍维列夫公式",
                     "v < 1.2 m/s：i = 0.000912·v²·(1 + 0.867/v)^0.3 / d^1.3；"
                     "v ≥ 1.2 m/s：i = 0.00107·v² / d^1.3" };
        case FrictionFormula::HazenWilliams:
            return { "海曾-威廉公式", "i = 10.67·q^1.852 / (C^1.852·d^4.87)，C = 100" };
        case FrictionFormula::None:
            return { "", "" };
        }
        break;
    case PressureMaterial::AsbestosCement:
        return { "石棉水泥管公式", "i = 0.000561·v²·(1 + 3.51/v)^0.19 / d^1.19" };
    case PressureMaterial::Plastic:
        return { "塑料给水管公式", "i = 0.000915·q^1.774 / d^4.774" };
    case PressureMaterial::Upvc:
        return { "UPVC管公式", "i = 0.000875·q^1.761 / d^4.761" };
    }
    return { "", "" };
}

// The service that the checks of the page assume (the window's design options are the
// defaults): sewage on the partly-full page, storm or combined on the full-flow page.
QString serviceText(const PageEntry &entry)
{
    const DesignPage page = designPageOf(entry);
    if (page == DesignPage::Pressure)
        return {};
    return serviceOf(page, DesignOptions{}) == Service::Sewage
        ? QStringLiteral("污水（按设计充满度校核）")
        : QStringLiteral("雨水或合流（按满流校核）");
}

} // namespace

SheetFacts sheetFacts(const QWidget *form, const QWidget *page)
{
    SheetFacts facts;
    const PageEntry *entry = page ? findPageByTab(page->objectName().toStdString()) : nullptr;
    if (!entry)
        return facts;
    const Formula formula = formulaFor(form, *entry);
    facts.formulaName = QString::fromUtf8(formula.name);
    facts.equation = QString::fromUtf8(formula.equation);
    if (const PageFieldEntry *size = findField(*entry, FieldRole::Size))
        if (const auto *list = form->findChild<const QComboBox *>(QLatin1String(size->control))) {
            bool ok = false;
            const int picked = list->currentText().toInt(&ok);
            if (ok)
                facts.innerDiameterMm
                    = QString::number(innerDiameterMm(form, *entry, picked), 'g', 12);
        }
    facts.service = serviceText(*entry);
    if (const PageFieldEntry *mode = findField(*entry, FieldRole::Mode))
        for (const char *option : mode->options)
            if (checked(form, option))
                facts.mode = form->findChild<const QAbstractButton *>(QLatin1String(option))
                                 ->text()
                                 .simplified();
    return facts;
}

QString unitOf(const QString &caption)
{
    static const QStringList units{ "mm", "m", "m/s", "m3/s", "m3/h", "l/s" };
    static const QRegularExpression parenthesised(QStringLiteral("\\(([^()]*)\\)[^()]*$"));
    const QRegularExpressionMatch match = parenthesised.match(caption);
    QString unit = match.hasMatch() ? match.captured(1).trimmed() : caption.section(u' ', -1);
    // "流量 Q(m3/s)", "管径 DN(mm)": the unit follows the symbol.
    unit = unit.section(u' ', -1);
    return units.contains(unit) ? unit : QString();
}

} // namespace varnholt::report
