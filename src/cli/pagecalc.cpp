// SPDX-License-Identifier: MIT
// The page procedures over plain texts, built on the core's pipe rules.
#include "cli/pagecalc.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/gravity/gravitypipe.h"
#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/innerdiameters.h"
#include "hydraulics/pressure/materialgradients.h"
#include "hydraulics/pressure/resultblock.h"

#include <utility>

namespace varnholt::cli {

namespace {

struct Flow {
    double m3h = 0.0;
    double m3s = 0.0;
    double ls = 0.0;
};

Flow flowFrom(double value, FlowUnit unit)
{
    const Extended q = value;
    switch (unit) {
    case FlowUnit::CubicMetresPerHour:
        return { value, store(q / 3600.0L), store(q / 3.6L) };
    case FlowUnit::CubicMetresPerSecond:
        return { store(q * 3600.0L), value, store(q * 1000.0L) };
    case FlowUnit::LitresPerSecond:
        return { store(q * 3.6L), store(q / 1000.0L), value };
    }
    return {};
}

// The page's fields while one calculation runs; a stop is thrown as a Stop.
class Page {
public:
    explicit Page(const PageInput &input) : in(input) { }

    struct Stop {
        std::string message;
    };

    double number(const std::string &text) const { return readFloat(text, locale); }
    void notice(const char *text) const { throw Stop{ text }; }
    void write(PageField f, Extended value)
    {
        const auto k = static_cast<std::size_t>(f);
        result.fields[k] = formatFloat(in.settings.pattern, value, locale);
        result.values[k] = value;
    }
    void writeFlow(const Flow &flow)
    {
        write(PageField::FlowM3h, flow.m3h);
        write(PageField::FlowM3s, flow.m3s);
        write(PageField::FlowLs, flow.ls);
    }
    // Writes the five results in the window's order: i, friction, local, total loss, v.
    void writeResults(const ResultBlock &block, bool gradientToo)
    {
        const auto values = block.inWritingOrder();
        if (gradientToo)
            write(PageField::Gradient, values[0]);
        write(PageField::FrictionLoss, values[1]);
        write(PageField::LocalLoss, values[2]);
        write(PageField::TotalLoss, values[3]);
    }

    const PageInput &in;
    const NumberLocale locale;
    PageResult result;
};

double pressureInnerDiameterMm(const PageInput &in, int size)
{
    switch (in.material) {
    case Material::Steel:
        return SteelInnerDiameter(size).mm;
    case Material::CastIron:
        return CastIronInnerDiameter(size);
    case Material::Plastic:
        return PlasticInnerDiameter(size);
    case Material::Upvc:
        return UpvcInnerDiameter(size,
                                 in.settings.rating100 ? UpvcRating::Mpa100 : UpvcRating::Mpa063)
            .mm;
    default:
        return size;
    }
}

double pressureGradient(const PageInput &in, double q, double d, double v, double factor)
{
    switch (in.material) {
    case Material::Steel:
    case Material::CastIron: {
        const FrictionFormula formula = in.settings.hazenWilliams ? FrictionFormula::HazenWilliams
                                                                  : FrictionFormula::Shevelev;
        const double i = FrictionGradient(formula, HazenWilliamsC(), v, d, q);
        return store(static_cast<Extended>(i) * factor);
    }
    case Material::AsbestosCement:
        return AsbestosCementGradient(v, d);
    case Material::Plastic:
        return PlasticGradient(q, d);
    default:
        return UpvcGradient(q, d);
    }
}

void runPressurePage(Page &page)
{
    const PageInput &in = page.in;
    if (in.flow.empty())
        page.notice("请输入流量");
    const Flow flow = flowFrom(page.number(in.flow), in.unit);
    if (in.size.empty())
        page.notice(in.material == Material::Upvc ? "请选择UPVC管外径" : "请选择公称直径");
    const int size = readInteger(in.size);
    const double d = store(pressureInnerDiameterMm(in, size) / 1000.0L);
    if (in.length.empty())
        page.notice("请输入管路长度");
    const double length = page.number(in.length);
    const double localLossRatio = page.number(in.settings.localLossRatio);
    double gradientFactor = 1.0;
    double velocityFactor = 1.0;
    if (in.material == Material::Steel) {
        const WallThickness wall = [&page] { return page.number(page.in.settings.wallMm); };
        gradientFactor = WallGradientFactor(d, wall);
        velocityFactor = WallVelocityFactor(d, wall);
    }
    const bool friction = in.material == Material::Steel || in.material == Material::CastIron;
    if (friction && !(flow.m3s > 0.0))
        page.notice("请输入大于0的流量");
    page.writeFlow(flow);
    const double v = FullPipeVelocity(flow.m3s, d, friction ? velocityFactor : 1.0);
    const double i = pressureGradient(in, flow.m3s, d, v, gradientFactor);
    page.writeResults({ i, length, localLossRatio, v }, true);
    page.write(PageField::Velocity, v);
}

void runFullFlowPage(Page &page)
{
    const PageInput &in = page.in;
    if (in.flow.empty() && in.gradient.empty())
        page.notice("参数不够流量或坡度须输入一项");
    const Flow given = in.flow.empty() ? Flow{} : flowFrom(page.number(in.flow), in.unit);
    if (in.size.empty())
        page.notice("请选择公称直径");
    const double diameter = store(Extended(readInteger(in.size)) / 1000);
    if (in.length.empty())
        page.notice("请输入管路长度");
    const double length = page.number(in.length);
    const double localLossRatio = page.number(in.settings.localLossRatio);
    GravityFlow pipe;
    if (given.m3s != 0.0) {
        page.writeFlow(given);
        pipe = fullPipeFromFlow(diameter, given.m3s);
    } else {
        if (in.gradient.empty())
            page.notice("参数不够！");
        pipe = fullPipeFromGradient(diameter, page.number(in.gradient));
        page.writeFlow(flowFrom(pipe.flow, FlowUnit::CubicMetresPerSecond));
    }
    page.writeResults({ pipe.gradient, length, localLossRatio, pipe.velocity }, true);
    page.write(PageField::Velocity, pipe.velocity);
}

void runPartialFlowPage(Page &page)
{
    const PageInput &in = page.in;
    const double localLossRatio = page.number(in.settings.localLossRatio);
    if (in.partialMode == 4 || in.partialMode == 5)
        page.notice("You Can't do it now!");
    if (in.partialMode < 1 || in.partialMode > 5)
        page.notice("不可预知错误，请与设计人员联系。");
    struct ModeInput {
        const std::string *text;
        const char *missing;
        GravityFlow (*solve)(double, double, double);
    };
    const ModeInput modes[] = { { &in.flow, "请输入流量!", &partialPipeFromFlow },
                                { &in.gradient, "请输入水力坡降!", &partialPipeFromGradient },
                                { &in.velocity, "请输入要求流速!", &partialPipeFromVelocity } };
    const ModeInput &mode = modes[in.partialMode - 1];
    if (in.length.empty())
        page.notice("请输入管路长度!");
    if (mode.text->empty())
        page.notice(mode.missing);
    if (in.size.empty())
        page.notice("请选择管径!");
    if (in.fillRatio.empty())
        page.notice("请选择充满度!");
    const double input = page.number(*mode.text);
    const double diameter = store(Extended(page.number(in.size)) / 1000);
    const double ratio = page.number(in.fillRatio);
    const double length = page.number(in.length);
    const GravityFlow pipe = mode.solve(diameter, ratio, input);
    if (in.partialMode != 1)
        page.write(PageField::FlowM3s, pipe.flow);
    if (in.partialMode != 3)
        page.write(PageField::Velocity, pipe.velocity);
    if (in.partialMode != 2)
        page.write(PageField::Gradient, pipe.gradient);
    page.writeResults({ pipe.gradient, length, localLossRatio, pipe.velocity }, false);
}

// The typed texts, in the fields where the user typed them.
void placeInputs(const PageInput &in, PageResult &result)
{
    auto &f = result.fields;
    if (in.material == Material::ConcretePartial) {
        f[static_cast<std::size_t>(PageField::FlowM3s)] = in.flow;
        f[static_cast<std::size_t>(PageField::Velocity)] = in.velocity;
        f[static_cast<std::size_t>(PageField::Gradient)] = in.gradient;
        return;
    }
    const PageField flowField = in.unit == FlowUnit::CubicMetresPerHour ? PageField::FlowM3h
        : in.unit == FlowUnit::CubicMetresPerSecond                     ? PageField::FlowM3s
                                                                        : PageField::FlowLs;
    f[static_cast<std::size_t>(flowField)] = in.flow;
    if (in.material == Material::ConcreteFull)
        f[static_cast<std::size_t>(PageField::Gradient)] = in.gradient;
}

} // namespace

std::string errorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

PageResult calculatePage(const PageInput &input)
{
    Page page(input);
    placeInputs(input, page.result);
    try {
        switch (input.material) {
        case Material::ConcreteFull:
            runFullFlowPage(page);
            break;
        case Material::ConcretePartial:
            runPartialFlowPage(page);
            break;
        default:
            runPressurePage(page);
            break;
        }
    } catch (Page::Stop &stop) {
        page.result.end = PageEnd::Notice;
        page.result.message = std::move(stop.message);
    } catch (const CalcError &error) {
        page.result.end = PageEnd::Error;
        page.result.message = errorBoxText(error.message());
    }
    return std::move(page.result);
}

} // namespace varnholt::cli
