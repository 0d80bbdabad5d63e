// SPDX-License-Identifier: MIT
#include "hydraulics/pages/pagerun.h"

#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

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
    switch (field) {
    case PageField::FlowM3h:
        return "FlowM3h";
    case PageField::FlowM3s:
        return "FlowM3s";
    case PageField::FlowLs:
        return "FlowLs";
    case PageField::Gradient:
        return "Gradient";
    case PageField::FrictionLoss:
        return "FrictionLoss";
    case PageField::LocalLoss:
        return "LocalLoss";
    case PageField::TotalLoss:
        return "TotalLoss";
    case PageField::Velocity:
        break;
    }
    return "Velocity";
}

double PageRun::number(const std::string &text) const
{
    return readFloat(text, m_settings.locale);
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
    std::string text = formatFloat(m_settings.displayPattern, value, m_settings.locale);
    m_outcome.events.push_back({ PageEvent::Kind::Write, field, std::move(text) });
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
