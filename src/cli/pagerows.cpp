// SPDX-License-Identifier: MIT
#include "cli/pagerows.h"

#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/shared/resultblock.h"

#include <array>
#include <utility>

namespace varnholt::cli {

const std::vector<PageField> &pageFields(Material material)
{
    static const auto all = [] {
        std::array<std::vector<PageField>, kPageCount> lists;
        for (const PageEntry &page : pageCatalogue()) {
            std::vector<PageField> &fields = lists[static_cast<std::size_t>(page.id)];
            if (page.usesFlowPanel)
                for (const FlowUnitEntry &unit : flowUnits())
                    fields.push_back(unit.field);
            for (const PageFieldEntry &field : page.fields)
                if (isWritten(field.use) && static_cast<std::size_t>(field.role) < kPageFieldCount)
                    fields.push_back(static_cast<PageField>(field.role));
        }
        return lists;
    }();
    return all[static_cast<std::size_t>(material)];
}

Column fieldColumn(Material material, PageField field)
{
    const PageEntry &page = pageEntry(material);
    const FieldRole role = roleOf(field);
    if (const PageFieldEntry *own = findField(page, role))
        return { fieldKey(role), own->caption };
    for (const FlowUnitEntry &unit : flowUnits())
        if (unit.field == field)
            return { fieldKey(role), unit.caption };
    return { fieldKey(role), {} };
}

Column roleColumn(Material material, FieldRole role)
{
    const PageFieldEntry *field = findField(pageEntry(material), role);
    return { fieldKey(role), field ? field->caption : "" };
}

Column listedColumn(ColumnId id, bool copied)
{
    const ColumnEntry &entry = columnEntry(id);
    return { entry.key, entry.caption, copied };
}

Column thousandGradientColumn()
{
    return listedColumn(ColumnId::Gradient1000);
}

std::string thousandGradientText(const PageResult &result, const PageSettings &settings)
{
    static const NumberLocale kPoint;
    Extended gradient = 0;
    if (const auto &value = result.value(PageField::Gradient)) {
        gradient = *value;
    } else {
        // A gradient that the user typed (full-flow backward, partly-full mode 2).
        const std::string &typed = result.field(PageField::Gradient);
        if (typed.empty() || result.end != PageEnd::Done)
            return {};
        gradient = readFloat(typed, kPoint);
    }
    return formatFloat(settings.displayPattern, gradientPerThousand(gradient), kPoint);
}

Column errorColumn()
{
    return listedColumn(ColumnId::Error);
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
