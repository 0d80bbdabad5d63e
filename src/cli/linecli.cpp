// SPDX-License-Identifier: MIT
// The line command's options on the command line.
#include "cli/linecommand.h"

#include "cli/messages.h"

#include <CLI/CLI.hpp>

namespace varnholt::cli {

void addLineCommand(CLI::App &app, std::string &file, LineTexts &t)
{
    CLI::App *c = app.add_subcommand(
        "line", tr("the hydraulic calculation table of a sewer line, one CSV row per segment"));
    c->add_option("FILE", file, tr("the CSV file, or - for standard input"))->required();
    c->add_option("--service", t.options.service,
                  tr("sewage (at the design fill), storm or combined (full)"))
        ->capture_default_str();
    c->add_option("--specific-flow", t.options.specificFlow,
                  tr("sewage per hectare of area, L/(s hm2) (比流量)"));
    c->add_option("--kz", t.options.kz,
                  tr("total variation coefficient: auto (the table, interpolated) or "
                     "a value"))
        ->capture_default_str();
    c->add_option("--rain", t.options.rain,
                  tr("storm formula A1,C,b,n[,F]: q = F A1 (1 + C lg P) / (t + b)^n, F = 167"));
    c->add_option("--return-period", t.options.returnPeriod, tr("P in years"))
        ->capture_default_str();
    c->add_option("--t1", t.options.inletTime, tr("inlet time in minutes (5 to 15 usual)"))
        ->capture_default_str();
    c->add_option("--start-depth", t.options.startDepth,
                  tr("depth to the invert where a branch starts without invert_from (default: the "
                     "minimum cover over the crown)"));
    c->add_option("--connection", t.options.connection,
                  tr("at the nodes: crown (crowns level) or water"))
        ->capture_default_str();
    c->add_option("--min-cover", t.options.minCover, tr("minimum cover over the crown, m"))
        ->capture_default_str();
    c->add_option("--sizes", t.options.sizes,
                  tr("the sizes to choose from, mm, separated by commas"));
    c->add_option("--n", t.options.n,
                  tr("Manning's n (default: the concrete page's, 0.014 or 0.013)"));
    c->add_option("--profile", t.profile, tr("write the main line's profile to FILE.svg"));
    c->add_option("--delimiter", t.delimiter,
                  tr("the cells' separator: , ; or tab (default: picked from the header)"));
    c->add_option("--encoding", t.encoding,
                  tr("the file's encoding: utf-8 (a byte-order mark is skipped), gb18030 or gbk"))
        ->capture_default_str();
}

} // namespace varnholt::cli
