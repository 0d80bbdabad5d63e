// SPDX-License-Identifier: MIT
#include "cli/helptext.h"

#include "cli/messages.h"

#include "hydraulics/catalogue/catalogue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace varnholt::cli {

std::string description()
{
    return tr("varnholt-calc - hydraulic calculations of water pipes, as the Varnholt window makes "
              "them.\n"
              "Every number is written exactly as the window writes it for the same inputs and "
              "display pattern.");
}

// The catalogue's help notes, for the message catalogue (their translations are looked up by
// the catalogue's texts; a test checks that each has one).
[[maybe_unused]] const char *const kHelpNotes[] = {
    N_("pressure pipes; the flow in any unit"),
    N_("reinforced concrete flowing full, n = 0.013; from a flow or a --slope"),
    N_("reinforced concrete partly full, n = 0.014; the flow in m3/s, modes\n"
       "  1 Q+DN+h/D => v+i, 2 DN+h/D+i => Q+v, 3 DN+h/D+v => Q+i; modes 4 and 5 are refused as\n"
       "  in the window"),
};

std::string materialsHelp()
{
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const PageEntry &page : pageCatalogue()) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto &g) { return g.first == page.helpNote; });
        if (group == groups.end())
            group = groups.insert(groups.end(), { page.helpNote, {} });
        group->second.emplace_back(page.name);
    }
    std::string text = tr("Materials:\n");
    for (std::size_t k = 0; k < groups.size(); ++k)
        text += "  " + joinNames(groups[k].second, ", ", ", ") + " (" + tr(groups[k].first.c_str())
            + ")" + (k + 1 < groups.size() ? ",\n" : ". ");
    return text
        + tr("Sizes and fill ratios are those of the window's lists.\n"
             "  Materials may also be named by their page's caption (钢管, 铸铁管, ...). Without\n"
             "  --mode, concrete-partial takes the mode that the one of --flow (1), --slope (2)\n"
             "  and --velocity (3) given picks. An option that the material or the mode does not\n"
             "  read is refused; the settings page's options apply to every material.\n\n");
}

std::string unitHelp()
{
    std::vector<std::string> units = flowUnitNames();
    units.front() += tr(" (default)");
    std::vector<std::string> ownFlow;
    for (const PageEntry &page : pageCatalogue())
        if (!page.usesFlowPanel)
            ownFlow.emplace_back(page.name);
    return joinNames(units, ", ", tr(" or ")) + "; " + joinNames(ownFlow, ", ", tr(" and ")) + ": "
        + flowUnit(FlowUnit::CubicMetresPerSecond).name;
}

// The sections of the help after the options, each translated whole.
const char *const kFooterSections[] = {
    N_("Output:\n"
       "  --format text (default) prints aligned columns under the window's captions; csv prints\n"
       "  RFC 4180 CSV in UTF-8 with the column keys as header; json prints an object with\n"
       "  \"columns\" (key and caption of each column) and \"rows\" (one object per row, every "
       "value a\n"
       "  text exactly as printed), and for pipe \"status\" (done, notice, error), \"message\",\n"
       "  \"inputs\" and \"settings\" (what the calculation used; the text format prints these "
       "two\n"
       "  too), for batch \"total_loss\". Column keys: size, fill, flow_m3h, flow_m3s, flow_ls,\n"
       "  gradient, gradient_1000, velocity, friction_loss, local_loss, total_loss, in_range,\n"
       "  error, checks; batch adds row and material; fill prints size, gradient, flow_m3s, fill,\n"
       "  velocity, peak_flow_m3s, peak_fill, upper_fill (the second depth above the full-pipe\n"
       "  flow, with a trailer design_depth naming the lower one as the design's; in CSV a\n"
       "  column design_depth instead, so that it is one table); size --slope\n"
       "  prints size, fill, flow_m3s, velocity, gradient, peak_flow_m3s, selected, error, checks\n"
       "  (storm, combined and inlet service also full_flow_m3s and full_velocity before\n"
       "  selected).\n"
       "  --format xlsx writes a workbook to -o FILE.xlsx: the numbers as numbers, shown as the\n"
       "  other formats write them, under the window's captions, and a sheet of the inputs and\n"
       "  settings. --header keys|captions names the columns; --bom, or --output-encoding\n"
       "  gb18030, writes CSV that Excel opens with its Chinese header intact.\n"
       "  -o FILE writes the output to a temporary file beside FILE, flushed to the disk and\n"
       "  renamed to FILE when the command has run (removed if SIGINT, SIGTERM or SIGHUP stops\n"
       "  it); a symbolic link is followed and the file it names replaced; a FIFO, device or\n"
       "  terminal is written directly. On a terminal every control character of the input is\n"
       "  written out (\\x1b, \\u009b, NUL as \\0), and so it is in error messages in every\n"
       "  format; data cells written to a file or a pipe keep their bytes."),
    N_("Design checks:\n"
       "  pipe, table, size and batch check each result against GB 50014-2021 (--standard none:\n"
       "  no checks): concrete-partial as sewage (5.2.4 fill, 5.2.7 and 5.2.5 velocity),\n"
       "  concrete-full as storm or combined flowing full (5.2.7 and 5.2.5 velocity), both the\n"
       "  minimum size and its slope (5.2.10). --service sewage, storm, combined or inlet (a\n"
       "  gully connection, 5.2.10's DN 200 at 0.01) changes the service of the concrete pages;\n"
       "  storm, combined and inlet pipes are checked flowing full, their capacity against the\n"
       "  flow. Pressure pipes are checked against --vmin and --vmax, and with --service\n"
       "  pressure-sewer against 5.2.9's 0.7 to 2.0 m/s where no end is given. Each limit carries\n"
       "  the standard's word: a failed required limit (应) fails the design (exit status 3), a\n"
       "  failed advisory one (宜: 5.2.5, 5.2.9, 5.2.10) is a warning. A minimum velocity failed\n"
       "  at the minimum size of 5.2.10 is a warning naming 5.2.7 item 4 (anti-silting or\n"
       "  cleaning measures); size --slope then selects that size when no size passes. The\n"
       "  checks column lists the failed checks and the warnings, e.g. 'GB 50014-2021 5.2.4 应:\n"
       "  h/D 0.8355 > 0.55 (unconfirmed)'; JSON lists every check as an object with its\n"
       "  strength and outcome. A limit not confirmed against the standard's text is marked as\n"
       "  unconfirmed."),
    N_("Batch files:\n"
       "  A header row names the columns: material, size, flow, unit, length (required), and\n"
       "  slope, fill, velocity, mode, formula, wall, local_ratio, rating, pattern (optional; an\n"
       "  empty cell takes the command-line setting), in any case or by the window's captions\n"
       "  (管材, 材质, 流量, 管道长度(m), ...). The flow's header may name its unit (流量(m3/h),\n"
       "  flow [L/s], 流量(升/秒)); the unit column may then be left out, and so with --unit,\n"
       "  the unit of rows without one. Sizes may be written DN100. Other columns (an id, notes) "
       "are passed through: those\n"
       "  before the known ones after row, those among them after fill, those after them at the\n"
       "  end. Trailing empty columns are ignored. The cells are separated by commas,\n"
       "  semicolons or tabs, picked from the header unless --delimiter is given; in a file\n"
       "  separated by semicolons numbers may have a decimal comma. --decimal , or . and\n"
       "  --thousands . , or none name the marks; without them a number whose value depends on\n"
       "  them (1.500, 1,200, 1.200,50) is refused, naming both. The file is UTF-8 (with or\n"
       "  without a byte-order mark) or, with --encoding gb18030 (or gbk), GB18030. A row that\n"
       "  cannot be computed gets its message in the error column, and the rest are still\n"
       "  computed; \"row N\" is the line of the file on which the row starts. Rows of only\n"
       "  separators, empty lines and totals rows (合计, 总计, 小计) are skipped. The last row\n"
       "  holds the sum of the total head losses, added in row order, and in its error column\n"
       "  \"rows N, failed_rows M\": the rows it holds and those left out because they failed\n"
       "  (JSON: total_loss and total); --no-total leaves it out. Rows and fields are limited to\n"
       "  256 KiB and 64 KiB. --jobs N workers compute blocks of rows (default: every core this\n"
       "  process may use); the output is the same for any N."),
    N_("Sewer lines:\n"
       "  line FILE.csv computes the hydraulic calculation table of a sewer line: one row per\n"
       "  segment (columns segment, from, to, length, ground_from, ground_to required; flow, "
       "area,\n"
       "  point_flow, runoff, size, slope, invert_from optional; or their Chinese captions "
       "管段编号,\n"
       "  起点, 终点, 管长, 起点地面标高, 终点地面标高, 本段流量, 汇水面积, 集中流量, 径流系数, "
       "管径,\n"
       "  坡度, 起点管内底标高), the segments forming a tree that drains to one outlet. Sewage "
       "flows\n"
       "  accumulate with Kz of GB 50014-2021 4.1.15 interpolated; storm flows by the rational\n"
       "  method, q = 167 A1 (1 + C lg P) / (t + b)^n at t = t1 + the time of flow. Each segment\n"
       "  takes the smallest size, not below those entering it, and the flattest slope that "
       "passes\n"
       "  the checks, following the ground where it falls more steeply; a size or slope cell "
       "fixes\n"
       "  it. Levels connect crown to crown (--connection water: water surfaces) and never above\n"
       "  the lowest incoming invert. The rows come in flow order, after n and the outlet;\n"
       "  --profile FILE.svg draws the main line's profile on an A4 sheet."),
    N_("Exit status:\n"
       "  0 everything was computed; 1 a calculation failed or was refused (its message is on\n"
       "  standard error, naming the row in a batch); 2 the command line or the input file could\n"
       "  not be used (the message names the option, or the row and column), the input could not\n"
       "  be read (read error) or the output could not be written (write error, to the last byte\n"
       "  of the final flush and close); 3 everything was computed but a design check failed (a\n"
       "  warning does not count): for pipe and batch any result, for the listings of table and\n"
       "  size no row passes every check, for line a required (应) check; 128 + N the signal N\n"
       "  ended the program (141 SIGPIPE on a closed pipe, 130 SIGINT, 143 SIGTERM, 129 SIGHUP).\n"
       "  When several apply, 2 goes before 1 and 1 before 3: a batch with a failed row and a\n"
       "  failed check ends with 1, one whose output could not be written with 2."),
    N_("Examples:\n"
       "  varnholt-calc pipe steel --size 100 --flow 10 --unit l/s --length 1000\n"
       "  varnholt-calc pipe concrete-partial --size 600 --fill 0.5 --slope 0.002\n"
       "  varnholt-calc table upvc --flows 1:10:0.5 --unit l/s --sizes 50,63,75 --format csv\n"
       "  varnholt-calc table concrete-full --slopes 0.001:0.01:0.001 --sizes 600\n"
       "  varnholt-calc size upvc --flow 5 --unit l/s --vmin 0.6 --vmax 1.5\n"
       "  varnholt-calc fill --size 800 --slope 0.002 --flow 0.4\n"
       "  varnholt-calc size concrete-partial --flow 0.03 --slope 0.003\n"
       "  varnholt-calc pipe plastic --size 110 --flow 5 --unit l/s --method colebrook --roughness "
       "0.01\n"
       "  varnholt-calc batch segments.csv -o results.csv\n"
       "  varnholt-calc batch --encoding gbk --jobs 2 segments.csv --format json\n"
       "  varnholt-calc line sewers.csv --specific-flow 2.5 --profile profile.svg\n"
       "  varnholt-calc help batch"),
};

std::string footer()
{
    std::string text;
    for (const char *section : kFooterSections)
        text += (text.empty() ? "" : "\n\n") + std::string(tr(section));
    return text;
}

} // namespace varnholt::cli
