// SPDX-License-Identifier: MIT
#include "cli/design.h"

#include "cli/messages.h"
#include "cli/pagerows.h"

#include "cli/commands.h"
#include "cli/materials.h"
#include "cli/names.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/design/frictionmethods.h"
#include "hydraulics/pages/pressurepage.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstring>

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
        throw refusedName(
            "--service", name,
            plainEntries({ "sewage", "storm", "combined", "inlet", "pressure-sewer" }));
    return std::nullopt;
}

// An empty range fails every velocity: refused, whichever end the standard gives.
void checkVelocityRange(const DesignOptions &options, const DesignTexts &t)
{
    const std::optional<double> lowest = lowestVelocity(options.service, options.lowestVelocity);
    const std::optional<double> highest = highestVelocity(options.service, options.highestVelocity);
    if (!lowest || !highest || *lowest <= *highest)
        return;
    // "GB 50014-2021 5.2.5's lowest velocity 0.6", of the pressure sewers.
    auto standard = [](LimitKind kind, const char *text) {
        const DesignLimit *limit = findLimit(kind, Service::PressureSewer, 0, false, false);
        return trf(text, { limitReference(*limit), limit->valueText });
    };
    throw UsageError(options.lowestVelocity ? "--vmin" : "--vmax",
                     trf("%s is above %s; the range is VMIN to VMAX",
                         { options.lowestVelocity
                               ? t.vmin
                               : standard(LimitKind::MinVelocity, N_("%s's lowest velocity %s")),
                           options.highestVelocity ? "--vmax " + t.vmax
                                                   : standard(LimitKind::MaxVelocity,
                                                              N_("%s's highest velocity %s")) }));
}

} // namespace

DesignSettings designSettings(const DesignTexts &given)
{
    DesignSettings s;
    // The names in any case.
    DesignTexts t = given;
    for (std::string *name : { &t.standard, &t.service, &t.method, &t.exponent })
        *name = foldedName(*name);
    if (t.standard != "gb" && t.standard != "none")
        throw refusedName("--standard", given.standard, plainEntries({ "gb", "none" }));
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
        throw refusedName(
            "--method", given.method,
            plainEntries({ "handbook", "colebrook", "hazen-williams", "chezy-manning" }));
    auto only = [&](FrictionMethod method, const char *option, const std::string &text,
                    const std::string &defaultText, const char *name) {
        if (s.friction.method != method && text != defaultText)
            throw UsageError(option, trf("applies to --method %s only", { name }));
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
        throw refusedName("--exponent", given.exponent, plainEntries({ "1/6", "pavlovsky" }));
    s.friction.parameters.pavlovsky = t.exponent == "pavlovsky";
    if (s.friction.method == FrictionMethod::ColebrookWhite && !s.friction.parameters.roughnessMm)
        throw UsageError("--roughness",
                         tr("is required for --method colebrook (the equivalent "
                            "roughness in mm of the pipe's wall)"));
    if (s.friction.method == FrictionMethod::HazenWilliams && !s.friction.parameters.hazenWilliamsC)
        throw UsageError("--c", tr("is required for --method hazen-williams"));
    s.friction.zetaSum = optionalNumber("--zeta", t.zeta);
    if (s.friction.zetaSum && !(*s.friction.zetaSum >= 0.0))
        throw UsageError("--zeta", tr("the sum of the coefficients must be 0 or more"));
    return s;
}

void checkDesignApplies(const DesignSettings &s, const PageInput &in)
{
    switch (frictionRefusal(pageEntry(in.material), !in.flow.empty(), s.friction)) {
    case FrictionRefusal::None:
        return;
    case FrictionRefusal::NotFullPipe:
        throw UsageError("--method",
                         tr("applies to pipes flowing full (the pressure pipes and "
                            "concrete-full)"));
    case FrictionRefusal::NoFlow:
        break;
    }
    throw UsageError("--method",
                     tr("needs a flow: the gradient of concrete-full from a "
                        "--slope is the handbook's"));
}

void checkDesignOptionsApply(const DesignSettings &s, Material material)
{
    const DesignPage page = designPageOf(pageEntry(material));
    const char *name = pageEntry(material).name;
    if (s.options.service && !serviceApplies(page, *s.options.service))
        throw UsageError(
            "--service",
            page == DesignPage::Pressure
                ? trf("applies to %s as pressure-sewer only (the gravity services "
                      "are those of concrete-full and concrete-partial)",
                      { name })
                : trf("pressure-sewer applies to the pressure pipes, not %s", { name }));
    if (page != DesignPage::Pressure && (s.options.lowestVelocity || s.options.highestVelocity))
        throw UsageError(s.options.lowestVelocity ? "--vmin" : "--vmax",
                         trf("applies to the pressure pipes; %s is checked against the "
                             "velocities of GB 50014-2021",
                             { name }));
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

namespace {

// A number as nlohmann's dump writes it (its own shortest digits that read back the same).
// The limits come from a few standards' values, row after row: the texts of the last few
// numbers are kept on each thread (matched bit for bit).
void appendJsonNumber(std::string &out, double value)
{
    struct Kept {
        std::uint64_t bits = 0;
        std::string text;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t next = 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (const Kept &k : kept)
        if (!k.text.empty() && k.bits == bits) {
            out += k.text;
            return;
        }
    Kept &slot = kept[next];
    next = (next + 1) % kKept;
    slot.bits = bits;
    slot.text = nlohmann::json(value).dump();
    out += slot.text;
}

} // namespace

std::string checksJson(const std::vector<DesignCheck> &checks)
{
    // Written straight, member by member, as nlohmann's compact dump of the same objects.
    std::string out = "[";
    out.reserve(checks.size() * 512); // about what a check takes: one allocation a cell
    for (const DesignCheck &c : checks) {
        if (out.size() > 1)
            out += ',';
        out += "{\"clause\":";
        appendJsonString(out, c.reference);
        out += ",\"quantity\":";
        appendJsonString(out, quantityName(c.quantity));
        out += c.bound == Bound::AtMost ? ",\"relation\":\"<=\"" : ",\"relation\":\">=\"";
        out += ",\"limit\":";
        appendJsonNumber(out, c.limit);
        out += ",\"value\":";
        appendJsonNumber(out, c.value);
        out += c.passed ? ",\"passed\":true" : ",\"passed\":false";
        out += ",\"strength\":";
        appendJsonString(out, strengthName(c.strength));
        out += ",\"outcome\":";
        appendJsonString(out, outcomeName(c));
        out += ",\"confirmation\":";
        out += c.confirmation == Confirmation::StandardText ? "\"standard\""
            : c.confirmation == Confirmation::Secondary     ? "\"secondary\""
                                                            : "\"unconfirmed\"";
        out += ",\"text\":";
        thread_local std::string text; // keeps its memory from check to check
        text.clear();
        appendCheckText(text, c);
        appendJsonString(out, text);
        out += '}';
    }
    out += ']';
    return out;
}

std::vector<std::pair<std::string, std::string>>
checkOutcomes(const std::vector<DesignCheck> &checks)
{
    std::vector<std::pair<std::string, std::string>> outcomes;
    for (const DesignCheck &c : checks)
        outcomes.emplace_back(outcomeName(c), checkText(c));
    return outcomes;
}

std::string checksCell(const std::vector<DesignCheck> &checks, Format format)
{
    return format == Format::Json ? checksJson(checks) : failedChecksText(checks);
}

} // namespace varnholt::cli
