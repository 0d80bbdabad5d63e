// SPDX-License-Identifier: MIT
// varnholt-calc: the pipe calculators of the window on the command line. Its standard
// streams check every read and write: output that could not be written, to the last byte of
// the final flush and close, ends the program with status 2 as coreutils do.
#include "cli/app.h"
#include "cli/checkedio.h"
#include "cli/commands.h"
#include "cli/outputencoding.h"
#include "cli/terminalsafe.h"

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
    // On a terminal no control character of the input may act: everything is written out.
    // A terminal of a Chinese GB codeset is given GB18030, whose bytes are no C1 controls.
    const bool utf8 = chineseLocaleCodeset().empty();
    ControlEscapingOutput outEscaped(outBuffer, utf8);
    ControlEscapingOutput errEscaped(errBuffer, utf8);
    const bool outTerminal = ::isatty(STDOUT_FILENO) == 1;
    const bool errTerminal = ::isatty(STDERR_FILENO) == 1;
    std::istream in(&inBuffer);
    std::ostream out(outTerminal ? static_cast<std::streambuf *>(&outEscaped) : &outBuffer);
    std::ostream err(errTerminal ? static_cast<std::streambuf *>(&errEscaped) : &errBuffer);
    const Terminals terminals{ outTerminal, errTerminal, {} };
    int status = run(argc, argv, in, out, err, terminals);
    if (outTerminal)
        outEscaped.finish();
    if (const int error = outBuffer.finish(); error != 0) {
        err << writeErrorText(error);
        status = kExitUsage;
    }
    err.flush();
    if (errTerminal)
        errEscaped.finish();
    if (errBuffer.finish() != 0)
        status = kExitUsage;
    return status;
}
