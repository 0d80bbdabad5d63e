// SPDX-License-Identifier: MIT
#include "hydraulics/record/pagerecord.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/frictionmethods.h"
#include "hydraulics/shared/resultblock.h"

#include <algorithm>
#include <utility>

namespace varnholt {

namespace {

// A typed number; none for an empty or unreadable text.
std::optional<double> typedNumber(const std::string &text, const NumberLocale &locale)
{
    if (text.empty())
        return std::nullopt;
    try {
        return readFloat(text, locale);
    } catch (const CalcError &) {
        return std::nullopt;
    }
}

// A field's number: the one the calculation last wrote, or the typed text of an input field.
std::optional<double> fieldNumber(const PageRecord &record, PageField field)
{
    if (const PageEvent *event = record.written(field))
        return static_cast<double>(event->value);
    return typedNumber(record.inputs[roleOf(field)], record.inputs.settings.locale);
}

// Writes `value` over the field's last write, through the display pattern.
void rewrite(PageRecord &record, PageField field, Extended value)
{
    const PageSettings &settings = record.inputs.settings;
    std::string text = formatFloat(settings.displayPattern, value, settings.locale);
    for (auto event = record.outcome.events.rbegin(); event != record.outcome.events.rend();
         ++event)
        if (event->kind == PageEvent::Kind::Write && event->field == field) {
            event->text = std::move(text);
            event->value = value;
            return;
        }
    record.outcome.events.push_back({ PageEvent::Kind::Write, field, std::move(text), value });
}

// The gradient by the friction method and the losses from it and the local-loss choice,
// written over the page's. Returns the method's refusal; empty when it gave a gradient.
std::string applyFriction(PageRecord &record)
{
    const FrictionOptions &friction = record.friction;
    if ((friction.method == FrictionMethod::Handbook && !friction.zetaSum)
        || record.outcome.end != PageEnd::Done)
        return {};
    const std::optional<double> velocity = fieldNumber(record, PageField::Velocity);
    const std::optional<double> gradientNow = fieldNumber(record, PageField::Gradient);
    if (!velocity || !gradientNow)
        return {};
    double gradient = *gradientNow;
    if (friction.method != FrictionMethod::Handbook) {
        const std::optional<double> flow = fieldNumber(record, PageField::FlowM3s);
        const double diameter
            = record.innerDiameterMm ? store(Extended(*record.innerDiameterMm) / EXT(1000.0)) : 0.0;
        const MethodResult m = methodGradient(friction.method, friction.parameters,
                                              flow.value_or(0.0), *velocity, diameter);
        if (!m.refusal.empty())
            return m.refusal;
        gradient = m.gradient;
        rewrite(record, PageField::Gradient, gradient);
    }
    const NumberLocale &locale = record.inputs.settings.locale;
    const double length = readFloat(record.inputs[FieldRole::Length], locale);
    const double ratio = readFloat(record.inputs.settings.localLossRatio, locale);
    // i, i L, ratio i L, i L (ratio + 1), v: the page's own arithmetic of the losses.
    const auto block = ResultBlock{ gradient, length, ratio, *velocity }.inWritingOrder();
    const Extended frictionLoss = block[1];
    Extended local = block[2];
    Extended total = block[3];
    if (friction.zetaSum) {
        local = localHeadLoss(*friction.zetaSum, *velocity);
        total = checked(frictionLoss + local);
    }
    rewrite(record, PageField::FrictionLoss, frictionLoss);
    rewrite(record, PageField::LocalLoss, local);
    rewrite(record, PageField::TotalLoss, total);
    return {};
}

std::optional<double> innerDiameterOf(const PageEntry &page, const PageTexts &texts)
{
    const std::string &size = texts[FieldRole::Size];
    if (size.empty())
        return std::nullopt;
    try {
        return pageInnerDiameterMm(page, readInteger(size), texts.settings.upvcRating);
    } catch (const CalcError &) {
        return std::nullopt;
    }
}

} // namespace

const PageEvent *PageRecord::written(PageField field) const
{
    for (auto event = outcome.events.rbegin(); event != outcome.events.rend(); ++event)
        if (event->kind == PageEvent::Kind::Write && event->field == field)
            return &*event;
    return nullptr;
}

FrictionRefusal frictionRefusal(const PageEntry &page, bool flowGiven,
                                const FrictionOptions &friction)
{
    if (friction.method == FrictionMethod::Handbook)
        return FrictionRefusal::None;
    if (page.procedure == ProcedureKind::PartialFlowConcrete)
        return FrictionRefusal::NotFullPipe;
    if (page.procedure == ProcedureKind::FullFlowConcrete && !flowGiven)
        return FrictionRefusal::NoFlow;
    return FrictionRefusal::None;
}

double pageInnerDiameterMm(const PageEntry &page, int size, UpvcRating rating)
{
    if (page.procedure == ProcedureKind::PressurePipe)
        return pressureInnerDiameterMm(page.material, size, rating);
    return size; // the concrete lists give the inner diameter
}

const FormulaText *pageFormula(const PageEntry &page, const PageSettings &settings,
                               FrictionMethod method)
{
    switch (method) {
    case FrictionMethod::ColebrookWhite:
        return &formulaText(FormulaId::ColebrookWhite);
    case FrictionMethod::HazenWilliams:
        return &formulaText(FormulaId::HazenWilliams);
    case FrictionMethod::ChezyManning:
        return &formulaText(FormulaId::ChezyManning);
    case FrictionMethod::Handbook:
        break;
    }
    if (page.procedure == ProcedureKind::FullFlowConcrete)
        return &formulaText(FormulaId::ManningFull);
    if (page.procedure == ProcedureKind::PartialFlowConcrete)
        return &formulaText(FormulaId::ManningPartial);
    switch (page.material) {
    case PressureMaterial::Steel:
    case PressureMaterial::CastIron:
        switch (settings.formula) {
        case FrictionFormula::Shevelev:
            return &formulaText(FormulaId::Shevelev);
        case FrictionFormula::HazenWilliams:
            return &formulaText(FormulaId::HazenWilliamsPage);
        case FrictionFormula::None:
            break;
        }
        return nullptr;
    case PressureMaterial::AsbestosCement:
        return &formulaText(FormulaId::AsbestosCement);
    case PressureMaterial::Plastic:
        return &formulaText(FormulaId::Plastic);
    case PressureMaterial::Upvc:
        break;
    }
    return &formulaText(FormulaId::Upvc);
}

PageRecord calculateRecord(const PageEntry &page, PageTexts texts,
                           const CalculationOptions &options)
{
    PageRecord record;
    record.inputs = std::move(texts);
    calculateRecord(page, options, record);
    return record;
}

void calculateRecord(const PageEntry &page, const CalculationOptions &options, PageRecord &record)
{
    const PageTexts &texts = record.inputs;
    record.page = &page;
    record.friction = options.friction;
    record.formula = pageFormula(page, texts.settings, options.friction.method);
    record.innerDiameterMm = innerDiameterOf(page, texts);
    runPage(page, texts, record.outcome);
    if (const std::string refusal = applyFriction(record); !refusal.empty()) {
        record.outcome.end = PageEnd::Error;
        record.outcome.message = refusal;
        record.message = refusal;
        // No gradient, so no losses: their fields stay empty rather than show the page's.
        auto &events = record.outcome.events;
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [](const PageEvent &e) {
                                        return e.kind == PageEvent::Kind::Write
                                            && (e.field == PageField::Gradient
                                                || e.field == PageField::FrictionLoss
                                                || e.field == PageField::LocalLoss
                                                || e.field == PageField::TotalLoss);
                                    }),
                     events.end());
    } else if (record.outcome.end == PageEnd::Error) {
        record.message = errorBoxText(record.outcome.message);
    } else {
        record.message = record.outcome.message;
    }
    checkRecord(record, options.design);
}

void checkRecord(PageRecord &record, const DesignOptions &design)
{
    const DesignPage page = designPageOf(*record.page);
    record.service.reset();
    if (design.checks && page != DesignPage::Pressure)
        record.service = serviceOf(page, design);
    record.checks = catalogueChecks(*record.page, design, record.inputs, record.outcome);
}

} // namespace varnholt
