// SPDX-License-Identifier: MIT
#include "cli/pagerows.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"

#include <utility>

namespace varnholt::cli {

const std::vector<PageField> &pageFields(Material material)
{
    using F = PageField;
    static const std::vector<F> full{ F::FlowM3h,  F::FlowM3s,      F::FlowLs,    F::Gradient,
                                      F::Velocity, F::FrictionLoss, F::LocalLoss, F::TotalLoss };
    static const std::vector<F> partial{ F::FlowM3s,      F::Velocity,  F::Gradient,
                                         F::FrictionLoss, F::LocalLoss, F::TotalLoss };
    return material == Material::ConcretePartial ? partial : full;
}

Column fieldColumn(Material material, PageField field)
{
    const bool partial = material == Material::ConcretePartial;
    switch (field) {
    case PageField::FlowM3h:
        return { "flow_m3h", "流量(m3/h)" };
    case PageField::FlowM3s:
        return { "flow_m3s", partial ? "流量 Q(m3/s)" : "流量(m3/s)" };
    case PageField::FlowLs:
        return { "flow_ls", "流量(l/s)" };
    case PageField::Gradient:
        return { "gradient", partial ? "水力坡降 (i)" : "水力坡降(i)" };
    case PageField::Velocity:
        return { "velocity", partial ? "流速 v(m/s)" : "平均流速(m/s)" };
    case PageField::FrictionLoss:
        return { "friction_loss", "沿程损失(m)" };
    case PageField::LocalLoss:
        return { "local_loss", "局部阻力损失(m)" };
    case PageField::TotalLoss:
        return { "total_loss", "水力损失(m)" };
    }
    return {};
}

Column thousandGradientColumn()
{
    return { "gradient_1000", "1000i" };
}

std::string thousandGradientText(const PageResult &result, const PageSettings &settings)
{
    Extended gradient = 0;
    if (const auto &value = result.value(PageField::Gradient)) {
        gradient = *value;
    } else {
        // A gradient that the user typed (full-flow backward, partly-full mode 2).
        const std::string &typed = result.field(PageField::Gradient);
        if (typed.empty() || result.end != PageEnd::Done)
            return {};
        gradient = readFloat(typed, NumberLocale{});
    }
    return formatFloat(settings.displayPattern, checked(gradient * 1000), NumberLocale{});
}

Column errorColumn()
{
    return { "error", "错误" };
}

void appendFieldCells(Material material, const PageResult &result, std::vector<std::string> &cells)
{
    for (PageField f : pageFields(material))
        cells.push_back(result.field(f));
}

void appendFieldCells(Material material, PageResult &&result, std::vector<std::string> &cells)
{
    for (PageField f : pageFields(material))
        cells.push_back(std::move(result.fields[static_cast<std::size_t>(f)]));
}

} // namespace varnholt::cli
