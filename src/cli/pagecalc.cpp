// SPDX-License-Identifier: MIT
#include "cli/pagecalc.h"

#include "hydraulics/pages/concretepages.h"
#include "hydraulics/pages/pressurepage.h"

#include <utility>

namespace varnholt::cli {

namespace {

PressureMaterial pressureMaterial(Material m)
{
    switch (m) {
    case Material::CastIron:
        return PressureMaterial::CastIron;
    case Material::AsbestosCement:
        return PressureMaterial::AsbestosCement;
    case Material::Plastic:
        return PressureMaterial::Plastic;
    case Material::Upvc:
        return PressureMaterial::Upvc;
    default:
        return PressureMaterial::Steel;
    }
}

FlowTexts flowTexts(std::string flow, FlowUnit unit)
{
    FlowTexts texts;
    switch (unit) {
    case FlowUnit::CubicMetresPerHour:
        texts.cubicMetresPerHour = std::move(flow);
        break;
    case FlowUnit::CubicMetresPerSecond:
        texts.cubicMetresPerSecond = std::move(flow);
        break;
    case FlowUnit::LitresPerSecond:
        texts.litresPerSecond = std::move(flow);
        break;
    }
    return texts;
}

// Runs the procedure, its inputs moved out of `in`.
PageOutcome runProcedure(PageInput &in)
{
    switch (in.material) {
    case Material::ConcreteFull:
        return calculateFullFlowConcrete({ flowTexts(std::move(in.flow), in.unit),
                                           std::move(in.size), std::move(in.length),
                                           std::move(in.gradient), std::move(in.settings) });
    case Material::ConcretePartial: {
        PartialFlowConcreteInput partial;
        partial.mode = static_cast<PartialFlowMode>(in.partialMode);
        partial.flow = std::move(in.flow);
        partial.size = std::move(in.size);
        partial.fillRatio = std::move(in.fillRatio);
        partial.velocity = std::move(in.velocity);
        partial.gradient = std::move(in.gradient);
        partial.length = std::move(in.length);
        partial.settings = std::move(in.settings);
        return calculatePartialFlowConcrete(partial);
    }
    default:
        return calculatePressurePipe(pressureMaterial(in.material),
                                     { flowTexts(std::move(in.flow), in.unit), std::move(in.size),
                                       std::move(in.length), std::move(in.settings) });
    }
}

// The typed texts, in the fields where the user typed them.
void placeInputs(const PageInput &in, PageResult &result)
{
    auto put = [&result](PageField f, const std::string &text) {
        result.fields[static_cast<std::size_t>(f)] = text;
    };
    if (in.material == Material::ConcretePartial) {
        put(PageField::FlowM3s, in.flow);
        put(PageField::Velocity, in.velocity);
        put(PageField::Gradient, in.gradient);
        return;
    }
    const FlowTexts texts = flowTexts(in.flow, in.unit);
    put(PageField::FlowM3h, texts.cubicMetresPerHour);
    put(PageField::FlowM3s, texts.cubicMetresPerSecond);
    put(PageField::FlowLs, texts.litresPerSecond);
    if (in.material == Material::ConcreteFull)
        put(PageField::Gradient, in.gradient);
}

} // namespace

PageResult calculatePage(PageInput input)
{
    PageResult result;
    placeInputs(input, result);
    PageOutcome outcome = runProcedure(input);
    for (PageEvent &event : outcome.events) {
        if (event.kind == PageEvent::Kind::Notice) {
            result.notices.push_back(std::move(event.text));
            continue;
        }
        const auto k = static_cast<std::size_t>(event.field);
        result.fields[k] = std::move(event.text);
        result.values[k] = event.value;
    }
    result.end = outcome.end;
    result.message = outcome.end == PageEnd::Error ? errorBoxText(outcome.message)
                                                   : std::move(outcome.message);
    return result;
}

} // namespace varnholt::cli
