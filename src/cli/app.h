// SPDX-License-Identifier: MIT
// The command line of varnholt-calc: its commands and options, parsed with CLI11.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace varnholt::cli {

// Which of the output streams are terminals: output to a terminal follows a Chinese locale's
// GB codeset, and a workbook is never written to one.
struct Terminals {
    bool out = false;
    bool err = false;
    std::string codeset; // a Chinese locale's GB codeset (set by run)
};

// Runs varnholt-calc with these arguments and streams; returns the exit status (0 all
// computed, 1 some calculation failed or was refused, 2 the command line or the input could
// not be used).
int run(int argc, const char *const *argv, std::istream &in, std::ostream &out, std::ostream &err,
        Terminals terminals = {});

} // namespace varnholt::cli
