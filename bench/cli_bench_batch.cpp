// SPDX-License-Identifier: MIT
// Throughput of varnholt-calc batch on one worker, in rows per second, beside two baselines
// measured in the same run: the page procedures alone on the same segments (no CSV reading or
// writing), and the pattern formatter alone on the numbers that those rows print.
// scripts/measure_batch.sh runs this and prints the ratios, and the peak memory of the program for
// growing files.
#include "cli/app.h"
#include "cli/pagecalc.h"
#include "common/numbers/formatter.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace varnholt;

namespace {

constexpr int kRows = 100000;

struct Segment {
    cli::Material material;
    const char *name;
    const char *size;
};

// The six pages that take a flow, a size and a length, in turn.
const Segment kSegments[] = { { cli::Material::Steel, "steel", "100" },
                              { cli::Material::CastIron, "cast-iron", "100" },
                              { cli::Material::AsbestosCement, "asbestos-cement", "100" },
                              { cli::Material::Plastic, "plastic", "100" },
                              { cli::Material::Upvc, "upvc", "110" },
                              { cli::Material::ConcreteFull, "concrete-full", "600" } };

std::string flowText(int row)
{
    return std::to_string(1 + row % 40) + '.' + std::to_string(row % 10);
}

std::string lengthText(int row)
{
    return std::to_string(10 + row % 990);
}

// The same rows that scripts/measure_batch.sh generates for the program.
const std::string &batchInput()
{
    static const std::string text = [] {
        std::string csv = "material,size,flow,unit,length\n";
        for (int row = 0; row < kRows; ++row) {
            const Segment &s = kSegments[row % 6];
            csv += std::string(s.name) + ',' + s.size + ',' + flowText(row) + ",l/s,"
                + lengthText(row) + '\n';
        }
        return csv;
    }();
    return text;
}

cli::PageInput pageInput(int row)
{
    const Segment &s = kSegments[row % 6];
    cli::PageInput in;
    in.material = s.material;
    in.size = s.size;
    in.flow = flowText(row);
    in.unit = varnholt::FlowUnit::LitresPerSecond;
    in.length = lengthText(row);
    return in;
}

// Discards what is written, as the shell's /dev/null.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void BM_BatchCommand(benchmark::State &state)
{
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    const char *argv[] = { "varnholt-calc", "batch", "-", "--jobs", "1" };
    for (auto _ : state) {
        std::istringstream in(batchInput());
        benchmark::DoNotOptimize(cli::run(5, argv, in, out, err));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BatchCommand)->Unit(benchmark::kMillisecond);

void BM_ProceduresAlone(benchmark::State &state)
{
    std::vector<cli::PageInput> inputs;
    for (int row = 0; row < kRows; ++row)
        inputs.push_back(pageInput(row));
    for (auto _ : state)
        for (const cli::PageInput &in : inputs)
            benchmark::DoNotOptimize(cli::calculatePage(in));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ProceduresAlone)->Unit(benchmark::kMillisecond);

// The eight numbers that each row prints, formatted with the default pattern.
void BM_FormattingAlone(benchmark::State &state)
{
    std::vector<Extended> numbers;
    for (int row = 0; row < kRows; ++row)
        for (const auto &value : cli::calculatePage(pageInput(row)).values)
            if (value)
                numbers.push_back(*value);
    const NumberLocale locale;
    for (auto _ : state)
        for (const Extended x : numbers)
            benchmark::DoNotOptimize(formatFloat("0.####", x, locale));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FormattingAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
