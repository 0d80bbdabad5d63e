// SPDX-License-Identifier: MIT
#include "hydraulics/design/designchecks.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

namespace varnholt {

namespace {

std::string number(double value)
{
    return formatFloat("0.####", value, NumberLocale{});
}

DesignCheck checkAgainst(const DesignLimit &limit, CheckedQuantity quantity, Bound bound,
                         double value)
{
    DesignCheck check;
    check.reference = limitReference(limit);
    check.quantity = quantity;
    check.bound = bound;
    check.limit = limit.value;
    check.value = value;
    check.passed = bound == Bound::AtMost ? value <= limit.value : value >= limit.value;
    check.confirmation = limit.confirmation;
    return check;
}

} // namespace

const char *quantityName(CheckedQuantity quantity)
{
    switch (quantity) {
    case CheckedQuantity::FillRatio:
        return "h/D";
    case CheckedQuantity::Velocity:
        return "v";
    case CheckedQuantity::Gradient:
        return "i";
    case CheckedQuantity::Diameter:
        break;
    }
    return "DN";
}

std::string checkText(const DesignCheck &check)
{
    const char *relation = check.bound == Bound::AtMost ? (check.passed ? " <= " : " > ")
                                                        : (check.passed ? " >= " : " < ");
    std::string text = check.reference + ": " + quantityName(check.quantity) + ' '
        + number(check.value) + relation + number(check.limit);
    if (check.confirmation == Confirmation::Unconfirmed)
        text += " (unconfirmed)";
    return text;
}

std::string failedChecksText(const std::vector<DesignCheck> &checks)
{
    std::string text;
    for (const DesignCheck &check : checks) {
        if (!check.passed)
            text += (text.empty() ? "" : "; ") + checkText(check);
    }
    return text;
}

bool allPassed(const std::vector<DesignCheck> &checks)
{
    for (const DesignCheck &check : checks) {
        if (!check.passed)
            return false;
    }
    return true;
}

std::vector<DesignCheck> gravityChecks(Service service, const GravityCheckInput &pipe)
{
    std::vector<DesignCheck> checks;
    const int dn = pipe.diameterMm;
    auto limit
        = [&](LimitKind kind) { return findLimit(kind, service, dn, pipe.metal, pipe.plastic); };
    if (service == Service::Sewage) {
        if (const DesignLimit *fill = limit(LimitKind::MaxFillRatio))
            checks.push_back(
                checkAgainst(*fill, CheckedQuantity::FillRatio, Bound::AtMost, pipe.fillRatio));
    }
    if (const DesignLimit *lowest = limit(LimitKind::MinVelocity))
        checks.push_back(
            checkAgainst(*lowest, CheckedQuantity::Velocity, Bound::AtLeast, pipe.velocity));
    if (const DesignLimit *highest = limit(LimitKind::MaxVelocity))
        checks.push_back(
            checkAgainst(*highest, CheckedQuantity::Velocity, Bound::AtMost, pipe.velocity));
    if (const DesignLimit *smallest = limit(LimitKind::MinDiameter))
        checks.push_back(checkAgainst(*smallest, CheckedQuantity::Diameter, Bound::AtLeast, dn));
    if (const DesignLimit *slope = limit(LimitKind::MinSlopeAtMinDiameter))
        checks.push_back(
            checkAgainst(*slope, CheckedQuantity::Gradient, Bound::AtLeast, pipe.gradient));
    return checks;
}

std::vector<DesignCheck> velocityRangeChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest)
{
    std::vector<DesignCheck> checks;
    auto add = [&](Bound bound, double limit) {
        DesignCheck check;
        check.reference = "velocity range";
        check.quantity = CheckedQuantity::Velocity;
        check.bound = bound;
        check.limit = limit;
        check.value = velocity;
        check.passed = bound == Bound::AtMost ? velocity <= limit : velocity >= limit;
        checks.push_back(check);
    };
    if (lowest)
        add(Bound::AtLeast, *lowest);
    if (highest)
        add(Bound::AtMost, *highest);
    return checks;
}

Service serviceOf(DesignPage page, const DesignOptions &options)
{
    if (options.service)
        return *options.service;
    return page == DesignPage::PartialFlowConcrete ? Service::Sewage : Service::StormOrCombined;
}

DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const NumberLocale &locale)
{
    auto typed = [&](const std::string &text) -> std::optional<double> {
        if (text.empty())
            return std::nullopt;
        try {
            return readFloat(text, locale);
        } catch (const CalcError &) {
            return std::nullopt;
        }
    };
    DesignSubject subject;
    subject.diameterMm = static_cast<int>(typed(sizeText).value_or(0.0));
    subject.fillRatio = typed(fillText);
    std::optional<double> velocity;
    std::optional<double> gradient;
    for (const PageEvent &event : outcome.events) {
        if (event.kind != PageEvent::Kind::Write)
            continue;
        if (event.field == PageField::Velocity)
            velocity = static_cast<double>(event.value);
        else if (event.field == PageField::Gradient)
            gradient = static_cast<double>(event.value);
    }
    subject.velocity = velocity ? velocity : typed(velocityText);
    subject.gradient = gradient ? gradient : typed(gradientText);
    return subject;
}

std::vector<DesignCheck> pageChecks(DesignPage page, const DesignOptions &options,
                                    const DesignSubject &subject)
{
    if (!options.checks || !subject.velocity)
        return {};
    if (page == DesignPage::Pressure)
        return velocityRangeChecks(*subject.velocity, options.lowestVelocity,
                                   options.highestVelocity);
    if (!subject.gradient)
        return {};
    GravityCheckInput pipe;
    pipe.diameterMm = subject.diameterMm;
    pipe.fillRatio
        = page == DesignPage::PartialFlowConcrete ? subject.fillRatio.value_or(1.0) : 1.0;
    pipe.velocity = *subject.velocity;
    pipe.gradient = *subject.gradient;
    return gravityChecks(serviceOf(page, options), pipe);
}

DesignPage designPageOf(const PageEntry &page)
{
    switch (page.procedure) {
    case ProcedureKind::PartialFlowConcrete:
        return DesignPage::PartialFlowConcrete;
    case ProcedureKind::FullFlowConcrete:
        return DesignPage::FullFlowConcrete;
    case ProcedureKind::PressurePipe:
        break;
    }
    return DesignPage::Pressure;
}

std::vector<DesignCheck> catalogueChecks(const PageEntry &page, const DesignOptions &options,
                                         const PageTexts &texts, const PageOutcome &outcome)
{
    if (outcome.end != PageEnd::Done)
        return {};
    const DesignPage design = designPageOf(page);
    const std::string &fill
        = design == DesignPage::PartialFlowConcrete ? texts[FieldRole::FillRatio] : std::string();
    const DesignSubject subject
        = subjectOf(outcome, texts[FieldRole::Size], fill, texts[FieldRole::Velocity],
                    texts[FieldRole::Gradient], texts.settings.locale);
    return pageChecks(design, options, subject);
}

} // namespace varnholt
