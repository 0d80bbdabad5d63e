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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varnholt {

class ParsedPattern;

class PageRun {
public:
    // Records into `outcome`, emptied first; its list keeps its memory.
    PageRun(const PageSettings &settings, PageOutcome &outcome)
        : m_settings(settings), m_outcome(outcome)
    {
        m_outcome.events.clear();
        m_outcome.end = PageEnd::Done;
        m_outcome.message.clear();
        // Room for every write of a page (the flow triple and five results) and a notice,
        // so that recording never grows the list.
        m_outcome.events.reserve(kEventsReserved);
    }

    const PageSettings &settings() const { return m_settings; }

    // A text read as a decimal number with the page's decimal separator; throws
    // ConversionError for a bad text.
    double number(const std::string &text) const;
    // A text of the settings page read as number(): the last few read on the thread are
    // kept, as a batch reads the same settings row after row.
    double settingNumber(const std::string &text) const;
    // The local-loss ratio of the settings page.
    double localLossRatio() const { return settingNumber(m_settings.localLossRatio); }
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
        PageOutcome outcome;
        runInto(settings, outcome, body);
        return outcome;
    }
    // The same into an outcome that the caller keeps from run to run.
    template <class Body>
    static void runInto(const PageSettings &settings, PageOutcome &outcome, Body body)
    {
        PageRun page(settings, outcome);
        page.guard([&] { body(page); });
    }

private:
    static constexpr std::size_t kEventsReserved = 9;

    template <class F> void guard(F f);
    void fail(const std::string &message);

    const PageSettings &m_settings;
    PageOutcome &m_outcome;
    const ParsedPattern *m_pattern = nullptr; // the display pattern, once a write needs it
    std::uint64_t m_patternGeneration = 0;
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
