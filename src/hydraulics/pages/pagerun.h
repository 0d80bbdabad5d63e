// SPDX-License-Identifier: MIT
// The recorder behind every page procedure: reads numbers with the page's separators, writes
// numbers through the display pattern, and collects the events and the end.
#pragma once

#include "common/numbers/checked.h"
#include "common/numbers/errors.h"
#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"
#include "hydraulics/shared/flowtriple.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varnholt {

class PageRun {
public:
    explicit PageRun(const PageSettings &settings) : m_settings(settings) { }

    const PageSettings &settings() const { return m_settings; }

    // A text read as a decimal number with the page's decimal separator; throws
    // ConversionError for a bad text.
    double number(const std::string &text) const;
    // The local-loss ratio of the settings page.
    double localLossRatio() const { return number(m_settings.localLossRatio); }
    // The flow priority rule; nothing when all three fields are empty.
    std::optional<FlowTriple> flow(const FlowTexts &texts) const;

    // Writes a number through the display pattern; a pattern that cannot be used throws
    // before anything is recorded.
    void write(PageField field, Extended value);
    // The flow write-back: m3/h, m3/s, l/s in that order.
    void writeFlow(const FlowTriple &flow);
    void notice(std::string_view text);
    // Ends the procedure with a notice; the caller returns right after.
    void stop(std::string_view text);

    // Runs a procedure body on a fresh recorder; an error that escapes it ends the run.
    template <class Body> static PageOutcome run(const PageSettings &settings, Body body)
    {
        PageRun page(settings);
        page.guard([&] { body(page); });
        return std::move(page.m_outcome);
    }

private:
    template <class F> void guard(F f);
    void fail(const std::string &message);

    const PageSettings &m_settings;
    PageOutcome m_outcome;
};

template <class F> void PageRun::guard(F f)
{
    try {
        f();
    } catch (const CalcError &error) {
        fail(error.message());
    }
}

} // namespace varnholt
