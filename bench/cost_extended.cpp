// SPDX-License-Identifier: MIT
// A fixed amount of work for an instruction counter (scripts/measure_extended.sh runs it under
// callgrind on the x87 and the software extended type): nothing, the elementary functions'
// first use, or N calculations of the steel page's worked example after one to warm up. The
// counts of two runs differ by the work alone; the time of the calculations is printed too.
#include "common/numbers/elementary.h"
#include "hydraulics/catalogue/catalogue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace varnholt;

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "none";
    if (std::strcmp(mode, "none") == 0)
        return 0;
    if (std::strcmp(mode, "first") == 0) {
        // One call of each, from cold: the tables' first use.
        const Extended sum = elementary::log(Extended(2)) + elementary::exp(Extended(0.5))
            + elementary::acos(Extended(0.25)) + elementary::sin(Extended(1))
            + elementary::cos(Extended(1));
        std::printf("%.17g\n", static_cast<double>(sum));
        return 0;
    }
    const long count = argc > 2 ? std::atol(argv[2]) : 1000;
    const PageEntry *page = findPage("steel");
    PageTexts texts;
    texts.flow.litresPerSecond = "10";
    texts[FieldRole::Size] = "100";
    texts[FieldRole::Length] = "1000";
    std::size_t written = runPage(*page, texts).events.size(); // warm: tables, constants
    const auto start = std::chrono::steady_clock::now();
    for (long k = 0; k < count; ++k)
        written += runPage(*page, texts).events.size();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("%ld pages, %.3f us each (%zu events)\n", count, took.count() / (count ? count : 1),
                written);
    return 0;
}
