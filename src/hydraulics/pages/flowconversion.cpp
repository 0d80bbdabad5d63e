// SPDX-License-Identifier: MIT
#include "hydraulics/pages/flowconversion.h"

#include "hydraulics/pages/pagerun.h"

namespace varnholt {

PageOutcome convertFlow(const FlowTexts &flow, const PageSettings &settings)
{
    return PageRun::run(settings, [&](PageRun &page) {
        if (const std::optional<FlowTriple> triple = page.flow(flow))
            page.writeFlow(*triple);
    });
}

} // namespace varnholt
