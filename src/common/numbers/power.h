// SPDX-License-Identifier: MIT
#pragma once

#include "common/numbers/checked.h"

namespace varnholt {

// base^exponent, the power function of every formula:
// - an exponent of 0 gives 1;
// - a zero base with a positive exponent gives 0;
// - a whole-numbered exponent is computed by repeated multiplication (binary powering),
//   its reciprocal for a negative exponent;
// - any other exponent as exp(exponent * ln(base)), so a negative base is an invalid
//   operation and a zero base with a negative exponent a division by zero.
Extended power(Extended base, Extended exponent);

// base^exponent by repeated squaring and multiplication; the reciprocal for exponent < 0.
Extended intPower(Extended base, long long exponent);

} // namespace varnholt
