// SPDX-License-Identifier: MIT
#include "cli/pagecalc.h"

#include "hydraulics/catalogue/catalogue.h"

#include <utility>

namespace varnholt::cli {

namespace {

// The page's texts as the user typed them, moved into `texts`: the flow into the flow panel's
// field of its unit, or into the page's own flow field; every other text emptied.
void moveTexts(PageInput &in, PageTexts &texts)
{
    const PageEntry &page = pageEntry(in.material);
    texts.flow.cubicMetresPerHour.clear();
    texts.flow.cubicMetresPerSecond.clear();
    texts.flow.litresPerSecond.clear();
    for (std::string &field : texts.fields)
        field.clear();
    if (page.usesFlowPanel)
        flowText(texts.flow, in.unit) = std::move(in.flow);
    else
        texts[FieldRole::FlowM3s] = std::move(in.flow);
    texts[FieldRole::Size] = std::move(in.size);
    texts[FieldRole::Length] = std::move(in.length);
    texts[FieldRole::Gradient] = std::move(in.gradient);
    texts[FieldRole::Velocity] = std::move(in.velocity);
    texts[FieldRole::FillRatio] = std::move(in.fillRatio);
    texts.mode = static_cast<PartialFlowMode>(in.partialMode);
    texts.settings = std::move(in.settings);
}

// The typed texts, in the fields where the user typed them and the calculation wrote nothing
// (their values unset): the flow panel, and the fields of the page that it reads and that
// the procedures may write.
void placeInputs(const PageEntry &page, const PageTexts &texts, PageResult &result)
{
    auto place = [&result](std::size_t k, const std::string &typed) {
        if (k < kPageFieldCount && !result.values[k])
            result.fields[k] = typed;
    };
    if (page.usesFlowPanel)
        for (const FlowUnitEntry &unit : flowUnits())
            place(static_cast<std::size_t>(unit.field), flowText(texts.flow, unit.id));
    for (const PageFieldEntry &field : page.fields)
        if (isRead(field.use))
            place(static_cast<std::size_t>(field.role), texts[field.role]);
}

} // namespace

PageResult calculatePage(PageInput input, const CalculationOptions &options)
{
    PageRecord record;
    PageResult result;
    calculatePage(input, options, record, result);
    return result;
}

void calculatePage(PageInput &input, const CalculationOptions &options, PageRecord &record,
                   PageResult &result)
{
    const PageEntry &page = pageEntry(input.material);
    moveTexts(input, record.inputs);
    calculateRecord(page, options, record);
    for (std::string &field : result.fields)
        field.clear();
    result.values.fill(std::nullopt);
    result.notices.clear();
    for (PageEvent &event : record.outcome.events) {
        if (event.kind == PageEvent::Kind::Notice) {
            result.notices.push_back(std::move(event.text));
            continue;
        }
        const auto k = static_cast<std::size_t>(event.field);
        result.fields[k] = std::move(event.text);
        result.values[k] = event.value;
    }
    placeInputs(page, record.inputs, result);
    result.end = record.outcome.end;
    result.message.swap(record.message);
    result.checks.swap(record.checks);
}

} // namespace varnholt::cli
