// SPDX-License-Identifier: MIT
#include "hydraulics/shared/fullpipe.h"

namespace varnholt {

double fullPipeVelocity(double q, double d, double factor)
{
    return store(divide(EXT(4.0) * q, kTablePi * d * d) * factor);
}

} // namespace varnholt
