// SPDX-License-Identifier: MIT
// The catalogue's names for the command line: column keys, and the names of the pages,
// formulas, units and ratings for its messages and help.
#include "hydraulics/catalogue/catalogue.h"

namespace varnholt {

namespace {

template <class Entry> std::vector<std::string> namesOf(Rows<Entry> rows)
{
    std::vector<std::string> names;
    for (const Entry &row : rows)
        names.emplace_back(row.name);
    return names;
}

bool readsSetting(const PageEntry &page, SettingId setting)
{
    for (const SettingId s : page.settings)
        if (s == setting)
            return true;
    return false;
}

} // namespace

const char *fieldKey(FieldRole role)
{
    switch (role) {
    case FieldRole::FlowM3h:
        return "flow_m3h";
    case FieldRole::FlowM3s:
        return "flow_m3s";
    case FieldRole::FlowLs:
        return "flow_ls";
    case FieldRole::Gradient:
        return "gradient";
    case FieldRole::FrictionLoss:
        return "friction_loss";
    case FieldRole::LocalLoss:
        return "local_loss";
    case FieldRole::TotalLoss:
        return "total_loss";
    case FieldRole::Velocity:
        return "velocity";
    case FieldRole::Size:
        return "size";
    case FieldRole::Length:
        return "length";
    case FieldRole::FillRatio:
        return "fill";
    case FieldRole::Mode:
        break;
    }
    return "mode";
}

std::string joinNames(const std::vector<std::string> &names, std::string_view separator,
                      std::string_view last)
{
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += k + 1 == names.size() ? last : separator;
        text += names[k];
    }
    return text;
}

std::vector<std::string> pageNames()
{
    return namesOf(pageCatalogue());
}

std::vector<std::string> pageNamesReading(FieldRole role)
{
    std::vector<std::string> names;
    for (const PageEntry &page : pageCatalogue())
        if (const PageFieldEntry *field = findField(page, role); field && isRead(field->use))
            names.emplace_back(page.name);
    return names;
}

std::vector<std::string> pageNamesReading(SettingId setting)
{
    std::vector<std::string> names;
    for (const PageEntry &page : pageCatalogue())
        if (readsSetting(page, setting))
            names.emplace_back(page.name);
    return names;
}

std::vector<std::string> formulaNames()
{
    return namesOf(formulas());
}

std::vector<std::string> flowUnitNames()
{
    return namesOf(flowUnits());
}

std::vector<std::string> ratingNames()
{
    return namesOf(upvcRatings());
}

} // namespace varnholt
