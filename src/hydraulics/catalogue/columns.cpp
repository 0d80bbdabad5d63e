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

} // namespace

Rows<ColumnEntry> columnEntries()
{
    return kColumns;
}

const ColumnEntry &columnEntry(ColumnId id)
{
    return kColumns[static_cast<std::size_t>(id)];
}

} // namespace varnholt
