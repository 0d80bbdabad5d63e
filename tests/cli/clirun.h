// SPDX-License-Identifier: MIT
// Runs varnholt-calc in the test's own process, with its input, output and error streams
// held in strings.
#pragma once

#include "cli/app.h"

#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline CliOutcome runCalc(const std::vector<std::string> &args, const std::string &input = {})
{
    std::vector<const char *> argv{ "varnholt-calc" };
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliOutcome outcome;
    outcome.status = varnholt::cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// The lines of a CSV output (CRLF ends).
inline QStringList csvLines(const std::string &out)
{
    QStringList lines = QString::fromStdString(out).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
