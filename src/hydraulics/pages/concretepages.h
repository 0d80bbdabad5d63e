// SPDX-License-Identifier: MIT
// The calculations of the two reinforced-concrete gravity-pipe pages, flowing full and flowing
// partly full, as pure functions of the pages' texts. Defaults are the window's state at start.
#pragma once

#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"

#include <string>

namespace varnholt {

struct FullFlowConcreteInput {
    FlowTexts flow;
    std::string size; // the picked nominal diameter (mm), read as a whole number
    std::string length; // m
    std::string gradient; // the gradient field, read only when no flow (or a zero one) is given
    PageSettings settings; // local-loss ratio, pattern and separators
};

// Checks in order: a flow or a gradient, the size, the length; then reads the length and the
// local-loss ratio. A non-zero flow in m3/s is written back first and gives velocity and
// gradient; otherwise the gradient gives velocity and flow, and the flow is written back
// after it is solved. Then Gradient, FrictionLoss, LocalLoss, TotalLoss, Velocity.
PageOutcome calculateFullFlowConcrete(const FullFlowConcreteInput &input);

// The same texts where the caller keeps them, recorded into an outcome the caller keeps.
struct FullFlowConcreteTexts {
    const FlowTexts &flow;
    const std::string &size;
    const std::string &length;
    const std::string &gradient;
    const PageSettings &settings;
};
void calculateFullFlowConcrete(const FullFlowConcreteTexts &texts, PageOutcome &outcome);

// The calculation modes of the partly-full page, numbered as the page lists them.
enum class PartialFlowMode {
    None = 0, // no mode chosen
    FromFlow = 1, // flow, size and fill ratio give velocity and gradient
    FromGradient = 2, // gradient, size and fill ratio give flow and velocity
    FromVelocity = 3, // velocity, size and fill ratio give flow and gradient
    FlowAndVelocity = 4, // offered, not computed
    VelocityAndGradient = 5, // offered, not computed
};

// Which of the page's fields are inputs of a mode (enabled in the window).
struct PartialFlowInputs {
    bool flow = false;
    bool size = false;
    bool fillRatio = false;
    bool velocity = false;
    bool gradient = false;
};
PartialFlowInputs partialFlowInputs(PartialFlowMode mode);

struct PartialFlowConcreteInput {
    PartialFlowMode mode = PartialFlowMode::FromFlow;
    std::string flow; // m3/s
    std::string size; // the picked diameter (mm), read as a decimal number
    std::string fillRatio; // h/D
    std::string velocity; // m/s
    std::string gradient;
    std::string length; // m
    PageSettings settings; // local-loss ratio, pattern and separators
};

// Reads the local-loss ratio first, then checks the mode, the length, the mode's own input,
// the size and the fill ratio, in that order. Writes the two solved values of FlowM3s,
// Velocity, Gradient in that order (the input stays as typed), then FrictionLoss, LocalLoss
// and TotalLoss.
PageOutcome calculatePartialFlowConcrete(const PartialFlowConcreteInput &input);

} // namespace varnholt
