// SPDX-License-Identifier: MIT
// The command line of varnholt-calc: its commands and options, parsed with CLI11.
#pragma once

#include <istream>
#include <ostream>

namespace varnholt::cli {

// Runs varnholt-calc with these arguments and streams; returns the exit status (0 all
// computed, 1 some calculation failed or was refused, 2 the command line or the input could
// not be used).
int run(int argc, const char *const *argv, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace varnholt::cli
