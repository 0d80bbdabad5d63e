// SPDX-License-Identifier: MIT
#include "cli/design.h"

#include "cli/pagerows.h"

#include "cli/commands.h"
#include "cli/usage.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/frictionmethods.h"
#include "hydraulics/pages/pressurepage.h"

#include <nlohmann/json.hpp>

namespace varnholt::cli {

namespace {

double numberOf(const std::string &option, const std::string &text)
{
    checkNumber(option, text);
    return readFloat(text, NumberLocale{});
}

std::optional<double> optionalNumber(const std::string &option, const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    return numberOf(option, text);
}

// The service named by --service; none for an empty text.
std::optional<Service> serviceNamed(const std::string &name)
{
    if (name == "sewage")
        return Service::Sewage;
    if (name == "storm" || name == "combined")
        return Service::StormOrCombined;
    if (name == "inlet")
        return Service::Inlet;
    if (name == "pressure-sewer")
        return Service::PressureSewer;
    if (!name.empty())
        throw UsageError("--service",
                         "'" + name
                             + "' is not one of sewage, storm, combined, inlet, "
                               "pressure-sewer");
    return std::nullopt;
}

// An empty range fails every velocity: refused, whichever end the standard gives.
void checkVelocityRange(const DesignOptions &options, const DesignTexts &t)
{
    const std::optional<double> lowest = lowestVelocity(options.service, options.lowestVelocity);
    const std::optional<double> highest = highestVelocity(options.service, options.highestVelocity);
    if (!lowest || !highest || *lowest <= *highest)
        return;
    auto standard = [](LimitKind kind, const char *which) {
        const DesignLimit *limit = findLimit(kind, Service::PressureSewer, 0, false, false);
        return limitReference(*limit) + "'s " + which + " velocity " + limit->valueText;
    };
    throw UsageError(options.lowestVelocity ? "--vmin" : "--vmax",
                     (options.lowestVelocity ? t.vmin : standard(LimitKind::MinVelocity, "lowest"))
                         + " is above "
                         + (options.highestVelocity ? "--vmax " + t.vmax
                                                    : standard(LimitKind::MaxVelocity, "highest"))
                         + "; the range is VMIN to VMAX");
}

} // namespace

DesignSettings designSettings(const DesignTexts &t)
{
    DesignSettings s;
    if (t.standard != "gb" && t.standard != "none")
        throw UsageError("--standard", "'" + t.standard + "' is not one of gb, none");
    s.options.checks = t.standard == "gb";
    s.options.service = serviceNamed(t.service);
    s.options.lowestVelocity = optionalNumber("--vmin", t.vmin);
    s.options.highestVelocity = optionalNumber("--vmax", t.vmax);
    checkVelocityRange(s.options, t);

    if (t.method == "colebrook")
        s.friction.method = FrictionMethod::ColebrookWhite;
    else if (t.method == "hazen-williams")
        s.friction.method = FrictionMethod::HazenWilliams;
    else if (t.method == "chezy-manning")
        s.friction.method = FrictionMethod::ChezyManning;
    else if (t.method != "handbook")
        throw UsageError("--method",
                         "'" + t.method
                             + "' is not one of handbook, colebrook, hazen-williams, "
                               "chezy-manning");
    auto only = [&](FrictionMethod method, const char *option, const std::string &text,
                    const std::string &defaultText, const char *name) {
        if (s.friction.method != method && text != defaultText)
            throw UsageError(option, std::string("applies to --method ") + name + " only");
    };
    only(FrictionMethod::ColebrookWhite, "--roughness", t.roughness, "", "colebrook");
    only(FrictionMethod::ColebrookWhite, "--temperature", t.temperature, "10", "colebrook");
    only(FrictionMethod::HazenWilliams, "--c", t.c, "", "hazen-williams");
    only(FrictionMethod::ChezyManning, "--n", t.n, "0.013", "chezy-manning");
    only(FrictionMethod::ChezyManning, "--exponent", t.exponent, "1/6", "chezy-manning");
    s.friction.parameters.roughnessMm = optionalNumber("--roughness", t.roughness);
    s.friction.parameters.celsius = numberOf("--temperature", t.temperature);
    s.friction.parameters.hazenWilliamsC = optionalNumber("--c", t.c);
    s.friction.parameters.manningN = numberOf("--n", t.n);
    if (t.exponent != "1/6" && t.exponent != "pavlovsky")
        throw UsageError("--exponent", "'" + t.exponent + "' is not one of 1/6, pavlovsky");
    s.friction.parameters.pavlovsky = t.exponent == "pavlovsky";
    if (s.friction.method == FrictionMethod::ColebrookWhite && !s.friction.parameters.roughnessMm)
        throw UsageError("--roughness",
                         "is required for --method colebrook (the equivalent "
                         "roughness in mm of the pipe's wall)");
    if (s.friction.method == FrictionMethod::HazenWilliams && !s.friction.parameters.hazenWilliamsC)
        throw UsageError("--c", "is required for --method hazen-williams");
    s.friction.zetaSum = optionalNumber("--zeta", t.zeta);
    if (s.friction.zetaSum && !(*s.friction.zetaSum >= 0.0))
        throw UsageError("--zeta", "the sum of the coefficients must be 0 or more");
    return s;
}

void checkDesignApplies(const DesignSettings &s, const PageInput &in)
{
    switch (frictionRefusal(pageEntry(in.material), !in.flow.empty(), s.friction)) {
    case FrictionRefusal::None:
        return;
    case FrictionRefusal::NotFullPipe:
        throw UsageError("--method",
                         "applies to pipes flowing full (the pressure pipes and "
                         "concrete-full)");
    case FrictionRefusal::NoFlow:
        break;
    }
    throw UsageError("--method",
                     "needs a flow: the gradient of concrete-full from a "
                     "--slope is the handbook's");
}

void checkDesignOptionsApply(const DesignSettings &s, Material material)
{
    const DesignPage page = designPageOf(pageEntry(material));
    const char *name = pageEntry(material).name;
    if (s.options.service && !serviceApplies(page, *s.options.service))
        throw UsageError("--service",
                         page == DesignPage::Pressure
                             ? std::string("applies to ") + name
                                 + " as pressure-sewer only (the gravity services are those "
                                   "of concrete-full and concrete-partial)"
                             : std::string("pressure-sewer applies to the pressure pipes, not ")
                                 + name);
    if (page != DesignPage::Pressure && (s.options.lowestVelocity || s.options.highestVelocity))
        throw UsageError(s.options.lowestVelocity ? "--vmin" : "--vmax",
                         std::string("applies to the pressure pipes; ") + name
                             + " is checked against the velocities of GB 50014-2021");
}

std::vector<std::pair<std::string, std::string>> methodUsed(const FrictionOptions &friction)
{
    const NumberLocale point;
    auto number = [&](double value) { return formatGeneral(value, point); };
    const MethodParameters &p = friction.parameters;
    std::vector<std::pair<std::string, std::string>> used;
    switch (friction.method) {
    case FrictionMethod::Handbook:
        break;
    case FrictionMethod::ColebrookWhite:
        used.push_back({ "method", "colebrook" });
        used.push_back({ "roughness", p.roughnessMm ? number(*p.roughnessMm) : "" });
        used.push_back({ "temperature", number(p.celsius) });
        break;
    case FrictionMethod::HazenWilliams:
        used.push_back({ "method", "hazen-williams" });
        used.push_back({ "c", p.hazenWilliamsC ? number(*p.hazenWilliamsC) : "" });
        break;
    case FrictionMethod::ChezyManning:
        used.push_back({ "method", "chezy-manning" });
        used.push_back({ "n", number(p.manningN) });
        used.push_back({ "exponent", p.pavlovsky ? "pavlovsky" : "1/6" });
        break;
    }
    return used;
}

Column checksColumn()
{
    Column column = listedColumn(ColumnId::Checks);
    column.json = true;
    return column;
}

std::string checksJson(const std::vector<DesignCheck> &checks)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DesignCheck &c : checks) {
        nlohmann::ordered_json object;
        object["clause"] = c.reference;
        object["quantity"] = quantityName(c.quantity);
        object["relation"] = c.bound == Bound::AtMost ? "<=" : ">=";
        object["limit"] = c.limit;
        object["value"] = c.value;
        object["passed"] = c.passed;
        object["strength"] = strengthName(c.strength);
        object["outcome"] = outcomeName(c);
        object["confirmation"] = c.confirmation == Confirmation::StandardText ? "standard"
            : c.confirmation == Confirmation::Secondary                       ? "secondary"
                                                                              : "unconfirmed";
        object["text"] = checkText(c);
        list.push_back(std::move(object));
    }
    return list.dump();
}

std::string checksCell(const std::vector<DesignCheck> &checks, Format format)
{
    return format == Format::Json ? checksJson(checks) : failedChecksText(checks);
}

} // namespace varnholt::cli
