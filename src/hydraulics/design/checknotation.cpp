// SPDX-License-Identifier: MIT
#include "hydraulics/design/checknotation.h"

#include <cstring>
#include <utility>

namespace varnholt {

std::string chineseCheckNotation(std::string text)
{
    static const std::pair<const char *, const char *> words[] = {
        { " <= ", " ≤ " },
        { " >= ", " ≥ " },
        { " (unconfirmed)", "（未确认）" },
        { " at the minimum size", "（已为最小管径）" },
        { "v full ", "满流 v " },
        { "Q full ", "满流 Q " },
    };
    static const std::string warning = "warning: "; // checkText's lead of a warning
    if (text.compare(0, warning.size(), warning) == 0)
        text = "提示：" + text.substr(warning.size());
    for (const auto &[english, notation] : words) {
        const std::size_t length = std::strlen(english);
        for (std::size_t at = text.find(english); at != std::string::npos;
             at = text.find(english, at + std::strlen(notation)))
            text.replace(at, length, notation);
    }
    return text;
}

} // namespace varnholt
