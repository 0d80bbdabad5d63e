// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace varnholt {

// A finite non-zero extended value as (-1)^negative * mantissa * 2^exponent, mantissa >= 2^63.
struct ExtendedParts {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

} // namespace varnholt
