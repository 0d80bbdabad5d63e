// SPDX-License-Identifier: MIT
// The calculation table of a line as every front end shows it: the input columns by key and
// caption, the output columns with their captions and the digits they show, the failed
// checks' text, and the options read from their texts.
#pragma once

#include "hydraulics/line/sewerline.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnholt {

// The keys of the input columns, the first six required, and the captions each may have
// (folded: ASCII letters in lower case).
const std::vector<std::string> &lineInputKeys();
const std::vector<std::vector<std::string>> &lineInputCaptions();
constexpr std::size_t kRequiredLineInputs = 6;
// Whether input column k holds a number (lengths, levels, flows, areas, size, slope, invert);
// segment, from and to hold names.
bool lineInputIsNumber(std::size_t k);

using LineCellValue = double (*)(const LineRow &, const LineSegment &);

struct LineColumn {
    const char *key;
    const char *caption;
    const char *pattern; // the digits shown; empty: a text
    LineCellValue value; // null: a text (segment, from, to, checks)
};

// Every output column, checks last.
const std::vector<LineColumn> &lineColumns();
// The columns of a service: average_flow and kz for sewage, time and intensity for storm and
// combined.
std::vector<const LineColumn *> lineColumnsOf(LineService service);

// A column's cell of a row; the checks column gives the failed checks' text.
std::string lineCell(const LineColumn &column, const LineRow &row, const LineSegment &segment);

// "GB 50014-2021 5.2.4 应: h/D 0.6 > 0.55 (unconfirmed); warning: ...": the failed checks
// and the warnings; empty when all passed.
std::string failedLineChecks(const LineRow &row);

// The options as typed, with the command line's defaults.
struct LineOptionTexts {
    std::string service = "sewage"; // sewage, storm or combined
    std::string specificFlow;
    std::string kz = "auto";
    std::string rain; // A1,C,b,n or A1,C,b,n,F
    std::string returnPeriod = "1";
    std::string inletTime = "10";
    std::string startDepth;
    std::string connection = "crown";
    std::string minCover = "0.7";
    std::string sizes;
    std::string n;
};

// The options as a front end lists them: the key of LineOptionTexts' member in camel case,
// the command line's option, the caption, the default text, and for a choice its values
// with their captions.
struct LineOptionEntry {
    const char *key; // "specificFlow"
    const char *option; // "--specific-flow"
    const char *caption; // "比流量 L/(s·hm²)"
    const char *value; // the default text
    bool number; // a single number; false: a choice, a word ("auto") or a list ("A1,C,b,n")
    std::vector<std::pair<const char *, const char *>> choices; // value, caption
};
const std::vector<LineOptionEntry> &lineOptionEntries();

// An option that cannot be used: its name ("--rain") and why.
class LineOptionError : public std::runtime_error {
public:
    LineOptionError(std::string option, const std::string &message)
        : std::runtime_error(message), m_option(std::move(option))
    {
    }
    const std::string &option() const { return m_option; }

private:
    std::string m_option;
};

// Numbers with a point; throws LineOptionError.
LineOptions lineOptionsOf(const LineOptionTexts &texts);

} // namespace varnholt
