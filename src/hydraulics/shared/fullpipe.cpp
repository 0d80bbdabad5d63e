// SPDX-License-Identifier: MIT
#include "hydraulics/shared/fullpipe.h"

namespace varnholt {

double fullPipeVelocity(double q, double d, double factor)
{
    return store(divide(4.0L * q, kTablePi * d * d) * factor);
}

} // namespace varnholt
