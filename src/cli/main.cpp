// SPDX-License-Identifier: MIT
// varnholt-calc: the pipe calculators of the window on the command line. Its standard
// streams check every read and write: output that could not be written, to the last byte of
// the final flush and close, ends the program with status 2 as coreutils do.
#include "cli/app.h"
#include "cli/checkedio.h"
#include "cli/commands.h"

#include <istream>
#include <ostream>
#include <string>

#include <unistd.h>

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
    using namespace varnholt::cli;
    CheckedInput inBuffer(STDIN_FILENO);
    CheckedOutput outBuffer(STDOUT_FILENO);
    CheckedOutput errBuffer(STDERR_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const Terminals terminals{ ::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, {} };
    int status = run(argc, argv, in, out, err, terminals);
    if (const int error = outBuffer.finish(); error != 0) {
        err << writeErrorText(error);
        status = kExitUsage;
    }
    err.flush();
    if (errBuffer.finish() != 0)
        status = kExitUsage;
    return status;
}
