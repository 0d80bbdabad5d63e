// SPDX-License-Identifier: MIT
// The line command: the hydraulic calculation table of a whole sewer line from a spreadsheet
// file of its segments, and its longitudinal profile as SVG.
#pragma once

#include "cli/commands.h"

#include <istream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace varnholt::cli {

// The options as typed; checked when the command runs.
struct LineTexts {
    std::string service = "sewage"; // sewage, storm or combined
    std::string specificFlow; // L/(s hm2)
    std::string kz = "auto";
    std::string rain; // A1,C,b,n or A1,C,b,n,F
    std::string returnPeriod = "1";
    std::string inletTime = "10"; // t1, min
    std::string startDepth;
    std::string connection = "crown";
    std::string minCover = "0.7";
    std::string sizes;
    std::string n;
    std::string profile; // FILE.svg
    std::string delimiter;
    std::string encoding = "utf-8";
};

// The keys of the input columns (the first six required) and the captions each may have.
const std::vector<std::string> &lineInputColumns();
const std::vector<std::vector<std::string>> &lineColumnCaptions();

// Reads the segments from `in` (named `source` in messages), writes one row per segment in
// flow order, and the profile when asked. Exit 2 for a file or option that cannot be used
// (every bad cell named by its line and column), 3 when a required check failed.
// The line command and its options, filling `file` and `texts`.
void addLineCommand(CLI::App &app, std::string &file, LineTexts &texts);

// runLine on the file named `file`, or on standard input for "-".
int runLineFile(const std::string &file, const LineTexts &texts, const CommonOptions &common,
                const Streams &io);

int runLine(std::istream &in, const std::string &source, const LineTexts &texts,
            const CommonOptions &common, const Streams &io);

} // namespace varnholt::cli
