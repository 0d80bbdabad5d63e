// SPDX-License-Identifier: MIT
#include "hydraulics/pages/pagerun.h"

#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <array>
#include <iterator>

namespace varnholt {

std::string errorBoxText(const std::string &message)
{
    // In UTF-8 a character outside ASCII ends in a byte above 0x7F, so the last byte decides.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

const char *pageFieldName(PageField field)
{
    // In the order of PageField.
    static constexpr const char *kNames[]
        = { "FlowM3h",      "FlowM3s",   "FlowLs",    "Gradient",
            "FrictionLoss", "LocalLoss", "TotalLoss", "Velocity" };
    static_assert(std::size(kNames) == static_cast<std::size_t>(PageField::Velocity) + 1);
    return kNames[static_cast<std::size_t>(field)];
}

double PageRun::number(const std::string &text) const
{
    return readFloat(text, m_settings.locale);
}

double PageRun::settingNumber(const std::string &text) const
{
    struct Kept {
        std::string text;
        NumberLocale locale;
        double value = 0.0;
    };
    constexpr std::size_t kKept = 4;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t next = 0;
    const NumberLocale &locale = m_settings.locale;
    for (const Kept &k : kept)
        if (!k.text.empty() && k.text == text
            && k.locale.decimalSeparator == locale.decimalSeparator
            && k.locale.thousandSeparator == locale.thousandSeparator)
            return k.value;
    const double value = number(text); // may throw: then nothing is kept
    kept[next] = { text, locale, value };
    next = (next + 1) % kKept;
    return value;
}

std::optional<FlowTriple> PageRun::flow(const FlowTexts &texts) const
{
    if (!texts.cubicMetresPerHour.empty())
        return FlowTriple::fromCubicMetresPerHour(number(texts.cubicMetresPerHour));
    if (!texts.cubicMetresPerSecond.empty())
        return FlowTriple::fromCubicMetresPerSecond(number(texts.cubicMetresPerSecond));
    if (!texts.litresPerSecond.empty())
        return FlowTriple::fromLitresPerSecond(number(texts.litresPerSecond));
    return std::nullopt;
}

void PageRun::write(PageField field, Extended value)
{
    // The pattern is looked up once a run, and again only if something else parsed another.
    if (!m_pattern || m_patternGeneration != patternGeneration()) {
        m_pattern = &parsedPattern(m_settings.displayPattern);
        m_patternGeneration = patternGeneration();
    }
    std::string text = m_pattern->format(value, m_settings.locale);
    PageEvent &event = m_outcome.events.emplace_back();
    event.field = field;
    event.text = std::move(text);
    event.value = value;
}

void PageRun::writeFlow(const FlowTriple &flow)
{
    write(PageField::FlowM3h, flow.cubicMetresPerHour);
    write(PageField::FlowM3s, flow.cubicMetresPerSecond);
    write(PageField::FlowLs, flow.litresPerSecond);
}

void PageRun::notice(std::string_view text)
{
    m_outcome.events.push_back({ PageEvent::Kind::Notice, PageField::FlowM3h, std::string(text) });
}

void PageRun::stop(std::string_view text)
{
    m_outcome.end = PageEnd::Notice;
    m_outcome.message = std::string(text);
}

void PageRun::fail(const std::string &message)
{
    m_outcome.end = PageEnd::Error;
    m_outcome.message = message;
}

} // namespace varnholt
