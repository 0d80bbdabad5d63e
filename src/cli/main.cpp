// SPDX-License-Identifier: MIT
// varnholt-calc: the pipe calculators of the window on the command line.
#include "cli/app.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    return varnholt::cli::run(argc, argv, std::cin, std::cout, std::cerr);
}
