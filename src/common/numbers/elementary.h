// SPDX-License-Identifier: MIT
// The elementary functions of the extended type, written with its basic operations only (no
// libm, no x87 transcendental instruction), so that each gives the same bits on every CPU.
//
// Each works in a pair of extended numbers (about 128 bits) and rounds once at the end: the
// result lies within one unit in the last place of the exact value and is the correctly
// rounded one except where the exact value lies within about 10^-22 relative of a midpoint.
// The arguments are not checked (checked.h does that).
#pragma once

#include "common/numbers/extended.h"

namespace varnholt::elementary {

// ln x for a finite x > 0.
Extended log(Extended x);

// e^x for a finite x; infinity above the range, 0 where the result falls below the normal
// range (a subnormal result is flushed to zero).
Extended exp(Extended x);

// arccos x in [0, pi] for x in [-1, 1].
Extended acos(Extended x);

// sin x and cos x for |x| <= 2^20.
Extended sin(Extended x);
Extended cos(Extended x);

} // namespace varnholt::elementary
