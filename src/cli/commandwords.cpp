// SPDX-License-Identifier: MIT
#include "cli/commandwords.h"

#include "cli/messages.h"

#include <algorithm>

namespace varnholt::cli {

const char *const kCommands[7] = { "pipe", "table", "size", "fill", "batch", "line", "help" };

// The number of single-character edits that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min(
                { row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string commandList()
{
    std::string list;
    for (const char *c : kCommands)
        list += (list.empty() ? "" : ", ") + std::string(c);
    return list;
}

bool isCommand(std::string_view word)
{
    for (const char *c : kCommands)
        if (word == c)
            return true;
    return false;
}

// The arguments as CLI11 is to see them: "--name=" (an empty value) as "--name" and "".
std::vector<std::string> splitEmptyValues(int argc, const char *const *argv)
{
    std::vector<std::string> args;
    bool options = true;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--")
            options = false;
        if (options && a.size() > 3 && a.rfind("--", 0) == 0 && a.back() == '='
            && a.find('=') == a.size() - 1) {
            args.emplace_back(a.substr(0, a.size() - 1));
            args.emplace_back();
        } else {
            args.emplace_back(a);
        }
    }
    return args;
}

// Where the command word is among the arguments (after the options before it), or npos.
std::size_t commandAt(const std::vector<std::string> &args)
{
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        if (a == "--format" || a == "-o" || a == "--output" || a == "--header"
            || a == "--output-encoding" || a == "--lang") {
            ++k; // its value
            continue;
        }
        if (!a.empty() && a[0] == '-')
            continue;
        return k;
    }
    return std::string::npos;
}

} // namespace varnholt::cli
