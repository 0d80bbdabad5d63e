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

FlowTexts flowTexts(const PageInput &in)
{
    FlowTexts texts;
    switch (in.unit) {
    case FlowUnit::CubicMetresPerHour:
        texts.cubicMetresPerHour = in.flow;
        break;
    case FlowUnit::CubicMetresPerSecond:
        texts.cubicMetresPerSecond = in.flow;
        break;
    case FlowUnit::LitresPerSecond:
        texts.litresPerSecond = in.flow;
        break;
    }
    return texts;
}

PageOutcome runProcedure(const PageInput &in)
{
    switch (in.material) {
    case Material::ConcreteFull:
        return calculateFullFlowConcrete(
            { flowTexts(in), in.size, in.length, in.gradient, in.settings });
    case Material::ConcretePartial: {
        PartialFlowConcreteInput partial;
        partial.mode = static_cast<PartialFlowMode>(in.partialMode);
        partial.flow = in.flow;
        partial.size = in.size;
        partial.fillRatio = in.fillRatio;
        partial.velocity = in.velocity;
        partial.gradient = in.gradient;
        partial.length = in.length;
        partial.settings = in.settings;
        return calculatePartialFlowConcrete(partial);
    }
    default:
        return calculatePressurePipe(pressureMaterial(in.material),
                                     { flowTexts(in), in.size, in.length, in.settings });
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
    const FlowTexts texts = flowTexts(in);
    put(PageField::FlowM3h, texts.cubicMetresPerHour);
    put(PageField::FlowM3s, texts.cubicMetresPerSecond);
    put(PageField::FlowLs, texts.litresPerSecond);
    if (in.material == Material::ConcreteFull)
        put(PageField::Gradient, in.gradient);
}

} // namespace

PageResult calculatePage(const PageInput &input)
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
