// SPDX-License-Identifier: MIT
#include "cli/outputsetup.h"

#include "cli/messages.h"
#include "cli/names.h"
#include "cli/usage.h"

#include <optional>
#include <utility>

#ifndef VARNHOLT_VERSION
#define VARNHOLT_VERSION "0"
#endif

namespace varnholt::cli {

CommandOutput::CommandOutput(std::ostream &target, Format format, const OutputOptions &options,
                             bool terminal, const std::string &terminalCodeset)
{
    const std::string &encodingOption = options.encoding;
    const bool bom = options.bom;
    const bool given = !encodingOption.empty();
    if (format == Format::Xlsx && (given || bom))
        throw UsageError(given ? "--output-encoding" : "--bom",
                         tr("a workbook has no text encoding; give it with csv, json or text"));
    m_encoding = given ? outputEncodingNamed("--output-encoding", encodingOption)
        : terminal && format != Format::Xlsx && !terminalCodeset.empty() ? terminalCodeset
                                                                         : "UTF-8";
    m_option = given;
    if (bom && m_encoding != "UTF-8")
        throw UsageError("--bom", tr("a byte-order mark is written with UTF-8 output only"));
    if (m_encoding != "UTF-8" || bom) {
        m_buffer = std::make_unique<EncodedOutput>(target, m_encoding, bom, true);
        m_stream = std::make_unique<std::ostream>(m_buffer.get());
    }
    m_out = m_stream ? m_stream.get() : &target;
}

std::string CommandOutput::finish()
{
    if (!m_buffer)
        return {};
    m_stream->flush();
    m_buffer->finish();
    if (m_buffer->failed().empty())
        return {};
    return (m_option ? "--output-encoding: " : "") + m_buffer->failed() + " "
        + (m_option ? trf("cannot be written in %s", { m_encoding })
                    : trf("cannot be written in %s (the terminal's encoding; see "
                          "--output-encoding)",
                          { m_encoding }));
}

namespace {

// An argument as a shell takes it back: quoted when it holds a blank or a quote.
std::string shellWord(const std::string &a)
{
    return a.find_first_of(" \t'\"") == std::string::npos && !a.empty() ? a : "'" + a + "'";
}

void addMethodAndChecks(std::vector<Detail> &rows, const DesignTexts &d)
{
    rows.push_back({ "method", "method", d.method });
    const bool handbook = d.method == "handbook";
    for (const auto &[name, value] :
         { std::pair<const char *, const std::string &>{ "roughness", d.roughness },
           { "temperature", d.temperature },
           { "c", d.c },
           { "n", d.n },
           { "exponent", d.exponent } })
        if (!value.empty() && !handbook)
            rows.push_back({ "method", name, value });
    if (!d.zeta.empty())
        rows.push_back({ "method", "zeta", d.zeta });
    rows.push_back({ "checks", "standard", d.standard });
    for (const auto &[name, value] :
         { std::pair<const char *, const std::string &>{ "service", d.service },
           { "vmin", d.vmin },
           { "vmax", d.vmax } })
        if (!value.empty())
            rows.push_back({ "checks", name, value });
}

// The rows of a workbook's second sheet: the command as typed, the version, the settings,
// the friction method and the design checks it ran with.
std::vector<Detail> runDetails(const std::vector<std::string> &typed, const CommonOptions &c,
                               bool fill, bool pipe)
{
    std::string line = "varnholt-calc";
    for (const std::string &a : typed)
        line += " " + shellWord(a);
    std::vector<Detail> rows{ { "command", "line", line },
                              { "command", "version",
                                std::string("varnholt-calc ") + VARNHOLT_VERSION } };
    if (!fill && !pipe) {
        rows.push_back({ "settings", "formula", c.formula });
        rows.push_back({ "settings", "wall", c.wall });
        rows.push_back({ "settings", "local_ratio", c.localRatio });
        rows.push_back({ "settings", "rating", c.rating });
    }
    if (!pipe)
        rows.push_back({ "settings", "pattern", c.pattern });
    if (!fill)
        addMethodAndChecks(rows, c.design);
    return rows;
}

} // namespace

int onTerminals(const Terminals &t, const RunStreams &streams,
                const std::function<int(const RunStreams &)> &command)
{
    const bool gb = !t.codeset.empty();
    std::optional<EncodedOutput> shownBuffer;
    std::optional<EncodedOutput> errBuffer;
    std::optional<std::ostream> shown;
    std::optional<std::ostream> err;
    if (gb && t.out)
        shown.emplace(&shownBuffer.emplace(streams.shown, t.codeset, false, false));
    if (gb && t.err)
        err.emplace(&errBuffer.emplace(streams.err, t.codeset, false, false));
    const int status = command(
        { streams.in, streams.out, shown ? *shown : streams.shown, err ? *err : streams.err });
    for (auto [stream, buffer] : { std::pair{ &shown, &shownBuffer }, { &err, &errBuffer } })
        if (*stream) {
            (*stream)->flush();
            (*buffer)->finish();
        }
    return status;
}

Format formatNamed(const std::string &name)
{
    // In any case; a mistyped one gets the nearest.
    static const std::vector<NameEntry> formats = plainEntries({ "text", "csv", "json", "xlsx" });
    switch (entryIndex(name, formats)) {
    case 0:
        return Format::Text;
    case 1:
        return Format::Csv;
    case 2:
        return Format::Json;
    case 3:
        return Format::Xlsx;
    default:
        throw refusedName("--format", name, formats);
    }
}

void addOutputOptions(CLI::App &app, OutputOptions &o)
{
    app.add_option("--header", o.header,
                   tr("the header names the columns by their keys or by the window's captions "
                      "(default: keys in csv and json, captions in text and xlsx)"))
        ->check(CLI::IsMember({ "keys", "captions" }));
    app.add_option("--output-encoding", o.encoding,
                   tr("the output's encoding: utf-8 (default), gb18030 or gbk; to a terminal, "
                      "that of a GB18030 or GBK locale"))
        ->type_name("ENCODING");
    app.add_flag("--bom", o.bom, tr("begin UTF-8 output with a byte-order mark (for Excel)"));
    app.add_option("--lang", o.lang,
                   tr("the language of the messages: zh or en (default: that of the locale, "
                      "LANGUAGE, LC_ALL, LC_MESSAGES, LANG)"))
        ->check(CLI::IsMember({ "zh", "en" }));
}

void translateHelp(CLI::App &app, CLI::Formatter &formatter)
{
    formatter.label("SUBCOMMAND", tr("COMMAND"));
    // The option column keeps CLI11's English type names (TEXT, INT, REQUIRED): it is lined
    // up by bytes.
    for (const char *label : { N_("Usage"), N_("OPTIONS"), N_("Positionals") })
        formatter.label(label, tr(label));
    app.option_defaults()->group(tr("Options"));
    app.set_help_flag("-h,--help", tr("Print this help message and exit"));
}

void translateGroups(CLI::App &app)
{
    for (CLI::App *command : app.get_subcommands({})) {
        command->group(tr("Commands"));
        command->get_help_ptr()->group(tr("Options"));
    }
    app.get_help_ptr()->group(tr("Options"));
    if (CLI::Option *version = app.get_option_no_throw("--version"))
        version->group(tr("Options"));
}

void setUpOutputStyle(Format format, const OutputOptions &o, const std::string &output,
                      const CommonOptions &common, const TypedCommand &typed, bool terminal)
{
    const bool toFile = !output.empty() && output != "-";
    if (format == Format::Xlsx && (output.empty() || (!toFile && terminal)))
        throw UsageError("--format",
                         tr("xlsx writes a workbook, which is no text for a "
                            "terminal: give -o FILE.xlsx"));
    OutputStyle style;
    style.header = o.header == "keys" ? Header::Keys
        : o.header == "captions"      ? Header::Captions
                                      : Header::Default;
    style.pattern = common.pattern;
    if (format == Format::Xlsx)
        style.details = runDetails(typed.args, common, typed.fill, typed.pipe);
    setOutputStyle(std::move(style));
}

} // namespace varnholt::cli
