// SPDX-License-Identifier: MIT
// The line command: the hydraulic calculation table of a whole sewer line from a spreadsheet
// file of its segments, and its longitudinal profile as SVG.
#pragma once

#include "cli/commands.h"
#include "hydraulics/line/linetable.h"

#include <istream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace varnholt::cli {

// The options as typed (checked when the command runs), and where the input and profile go.
struct LineTexts {
    LineOptionTexts options;
    std::string profile; // FILE.svg
    std::string delimiter;
    std::string encoding = "utf-8";
};

// The line command and its options, filling `file` and `texts`.
void addLineCommand(CLI::App &app, std::string &file, LineTexts &texts);

// runLine on the file named `file`, or on standard input for "-".
int runLineFile(const std::string &file, const LineTexts &texts, const CommonOptions &common,
                const Streams &io);

int runLine(std::istream &in, const std::string &source, const LineTexts &texts,
            const CommonOptions &common, const Streams &io);

} // namespace varnholt::cli
