// SPDX-License-Identifier: MIT
// The flow panel's convert button as a procedure: the flow priority rule, then the flow
// written back in all three units.
#pragma once

#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"

namespace varnholt {

// Writes FlowM3h, FlowM3s, FlowLs from the first filled field; nothing when all are empty.
PageOutcome convertFlow(const FlowTexts &flow, const PageSettings &settings = {});

} // namespace varnholt
