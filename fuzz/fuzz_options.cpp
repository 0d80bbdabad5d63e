// SPDX-License-Identifier: MIT
// Fuzzes the command line. The input is the argument list, the arguments separated by zero
// bytes. Every run must end with status 0, 1, 2 or 3 and never crash; a run that computed
// everything writes nothing on standard error, and a usage error writes no results. Files
// are never opened: the batch command reads a fixed CSV text from standard input.
#include "cli/app.h"
#include "cli/ranges.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxArguments = 24;
constexpr std::size_t kMaxRangeValues = 200; // keeps each run short

const char *const kBatchInput = "material,size,flow,unit,length,slope,fill,mode,pattern\n"
                                "steel,100,10,l/s,1000,,,,\n"
                                "concrete-partial,500,0.2,,100,,0.50,1,0.00\n"
                                "concrete-full,600,,m3/h,10,0.002,,,\n";

[[noreturn]] void fail(const char *what, int status)
{
    std::fprintf(stderr, "%s: %d\n", what, status);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> args{ "varnholt-calc" };
    std::string current;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[k]);
        }
    }
    args.push_back(current);
    if (args.size() > kMaxArguments)
        return 0;
    bool batch = false;
    // A partly-full table prints every fill ratio of every size for each value.
    const bool partial = std::find(args.begin(), args.end(), "concrete-partial") != args.end();
    const std::size_t maxValues = partial ? kMaxRangeValues / 10 : kMaxRangeValues;
    for (const std::string &a : args) {
        // Hundreds of worker threads per run would only slow the fuzzer down.
        if (a.rfind("--jobs", 0) == 0)
            return 0;
        batch = batch || a == "batch";
        if (a.find(':') != std::string::npos) {
            try {
                if (varnholt::cli::rangeCount("--flows", a) > maxValues)
                    return 0;
            } catch (const varnholt::cli::UsageError &) {
            }
        }
    }
    if (batch) // no file names: every positional argument becomes standard input
        for (std::size_t k = 1; k < args.size(); ++k)
            if (args[k] != "batch" && (args[k].empty() || args[k][0] != '-'))
                args[k] = "-";
    std::vector<const char *> argv;
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::istringstream in(kBatchInput);
    std::ostringstream out;
    std::ostringstream err;
    const int status = varnholt::cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    if (status < 0 || status > 3)
        fail("exit status", status);
    if (status == 0 && !err.str().empty())
        fail("a message although everything was computed", status);
    if (status == 2 && !out.str().empty() && out.str().find("Usage") == std::string::npos)
        fail("results despite a usage error", status);
    return 0;
}
