// SPDX-License-Identifier: MIT
// What the output options of the command line make of a command's output: the encoding
// and byte-order mark of its text, and the details that a workbook's second sheet lists.
#pragma once

#include "cli/app.h"
#include "cli/commands.h"
#include "cli/outputencoding.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace varnholt::cli {

// The standard streams of a run: `out` for a command's output (CommandOutput converts it
// itself), `shown` for the help and the version, `err` for the messages.
struct RunStreams {
    std::istream &in;
    std::ostream &out;
    std::ostream &shown;
    std::ostream &err;
};

// Runs `command` with the help and the messages in a Chinese terminal's codeset where they
// go to one (a character that the codeset lacks written as its code, "<U+00B2>").
int onTerminals(const Terminals &terminals, const RunStreams &streams,
                const std::function<int(const RunStreams &)> &command);

// The format that --format names: text, csv, json or xlsx (CLI11 checks the name).
Format formatNamed(const std::string &name);

// The program's options for spreadsheets and Chinese terminals, and the language.
struct OutputOptions {
    std::string header; // keys or captions; empty: the format's own
    std::string encoding; // --output-encoding; empty: UTF-8, or a terminal's GB codeset
    bool bom = false;
    std::string lang; // read before the parse (chooseLanguage); CLI11 checks it
};
void addOutputOptions(CLI::App &app, OutputOptions &options);

// CLI11's own texts of the help in the messages' language: before the options are added,
// the formatter's labels, the options' group and the help flag; after the commands, their
// group and their help flags'.
void translateHelp(CLI::App &app, CLI::Formatter &formatter);
void translateGroups(CLI::App &app);

// What the command was given, for a workbook's second sheet.
struct TypedCommand {
    const std::vector<std::string> &args; // as typed, the program's name left out
    bool fill; // the fill command, which has the pattern only
    bool pipe; // the pipe command, which lists the settings its page read itself
};

// The writers' style for the run (setOutputStyle): the header, and for a workbook the
// pattern and the details of its second sheet. Throws UsageError for a workbook without
// -o FILE, or with -o - to a terminal.
void setUpOutputStyle(Format format, const OutputOptions &options, const std::string &output,
                      const CommonOptions &common, const TypedCommand &typed, bool terminal);

// A command's output in the encoding asked for (--output-encoding, or that of a Chinese
// terminal when no encoding is given and the output is one), with a byte-order mark when
// asked for (--bom); UTF-8 as it is otherwise. Throws UsageError for a combination that
// cannot be written (a workbook with an encoding, a mark on GB18030).
class CommandOutput {
public:
    CommandOutput(std::ostream &target, Format format, const OutputOptions &options, bool terminal,
                  const std::string &terminalCodeset);
    std::ostream &stream() { return *m_out; }

    // Writes what is held back; the message of a character that the encoding lacks, or
    // empty.
    std::string finish();

private:
    std::unique_ptr<EncodedOutput> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
    std::ostream *m_out = nullptr;
    std::string m_encoding;
    bool m_option = false;
};

} // namespace varnholt::cli
