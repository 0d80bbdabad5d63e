// SPDX-License-Identifier: MIT
// Cost of designing a sewer line of 500 segments (a main line of 100 with a branch of four at
// each node), sewage and storm, beside its yardstick: one solve of the fill depth per segment
// at the slope and size the design took, by the gravity layer's full halving. The ratio of the
// two is the whole design's cost against that of the plain solves its fill column would take
// (below 1: the line's own solve evaluates a fraction of the halving's middles). For steady
// figures:
// --benchmark_repetitions=9 --benchmark_report_aggregates_only=true and compare the medians.
#include "common/numbers/checked.h"
#include "hydraulics/gravity/fillratio.h"
#include "hydraulics/line/sewerline.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace varnholt;

namespace {

std::vector<LineSegment> tree()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> fall(0.05, 0.4), area(0.3, 2.0);
    std::uniform_int_distribution<int> length(40, 120);
    std::vector<LineSegment> segments;
    auto add = [&](std::string id, std::string from, std::string to, double g0, double g1) {
        LineSegment s;
        s.id = std::move(id);
        s.from = std::move(from);
        s.to = std::move(to);
        s.length = length(random);
        s.groundFrom = g0;
        s.groundTo = g1;
        s.area = area(random);
        s.runoff = 0.6;
        segments.push_back(std::move(s));
    };
    double ground = 80.0;
    for (int k = 0; k < 100; ++k) {
        const double top = ground;
        ground -= fall(random);
        const std::string node = "N" + std::to_string(k);
        add("M" + std::to_string(k), node, "N" + std::to_string(k + 1), top, ground);
        double branch = top + 1.0;
        for (int j = 0; j < 4; ++j) {
            const std::string here = "B" + std::to_string(k) + "_" + std::to_string(j);
            const bool last = j == 3;
            const double next = last ? top : branch - 0.2;
            add(here, here, last ? node : "B" + std::to_string(k) + "_" + std::to_string(j + 1),
                branch, next);
            branch = next;
        }
    }
    return segments;
}

LineOptions options(LineService service)
{
    LineOptions o;
    o.service = service;
    o.specificFlow = 1.5;
    o.rain = RainFormula{ 2001, 0.811, 8, 0.711, 1 };
    return o;
}

void designSewage(benchmark::State &state)
{
    const std::vector<LineSegment> segments = tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(designLine(segments, options(LineService::Sewage)));
}

void designStorm(benchmark::State &state)
{
    const std::vector<LineSegment> segments = tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(designLine(segments, options(LineService::Storm)));
}

// One fill solve per segment at the design's own sizes and slopes.
void fillSolvesAlone(benchmark::State &state)
{
    const std::vector<LineSegment> segments = tree();
    const LineDesign design = designLine(segments, options(LineService::Sewage));
    for (auto _ : state)
        for (const LineRow &row : design.rows)
            benchmark::DoNotOptimize(
                fillRatioForFlow(store(divide(Extended(row.sizeMm), Extended(1000))), row.slope,
                                 store(divide(Extended(row.flow), Extended(1000)))));
}

} // namespace

BENCHMARK(designSewage)->Unit(benchmark::kMillisecond);
BENCHMARK(designStorm)->Unit(benchmark::kMillisecond);
BENCHMARK(fillSolvesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
