// SPDX-License-Identifier: MIT
// The command line's conventions where CLI11's differ from GNU's: the last of a repeated
// option wins, an unknown option is named with the nearest one before anything else is
// checked, integers are plain decimals, and CLI11's own messages are reworded.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace varnholt::cli {

// Every option of the program and its commands takes the last of its values when given
// more than once, as getopt_long programs do.
void takeLastValues(CLI::App &app);

// A validator of integer options: plain decimal digits, from `low` to `high`
// ("0x10" and "1e2" are refused).
CLI::Validator plainInteger(long low, long high);

// The first argument that looks like an option but is none of the program's or of the
// command's at `command` (npos: none given): "unknown option '--siz'; did you mean
// '--size'?"; empty when every one is known.
std::string unknownOption(const CLI::App &app, const std::vector<std::string> &args,
                          std::size_t command);

// "unexpected argument 'x'" for the arguments that no option or command took.
std::string unexpectedArguments(const std::vector<std::string> &words);

// CLI11's message of a parse error in the program's own words; empty for one that is not
// reworded here.
std::string parseErrorText(const CLI::ParseError &error);

} // namespace varnholt::cli
