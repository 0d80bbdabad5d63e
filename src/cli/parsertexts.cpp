// SPDX-License-Identifier: MIT
#include "cli/parsertexts.h"

#include "cli/messages.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace varnholt::cli {

namespace {

// A whole sentence of CLI11: the text before its first part, between its two parts (empty:
// one part) and after its last.
struct Sentence {
    const char *before;
    const char *between;
    const char *after;
    const char *translation; // with a placeholder for each part
};

const Sentence kSentences[] = {
    { "The following arguments were not expected: ", "", "",
      N_("The following arguments were not expected: %s") },
    { "", "", " is required", N_("%s is required") },
    { "", " requires ", "", N_("%1$s requires %2$s") },
    { "", " excludes ", "", N_("%1$s excludes %2$s") },
    { "Could not convert: ", "", "", N_("Could not convert: %s") },
    { "A subcommand is required", "", "", N_("A command is required") },
};

std::optional<std::string> sentence(const std::string &message)
{
    for (const Sentence &s : kSentences) {
        const std::string_view before = s.before;
        const std::string_view after = s.after;
        if (message.rfind(s.before, 0) != 0 || message.size() < before.size() + after.size()
            || message.compare(message.size() - after.size(), after.size(), after) != 0)
            continue;
        const std::string rest
            = message.substr(before.size(), message.size() - before.size() - after.size());
        if (!*s.between)
            return trf(s.translation, { rest });
        const std::size_t at = rest.find(s.between);
        if (at != std::string::npos)
            return trf(s.translation,
                       { rest.substr(0, at), rest.substr(at + std::strlen(s.between)) });
    }
    return std::nullopt;
}

// The words of CLI11's checks ("--jobs: Value 0 not in range 1 to 256", "--format: xml not
// in {text,csv,json}", "--size: 1 required TEXT missing"), the option and values between
// them as they are.
const std::pair<const char *, const char *> kWords[] = {
    { " not in range ", N_(" not in range ") },
    { " not in ", N_(" not in ") },
    { ": Value ", N_(": Value ") },
    { " to ", N_(" to ") },
    { " required ", N_(" required ") },
    { " missing", N_(" missing") },
};

} // namespace

std::string parserMessage(const std::string &message)
{
    if (!messagesAreChinese())
        return message;
    if (std::optional<std::string> whole = sentence(message))
        return *whole;
    std::string text = message;
    for (const auto &[english, translation] : kWords) {
        std::string translated;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(english, from)) != std::string::npos;
             from = at + std::strlen(english))
            translated += text.substr(from, at - from) + tr(translation);
        text = translated + text.substr(from);
    }
    return text;
}

} // namespace varnholt::cli
