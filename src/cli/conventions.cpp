// SPDX-License-Identifier: MIT
#include "cli/conventions.h"

#include "cli/commandwords.h"
#include "cli/messages.h"
#include "cli/names.h"

#include <algorithm>

namespace varnholt::cli {

namespace {

bool endsWith(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A negative number ("-5:0:1", "-.5") is a value, not an option.
bool looksLikeOption(const std::string &word)
{
    if (word.size() < 2 || word[0] != '-')
        return false;
    const char second = word[1];
    return !(second >= '0' && second <= '9') && second != '.';
}

void addNames(const CLI::App &scope, std::vector<std::string> &names,
              std::vector<const CLI::Option *> &options)
{
    for (const CLI::Option *option : scope.get_options()) {
        for (const std::string &n : option->get_lnames()) {
            names.push_back("--" + n);
            options.push_back(option);
        }
        for (const std::string &n : option->get_snames()) {
            names.push_back("-" + n);
            options.push_back(option);
        }
    }
}

} // namespace

void takeLastValues(CLI::App &app)
{
    for (CLI::Option *option : app.get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    for (CLI::App *command : app.get_subcommands({}))
        takeLastValues(*command);
}

CLI::Validator plainInteger(long low, long high)
{
    return CLI::Validator(
        [low, high](std::string &text) -> std::string {
            const bool digits = !text.empty() && text.size() <= 9
                && std::all_of(text.begin(), text.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
            const long value = digits ? std::stol(text) : -1;
            if (!digits || value < low || value > high)
                return trf("'%s' is not a whole number from %s to %s (in plain decimal digits)",
                           { text, std::to_string(low), std::to_string(high) });
            return {};
        },
        "INT");
}

std::string unknownOption(const CLI::App &app, const std::vector<std::string> &args,
                          std::size_t command)
{
    std::vector<std::string> names;
    std::vector<const CLI::Option *> options;
    addNames(app, names, options);
    if (command < args.size())
        for (const CLI::App *sub : app.get_subcommands({}))
            if (sub->get_name() == args[command])
                addNames(*sub, names, options);
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &word = args[k];
        if (word == "--")
            break;
        if (k == command || !looksLikeOption(word))
            continue;
        const std::string name = word.substr(0, word.find('='));
        const auto known = std::find(names.begin(), names.end(), name);
        if (known != names.end()) {
            // Its value follows, unless given with "=": a value that looks like an option
            // ("--pattern -0.0") is no option.
            const CLI::Option *option = options[static_cast<std::size_t>(known - names.begin())];
            if (name.size() == word.size() && option->get_type_size() > 0)
                ++k;
            continue;
        }
        std::string nearest;
        std::size_t best = 3; // more edits than this are no slip of the finger
        for (const std::string &n : names)
            if (const std::size_t d = editDistance(name, n); d < best && 2 * d < n.size()) {
                best = d;
                nearest = n;
            }
        if (!nearest.empty())
            return trf("unknown option '%s'; did you mean '%s'?", { name, nearest });
        const std::string topic = command < args.size() ? " " + args[command] : std::string();
        return trf("unknown option '%s' (see 'varnholt-calc help%s')", { name, topic });
    }
    return {};
}

std::string unexpectedArguments(const std::vector<std::string> &words)
{
    std::string list;
    for (const std::string &w : words)
        list += (list.empty() ? "'" : " '") + w + "'";
    return words.size() == 1 ? trf("unexpected argument %s", { list })
                             : trf("unexpected arguments %s", { list });
}

std::string parseErrorText(const CLI::ParseError &error)
{
    const std::string what = error.what();
    if (dynamic_cast<const CLI::RequiredError *>(&error) && endsWith(what, " is required")) {
        const std::string name = what.substr(0, what.size() - std::string(" is required").size());
        if (name == "MATERIAL")
            return trf("a material is required: one of %s", { entryList(materialEntries()) });
        if (name == "FILE")
            return tr("a FILE is required: the CSV file, or - for standard input");
        return trf("the option %s is required", { name });
    }
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error)) {
        const std::size_t colon = what.find(':');
        return trf("%s: a value is required",
                   { colon == std::string::npos ? what : what.substr(0, colon) });
    }
    if (dynamic_cast<const CLI::ValidationError *>(&error)) {
        // CLI11's set check: "--lang: xx not in {zh,en}"
        const std::size_t colon = what.find(": ");
        const std::size_t notIn = what.rfind(" not in {");
        if (colon != std::string::npos && notIn != std::string::npos && notIn > colon
            && what.back() == '}') {
            std::string set = what.substr(notIn + 9, what.size() - notIn - 10);
            for (std::size_t k = set.find(','); k != std::string::npos; k = set.find(',', k + 2))
                set.replace(k, 1, ", ");
            return what.substr(0, colon) + ": "
                + trf("'%s' is not one of %s", { what.substr(colon + 2, notIn - colon - 2), set });
        }
    }
    if (dynamic_cast<const CLI::ConversionError *>(&error)) {
        // "Could not convert: --mode = x"
        const std::size_t colon = what.find(": ");
        const std::size_t equals = what.find(" = ");
        if (colon != std::string::npos && equals != std::string::npos && equals > colon)
            return trf("%s: '%s' is not a value of its kind",
                       { what.substr(colon + 2, equals - colon - 2), what.substr(equals + 3) });
    }
    return {};
}

} // namespace varnholt::cli
