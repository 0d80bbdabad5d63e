// SPDX-License-Identifier: MIT
#include "hydraulics/pages/pressurepage.h"

#include "common/numbers/reader.h"
#include "hydraulics/pages/pagerun.h"
#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/innerdiameters.h"
#include "hydraulics/pressure/materialgradients.h"
#include "hydraulics/shared/fullpipe.h"
#include "hydraulics/shared/resultblock.h"

namespace varnholt {

namespace {

// What sets one pressure material apart from the others.
struct MaterialRules {
    enum class Diameter { Steel, CastIron, AsPicked, Plastic, Upvc };
    enum class Factors { WallThickness, Unity, None };
    enum class Gradient { Friction, AsbestosCement, Plastic, Upvc };

    const char *sizeMissing; // the notice when no size is picked
    Diameter diameter; // picked size to calculation inner diameter
    Factors factors; // the wall-thickness correction
    Gradient gradient;
    // The friction formulas have no gradient for a flow that is not positive.
    bool needsPositiveFlow;
};

constexpr const char *kNominalSizeMissing = "请选择公称直径";

const MaterialRules &rulesOf(PressureMaterial material)
{
    using R = MaterialRules;
    static constexpr R steel{ kNominalSizeMissing, R::Diameter::Steel, R::Factors::WallThickness,
                              R::Gradient::Friction, true };
    static constexpr R castIron{ kNominalSizeMissing, R::Diameter::CastIron, R::Factors::Unity,
                                 R::Gradient::Friction, true };
    static constexpr R asbestosCement{ kNominalSizeMissing, R::Diameter::AsPicked, R::Factors::None,
                                       R::Gradient::AsbestosCement, false };
    static constexpr R plastic{ kNominalSizeMissing, R::Diameter::Plastic, R::Factors::None,
                                R::Gradient::Plastic, false };
    static constexpr R upvc{ "请选择UPVC管外径", R::Diameter::Upvc, R::Factors::None,
                             R::Gradient::Upvc, false };
    switch (material) {
    case PressureMaterial::Steel:
        return steel;
    case PressureMaterial::CastIron:
        return castIron;
    case PressureMaterial::AsbestosCement:
        return asbestosCement;
    case PressureMaterial::Plastic:
        return plastic;
    case PressureMaterial::Upvc:
        break;
    }
    return upvc;
}

// The calculation inner diameter in mm of the picked size, and the notice when the size is
// outside the material's table (the size itself is taken then); no notice otherwise.
struct InnerDiameter {
    double mm = 0.0;
    const char *outsideTable = nullptr;
};

InnerDiameter innerDiameterOf(const MaterialRules &rules, int size, UpvcRating rating)
{
    DiameterLookup lookup;
    const char *outsideTable = nullptr;
    switch (rules.diameter) {
    case MaterialRules::Diameter::Steel:
        lookup = steelInnerDiameter(size);
        outsideTable = "管径大于2000mm或为非标准管径";
        break;
    case MaterialRules::Diameter::CastIron:
        return { static_cast<double>(castIronInnerDiameter(size)), nullptr };
    case MaterialRules::Diameter::AsPicked:
        return { static_cast<double>(size), nullptr };
    case MaterialRules::Diameter::Plastic:
        return { plasticInnerDiameter(size).mm, nullptr };
    case MaterialRules::Diameter::Upvc:
        lookup = upvcInnerDiameter(size, rating);
        outsideTable = "管径大于315mm或为非标准管径";
        break;
    }
    return { lookup.mm, lookup.found ? nullptr : outsideTable };
}

// Tells the user when the size is outside the material's table and goes on with the size.
double innerDiameterMm(const MaterialRules &rules, int size, PageRun &page)
{
    const InnerDiameter inner = innerDiameterOf(rules, size, page.settings().upvcRating);
    if (inner.outsideTable)
        page.notice(inner.outsideTable);
    return inner.mm;
}

// The wall-thickness correction of the gradient and of the velocity.
struct Factors {
    double gradient = 1.0;
    double velocity = 1.0;
};

Factors correctionFactors(const MaterialRules &rules, double d, const PageRun &page)
{
    if (rules.factors != MaterialRules::Factors::WallThickness)
        return {};
    // Each factor reads the wall itself, and only for pipes that it corrects.
    const WallThickness wall
        = [&page] { return page.settingNumber(page.settings().wallThickness); };
    const double gradient = wallGradientFactor(d, wall);
    return { gradient, wallVelocityFactor(d, wall) };
}

// The hydraulic gradient for flow q (m3/s), inner diameter d (m) and the velocity v (m/s).
double gradientOf(const MaterialRules &rules, const PageSettings &settings, const Factors &factors,
                  double q, double d, double v)
{
    switch (rules.gradient) {
    case MaterialRules::Gradient::Friction: {
        // A refused gradient (no formula chosen, a pipe without inner diameter) shows as -1.
        const double i
            = frictionGradient(settings.formula, kHazenWilliamsC, v, d, q).value_or(-1.0);
        return store(static_cast<Extended>(i) * factors.gradient);
    }
    case MaterialRules::Gradient::AsbestosCement:
        return asbestosCementGradient(v, d);
    case MaterialRules::Gradient::Plastic:
        return plasticGradient(q, d);
    case MaterialRules::Gradient::Upvc:
        break;
    }
    return upvcGradient(q, d);
}

template <class Texts>
void runPressurePage(const MaterialRules &rules, const Texts &input, PageRun &page)
{
    const std::optional<FlowTriple> flow = page.flow(input.flow);
    if (!flow)
        return page.stop("请输入流量");
    if (input.size.empty())
        return page.stop(rules.sizeMissing);
    const int size = readInteger(input.size);
    const double d = store(innerDiameterMm(rules, size, page) / EXT(1000.0));
    if (input.length.empty())
        return page.stop("请输入管路长度");
    const double length = page.number(input.length);
    const double localLossRatio = page.localLossRatio();
    const Factors factors = correctionFactors(rules, d, page);

    // The friction formulas refuse a flow that is not positive (all three units share its
    // sign); the user is told instead of being shown the refusal as a gradient.
    const double q = flow->cubicMetresPerSecond;
    if (rules.needsPositiveFlow && !(q > 0.0))
        return page.stop("请输入大于0的流量");

    page.writeFlow(*flow);
    const double v = fullPipeVelocity(q, d, factors.velocity);
    const double i = gradientOf(rules, input.settings, factors, q, d, v);
    const auto values = ResultBlock{ i, length, localLossRatio, v }.inWritingOrder();
    const PageField fields[] = { PageField::Gradient, PageField::FrictionLoss, PageField::LocalLoss,
                                 PageField::TotalLoss, PageField::Velocity };
    for (std::size_t k = 0; k < values.size(); ++k)
        page.write(fields[k], values[k]);
}

} // namespace

PageOutcome calculatePressurePipe(PressureMaterial material, const PressurePageInput &input)
{
    const MaterialRules &rules = rulesOf(material);
    return PageRun::run(input.settings,
                        [&](PageRun &page) { runPressurePage(rules, input, page); });
}

void calculatePressurePipe(PressureMaterial material, const PressurePageTexts &texts,
                           PageOutcome &outcome)
{
    const MaterialRules &rules = rulesOf(material);
    PageRun::runInto(texts.settings, outcome,
                     [&](PageRun &page) { runPressurePage(rules, texts, page); });
}

double pressureInnerDiameterMm(PressureMaterial material, int size, UpvcRating rating)
{
    return innerDiameterOf(rulesOf(material), size, rating).mm;
}

const std::vector<int> &pressureSizes(PressureMaterial material)
{
    switch (material) {
    case PressureMaterial::Steel:
        return steelSizes();
    case PressureMaterial::CastIron:
        return castIronSizes();
    case PressureMaterial::AsbestosCement:
        return asbestosCementSizes();
    case PressureMaterial::Plastic:
        return plasticSizes();
    case PressureMaterial::Upvc:
        break;
    }
    return upvcOutsideDiameters();
}

} // namespace varnholt
