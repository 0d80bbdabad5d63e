// SPDX-License-Identifier: MIT
// The commands of varnholt-calc, over options already split by the command-line parser.
// Each checks its options (throwing UsageError that names the option), calculates, writes
// its rows and returns the exit status.
#pragma once

#include "cli/design.h"
#include "cli/output.h"
#include "cli/pagecalc.h"
#include "cli/usage.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace varnholt::cli {

enum ExitStatus : int {
    kExitOk = 0, // everything computed
    kExitFailed = 1, // some calculation failed or was refused
    kExitUsage = 2, // the command line or the input file could not be used
    kExitChecks = 3, // everything computed, but a result failed a design check
};

// The exit status of a command whose calculations all finished (or not), with or without a
// failed design check: a failed calculation outweighs a failed check.
int exitStatus(bool allDone, bool allPassed);

// The options that every calculating command takes.
struct CommonOptions {
    Format format = Format::Text;
    std::string formula = "shevelev";
    std::string wall = "10";
    std::string localRatio = "0.3";
    std::string rating = "0.63";
    std::string pattern = "0.####";
    DesignTexts design;
};

struct PipeOptions {
    std::string material;
    std::string size;
    std::string flow;
    std::string unit; // m3/h, m3/s or l/s; empty: m3/h (the partly-full page: m3/s)
    std::string length = "1";
    std::string slope;
    std::string fill;
    std::string velocity;
    // The partly-full page's calculation mode, 1 to 5; 0: the one that the flow, slope or
    // velocity given picks.
    int mode = 0;
};

struct TableOptions {
    std::string material;
    std::string flows;
    std::string slopes;
    std::string unit; // m3/h, m3/s or l/s; empty: m3/h (the partly-full page: m3/s)
    std::string sizes; // empty: all
    std::string fills; // empty: all
    std::string length = "1";
};

struct SizeOptions {
    std::string material;
    std::string flow;
    std::string unit; // m3/h, m3/s or l/s; empty: m3/h (the partly-full page: m3/s)
    std::string vmin;
    std::string vmax;
    std::string fill;
    std::string slope; // concrete-partial: size the sewer for the flow at this slope
    std::string length = "1";
    std::string sizes; // the sizes to list, entries of the page's list; empty: all
};

struct FillOptions {
    std::string size;
    std::string slope;
    std::string flow;
};

struct Streams {
    std::istream &in;
    std::ostream &out;
    std::ostream &err;
};

// The notices that the window would show, on standard error, each after `where`: those after
// which the page went on, and the closing one.
void reportMessage(const PageResult &result, const std::string &where, const Streams &io);

int runPipe(const PipeOptions &options, const CommonOptions &common, const Streams &io);
int runTable(const TableOptions &options, const CommonOptions &common, const Streams &io);
int runSize(const SizeOptions &options, const CommonOptions &common, const Streams &io);
// The refusal of fill and sewer sizing for a gradient or a flow not above 0: the message on
// standard error, false.
bool gravityInputsArePositive(double gradient, double flow, const Streams &io);
int runFill(const FillOptions &options, const CommonOptions &common, const Streams &io);
// size concrete-partial --flow Q --slope I: every listed diameter at the depth that carries
// Q, its checks, and the smallest that passes them marked; exit 3 when none passes.
int runSewerSizing(const SizeOptions &options, const CommonOptions &common, const Streams &io);

// The page inputs of one pipe calculation; throws UsageError naming the option that cannot
// be used (a size not in the page's list, an option that the page or the partly-full
// page's mode does not have, ...). Without a mode, the partly-full page takes the one
// that the only one given of flow (1), slope (2) and velocity (3) picks.
PageInput pipeInput(const PipeOptions &options, const MaterialInfo &material,
                    const PageSettings &settings);
// The same into `in`, whose texts keep their memory (a batch reuses one per worker).
void fillPipeInput(const PipeOptions &options, const MaterialInfo &material,
                   const PageSettings &settings, PageInput &in);

// The inputs and the settings that a pipe calculation used, as "name, text" (the settings
// that the material's page reads only), for the pipe command to echo.
std::vector<std::pair<std::string, std::string>> pipeInputsUsed(const PageInput &in,
                                                                const MaterialInfo &m);
// The friction method and zeta, when given, stand in place of the formula and the local-loss
// ratio (the method after the local loss on a page without a formula).
std::vector<std::pair<std::string, std::string>>
pipeSettingsUsed(const PageSettings &settings, const MaterialInfo &m,
                 const FrictionOptions &friction = {});

// The partly-full page's mode as its list shows it ("1 Q+DN+h/D => v+i"); modes 1 to 3.
const char *partialModeText(int mode);

// Checks that the flow, length, slope and velocity that are given read as numbers; throws
// UsageError naming the first that does not.
void checkPipeNumbers(const PipeOptions &options);

// The settings page as the common options give it; throws UsageError for a setting that
// cannot be used.
PageSettings pageSettings(const CommonOptions &common);

// Checks that `text` reads as a number; throws UsageError "<option>: <reader's message>".
void checkNumber(const std::string &option, const std::string &text);

// The material named on the command line; throws UsageError naming the choices.
const MaterialInfo &materialNamed(const std::string &name);

// The flow unit named "m3/h", "m3/s" or "l/s".
FlowUnit flowUnitNamed(const char *option, const std::string &name);

} // namespace varnholt::cli
