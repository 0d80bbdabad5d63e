// SPDX-License-Identifier: MIT
// Manning's formula for reinforced-concrete round pipes: flowing full (n = 0.013) from a
// flow or from a gradient, and partly full (n = 0.014) at a fill ratio h/D in three
// directions. Diameters in m, flows in m3/s, velocities in m/s, gradients in m per m.
#pragma once

namespace varnholt {

// The state of one gravity pipe; every value is stored as a double.
struct GravityFlow {
    double flow = 0.0; // m3/s
    double velocity = 0.0; // m/s
    double gradient = 0.0; // m of head per m of pipe
};

// Full pipe, forward: v = 4 Q / (pi D^2), i = (v / K)^2; a negative flow gives a negative
// velocity and a positive gradient.
GravityFlow fullPipeFromFlow(double diameter, double flow);

// Full pipe, backward: v = sqrt(i) K, Q = pi D^2 v / 4. A negative gradient is an invalid
// operation.
GravityFlow fullPipeFromGradient(double diameter, double gradient);

// Partly full, from the flow: v = Q / A, i = (v / K)^2.
GravityFlow partialPipeFromFlow(double diameter, double ratio, double flow);

// Partly full, from the gradient: v = i^0.5 K, Q = v A. A negative gradient is an invalid
// operation.
GravityFlow partialPipeFromGradient(double diameter, double ratio, double gradient);

// Partly full, from the velocity: Q = v A, i = (v / K)^2.
GravityFlow partialPipeFromVelocity(double diameter, double ratio, double velocity);

} // namespace varnholt
