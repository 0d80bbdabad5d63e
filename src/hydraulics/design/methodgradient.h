// SPDX-License-Identifier: MIT
// The gradient of a pipe flowing full by a chosen friction method: the handbook's formulas of
// the pages, or one of the water-supply standard's (see frictionmethods.h).
#pragma once

#include <optional>
#include <string>

namespace varnholt {

enum class FrictionMethod {
    Handbook, // the page's own formula: the pages' results as they are
    ColebrookWhite, // Darcy-Weisbach with Colebrook-White, GB 50013-2018 7.2.2-1/-2
    HazenWilliams, // GB 50013-2018 7.2.2-6
    ChezyManning, // Chezy with Manning's n, GB 50013-2018 7.2.2-3/-4
};

// What a method needs beside the pipe. Values that appendix A of the standard tabulates by
// material (roughness, C, n) were not at hand and must be given, except n, which defaults to
// the handbook's n of the concrete pages (0.013 flowing full).
struct MethodParameters {
    std::optional<double> roughnessMm; // Colebrook-White: equivalent roughness, mm
    double celsius = 10.0; // Colebrook-White: water temperature for the viscosity
    std::optional<double> hazenWilliamsC;
    double manningN = 0.013; // Chezy: the handbook's full-pipe n of reinforced concrete
    bool pavlovsky = false; // Chezy: the Pavlovsky exponent instead of y = 1/6
};

struct MethodResult {
    double gradient = 0.0;
    std::string refusal; // why the method cannot give a gradient; empty when it does
};

// The gradient of a full pipe of inner diameter `diameter` (m) carrying `flow` (m3/s) at
// `velocity` (m/s) by `method` (not Handbook). Refuses a flow that is not positive and a
// parameter that is missing or out of its range.
MethodResult methodGradient(FrictionMethod method, const MethodParameters &parameters, double flow,
                            double velocity, double diameter);

} // namespace varnholt
