// SPDX-License-Identifier: MIT
#include "cli/batchlayout.h"

#include "cli/batch.h"
#include "cli/design.h"
#include "cli/messages.h"
#include "cli/names.h"
#include "cli/pagerows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace varnholt::cli {

namespace {

constexpr std::size_t npos = std::string::npos;

template <PageField F> std::string_view fieldCell(const RowContext &row, std::string &)
{
    return row.result.field(F);
}

std::string_view thousandGradientCell(const RowContext &row, std::string &scratch)
{
    thousandGradientText(row.result, row.settings, scratch);
    return scratch;
}

// Where an input column's name sits in a folded header cell: the key (with "-" or "_"), or
// a caption, a trailing colon dropped.
std::size_t inputColumnNamed(std::string name)
{
    for (const char *colon : { ":", "\xEF\xBC\x9A" })
        if (name.size() >= std::strlen(colon)
            && name.compare(name.size() - std::strlen(colon), npos, colon) == 0)
            name.resize(name.size() - std::strlen(colon));
    std::replace(name.begin(), name.end(), '-', '_');
    const std::vector<std::string> &keys = batchInputColumns();
    const std::vector<std::vector<std::string>> &captions = batchColumnCaptions();
    for (std::size_t c = 0; c < keys.size(); ++c) {
        if (name == keys[c])
            return c;
        for (const std::string &caption : captions[c])
            if (name == caption)
                return c;
    }
    return npos;
}

// A flow column whose header names its unit, "流量(m3/h)", "flow [L/s]" or "流量 (升/秒)":
// kFlow with the unit's name in `unit`, or npos.
std::size_t flowColumnWithUnit(const std::string &name, std::string &unit)
{
    const std::size_t open = name.find_first_of("([");
    if (open == npos || name.size() < open + 3 || (name.back() != ')' && name.back() != ']'))
        return npos;
    std::string column = name.substr(0, open);
    while (!column.empty() && column.back() == ' ')
        column.pop_back();
    if (inputColumnNamed(column) != kFlow)
        return npos;
    const FlowUnitEntry *entry
        = findFlowUnit(foldedUnit(std::string_view(name).substr(open + 1, name.size() - open - 2)));
    if (!entry)
        return npos;
    unit = entry->name;
    return kFlow;
}

// The input columns for messages, each with the window's caption: "material (管材), ...".
std::string columnList()
{
    std::vector<NameEntry> entries;
    const std::vector<std::string> &keys = batchInputColumns();
    for (std::size_t c = 0; c < keys.size(); ++c)
        entries.push_back({ keys[c], batchColumnCaptions()[c].front() });
    return entryList(entries);
}

// The keys of the output's own columns, which no input column may take.
std::vector<std::string> resultKeys()
{
    std::vector<std::string> keys{ listedColumn(ColumnId::Row).key };
    for (const ResultColumn &r : resultColumns())
        keys.push_back(r.column.key);
    keys.push_back(errorColumn().key);
    keys.push_back(checksColumn().key);
    return keys;
}

// Sets layout.where and the input columns' names; returns the file columns passed through.
std::vector<std::size_t> placeColumns(const std::vector<std::string> &texts,
                                      const std::string &source, BatchLayout &layout)
{
    const std::vector<std::string> &keys = batchInputColumns();
    const std::vector<std::string> outputKeys = resultKeys();
    layout.where.assign(keys.size(), npos);
    std::vector<std::size_t> passed;
    for (std::size_t k = 0; k < layout.width; ++k) {
        std::size_t c = inputColumnNamed(texts[k]);
        if (c == npos && !texts[k].empty())
            c = flowColumnWithUnit(texts[k], layout.flowUnit);
        if (texts[k].empty())
            throw UsageError(source,
                             trf("header column %s is empty; name it, or leave it out",
                                 { std::to_string(k + 1) }));
        if (c == npos) {
            if (std::find(outputKeys.begin(), outputKeys.end(), texts[k]) != outputKeys.end())
                throw UsageError(source,
                                 trf("header column %s '%s' is a column of the results; the "
                                     "input columns are %s",
                                     { std::to_string(k + 1), layout.names[k], columnList() }));
            for (std::size_t p : passed)
                if (texts[p] == texts[k])
                    throw UsageError(
                        source, trf("the header names column '%s' twice", { layout.names[k] }));
            passed.push_back(k);
            continue;
        }
        if (layout.where[c] != npos)
            throw UsageError(source, trf("the header names column '%s' twice", { keys[c] }));
        layout.where[c] = k;
        layout.names[k] = keys[c];
    }
    return passed;
}

// The passed-through columns before, among and after the known ones.
void placePassed(const std::vector<std::size_t> &passed, BatchLayout &layout)
{
    std::size_t first = npos;
    std::size_t last = 0;
    for (std::size_t w : layout.where)
        if (w != npos) {
            first = std::min(first, w);
            last = std::max(last, w);
        }
    for (std::size_t k : passed)
        (k < first ? layout.lead : k > last ? layout.tail : layout.middle).push_back(k);
}

void addOutputColumns(BatchLayout &layout)
{
    // Cells copied from the input (`copied`: CSV output guards them against formulas).
    auto passedColumn = [&](std::size_t k) {
        return Column{ layout.names[k], layout.names[k], true };
    };
    layout.output.push_back(listedColumn(ColumnId::Row));
    for (std::size_t k : layout.lead)
        layout.output.push_back(passedColumn(k));
    layout.output.push_back(listedColumn(ColumnId::Material, true));
    layout.output.push_back(listedColumn(ColumnId::Size, true));
    Column fill = roleColumn(Material::ConcretePartial, FieldRole::FillRatio);
    fill.copied = true;
    layout.output.push_back(fill);
    for (std::size_t k : layout.middle)
        layout.output.push_back(passedColumn(k));
    for (const ResultColumn &r : resultColumns()) {
        if (r.column.key == "total_loss")
            layout.totalColumn = layout.output.size();
        layout.output.push_back(r.column);
    }
    layout.output.push_back(errorColumn());
    layout.output.push_back(checksColumn());
    for (std::size_t k : layout.tail)
        layout.output.push_back(passedColumn(k));
}

} // namespace

std::vector<std::string> decodedHeader(const CsvRow &header, const std::string &source,
                                       CellDecoder &decoder, std::vector<std::string> &names,
                                       std::size_t &width)
{
    std::vector<std::string> folded;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        std::string_view field = header.fields[k];
        if (k == 0 && field.rfind("\xEF\xBB\xBF", 0) == 0)
            field.remove_prefix(3); // a byte-order mark
        std::string text;
        std::size_t bad = 0;
        if (!decoder.decode(field, text, bad))
            throw UsageError(source,
                             trf("line %s, header column %s: the byte at offset %s of the cell "
                                 "is not %s (see --encoding)",
                                 { std::to_string(header.line), std::to_string(k + 1),
                                   std::to_string(bad), decoder.name() }));
        folded.push_back(foldedName(text));
        if (!folded.back().empty())
            width = k + 1;
        names.push_back(text);
    }
    names.resize(width);
    return folded;
}

const std::vector<ResultColumn> &resultColumns()
{
    using F = PageField;
    static const std::vector<ResultColumn> columns = [] {
        const std::array<std::string_view (*)(const RowContext &, std::string &), kPageFieldCount>
            cells{ &fieldCell<F::FlowM3h>,   &fieldCell<F::FlowM3s>,      &fieldCell<F::FlowLs>,
                   &fieldCell<F::Gradient>,  &fieldCell<F::FrictionLoss>, &fieldCell<F::LocalLoss>,
                   &fieldCell<F::TotalLoss>, &fieldCell<F::Velocity> };
        std::vector<ResultColumn> all;
        for (PageField f : pageFields(Material::Steel))
            all.push_back({ fieldColumn(Material::Steel, f), cells[static_cast<std::size_t>(f)] });
        all.push_back({ thousandGradientColumn(), &thousandGradientCell });
        return all;
    }();
    return columns;
}

BatchLayout readHeader(const CsvRow &header, const std::string &source, CellDecoder &decoder,
                       bool unitGiven)
{
    if (header.tooLong)
        throw UsageError(source, tr("the header row is too long"));
    BatchLayout layout;
    const std::vector<std::string> texts
        = decodedHeader(header, source, decoder, layout.names, layout.width);
    const std::vector<std::size_t> passed = placeColumns(texts, source, layout);
    const std::vector<std::string> &keys = batchInputColumns();
    for (std::size_t c = 0; c < kRequiredColumns; ++c)
        if (layout.where[c] == npos && (c != kUnit || (layout.flowUnit.empty() && !unitGiven)))
            throw UsageError(source,
                             trf("the header lacks the column '%s'; the columns are %s (the "
                                 "first five required; the unit may instead be named in the "
                                 "flow column's header, 流量(m3/h), or by --unit), and any "
                                 "others are passed through",
                                 { keys[c], columnList() }));
    placePassed(passed, layout);
    addOutputColumns(layout);
    return layout;
}

const std::vector<std::string> &batchInputColumns()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> keys;
        for (const char *key : batchHeaderKeys())
            keys.emplace_back(key);
        return keys;
    }();
    return names;
}

const std::vector<std::vector<std::string>> &batchColumnCaptions()
{
    // In the order of batchInputColumns(), folded, from the catalogue.
    static const std::vector<std::vector<std::string>> captions = [] {
        std::vector<std::vector<std::string>> lists;
        for (Rows<const char *> headers : batchHeaderCaptions())
            lists.emplace_back(headers.begin(), headers.end());
        return lists;
    }();
    return captions;
}

} // namespace varnholt::cli
