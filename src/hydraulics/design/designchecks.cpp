// SPDX-License-Identifier: MIT
#include "hydraulics/design/designchecks.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/gravitypipe.h"

#include <array>
#include <utility>

namespace varnholt {

namespace {

// The minimum velocity's remedy where it cannot be met (5.2.7 item 4, the clause's text).
constexpr const char *kSiltingMeasures = "5.2.7 item 4: 应增设防淤积或清淤措施";

const NumberLocale &pointLocale()
{
    static const NumberLocale point;
    return point;
}

// "0.####" with `places` (at most 20) places.
std::string decimals(double value, int places)
{
    static constexpr std::string_view kPattern = "0.####################";
    return formatFloat(kPattern.substr(0, 2 + static_cast<std::size_t>(places)), value,
                       pointLocale());
}

// A limit as the standard writes it, read: the few that a run of checks meets are kept
// (they recur row after row).
double limitNumber(const std::string &text)
{
    struct Kept {
        std::string text;
        double value = 0.0;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t next = 0;
    for (const Kept &k : kept)
        if (!k.text.empty() && k.text == text)
            return k.value;
    const double value = readFloat(text, pointLocale()); // may throw: then nothing is kept
    kept[next] = { text, value };
    next = (next + 1) % kKept;
    return value;
}

int sideOf(double value, double limit)
{
    return value < limit ? -1 : value > limit ? 1 : 0;
}

// The texts of a value and its limit: the limit as the standard writes it (or a computed
// limit with four decimals), the value with four decimals or as many more as it takes for
// the two texts to stand as the numbers do (0.00299 < 0.003, not 0.003 < 0.003).
std::pair<std::string, std::string> valueAndLimitTexts(const DesignCheck &check)
{
    std::pair<std::string, std::string> texts;
    for (int places = 4; places <= 20; ++places) {
        texts.first = decimals(check.value, places);
        texts.second = check.limitText.empty() ? decimals(check.limit, places) : check.limitText;
        try {
            const double shownValue = readFloat(texts.first, pointLocale());
            const double shownLimit = check.limitText.empty()
                ? readFloat(texts.second, pointLocale())
                : limitNumber(check.limitText);
            if (sideOf(shownValue, shownLimit) == sideOf(check.value, check.limit))
                break;
        } catch (const CalcError &) {
            break; // a text that reads as no number (not finite): more digits cannot help
        }
    }
    return texts;
}

DesignCheck checkAgainst(const DesignLimit &limit, CheckedQuantity quantity, Bound bound,
                         double value)
{
    DesignCheck check;
    check.reference = limitReference(limit);
    check.quantity = quantity;
    check.bound = bound;
    check.limit = limit.value;
    check.limitText = limit.valueText;
    check.value = value;
    check.passed = bound == Bound::AtMost ? value <= limit.value : value >= limit.value;
    check.confirmation = limit.confirmation;
    check.strength = limit.strength;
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
    case CheckedQuantity::Flow:
        return "Q";
    case CheckedQuantity::Diameter:
        break;
    }
    return "DN";
}

const char *strengthName(Strength strength)
{
    return strength == Strength::Required ? "required" : "advisory";
}

const char *outcomeName(const DesignCheck &check)
{
    return check.passed ? "passed" : check.warning() ? "warning" : "failed";
}

std::string checkText(const DesignCheck &check)
{
    std::string text;
    text.reserve(128);
    appendCheckText(text, check);
    return text;
}

void appendCheckText(std::string &text, const DesignCheck &check)
{
    const char *relation = check.bound == Bound::AtMost ? (check.passed ? " <= " : " > ")
                                                        : (check.passed ? " >= " : " < ");
    const auto [value, limit] = valueAndLimitTexts(check);
    const bool full = check.fullFlow && check.fullVelocity;
    if (check.warning())
        text += "warning: ";
    text += check.reference;
    if (check.fromStandard) {
        text += ' ';
        text += strengthWord(check.strength);
    }
    text += ": ";
    text += quantityName(check.quantity);
    if (full && check.quantity == CheckedQuantity::Velocity)
        text += " full";
    text += ' ';
    text += value;
    text += relation;
    if (check.quantity == CheckedQuantity::Flow)
        text += "Q full ";
    text += limit;
    if (check.confirmation == Confirmation::Unconfirmed)
        text += " (unconfirmed)";
    if (check.relieved && !check.passed)
        text += " at the minimum size";
    // In brackets: the pipe flowing full, and what the standard asks where a limit fails.
    const bool remedy = !check.passed && !check.remedy.empty();
    if (!full && !remedy)
        return;
    text += " (";
    if (full && check.quantity == CheckedQuantity::Flow)
        text.append("v full ").append(decimals(*check.fullVelocity, 4)).append(" m/s");
    else if (full)
        text.append("Q full ").append(decimals(*check.fullFlow, 4)).append(" m3/s");
    if (remedy)
        text.append(full ? ", " : "").append(check.remedy);
    text += ')';
}

std::string failedChecksText(const std::vector<DesignCheck> &checks)
{
    std::string text;
    for (const DesignCheck &check : checks) {
        if (check.passed)
            continue;
        if (text.empty())
            text.reserve(160); // about a check's text: one allocation
        else
            text += "; ";
        appendCheckText(text, check);
    }
    return text;
}

bool allPassed(const std::vector<DesignCheck> &checks)
{
    for (const DesignCheck &check : checks) {
        if (check.failed())
            return false;
    }
    return true;
}

bool allClear(const std::vector<DesignCheck> &checks)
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
    if (service == Service::PressureSewer)
        return checks;
    checks.reserve(6);
    const int dn = pipe.diameterMm;
    auto limit
        = [&](LimitKind kind) { return findLimit(kind, service, dn, pipe.metal, pipe.plastic); };
    // A service designed flowing full checks the pipe flowing full (5.2.4 item 2).
    const bool atFull = flowsFull(service) && pipe.fullFlow && pipe.fullVelocity;
    const double velocity = atFull ? *pipe.fullVelocity : pipe.velocity;
    auto flowingFull = [&](DesignCheck &check) { // in place, where it was put
        if (atFull) {
            check.fullFlow = pipe.fullFlow;
            check.fullVelocity = pipe.fullVelocity;
        }
    };
    if (service == Service::Sewage) {
        if (const DesignLimit *fill = limit(LimitKind::MaxFillRatio))
            checks.push_back(
                checkAgainst(*fill, CheckedQuantity::FillRatio, Bound::AtMost, pipe.fillRatio));
    }
    if (atFull && pipe.flow) {
        // The capacity flowing full must carry the design flow: 5.2.4 item 2 (应).
        DesignCheck capacity;
        capacity.reference = "GB 50014-2021 5.2.4";
        capacity.quantity = CheckedQuantity::Flow;
        capacity.bound = Bound::AtMost;
        capacity.limit = *pipe.fullFlow;
        capacity.value = *pipe.flow;
        capacity.passed = *pipe.flow <= *pipe.fullFlow;
        capacity.strength = Strength::Required;
        flowingFull(checks.emplace_back(std::move(capacity)));
    }
    const DesignLimit *smallest = limit(LimitKind::MinDiameter);
    if (const DesignLimit *lowest = limit(LimitKind::MinVelocity)) {
        DesignCheck &check = checks.emplace_back(
            checkAgainst(*lowest, CheckedQuantity::Velocity, Bound::AtLeast, velocity));
        flowingFull(check);
        // At the minimum diameter no size can raise the velocity (5.2.7 item 4).
        check.relieved = !check.passed && smallest && dn == static_cast<int>(smallest->value);
        check.remedy = kSiltingMeasures;
    }
    if (const DesignLimit *highest = limit(LimitKind::MaxVelocity))
        flowingFull(checks.emplace_back(
            checkAgainst(*highest, CheckedQuantity::Velocity, Bound::AtMost, velocity)));
    if (smallest)
        checks.push_back(checkAgainst(*smallest, CheckedQuantity::Diameter, Bound::AtLeast, dn));
    if (const DesignLimit *slope = limit(LimitKind::MinSlopeAtMinDiameter))
        checks.push_back(
            checkAgainst(*slope, CheckedQuantity::Gradient, Bound::AtLeast, pipe.gradient));
    return checks;
}

namespace {

DesignCheck userBound(double velocity, Bound bound, double limit)
{
    DesignCheck check;
    check.reference = "velocity range";
    check.quantity = CheckedQuantity::Velocity;
    check.bound = bound;
    check.limit = limit;
    check.value = velocity;
    check.passed = bound == Bound::AtMost ? velocity <= limit : velocity >= limit;
    check.fromStandard = false;
    // The user's limit written out in as many digits as it has.
    for (int places = 4; places <= 20; ++places) {
        check.limitText = decimals(limit, places);
        try {
            if (readFloat(check.limitText, pointLocale()) == limit)
                break;
        } catch (const CalcError &) {
            break;
        }
    }
    return check;
}

} // namespace

std::vector<DesignCheck> velocityRangeChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest)
{
    std::vector<DesignCheck> checks;
    if (lowest)
        checks.push_back(userBound(velocity, Bound::AtLeast, *lowest));
    if (highest)
        checks.push_back(userBound(velocity, Bound::AtMost, *highest));
    return checks;
}

std::vector<DesignCheck> pressureSewerChecks(double velocity, std::optional<double> lowest,
                                             std::optional<double> highest)
{
    std::vector<DesignCheck> checks;
    auto standard = [&](LimitKind kind, Bound bound) {
        if (const DesignLimit *limit = findLimit(kind, Service::PressureSewer, 0, false, false))
            checks.push_back(checkAgainst(*limit, CheckedQuantity::Velocity, bound, velocity));
    };
    if (lowest)
        checks.push_back(userBound(velocity, Bound::AtLeast, *lowest));
    else
        standard(LimitKind::MinVelocity, Bound::AtLeast);
    if (highest)
        checks.push_back(userBound(velocity, Bound::AtMost, *highest));
    else
        standard(LimitKind::MaxVelocity, Bound::AtMost);
    return checks;
}

std::optional<double> lowestVelocity(std::optional<Service> service, std::optional<double> user)
{
    if (user || service != Service::PressureSewer)
        return user;
    return findLimit(LimitKind::MinVelocity, Service::PressureSewer, 0, false, false)->value;
}

std::optional<double> highestVelocity(std::optional<Service> service, std::optional<double> user)
{
    if (user || service != Service::PressureSewer)
        return user;
    return findLimit(LimitKind::MaxVelocity, Service::PressureSewer, 0, false, false)->value;
}

Service serviceOf(DesignPage page, const DesignOptions &options)
{
    if (options.service && serviceApplies(page, *options.service))
        return *options.service;
    return page == DesignPage::PartialFlowConcrete ? Service::Sewage : Service::StormOrCombined;
}

bool serviceApplies(DesignPage page, Service service)
{
    const bool pressure = service == Service::PressureSewer;
    return page == DesignPage::Pressure ? pressure : !pressure;
}

DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const NumberLocale &locale)
{
    return subjectOf(outcome, sizeText, fillText, velocityText, gradientText, std::string(),
                     locale);
}

DesignSubject subjectOf(const PageOutcome &outcome, const std::string &sizeText,
                        const std::string &fillText, const std::string &velocityText,
                        const std::string &gradientText, const std::string &flowText,
                        const NumberLocale &locale)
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
    std::optional<double> flow;
    for (const PageEvent &event : outcome.events) {
        if (event.kind != PageEvent::Kind::Write)
            continue;
        if (event.field == PageField::Velocity)
            velocity = static_cast<double>(event.value);
        else if (event.field == PageField::Gradient)
            gradient = static_cast<double>(event.value);
        else if (event.field == PageField::FlowM3s)
            flow = static_cast<double>(event.value);
    }
    subject.velocity = velocity ? velocity : typed(velocityText);
    subject.gradient = gradient ? gradient : typed(gradientText);
    subject.flow = flow ? flow : typed(flowText);
    return subject;
}

std::vector<DesignCheck> pageChecks(DesignPage page, const DesignOptions &options,
                                    const DesignSubject &subject)
{
    if (!options.checks || !subject.velocity)
        return {};
    if (page == DesignPage::Pressure) {
        if (options.service == Service::PressureSewer)
            return pressureSewerChecks(*subject.velocity, options.lowestVelocity,
                                       options.highestVelocity);
        return velocityRangeChecks(*subject.velocity, options.lowestVelocity,
                                   options.highestVelocity);
    }
    const Service service = serviceOf(page, options);
    if (!subject.gradient)
        return {};
    GravityCheckInput pipe;
    pipe.diameterMm = subject.diameterMm;
    pipe.fillRatio
        = page == DesignPage::PartialFlowConcrete ? subject.fillRatio.value_or(1.0) : 1.0;
    pipe.velocity = *subject.velocity;
    pipe.gradient = *subject.gradient;
    // A partly full pipe of a service designed flowing full: the same pipe flowing full at
    // its gradient, as the page computes a full section (a pipe at h/D 1 is that already).
    if (flowsFull(service) && pipe.fillRatio < 1.0 && subject.flow && pipe.gradient >= 0) {
        const double diameter = store(Extended(subject.diameterMm) / 1000);
        const GravityFlow full = partialPipeFromGradient(diameter, 1.0, pipe.gradient);
        pipe.flow = subject.flow;
        pipe.fullFlow = full.flow;
        pipe.fullVelocity = full.velocity;
    } else if (flowsFull(service) && page == DesignPage::FullFlowConcrete && subject.flow) {
        // The full-flow page's pipe flows full: its flow is its capacity (nothing to check
        // against it), named in the texts beside its velocity.
        pipe.fullFlow = subject.flow;
        pipe.fullVelocity = pipe.velocity;
    }
    return gravityChecks(service, pipe);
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
    // What pageChecks checks nothing on, whatever the page computed: no subject to read.
    const bool range = options.lowestVelocity || options.highestVelocity
        || options.service == Service::PressureSewer;
    if (!options.checks || (design == DesignPage::Pressure && !range))
        return {};
    const std::string &fill
        = design == DesignPage::PartialFlowConcrete ? texts[FieldRole::FillRatio] : std::string();
    const std::string &flow = design == DesignPage::PartialFlowConcrete ? texts[FieldRole::FlowM3s]
        : design == DesignPage::FullFlowConcrete ? texts.flow.cubicMetresPerSecond
                                                 : std::string();
    const DesignSubject subject
        = subjectOf(outcome, texts[FieldRole::Size], fill, texts[FieldRole::Velocity],
                    texts[FieldRole::Gradient], flow, texts.settings.locale);
    return pageChecks(design, options, subject);
}

} // namespace varnholt
