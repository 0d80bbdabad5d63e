// SPDX-License-Identifier: MIT
// The command words of varnholt-calc and the arguments around them, before CLI11 sees them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::cli {

// The commands, "help" last.
extern const char *const kCommands[7];

// The number of single-character edits that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b);

// "pipe, table, ...": the commands for messages.
std::string commandList();
bool isCommand(std::string_view word);

// The arguments as CLI11 is to see them: "--name=" (an empty value) as "--name" and "".
std::vector<std::string> splitEmptyValues(int argc, const char *const *argv);

// Where the command word is among the arguments (after the options before it), or npos.
std::size_t commandAt(const std::vector<std::string> &args);

} // namespace varnholt::cli
