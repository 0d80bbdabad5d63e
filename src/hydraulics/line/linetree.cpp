// SPDX-License-Identifier: MIT
#include "hydraulics/line/linetree.h"

#include <algorithm>
#include <map>
#include <set>

namespace varnholt::linedesign {

void validate(const std::vector<LineSegment> &segments, const std::vector<int> &sizes)
{
    if (segments.empty())
        throw LineInputError(kNoSegment, {}, "the line has no segments");
    std::map<std::string, std::size_t> ids;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const LineSegment &s = segments[k];
        auto refuse = [&](const char *field, const std::string &why) {
            throw LineInputError(k, field, "segment " + (s.id.empty() ? "?" : s.id) + ": " + why);
        };
        if (s.id.empty())
            refuse("segment", "the segment has no name");
        if (const auto [at, fresh] = ids.emplace(s.id, k); !fresh)
            refuse("segment", "a second segment of this name");
        if (s.from.empty())
            refuse("from", "the upper end node is missing");
        if (s.to.empty())
            refuse("to", "the lower end node is missing");
        if (s.from == s.to)
            refuse("to", "the segment ends at the node it starts from");
        if (!(s.length > 0.0))
            refuse("length", "the length must be above 0");
        if (s.flow && *s.flow < 0.0)
            refuse("flow", "a flow below 0");
        if (s.area && *s.area < 0.0)
            refuse("area", "an area below 0");
        if (s.pointFlow && *s.pointFlow < 0.0)
            refuse("point_flow", "a flow below 0");
        if (s.runoff && (*s.runoff < 0.0 || *s.runoff > 1.0))
            refuse("runoff", "the runoff coefficient must lie between 0 and 1");
        if (s.slope && !(*s.slope > 0.0))
            refuse("slope", "the slope must be above 0");
        if (s.sizeMm && std::find(sizes.begin(), sizes.end(), *s.sizeMm) == sizes.end())
            refuse("size", "DN " + std::to_string(*s.sizeMm) + " is not a listed size");
    }
}

namespace {

// Every segment left over by the flow order lies on a cycle or below one: names the first on
// a cycle.
[[noreturn]] void refuseCycle(const std::vector<LineSegment> &segments,
                              const std::vector<std::size_t> &downstream,
                              const std::vector<std::size_t> &waiting)
{
    const std::size_t count = segments.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (waiting[k] == 0)
            continue;
        std::size_t at = k;
        for (std::size_t step = 0; step <= count && at != kNoSegment; ++step) {
            at = downstream[at];
            if (at == k)
                throw LineInputError(k, "to",
                                     "segment " + segments[k].id
                                         + " lies on a cycle: its water returns to node "
                                         + segments[k].from);
        }
    }
    throw LineInputError(kNoSegment, {}, "the segments form a cycle");
}

} // namespace

// The segments in flow order: each after every segment that enters its upper node, and
// otherwise in input order. Refuses a node left by two segments, a cycle and a second outlet.
std::vector<std::size_t> flowOrder(const std::vector<LineSegment> &segments,
                                   std::vector<std::vector<std::size_t>> &incoming,
                                   std::vector<std::size_t> &downstream, std::string &outlet)
{
    const std::size_t count = segments.size();
    std::map<std::string, std::size_t> leaving; // node -> the segment that leaves it
    for (std::size_t k = 0; k < count; ++k) {
        const auto [at, fresh] = leaving.emplace(segments[k].from, k);
        if (!fresh)
            throw LineInputError(k, "from",
                                 "segment " + segments[k].id + ": node " + segments[k].from
                                     + " is already left by segment " + segments[at->second].id
                                     + "; a line drains each node through one segment");
    }
    incoming.assign(count, {});
    downstream.assign(count, kNoSegment);
    for (std::size_t k = 0; k < count; ++k) {
        const auto next = leaving.find(segments[k].to);
        if (next != leaving.end()) {
            downstream[k] = next->second;
            incoming[next->second].push_back(k);
        }
    }
    std::vector<std::size_t> waiting(count);
    std::set<std::size_t> ready;
    for (std::size_t k = 0; k < count; ++k) {
        waiting[k] = incoming[k].size();
        if (waiting[k] == 0)
            ready.insert(k);
    }
    std::vector<std::size_t> order;
    while (!ready.empty()) {
        const std::size_t k = *ready.begin();
        ready.erase(ready.begin());
        order.push_back(k);
        if (downstream[k] != kNoSegment && --waiting[downstream[k]] == 0)
            ready.insert(downstream[k]);
    }
    if (order.size() < count)
        refuseCycle(segments, downstream, waiting);
    for (std::size_t k : order) {
        if (downstream[k] != kNoSegment)
            continue;
        if (outlet.empty())
            outlet = segments[k].to;
        else if (segments[k].to != outlet)
            throw LineInputError(k, "to",
                                 "segment " + segments[k].id + " ends at node " + segments[k].to
                                     + ", a second outlet beside node " + outlet
                                     + "; a line drains to one outlet");
    }
    return order;
}

} // namespace varnholt::linedesign
