// SPDX-License-Identifier: MIT
// Extended-precision arithmetic with the faults raised as errors.
//
// Intermediate values are carried in the extended type (extended.h, a 64-bit significand);
// the values a calculation keeps are stored as double. C++ does not trap
// floating-point faults, so the operations that can fault check their operands or their
// result and throw: an invalid operation, a division by zero and an overflow are errors,
// while underflow, denormal operands and inexact results pass silently.
#pragma once

#include "common/numbers/extended.h"

namespace varnholt {

// Rounds an intermediate to the double that a calculation keeps. A NaN is an invalid
// operation; a value beyond the range of a double is an overflow.
double store(Extended x);

// Checks an intermediate result: an infinity is an overflow, a NaN an invalid operation.
Extended checked(Extended x);

// a / b. A zero divisor is a division by zero, or an invalid operation for 0 / 0.
Extended divide(Extended a, Extended b);

// Square root; a negative operand is an invalid operation.
Extended squareRoot(Extended x);

// Natural logarithm; a negative operand is an invalid operation, zero a division by zero.
Extended naturalLog(Extended x);

// e^x; a result beyond the extended range is an overflow, a tiny one underflows to 0.
Extended exponential(Extended x);

// Arc cosine in [0, pi]; an operand outside [-1, 1] is an invalid operation.
Extended arcCos(Extended x);

// Sine and cosine of an angle in radians; an infinite or NaN operand, or one beyond 2^20, is
// an invalid operation.
Extended sine(Extended x);
Extended cosine(Extended x);

} // namespace varnholt
