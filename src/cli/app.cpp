// SPDX-License-Identifier: MIT
#include "cli/app.h"

#include "cli/batch.h"
#include "cli/checkedio.h"
#include "cli/commands.h"
#include "cli/commandwords.h"
#include "cli/conventions.h"
#include "cli/helptext.h"
#include "cli/linecommand.h"
#include "cli/materials.h"
#include "cli/messages.h"
#include "cli/names.h"
#include "cli/outputfile.h"
#include "cli/outputsetup.h"
#include "cli/parsertexts.h"
#include "cli/safetext.h"
#include "common/numbers/errors.h"
#include "hydraulics/pages/pageoutcome.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h> // close
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include <fcntl.h>

#ifndef VARNHOLT_VERSION
#define VARNHOLT_VERSION "0"
#endif

namespace varnholt::cli {

namespace {

// The full help lists each command as a section of its own, "Command pipe:", its options
// below it (help2man makes a man page section of each), without CLI11's group labels.
class ManualFormatter : public CLI::Formatter {
public:
    std::string make_expanded(const CLI::App *sub) const override
    {
        std::istringstream in(CLI::Formatter::make_expanded(sub));
        std::string out;
        std::string line;
        std::getline(in, line);
        out += "\n" + trf("Command %s:", { line }) + "\n";
        const std::string positionals = std::string("  ") + tr("Positionals") + ":";
        const std::string options = std::string("  ") + tr("Options") + ":";
        while (std::getline(in, line))
            if (line != positionals && line != options)
                out += line + '\n';
        return out;
    }
};

void addSettings(CLI::App *command, CommonOptions &c)
{
    command
        ->add_option("--formula", c.formula,
                     joinNames(pageNamesReading(SettingId::Formula), ", ", tr(" and "))
                         + tr(" friction formula: ") + joinNames(formulaNames(), ", ", tr(" or ")))
        ->capture_default_str();
    command->add_option("--wall", c.wall, tr("wall thickness in mm of steel pipes above DN 100"))
        ->capture_default_str();
    command
        ->add_option("--local-ratio", c.localRatio,
                     tr("local loss as a multiple of the friction loss"))
        ->capture_default_str();
    command
        ->add_option("--rating", c.rating,
                     tr("UPVC pressure rating in MPa: ")
                         + joinNames(ratingNames(), ", ", tr(" or ")))
        ->capture_default_str();
}

// The design checks and the friction methods; `range`: the velocity range of pressure pipes
// (the size command has its own --vmin and --vmax, which serve as the range).
void addDesign(CLI::App *command, CommonOptions &c, bool range)
{
    DesignTexts &d = c.design;
    command
        ->add_option("--standard", d.standard,
                     tr("design checks: gb (GB 50014-2021, the checks column) or none"))
        ->capture_default_str();
    command->add_option("--service", d.service,
                        tr("the service checked: sewage (the concrete-partial default), storm / "
                           "combined (the concrete-full default) or inlet on the concrete pages; "
                           "pressure-sewer on the pressure pipes"));
    if (range) {
        command->add_option("--vmin", d.vmin,
                            tr("pressure pipes: lowest design velocity, m/s (at most --vmax)"));
        command->add_option("--vmax", d.vmax, tr("pressure pipes: highest design velocity, m/s"));
    }
    command
        ->add_option("--method", d.method,
                     tr("friction: handbook (the page's formula), colebrook, hazen-williams or "
                        "chezy-manning (GB 50013-2018 7.2.2; pipes flowing full, from a flow)"))
        ->capture_default_str();
    command->add_option("--roughness", d.roughness,
                        tr("colebrook: equivalent roughness of the wall in mm (required)"));
    command
        ->add_option("--temperature", d.temperature,
                     tr("colebrook: water temperature in degrees C, for the viscosity"))
        ->capture_default_str();
    command->add_option("--c", d.c, tr("hazen-williams: the coefficient C (required)"));
    command->add_option("--n", d.n, tr("chezy-manning: Manning's n"))->capture_default_str();
    command
        ->add_option("--exponent", d.exponent,
                     tr("chezy-manning: the exponent y of C = R^y / n, 1/6 or pavlovsky"))
        ->capture_default_str();
    command->add_option("--zeta", d.zeta,
                        tr("local loss as sum(zeta) v^2/2g (GB 50013-2018 7.2.3) instead of the "
                           "ratio of the friction loss"));
}

void addPattern(CLI::App *command, CommonOptions &c)
{
    command
        ->add_option("--pattern", c.pattern,
                     tr("display pattern of every number, as on the settings page"))
        ->capture_default_str();
}

// More workers than this gain nothing and only hold more blocks of rows in memory.
constexpr unsigned kMaxJobs = 256;

struct Parsed {
    CommonOptions common;
    std::string format = "text";
    PipeOptions pipe;
    TableOptions table;
    SizeOptions size;
    FillOptions fill;
    std::string batchFile;
    BatchOptions batch;
    std::string lineFile;
    LineTexts line;
    std::string output; // -o FILE; empty: standard output
    OutputOptions outputs;
};

void addPipe(CLI::App &app, Parsed &p)
{
    CLI::App *c
        = app.add_subcommand("pipe", tr("one calculation of one page, printing its fields"));
    c->add_option("MATERIAL", p.pipe.material, tr("the page: ") + materialNames())->required();
    c->add_option("--size", p.pipe.size, tr("pipe size, an entry of the page's list (mm)"))
        ->required();
    c->add_option("--flow", p.pipe.flow, tr("flow in --unit"));
    c->add_option("--unit", p.pipe.unit, unitHelp());
    c->add_option("--length", p.pipe.length, tr("pipe length in m"))->capture_default_str();
    c->add_option("--slope", p.pipe.slope,
                  tr("hydraulic gradient i (concrete-full, concrete-partial mode 2)"));
    c->add_option("--fill", p.pipe.fill,
                  tr("fill ratio h/D, an entry of the list 0.10 to 1.00 (concrete-partial)"));
    c->add_option("--velocity", p.pipe.velocity, tr("velocity in m/s (concrete-partial mode 3)"));
    c->add_option("--mode", p.pipe.mode,
                  tr("concrete-partial calculation mode 1 to 5 (default: picked by the one of "
                     "--flow, --slope and --velocity given)"))
        ->check(plainInteger(1, 5));
    addSettings(c, p.common);
    addPattern(c, p.common);
    addDesign(c, p.common, true);
}

void addTable(CLI::App &app, Parsed &p)
{
    CLI::App *c = app.add_subcommand(
        "table", tr("a hydraulic table: every size against a range of flows or slopes"));
    c->add_option("MATERIAL", p.table.material, tr("the page: ") + materialNames())->required();
    c->add_option("--flows", p.table.flows, tr("flows FROM:TO:STEP (plain decimals) or one flow"));
    c->add_option("--slopes", p.table.slopes,
                  tr("gradients FROM:TO:STEP instead of flows (concrete-full)"));
    c->add_option("--unit", p.table.unit, unitHelp());
    c->add_option("--sizes", p.table.sizes, tr("sizes separated by commas, or all (default)"));
    c->add_option("--fills", p.table.fills,
                  tr("fill ratios separated by commas, or all (default; concrete-partial)"));
    c->add_option("--length", p.table.length, tr("pipe length in m for the losses"))
        ->capture_default_str();
    addSettings(c, p.common);
    addPattern(c, p.common);
    addDesign(c, p.common, true);
}

void addSize(CLI::App &app, Parsed &p)
{
    CLI::App *c = app.add_subcommand(
        "size", tr("every listed size for one flow, marking those within a velocity range"));
    c->add_option("MATERIAL", p.size.material, tr("the page: ") + materialNames())->required();
    c->add_option("--flow", p.size.flow, tr("flow in --unit"))->required();
    c->add_option("--unit", p.size.unit, unitHelp());
    c->add_option("--vmin", p.size.vmin,
                  tr("lowest velocity in m/s of the range (none: no lower bound)"));
    c->add_option("--vmax", p.size.vmax,
                  tr("highest velocity in m/s of the range (none: no upper bound)"));
    c->add_option("--fill", p.size.fill,
                  tr("fill ratio h/D (concrete-partial, required there unless --slope)"));
    c->add_option("--slope", p.size.slope,
                  tr("concrete-partial: size a sewer for the flow at this gradient: the fill of "
                     "every size, its checks, the smallest passing size marked"));
    c->add_option("--sizes", p.size.sizes,
                  tr("sizes separated by commas (those stocked), or all (default)"));
    c->add_option("--length", p.size.length, tr("pipe length in m for the losses"))
        ->capture_default_str();
    addSettings(c, p.common);
    addPattern(c, p.common);
    addDesign(c, p.common, false);
}

void addFill(CLI::App &app, Parsed &p)
{
    CLI::App *c = app.add_subcommand(
        "fill",
        tr("the fill ratio h/D at which a partly full concrete pipe (n = 0.014) carries a flow"));
    c->add_option("--size", p.fill.size,
                  tr("pipe diameter in mm, an entry of the concrete-partial list"))
        ->required();
    c->add_option("--slope", p.fill.slope, tr("hydraulic gradient i, above 0"))->required();
    c->add_option("--flow", p.fill.flow,
                  tr("flow in m3/s, above 0 and at most the section's peak flow"))
        ->required();
    addPattern(c, p.common);
}

void addBatch(CLI::App &app, Parsed &p)
{
    CLI::App *c = app.add_subcommand(
        "batch", tr("one pipe segment per CSV row; results as CSV, with the summed head loss"));
    c->add_option("FILE", p.batchFile, tr("the CSV file, or - for standard input"))->required();
    c->add_option("--delimiter", p.batch.delimiter,
                  tr("the cells' separator: , ; or tab (default: picked from the header)"));
    c->add_option("--encoding", p.batch.encoding,
                  tr("the file's encoding: utf-8 (a byte-order mark is skipped), gb18030 or gbk"))
        ->capture_default_str();
    c->add_option("--decimal", p.batch.decimal,
                  tr("the numbers' decimal mark: . or , (default: , in a file separated by "
                     "semicolons, . otherwise)"));
    c->add_option("--thousands", p.batch.thousands,
                  tr("the numbers' thousands mark: . , or none (default: a number that reads "
                     "differently with one is refused)"));
    c->add_option("--unit", p.batch.unit,
                  tr("the flow unit of rows whose unit cell is empty or missing, unless the flow "
                     "column's header names one (流量(L/s)): ")
                      + unitHelp());
    c->add_flag("--no-total", p.batch.noTotal,
                tr("no last row with the summed head loss and the rows it holds"));
    c->add_option("--jobs", p.batch.jobs,
                  tr("worker threads (default: the cores this process may use)"))
        ->check(plainInteger(1, kMaxJobs));
    addSettings(c, p.common);
    addPattern(c, p.common);
    addDesign(c, p.common, true);
}

// The command's format: the one given, else text (batch: CSV).
Format commandFormat(const CLI::App &app, const Parsed &p)
{
    if (app.count("--format") == 0 && app.got_subcommand("batch"))
        return Format::Csv;
    return formatNamed(p.format);
}

int dispatch(const CLI::App &app, Parsed &p, const Streams &io)
{
    p.common.format = commandFormat(app, p);
    if (app.got_subcommand("pipe"))
        return runPipe(p.pipe, p.common, io);
    if (app.got_subcommand("table"))
        return runTable(p.table, p.common, io);
    if (app.got_subcommand("size"))
        return runSize(p.size, p.common, io);
    if (app.got_subcommand("fill"))
        return runFill(p.fill, p.common, io);
    if (app.got_subcommand("line"))
        return runLineFile(p.lineFile, p.line, p.common, io);
    if (p.batchFile == "-")
        return runBatch(io.in, tr("standard input"), p.common, p.batch, io);
#ifdef _WIN32
    // Bytes as they are: no CRLF turned into LF, no Ctrl+Z taken for the end.
    const int fd = ::open(p.batchFile.c_str(), O_RDONLY | O_BINARY);
#else
    const int fd = ::open(p.batchFile.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0)
        throw UsageError(p.batchFile, std::strerror(errno));
    CheckedInput buffer(fd, true);
    std::istream file(&buffer);
    return runBatch(file, p.batchFile, p.common, p.batch, io);
}

int usageError(std::ostream &err, const std::string &message)
{
    err << "varnholt-calc: " << escapeControls(message) << '\n'
        << tr("Run 'varnholt-calc --help' for the commands and options.") << '\n';
    return kExitUsage;
}

} // namespace

namespace {

// The program's options and commands, into `p`.
void addCommands(CLI::App &app, Parsed &p)
{
    // CLI11 reads /name as an option on Windows by default, which takes an absolute file name
    // (batch /data/x.csv under wine, an MSYS shell) for an unknown option. The subcommands copy
    // the setting when they are added, so it comes first.
    app.allow_windows_style_options(false);
    app.footer(materialsHelp() + footer());
    auto formatter = std::make_shared<ManualFormatter>();
    translateHelp(app, *formatter);
    app.formatter(formatter);
    app.require_subcommand(1, 1);
    app.fallthrough();
    app.set_version_flag("-V,--version", std::string("varnholt-calc ") + VARNHOLT_VERSION,
                         tr("Display program version information and exit"));
    app.add_option("--format", p.format,
                   tr("output format: text, csv, json or xlsx (batch: csv unless given; xlsx: "
                      "a workbook, to -o FILE.xlsx)"))
        ->check(CLI::Validator(
            [](std::string &name) -> std::string {
                try {
                    (void)formatNamed(name);
                    return {};
                } catch (const UsageError &error) {
                    return error.detail();
                }
            },
            "FORMAT"));
    addOutputOptions(app, p.outputs);
    app.add_option("-o,--output", p.output,
                   tr("write the output to FILE (through a temporary file renamed at the end)"))
        ->type_name("FILE");
    addPipe(app, p);
    addTable(app, p);
    addSize(app, p);
    addFill(app, p);
    addBatch(app, p);
    addLineCommand(app, p.lineFile, p.line);
    translateGroups(app);
    takeLastValues(app);
}

// The command word: help [COMMAND], or one of the commands; anything else is named. The
// exit status when the word settles the run (help, or a word that is no command).
std::optional<int> answerCommandWord(const CLI::App &app, const std::vector<std::string> &args,
                                     std::ostream &out, std::ostream &err)
{
    const std::size_t at = commandAt(args);
    if (at != std::string::npos && args[at] == "help") {
        if (at + 1 >= args.size()) {
            out << app.help("", CLI::AppFormatMode::All);
            return kExitOk;
        }
        const std::string &topic = args[at + 1];
        if (topic == "help") {
            out << tr("Usage") << ": varnholt-calc help [" << tr("COMMAND") << "]\n\n"
                << trf("Prints the whole help, or the help of one command: %s.", { commandList() })
                << '\n';
            return kExitOk;
        }
        if (isCommand(topic)) {
            out << app.get_subcommand(topic)->help();
            return kExitOk;
        }
        return usageError(
            err, trf("help: unknown command '%s'; the commands are %s", { topic, commandList() }));
    }
    if (at != std::string::npos && !isCommand(args[at])) {
        std::string nearest;
        std::size_t best = std::string::npos;
        for (const char *c : kCommands)
            if (const std::size_t d = editDistance(args[at], c); d < best) {
                best = d;
                nearest = c;
            }
        return usageError(err,
                          trf("unknown command '%s'; did you mean '%s'? The commands are %s",
                              { args[at], nearest, commandList() }));
    }
    const bool asksForHelp = std::any_of(args.begin(), args.end(), [](const std::string &a) {
        return a == "-h" || a == "--help" || a == "--help-all" || a == "-V" || a == "--version";
    });
    if (at == std::string::npos && !asksForHelp)
        return usageError(err, trf("a command is required: one of %s", { commandList() }));
    if (const std::string unknown = unknownOption(app, args, at); !unknown.empty())
        return usageError(err, unknown);
    return std::nullopt;
}

// Parses the arguments and runs the command, its output to -o FILE or `out`.
int parseAndRun(CLI::App &app, Parsed &p, std::vector<std::string> args, const Terminals &on,
                std::istream &in, std::ostream &out, std::ostream &err)
{
    const std::vector<std::string> typed = args;
    std::reverse(args.begin(), args.end()); // CLI11 takes them last first
    app.parse(args);
    const Format format = commandFormat(app, p);
    setUpOutputStyle(format, p.outputs, p.output, p.common,
                     { typed, app.got_subcommand("fill"), app.got_subcommand("pipe") }, on.out);
    std::unique_ptr<OutputFile> file;
    if (!p.output.empty() && p.output != "-")
        file = std::make_unique<OutputFile>(p.output);
    CommandOutput output(file ? file->stream() : out, format, p.outputs, !file && on.out,
                         on.codeset);
    const Streams io{ in, output.stream(), err };
    const int status = dispatch(app, p, io);
    if (const std::string failed = output.finish(); !failed.empty()) {
        err << "varnholt-calc: " << failed << '\n';
        return kExitUsage;
    }
    if (file)
        if (const int error = file->commit(); error != 0) {
            err << writeErrorText(error);
            return kExitUsage;
        }
    return status;
}

} // namespace

namespace {

// The program, its messages' language chosen: the command's output to `out`, the help to
// `shown`.
int runCommand(int argc, const char *const *argv, const Terminals &on, const RunStreams &io)
{
    std::istream &in = io.in;
    std::ostream &out = io.out;
    std::ostream &shown = io.shown;
    std::ostream &err = io.err;
    for (int k = 1; k < argc; ++k) {
        if (!isUtf8(argv[k])) {
            err << "varnholt-calc: "
                << trf("argument %s holds bytes that are not UTF-8", { std::to_string(k) }) << '\n';
            return kExitUsage;
        }
    }
    std::vector<std::string> args = splitEmptyValues(argc, argv);
    Parsed p;
    CLI::App app(description(), "varnholt-calc");
    addCommands(app, p);
    if (const std::optional<int> answered = answerCommandWord(app, args, shown, err))
        return *answered;
    try {
        return parseAndRun(app, p, std::move(args), on, in, out, err);
    } catch (const CLI::CallForHelp &) {
        shown << (app.get_subcommands().empty() ? app.help("", CLI::AppFormatMode::All)
                                                : app.help());
        return kExitOk;
    } catch (const CLI::CallForAllHelp &) {
        shown << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::CallForVersion &) {
        shown << "varnholt-calc " << VARNHOLT_VERSION << '\n';
        return kExitOk;
    } catch (const CLI::ExtrasError &) {
        return usageError(err, unexpectedArguments(app.remaining(true)));
    } catch (const CLI::ParseError &error) {
        const std::string reworded = parseErrorText(error);
        return usageError(err, reworded.empty() ? parserMessage(error.what()) : reworded);
    } catch (const UsageError &error) {
        err << "varnholt-calc: " << escapeControls(error.what()) << '\n';
        return kExitUsage;
    } catch (const CalcError &error) {
        // A fault of the arithmetic that no command expects: reported as the window would.
        err << "varnholt-calc: " << errorBoxText(error.message()) << '\n';
        return kExitFailed;
    } catch (const std::exception &error) {
        err << "varnholt-calc: " << escapeControls(error.what()) << '\n';
        return kExitFailed;
    }
}

} // namespace

int run(int argc, const char *const *argv, std::istream &in, std::ostream &out, std::ostream &err,
        Terminals terminals)
{
    terminals.codeset = setUpLocale(argc, argv);
    return onTerminals(terminals, { in, out, out, err },
                       [&](const RunStreams &io) { return runCommand(argc, argv, terminals, io); });
}

} // namespace varnholt::cli
