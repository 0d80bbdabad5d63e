// SPDX-License-Identifier: MIT
// The design options of the calculating commands: the checks against the drainage standard
// (the `checks` column), the service, the velocity range of pressure pipes, and the friction
// method and local losses of the water-supply standard.
#pragma once

#include "cli/output.h"
#include "cli/pagecalc.h"
#include "hydraulics/design/designchecks.h"
#include "hydraulics/design/methodgradient.h"
#include "hydraulics/record/pagerecord.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnholt::cli {

// The options as typed.
struct DesignTexts {
    std::string standard = "gb"; // gb (GB 50014-2021) or none
    std::string service; // sewage, storm, combined, inlet, pressure-sewer; empty: the page's
    std::string vmin; // the velocity range of pressure pipes, m/s
    std::string vmax;
    std::string method = "handbook"; // handbook, colebrook, hazen-williams, chezy-manning
    std::string roughness; // mm, colebrook
    std::string temperature = "10"; // degrees C, colebrook
    std::string c; // hazen-williams
    std::string n = "0.013"; // chezy-manning
    std::string exponent = "1/6"; // chezy-manning: 1/6 or pavlovsky
    std::string zeta; // the sum of the local-loss coefficients
};

struct DesignSettings {
    DesignOptions options;
    FrictionOptions friction;

    // The options of the core's page calculation.
    CalculationOptions calculation() const { return { friction, options }; }
};

// Reads the options; throws UsageError naming the one that cannot be used.
DesignSettings designSettings(const DesignTexts &texts);

// Throws UsageError when the method or the local losses do not apply to the page (the
// standard's methods take full pipes from a flow; the local losses need a velocity).
void checkDesignApplies(const DesignSettings &settings, const PageInput &input);

// The friction method in force with its parameters, as "name, text" ("method colebrook",
// "roughness 0.1", "temperature 10"); empty for the page's own formula.
std::vector<std::pair<std::string, std::string>> methodUsed(const FrictionOptions &friction);

// Throws UsageError naming an option that the material does not read: a service that its
// page cannot be checked as, a velocity range on a concrete page.
void checkDesignOptionsApply(const DesignSettings &settings, Material material);

// The checks column: in text and CSV the failed checks ("; " between them), empty when all
// pass; in JSON an array of every check as an object.
Column checksColumn();
std::string checksCell(const std::vector<DesignCheck> &checks, Format format);

// Every check as its outcome ("passed", "warning", "failed") and its text.
std::vector<std::pair<std::string, std::string>>
checkOutcomes(const std::vector<DesignCheck> &checks);

// The JSON objects of the checks: clause, quantity, relation (of a passing value to the
// limit), limit, value, passed, strength (required, advisory), outcome (passed, warning,
// failed), confirmation (standard, secondary, unconfirmed), text.
std::string checksJson(const std::vector<DesignCheck> &checks);

} // namespace varnholt::cli
