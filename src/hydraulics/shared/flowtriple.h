// SPDX-License-Identifier: MIT
#pragma once

namespace varnholt {

// One flow held in three units at once. It lives only inside one handler: built from the
// flow fields, used, written back and forgotten.
struct FlowTriple {
    double cubicMetresPerHour = 0.0; // m3/h
    double cubicMetresPerSecond = 0.0; // m3/s
    double litresPerSecond = 0.0; // l/s

    // The other two units derived from the one given (3600, 1000 and 3.6), each computed in
    // extended precision and stored as a double; a unit beyond the range of a double
    // throws OverflowError.
    static FlowTriple fromCubicMetresPerHour(double m3h);
    static FlowTriple fromCubicMetresPerSecond(double m3s);
    static FlowTriple fromLitresPerSecond(double ls);
};

} // namespace varnholt
