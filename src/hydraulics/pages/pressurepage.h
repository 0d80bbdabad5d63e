// SPDX-License-Identifier: MIT
// The calculation of a pressure-pipe page (steel, cast iron, asbestos-cement, plastic, UPVC),
// as a pure function of the page's texts. One entry serves all five materials:
//
//     PressurePageInput input;            // the window's state at start
//     input.flow.cubicMetresPerHour = "36";
//     input.size = "100";
//     input.length = "1000";
//     PageOutcome out = calculatePressurePipe(PressureMaterial::Steel, input);
//     // out.events: FlowM3h "36", FlowM3s "0.01", FlowLs "10", Gradient, ..., Velocity
//
// The order of reads: flow (priority rule), size, inner diameter (with a notice when the size
// is outside the material's table), length, local-loss ratio, wall thickness (steel above
// 100 mm only), then the flow sign check. Every input is read and checked before the first
// field is written, so a notice or an error up to the flow write-back writes nothing. Then:
// the flow in three units, the gradient, friction, local and total loss, and the velocity.
#pragma once

#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"

#include <string>
#include <vector>

namespace varnholt {

enum class PressureMaterial { Steel, CastIron, AsbestosCement, Plastic, Upvc };

// Every pressure material, in the order of the window's pages.
inline constexpr PressureMaterial kPressureMaterials[]
    = { PressureMaterial::Steel, PressureMaterial::CastIron, PressureMaterial::AsbestosCement,
        PressureMaterial::Plastic, PressureMaterial::Upvc };

struct PressurePageInput {
    FlowTexts flow;
    std::string size; // the picked entry of the size list; empty when none is picked
    std::string length; // m
    PageSettings settings;
};

// Writes FlowM3h, FlowM3s, FlowLs, Gradient, FrictionLoss, LocalLoss, TotalLoss, Velocity.
PageOutcome calculatePressurePipe(PressureMaterial material, const PressurePageInput &input);

// The same texts where the caller keeps them, and the outcome recorded into one that the
// caller keeps too (a batch reuses both from row to row).
struct PressurePageTexts {
    const FlowTexts &flow;
    const std::string &size;
    const std::string &length;
    const PageSettings &settings;
};
void calculatePressurePipe(PressureMaterial material, const PressurePageTexts &texts,
                           PageOutcome &outcome);

// The calculation inner diameter in mm that the page takes for a picked size (the size itself
// where the material's table has no entry for it).
double pressureInnerDiameterMm(PressureMaterial material, int size, UpvcRating rating);

// The sizes the material's list offers, in list order: nominal diameters in mm (UPVC: outside
// diameters; asbestos-cement: the calculation inner diameters themselves).
const std::vector<int> &pressureSizes(PressureMaterial material);

} // namespace varnholt
