// SPDX-License-Identifier: MIT
#include "hydraulics/catalogue/columns.h"

#include <iterator>

namespace varnholt {

namespace {

constexpr ColumnEntry kColumns[] = {
    { ColumnId::Row, "row", "行" },
    { ColumnId::Material, "material", "管材" },
    { ColumnId::Size, "size", "管径(mm)" },
    { ColumnId::Gradient1000, "gradient_1000", "1000i" },
    { ColumnId::Error, "error", "错误" },
    { ColumnId::Checks, "checks", "设计检查" },
    { ColumnId::InRange, "in_range", "流速范围内" },
    { ColumnId::PeakFlow, "peak_flow_m3s", "最大流量(m3/s)" },
    { ColumnId::PeakFill, "peak_fill", "最大流量充满度" },
    { ColumnId::UpperFill, "upper_fill", "上部充满度" },
    { ColumnId::FullFlow, "full_flow_m3s", "满流流量(m3/s)" },
    { ColumnId::FullVelocity, "full_velocity", "满流流速(m/s)" },
    { ColumnId::Selected, "selected", "选用" },
    { ColumnId::DesignDepth, "design_depth", "设计充满度" },
};

constexpr bool inOrder()
{
    for (std::size_t k = 0; k < std::size(kColumns); ++k)
        if (static_cast<std::size_t>(kColumns[k].id) != k)
            return false;
    return true;
}

static_assert(std::size(kColumns) == kColumnIdCount && inOrder(),
              "one column row per ColumnId, in enumerator order");

constexpr const char *kBatchHeaderKeys[]
    = { "material", "size", "flow",    "unit", "length",      "slope",  "fill",
        "velocity", "mode", "formula", "wall", "local_ratio", "rating", "pattern" };

constexpr const char *kMaterialHeaders[] = { "管材", "材料", "材质" };
constexpr const char *kSizeHeaders[]
    = { "管径(mm)",     "管径",        "管道公称直径(mm)", "管道计算内径(mm)",
        "管道直径(mm)", "管径 dn(mm)", "upvc管外径(mm)" };
constexpr const char *kFlowHeaders[] = { "流量" };
constexpr const char *kUnitHeaders[] = { "单位", "流量单位" };
constexpr const char *kLengthHeaders[] = { "管道长度(m)", "管路长度 (m)", "管路长度(m)", "长度" };
constexpr const char *kSlopeHeaders[] = { "水力坡降(i)", "水力坡降 (i)", "水力坡降", "坡度" };
constexpr const char *kFillHeaders[] = { "充满度 (h/d)", "充满度(h/d)", "充满度" };
constexpr const char *kVelocityHeaders[] = { "平均流速(m/s)", "流速 v(m/s)", "流速" };
constexpr const char *kModeHeaders[] = { "计算类型" };
constexpr const char *kFormulaHeaders[] = { "钢管、铸铁管公式", "公式" };
constexpr const char *kWallHeaders[] = { "中、大管径钢管壁厚(mm)", "壁厚" };
constexpr const char *kLocalRatioHeaders[] = { "局部阻力为沿程阻力的倍数", "局部阻力" };
constexpr const char *kRatingHeaders[] = { "upvc管道额定压力", "额定压力" };
constexpr const char *kPatternHeaders[] = { "精度" };

constexpr Rows<const char *> kBatchHeaderCaptions[] = {
    kMaterialHeaders, kSizeHeaders,       kFlowHeaders,     kUnitHeaders,    kLengthHeaders,
    kSlopeHeaders,    kFillHeaders,       kVelocityHeaders, kModeHeaders,    kFormulaHeaders,
    kWallHeaders,     kLocalRatioHeaders, kRatingHeaders,   kPatternHeaders,
};

static_assert(std::size(kBatchHeaderCaptions) == std::size(kBatchHeaderKeys),
              "one list of headers per batch input column");

} // namespace

Rows<const char *> batchHeaderKeys()
{
    return kBatchHeaderKeys;
}

Rows<Rows<const char *>> batchHeaderCaptions()
{
    return kBatchHeaderCaptions;
}

Rows<ColumnEntry> columnEntries()
{
    return kColumns;
}

const ColumnEntry &columnEntry(ColumnId id)
{
    return kColumns[static_cast<std::size_t>(id)];
}

} // namespace varnholt
