// SPDX-License-Identifier: MIT
#include "app/report/sheetfacts.h"

#include "app/pages/designmarks.h"
#include "app/pages/pagetable.h"

#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/record/pagerecord.h"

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

// The settings that choose the page's formula and inner diameter, as the settings page
// shows them now.
PageSettings formulaSettings(const QWidget *form)
{
    PageSettings settings;
    settings.formula = formulaOf(form);
    settings.upvcRating = ratingOf(form);
    return settings;
}

// "v：平均流速（m/s）；d：计算内径（m）": the formula's symbols with their meanings and units.
QString symbolsText(const FormulaText &formula)
{
    QStringList parts;
    for (const FormulaSymbol &symbol : formula.symbols) {
        QString part = QString::fromStdString(symbol.symbol) + QStringLiteral("：")
            + QString::fromStdString(symbol.meaning);
        if (!symbol.unit.empty())
            part += QStringLiteral("（%1）").arg(QString::fromStdString(symbol.unit));
        parts << part;
    }
    return parts.join(QStringLiteral("；"));
}

// The service that the checks of the page assume: the one chosen in its page menu, sewage on
// the partly-full page and storm on the full-flow page until one is chosen.
QString serviceText(const QWidget *page, const PageEntry &entry)
{
    if (!pages::offersService(entry))
        return {};
    switch (pages::pageService(page, entry)) {
    case pages::ServiceChoice::Sewage:
        return QStringLiteral("污水（按设计充满度校核）");
    case pages::ServiceChoice::Storm:
        return QStringLiteral("雨水（按满流校核）");
    case pages::ServiceChoice::Combined:
        return QStringLiteral("合流（按满流校核）");
    case pages::ServiceChoice::NoChecks:
        break;
    }
    return QStringLiteral("不校核");
}

} // namespace

SheetFacts sheetFacts(const QWidget *form, const QWidget *page)
{
    SheetFacts facts;
    const PageEntry *entry = page ? findPageByTab(page->objectName().toStdString()) : nullptr;
    if (!entry)
        return facts;
    const PageSettings settings = formulaSettings(form);
    if (const FormulaText *formula = pageFormula(*entry, settings, FrictionMethod::Handbook)) {
        facts.formulaName = QString::fromStdString(formula->name);
        facts.equation = QString::fromStdString(formula->equation);
        facts.symbols = symbolsText(*formula);
    }
    if (const PageFieldEntry *size = findField(*entry, FieldRole::Size))
        if (const auto *list = form->findChild<const QComboBox *>(QLatin1String(size->control))) {
            bool ok = false;
            const int picked = list->currentText().toInt(&ok);
            if (ok)
                facts.innerDiameterMm = QString::number(
                    pageInnerDiameterMm(*entry, picked, settings.upvcRating), 'g', 12);
        }
    facts.service = serviceText(page, *entry);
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
