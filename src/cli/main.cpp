// SPDX-License-Identifier: MIT
// varnholt-calc: the pipe calculators of the window on the command line.
#include "cli/app.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    // The same bytes as elsewhere: no CR added before each LF (CSV rows end in CRLF already).
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    return varnholt::cli::run(argc, argv, std::cin, std::cout, std::cerr);
}
