// SPDX-License-Identifier: MIT
#include "hydraulics/catalogue/catalogue.h"

#include "hydraulics/gravity/concretesizes.h"

#include <iterator>
#include <utility>

namespace varnholt {

namespace {

using R = FieldRole;
using U = FieldUse;
using S = SettingId;

// ---- The fields of each page, top to bottom.

constexpr PageFieldEntry kSteelFields[] = {
    { R::Size, "ComboBox1_1", "Label1_2", "管道公称直径(mm)", U::Read },
    { R::Length, "Edit1_3", "Label1_3", "管道长度(m)", U::Read },
    { R::Gradient, "Edit1_4", "Label1_4", "水力坡降(i)", U::Write },
    { R::Velocity, "Edit1_8", "Label1_8", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit1_5", "Label1_5", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit1_6", "Label1_6", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit1_7", "Label1_7", "水力损失(m)", U::Write },
};

constexpr PageFieldEntry kCastIronFields[] = {
    { R::Size, "ComboBox2_1", "Label2_5", "管道公称直径(mm)", U::Read },
    { R::Length, "Edit2_3", "Label2_6", "管道长度(m)", U::Read },
    { R::Gradient, "Edit2_4", "Label2_7", "水力坡降(i)", U::Write },
    { R::Velocity, "Edit2_8", "Label2_11", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit2_5", "Label2_8", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit2_6", "Label2_9", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit2_7", "Label2_10", "水力损失(m)", U::Write },
};

constexpr PageFieldEntry kAsbestosCementFields[] = {
    { R::Size, "ComboBox3_1", "Label3_1", "管道计算内径(mm)", U::Read },
    { R::Length, "Edit3_3", "Label3_2", "管道长度(m)", U::Read },
    { R::Gradient, "Edit3_4", "Label3_3", "水力坡降(i)", U::Write },
    { R::Velocity, "Edit3_8", "Label3_7", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit3_5", "Label3_4", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit3_6", "Label3_5", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit3_7", "Label3_6", "水力损失(m)", U::Write },
};

// The gradient is read when no flow is given, and written otherwise.
constexpr PageFieldEntry kFullFlowFields[] = {
    { R::Size, "ComboBox4_1", "Label4_1", "管道直径(mm)", U::Read },
    { R::Length, "Edit4_2", "Label4_2", "管道长度(m)", U::Read },
    { R::Gradient, "Edit4_3", "Label4_3", "水力坡降(i)", U::ReadWrite },
    { R::Velocity, "Edit4_4", "Label4_4", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit4_5", "Label4_5", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit4_6", "Label4_6", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit4_7", "Label4_7", "水力损失(m)", U::Write },
};

// The options of the partial-flow modes, mode 1 first.
constexpr const char *kPartialFlowModes[]
    = { "RadioButton5_1", "RadioButton5_2", "RadioButton5_3", "RadioButton5_4", "RadioButton5_5" };
static_assert(std::size(kPartialFlowModes)
              == static_cast<std::size_t>(PartialFlowMode::VelocityAndGradient));

constexpr PageFieldEntry kPartialFlowFields[] = {
    { R::Mode, "Panel5_1", nullptr, "计算类型", U::Read, kPartialFlowModes },
    { R::FlowM3s, "Edit5_1", "Label5_1", "流量 Q(m3/s)", U::ByMode },
    { R::Size, "ComboBox5_2", "Label5_2", "管径 DN(mm)", U::ByMode },
    { R::FillRatio, "ComboBox5_3", "Label5_3", "充满度 (h/D)", U::ByMode },
    { R::Velocity, "Edit5_4", "Label5_4", "流速 v(m/s)", U::ByMode },
    { R::Gradient, "Edit5_5", "Label5_5", "水力坡降 (i)", U::ByMode },
    { R::Length, "Edit5_9", "Label5_9", "管路长度 (m)", U::Read },
    { R::FrictionLoss, "Edit5_6", "Label5_6", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit5_7", "Label5_7", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit5_8", "Label5_8", "水力损失(m)", U::Write },
};

constexpr PageFieldEntry kPlasticFields[] = {
    { R::Size, "ComboBox6_1", "Label6_1", "管道公称直径(mm)", U::Read },
    { R::Length, "Edit6_3", "Label6_3", "管道长度(m)", U::Read },
    { R::Gradient, "Edit6_4", "Label6_4", "水力坡降(i)", U::Write },
    { R::Velocity, "Edit6_8", "Label6_8", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit6_5", "Label6_5", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit6_6", "Label6_6", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit6_7", "Label6_7", "水力损失(m)", U::Write },
};

constexpr PageFieldEntry kUpvcFields[] = {
    { R::Size, "ComboBox8_1", "Label8_1", "UPVC管外径(mm)", U::Read },
    { R::Length, "Edit8_1", "Label8_2", "管道长度(m)", U::Read },
    { R::Gradient, "Edit8_2", "Label8_3", "水力坡降(i)", U::Write },
    { R::Velocity, "Edit8_6", "Label8_7", "平均流速(m/s)", U::Write },
    { R::FrictionLoss, "Edit8_3", "Label8_4", "沿程损失(m)", U::Write },
    { R::LocalLoss, "Edit8_4", "Label8_5", "局部阻力损失(m)", U::Write },
    { R::TotalLoss, "Edit8_5", "Label8_6", "水力损失(m)", U::Write },
};

// ---- The settings each page reads, in the order its calculation sheet lists them.

constexpr SettingId kSteelSettings[]
    = { S::LocalLossRatio, S::Formula, S::WallThickness, S::Precision };
constexpr SettingId kCastIronSettings[] = { S::LocalLossRatio, S::Formula, S::Precision };
constexpr SettingId kPlainSettings[] = { S::LocalLossRatio, S::Precision };
constexpr SettingId kUpvcSettings[] = { S::LocalLossRatio, S::UpvcRating, S::Precision };

template <PressureMaterial M> const std::vector<int> &pressureSizesOf()
{
    return pressureSizes(M);
}

constexpr const char *kPressureNote = "pressure pipes; the flow in any unit";

using P = PageId;
using K = ProcedureKind;
using M = PressureMaterial;

// Before the OK button in the Tab order: the size and the length.
constexpr std::size_t kOkAfterInputs = 2;

constexpr PageEntry kPages[] = {
    { P::Steel, "steel", "钢管", "TabSheet1", "BitBtn1", K::PressurePipe, M::Steel, true,
      &pressureSizesOf<M::Steel>, kSteelFields, kOkAfterInputs, kSteelSettings, kPressureNote },
    { P::CastIron, "cast-iron", "铸铁管", "TabSheet2", "BitBtn2", K::PressurePipe, M::CastIron,
      true, &pressureSizesOf<M::CastIron>, kCastIronFields, kOkAfterInputs, kCastIronSettings,
      kPressureNote },
    { P::AsbestosCement, "asbestos-cement", "石棉水泥管", "TabSheet3", "BitBtn3", K::PressurePipe,
      M::AsbestosCement, true, &pressureSizesOf<M::AsbestosCement>, kAsbestosCementFields,
      kOkAfterInputs, kPlainSettings, kPressureNote },
    { P::ConcreteFull, "concrete-full", "钢筋混凝土圆管（满流n=0.013）", "TabSheet4", "BitBtn4",
      K::FullFlowConcrete, M::Steel, true, &fullFlowConcreteSizes, kFullFlowFields, kOkAfterInputs,
      kPlainSettings, "reinforced concrete flowing full, n = 0.013; from a flow or a --slope" },
    { P::ConcretePartial, "concrete-partial", "钢筋混凝土圆管（非满流n=0.014）", "TabSheet5",
      "BitBtn5_2", K::PartialFlowConcrete, M::Steel, false, &partialFlowConcreteSizes,
      kPartialFlowFields, std::size(kPartialFlowFields), kPlainSettings,
      "reinforced concrete partly full, n = 0.014; the flow in m3/s, modes\n"
      "  1 Q+DN+h/D => v+i, 2 DN+h/D+i => Q+v, 3 DN+h/D+v => Q+i; modes 4 and 5 are refused as\n"
      "  in the window" },
    { P::Plastic, "plastic", "塑料给水管", "TabSheet6", "BitBtn5", K::PressurePipe, M::Plastic,
      true, &pressureSizesOf<M::Plastic>, kPlasticFields, kOkAfterInputs, kPlainSettings,
      kPressureNote },
    { P::Upvc, "upvc", "UPVC管", "TabSheet7", "BitBtn6", K::PressurePipe, M::Upvc, true,
      &pressureSizesOf<M::Upvc>, kUpvcFields, kOkAfterInputs, kUpvcSettings, kPressureNote },
};

// ---- The settings page and the flow panel.

constexpr SettingEntry kSettings[] = {
    { S::LocalLossRatio, "Label7_1", "Edit7_1" },    { S::Formula, "GroupBox7_2", "GroupBox7_2" },
    { S::WallThickness, "GroupBox7_3", "Edit7_2" },  { S::Precision, "GroupBox7_4", "ComboBox7_1" },
    { S::UpvcRating, "GroupBox7_5", "GroupBox7_5" },
};

constexpr FormulaEntry kFormulas[] = {
    { FrictionFormula::Shevelev, "shevelev", "舍维列夫", "RadioButton7_1" },
    { FrictionFormula::HazenWilliams, "hazen-williams", "海曾-威廉", "RadioButton7_2" },
};

constexpr RatingEntry kRatings[] = {
    { UpvcRating::Mpa063, "0.63", "RadioButton7_3" },
    { UpvcRating::Mpa100, "1.00", "RadioButton7_4" },
};

constexpr const char *kNotices[] = { "PageControl2", "Memo1", "Memo2" };
constexpr SettingsPageControls kSettingsPage{ "TabSheet8", "Button7_1", kNotices };

constexpr FlowUnitEntry kFlowUnits[] = {
    { FlowUnit::CubicMetresPerHour, "m3/h", PageField::FlowM3h, "Edit1_1", "Label1_11",
      "流量(m3/h)" },
    { FlowUnit::CubicMetresPerSecond, "m3/s", PageField::FlowM3s, "Edit1_12", "Label1_12",
      "流量(m3/s)" },
    { FlowUnit::LitresPerSecond, "l/s", PageField::FlowLs, "Edit1_13", "Label1_13", "流量(l/s)" },
};

constexpr FlowPanelControls kFlowPanel{ "Label1_1", "Button1", "Button2" };

// ---- Static checks: one row per enumerator, in enumerator order.

template <class Table, std::size_t N> constexpr bool inEnumOrder(const Table (&rows)[N])
{
    for (std::size_t k = 0; k < N; ++k)
        if (static_cast<std::size_t>(rows[k].id) != k)
            return false;
    return true;
}

// Fails the build (-Wswitch) when PageId gains an enumerator that is not named here; the last
// one returns true, and the check below fails until kLastPage (and so kPageCount) is it.
constexpr bool isLastPage(PageId id)
{
    switch (id) {
    case PageId::Steel:
    case PageId::CastIron:
    case PageId::AsbestosCement:
    case PageId::ConcreteFull:
    case PageId::ConcretePartial:
    case PageId::Plastic:
        return false;
    case PageId::Upvc:
        return true;
    }
    return false;
}

constexpr bool isLastSetting(SettingId id)
{
    switch (id) {
    case SettingId::LocalLossRatio:
    case SettingId::Formula:
    case SettingId::WallThickness:
    case SettingId::Precision:
        return false;
    case SettingId::UpvcRating:
        return true;
    }
    return false;
}

constexpr bool isLastUnit(FlowUnit unit)
{
    switch (unit) {
    case FlowUnit::CubicMetresPerHour:
    case FlowUnit::CubicMetresPerSecond:
        return false;
    case FlowUnit::LitresPerSecond:
        return true;
    }
    return false;
}

// Every field of a page holds another role, and the Tab place of the OK button lies within
// the fields.
constexpr bool fieldsAreSound(const PageEntry &page)
{
    for (std::size_t a = 0; a < page.fields.size(); ++a)
        for (std::size_t b = a + 1; b < page.fields.size(); ++b)
            if (page.fields[a].role == page.fields[b].role)
                return false;
    return page.okTabPlace <= page.fields.size();
}

constexpr bool allPagesSound()
{
    for (const PageEntry &page : kPages)
        if (!fieldsAreSound(page))
            return false;
    return true;
}

// Each pressure material has one page.
constexpr std::size_t pressurePageCount()
{
    std::size_t count = 0;
    for (const PageEntry &page : kPages)
        count += page.procedure == ProcedureKind::PressurePipe ? 1 : 0;
    return count;
}

static_assert(isLastPage(kLastPage) && std::size(kPages) == kPageCount && inEnumOrder(kPages),
              "one catalogue entry per PageId, in enumerator order");
static_assert(allPagesSound(), "a page names a role twice, or its OK button outside its fields");
static_assert(pressurePageCount() == std::size(kPressureMaterials),
              "one page per pressure material");
static_assert(isLastSetting(SettingId::UpvcRating) && std::size(kSettings) == kSettingCount
                  && inEnumOrder(kSettings),
              "one settings row per SettingId, in enumerator order");
static_assert(std::size(kFormulas) == kFormulaCount && inEnumOrder(kFormulas),
              "one formula row per FrictionFormula (None excluded), in enumerator order");
static_assert(std::size(kRatings) == kRatingCount && inEnumOrder(kRatings),
              "one rating row per UpvcRating (None excluded), in enumerator order");
static_assert(isLastUnit(FlowUnit::LitresPerSecond) && std::size(kFlowUnits) == kFlowUnitCount
                  && inEnumOrder(kFlowUnits),
              "one flow unit row per FlowUnit, in enumerator order");
static_assert(static_cast<std::size_t>(FieldRole::Velocity) + 1 == kPageFieldCount
                  && static_cast<int>(FieldRole::FlowM3h) == static_cast<int>(PageField::FlowM3h),
              "the first roles are the procedures' fields");

template <class Entry, class Name>
const Entry *findByName(Rows<Entry> rows, std::string_view name, Name nameOf)
{
    for (const Entry &row : rows)
        if (name == nameOf(row))
            return &row;
    return nullptr;
}

} // namespace

Rows<PageEntry> pageCatalogue()
{
    return kPages;
}

const PageEntry &pageEntry(PageId id)
{
    return kPages[static_cast<std::size_t>(id)];
}

const PageEntry *findPage(std::string_view name)
{
    return findByName(pageCatalogue(), name, [](const PageEntry &p) { return p.name; });
}

const PageEntry *findPageByTab(std::string_view tab)
{
    return findByName(pageCatalogue(), tab, [](const PageEntry &p) { return p.tab; });
}

const PageFieldEntry *findField(const PageEntry &page, FieldRole role)
{
    for (const PageFieldEntry &field : page.fields)
        if (field.role == role)
            return &field;
    return nullptr;
}

namespace {

// The partly-full page's input from its texts.
PartialFlowConcreteInput partialInput(const PageTexts &texts)
{
    PartialFlowConcreteInput partial;
    partial.mode = texts.mode;
    partial.flow = texts[R::FlowM3s];
    partial.size = texts[R::Size];
    partial.fillRatio = texts[R::FillRatio];
    partial.velocity = texts[R::Velocity];
    partial.gradient = texts[R::Gradient];
    partial.length = texts[R::Length];
    partial.settings = texts.settings;
    return partial;
}

} // namespace

PageOutcome runPage(const PageEntry &page, PageTexts texts)
{
    PageOutcome outcome;
    runPage(page, texts, outcome);
    return outcome;
}

void runPage(const PageEntry &page, const PageTexts &texts, PageOutcome &outcome)
{
    switch (page.procedure) {
    case ProcedureKind::PressurePipe:
        return calculatePressurePipe(
            page.material, { texts.flow, texts[R::Size], texts[R::Length], texts.settings },
            outcome);
    case ProcedureKind::FullFlowConcrete:
        return calculateFullFlowConcrete(
            { texts.flow, texts[R::Size], texts[R::Length], texts[R::Gradient], texts.settings },
            outcome);
    case ProcedureKind::PartialFlowConcrete:
        break;
    }
    outcome = calculatePartialFlowConcrete(partialInput(texts));
}

const std::vector<std::string> &sizeTexts(PageId id)
{
    static const auto texts = [] {
        std::array<std::vector<std::string>, kPageCount> all;
        for (const PageEntry &page : kPages)
            for (const int size : page.sizes())
                all[static_cast<std::size_t>(page.id)].push_back(std::to_string(size));
        return all;
    }();
    return texts[static_cast<std::size_t>(id)];
}

bool modeReads(PartialFlowMode mode, FieldRole role)
{
    const PartialFlowInputs inputs = partialFlowInputs(mode);
    switch (role) {
    case FieldRole::FlowM3s:
        return inputs.flow;
    case FieldRole::Size:
        return inputs.size;
    case FieldRole::FillRatio:
        return inputs.fillRatio;
    case FieldRole::Velocity:
        return inputs.velocity;
    case FieldRole::Gradient:
        return inputs.gradient;
    case FieldRole::FlowM3h:
    case FieldRole::FlowLs:
    case FieldRole::FrictionLoss:
    case FieldRole::LocalLoss:
    case FieldRole::TotalLoss:
    case FieldRole::Length:
    case FieldRole::Mode:
        break;
    }
    return false;
}

Rows<FlowUnitEntry> flowUnits()
{
    return kFlowUnits;
}

const FlowUnitEntry &flowUnit(FlowUnit unit)
{
    return kFlowUnits[static_cast<std::size_t>(unit)];
}

const FlowUnitEntry *findFlowUnit(std::string_view name)
{
    return findByName(flowUnits(), name, [](const FlowUnitEntry &u) { return u.name; });
}

std::string &flowText(FlowTexts &texts, FlowUnit unit)
{
    switch (unit) {
    case FlowUnit::CubicMetresPerHour:
        return texts.cubicMetresPerHour;
    case FlowUnit::CubicMetresPerSecond:
        return texts.cubicMetresPerSecond;
    case FlowUnit::LitresPerSecond:
        break;
    }
    return texts.litresPerSecond;
}

const std::string &flowText(const FlowTexts &texts, FlowUnit unit)
{
    return flowText(const_cast<FlowTexts &>(texts), unit);
}

const FlowPanelControls &flowPanelControls()
{
    return kFlowPanel;
}

Rows<FormulaEntry> formulas()
{
    return kFormulas;
}

const FormulaEntry *findFormula(std::string_view name)
{
    return findByName(formulas(), name, [](const FormulaEntry &f) { return f.name; });
}

Rows<RatingEntry> upvcRatings()
{
    return kRatings;
}

const RatingEntry *findRating(std::string_view name)
{
    return findByName(upvcRatings(), name, [](const RatingEntry &r) { return r.name; });
}

std::vector<const char *> settingOptions(SettingId id)
{
    std::vector<const char *> options;
    switch (id) {
    case SettingId::Formula:
        for (const FormulaEntry &f : kFormulas)
            options.push_back(f.control);
        break;
    case SettingId::UpvcRating:
        for (const RatingEntry &r : kRatings)
            options.push_back(r.control);
        break;
    case SettingId::LocalLossRatio:
    case SettingId::WallThickness:
    case SettingId::Precision:
        break;
    }
    return options;
}

Rows<SettingEntry> settingEntries()
{
    return kSettings;
}

const SettingEntry &settingEntry(SettingId id)
{
    return kSettings[static_cast<std::size_t>(id)];
}

const SettingsPageControls &settingsPageControls()
{
    return kSettingsPage;
}

} // namespace varnholt
