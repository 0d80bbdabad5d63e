// SPDX-License-Identifier: MIT
#include "hydraulics/pages/concretepages.h"

#include "common/numbers/reader.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pages/pagerun.h"
#include "hydraulics/shared/resultblock.h"

#include <array>
#include <utility>

namespace varnholt {

namespace {

// One calculation mode of the partly-full page.
struct ModeRules {
    PartialFlowInputs inputs;
    // The mode's own input and its notice when empty; no solver when the mode does not compute.
    std::string PartialFlowConcreteInput::*input;
    const char *missingInput;
    GravityFlow (*solve)(double diameter, double ratio, double input);
};

const ModeRules *modeRules(PartialFlowMode mode)
{
    using In = PartialFlowConcreteInput;
    static constexpr std::array<ModeRules, 5> modes{ {
        { { true, true, true, false, false }, &In::flow, "请输入流量!", &partialPipeFromFlow },
        { { false, true, true, false, true },
          &In::gradient,
          "请输入水力坡降!",
          &partialPipeFromGradient },
        { { false, true, true, true, false },
          &In::velocity,
          "请输入要求流速!",
          &partialPipeFromVelocity },
        { { true, true, false, true, false }, nullptr, nullptr, nullptr },
        { { false, true, false, true, true }, nullptr, nullptr, nullptr },
    } };
    const int index = static_cast<int>(mode) - 1;
    if (index < 0 || index >= static_cast<int>(modes.size()))
        return nullptr;
    return &modes[static_cast<std::size_t>(index)];
}

void writeLosses(PageRun &page, const GravityFlow &pipe, double length, double localLossRatio,
                 bool withGradientAndVelocity)
{
    const auto values
        = ResultBlock{ pipe.gradient, length, localLossRatio, pipe.velocity }.inWritingOrder();
    if (withGradientAndVelocity)
        page.write(PageField::Gradient, values[0]);
    page.write(PageField::FrictionLoss, values[1]);
    page.write(PageField::LocalLoss, values[2]);
    page.write(PageField::TotalLoss, values[3]);
    if (withGradientAndVelocity)
        page.write(PageField::Velocity, values[4]);
}

template <class Texts> void runFullFlowPage(const Texts &input, PageRun &page)
{
    const std::optional<FlowTriple> flow = page.flow(input.flow);
    if (!flow && input.gradient.empty())
        return page.stop("参数不够流量或坡度须输入一项");
    if (input.size.empty())
        return page.stop("请选择公称直径");
    const double diameter = store(Extended(readInteger(input.size)) / 1000);
    if (input.length.empty())
        return page.stop("请输入管路长度");
    const double length = page.number(input.length);
    const double localLossRatio = page.localLossRatio();

    // The direction follows the flow in m3/s alone: none, or zero, works back from the gradient.
    const FlowTriple given = flow.value_or(FlowTriple{});
    GravityFlow pipe;
    if (given.cubicMetresPerSecond != 0.0) {
        page.writeFlow(given);
        pipe = fullPipeFromFlow(diameter, given.cubicMetresPerSecond);
    } else {
        if (input.gradient.empty())
            return page.stop("参数不够！");
        pipe = fullPipeFromGradient(diameter, page.number(input.gradient));
        page.writeFlow(FlowTriple::fromCubicMetresPerSecond(pipe.flow));
    }
    writeLosses(page, pipe, length, localLossRatio, true);
}

void runPartialFlowPage(const PartialFlowConcreteInput &input, PageRun &page)
{
    const double localLossRatio = page.localLossRatio();
    const ModeRules *mode = modeRules(input.mode);
    if (!mode)
        return page.stop("不可预知错误，请与设计人员联系。");
    if (!mode->solve)
        return page.stop("You Can't do it now!");
    const std::string &inputText = input.*mode->input;
    if (input.length.empty())
        return page.stop("请输入管路长度!");
    if (inputText.empty())
        return page.stop(mode->missingInput);
    if (input.size.empty())
        return page.stop("请选择管径!");
    if (input.fillRatio.empty())
        return page.stop("请选择充满度!");

    const double given = page.number(inputText);
    // The diameter entry is read as a decimal number here, unlike the full-flow list.
    const double diameter = store(Extended(page.number(input.size)) / 1000);
    const double ratio = page.number(input.fillRatio);
    const double length = page.number(input.length);
    const GravityFlow pipe = mode->solve(diameter, ratio, given);

    // The two quantities the mode solves for, in the order Q, v, i; the input stays as typed.
    using In = PartialFlowConcreteInput;
    const std::array<std::pair<std::string In::*, std::pair<PageField, double>>, 3> solved{ {
        { &In::flow, { PageField::FlowM3s, pipe.flow } },
        { &In::velocity, { PageField::Velocity, pipe.velocity } },
        { &In::gradient, { PageField::Gradient, pipe.gradient } },
    } };
    for (const auto &[member, write] : solved) {
        if (member != mode->input)
            page.write(write.first, write.second);
    }
    writeLosses(page, pipe, length, localLossRatio, false);
}

} // namespace

PageOutcome calculateFullFlowConcrete(const FullFlowConcreteInput &input)
{
    return PageRun::run(input.settings, [&](PageRun &page) { runFullFlowPage(input, page); });
}

void calculateFullFlowConcrete(const FullFlowConcreteTexts &texts, PageOutcome &outcome)
{
    PageRun::runInto(texts.settings, outcome, [&](PageRun &page) { runFullFlowPage(texts, page); });
}

PartialFlowInputs partialFlowInputs(PartialFlowMode mode)
{
    const ModeRules *rules = modeRules(mode);
    return rules ? rules->inputs : PartialFlowInputs{};
}

PageOutcome calculatePartialFlowConcrete(const PartialFlowConcreteInput &input)
{
    return PageRun::run(input.settings, [&](PageRun &page) { runPartialFlowPage(input, page); });
}

} // namespace varnholt
