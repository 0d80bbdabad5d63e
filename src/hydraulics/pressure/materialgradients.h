// SPDX-License-Identifier: MIT
// The hydraulic gradients of asbestos-cement, plastic and UPVC pipe. Inputs: velocity v
// (m/s), flow q (m3/s), inner diameter d (m); the result in m of head per m of pipe.
// Floating-point faults are thrown as errors: a zero velocity on asbestos-cement divides by
// zero, a negative flow on plastic or UPVC asks for a fractional power of a negative number.
#pragma once

namespace varnholt {

// Shevelev's formula for asbestos-cement: 0.000561 v^2 / d^1.19 * (1 + 3.51/v)^0.19.
double asbestosCementGradient(double v, double d);

// Plastic water-supply pipe: 0.000915 q^1.774 / d^4.774.
double plasticGradient(double q, double d);

// UPVC pipe: 0.000875 q^1.761 / d^4.761.
double upvcGradient(double q, double d);

} // namespace varnholt
