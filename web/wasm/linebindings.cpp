// SPDX-License-Identifier: MIT
// The sewer line for the browser: the table's input columns, and a line's rows and options
// as texts in, its calculation table, profile and refusals out, as the command line prints
// them. No rule is computed here; this file only reads the cells and moves texts across.
#include "common/numbers/errors.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/line/linetable.h"
#include "hydraulics/line/profilesvg.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using emscripten::val;
using namespace varnholt;

std::string text(const val &object, const std::string &name)
{
    if (object.isUndefined() || object.isNull())
        return {};
    const val member = object[name];
    if (!member.isString())
        return {};
    std::string t = member.as<std::string>();
    const std::size_t first = t.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

val inputColumns()
{
    val list = val::array();
    const std::vector<std::string> &keys = lineInputKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        val column = val::object();
        column.set("key", keys[k]);
        column.set("caption", lineInputCaptions()[k].front());
        column.set("required", k < kRequiredLineInputs);
        column.set("number", lineInputIsNumber(k));
        list.call<void>("push", column);
    }
    return list;
}

val optionEntries()
{
    val list = val::array();
    for (const LineOptionEntry &e : lineOptionEntries()) {
        val entry = val::object();
        entry.set("key", std::string(e.key));
        entry.set("caption", std::string(e.caption));
        entry.set("value", std::string(e.value));
        entry.set("number", e.number);
        val choices = val::array();
        for (const auto &[value, caption] : e.choices) {
            val choice = val::array();
            choice.call<void>("push", std::string(value));
            choice.call<void>("push", std::string(caption));
            choices.call<void>("push", choice);
        }
        entry.set("choices", choices);
        list.call<void>("push", entry);
    }
    return list;
}

// The cells of one row of the table as a segment; the refusals of its cells in `errors`.
class RowCells {
public:
    RowCells(const val &row, std::size_t number, val &errors)
        : m_row(row), m_number(number), m_errors(errors)
    {
    }

    LineSegment segment()
    {
        LineSegment s;
        s.id = text(m_row, "segment");
        s.from = text(m_row, "from");
        s.to = text(m_row, "to");
        for (const std::size_t k : { 0, 1, 2, 3, 4, 5 })
            if (text(m_row, lineInputKeys()[k]).empty())
                fail(lineInputKeys()[k], "the cell is empty; the column is required");
        s.length = number("length").value_or(0.0);
        s.groundFrom = number("ground_from").value_or(0.0);
        s.groundTo = number("ground_to").value_or(0.0);
        s.flow = number("flow");
        s.area = number("area");
        s.pointFlow = number("point_flow");
        s.runoff = number("runoff");
        if (const auto v = number("size")) {
            if (*v != static_cast<double>(static_cast<int>(*v)) || *v <= 0.0)
                fail("size", "'" + text(m_row, "size") + "' is not a whole size in mm");
            else
                s.sizeMm = static_cast<int>(*v);
        }
        s.slope = number("slope");
        s.invertFrom = number("invert_from");
        return s;
    }

    bool fine() const { return m_fine; }

private:
    void fail(const std::string &column, const std::string &message)
    {
        val error = val::object();
        error.set("row", static_cast<double>(m_number));
        error.set("column", column);
        error.set("message", message);
        m_errors.call<void>("push", error);
        m_fine = false;
    }

    // A number, with a decimal point or, where the cell has none, one decimal comma.
    std::optional<double> number(const std::string &key)
    {
        std::string t = text(m_row, key);
        if (t.empty())
            return std::nullopt;
        if (t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1)
            std::replace(t.begin(), t.end(), ',', '.');
        try {
            return readFloat(t, NumberLocale{});
        } catch (const CalcError &error) {
            fail(key, error.message());
            return std::nullopt;
        }
    }

    const val &m_row;
    std::size_t m_number;
    val &m_errors;
    bool m_fine = true;
};

LineOptionTexts optionTexts(const val &options)
{
    LineOptionTexts t;
    auto take = [&](const char *name, std::string &into) {
        if (options[name].isString())
            into = options[name].as<std::string>();
    };
    take("service", t.service);
    take("specificFlow", t.specificFlow);
    take("kz", t.kz);
    take("rain", t.rain);
    take("returnPeriod", t.returnPeriod);
    take("inletTime", t.inletTime);
    take("startDepth", t.startDepth);
    take("connection", t.connection);
    take("minCover", t.minCover);
    take("sizes", t.sizes);
    take("n", t.n);
    return t;
}

val tableOf(const LineDesign &design, const std::vector<LineSegment> &segments, LineService service)
{
    const std::vector<const LineColumn *> shown = lineColumnsOf(service);
    val columns = val::array();
    for (const LineColumn *c : shown) {
        val column = val::object();
        column.set("key", std::string(c->key));
        column.set("caption", std::string(c->caption));
        columns.call<void>("push", column);
    }
    val rows = val::array();
    for (const LineRow &row : design.rows) {
        val cells = val::array();
        for (const LineColumn *c : shown)
            cells.call<void>("push", lineCell(*c, row, segments[row.input]));
        rows.call<void>("push", cells);
    }
    val table = val::object();
    table.set("columns", columns);
    table.set("rows", rows);
    table.set("n", formatFloat("0.0##", design.roughness, NumberLocale{}));
    table.set("outlet", design.outlet);
    table.set("requiredPassed", design.requiredPassed);
    table.set(
        "profile",
        profileSvg(design, segments,
                   std::string(service == LineService::Sewage ? "污水" : "雨水") + "管道纵断面图"));
    return table;
}

// The table's rows (objects of texts by input key, empty rows skipped) and the options' texts
// in; the calculation table out, or `errors` ({row, column, message}, row from 1) and an
// `option` error.
val designTable(const val &rows, const val &options)
{
    val result = val::object();
    val errors = val::array();
    result.set("errors", errors);
    std::vector<LineSegment> segments;
    std::vector<std::size_t> numbers;
    const auto count = rows["length"].as<std::size_t>();
    for (std::size_t k = 0; k < count; ++k) {
        const val row = rows[k];
        bool empty = true;
        for (const std::string &key : lineInputKeys())
            empty = empty && text(row, key).empty();
        if (empty)
            continue;
        RowCells cells(row, k + 1, errors);
        LineSegment s = cells.segment();
        if (cells.fine()) {
            segments.push_back(std::move(s));
            numbers.push_back(k + 1);
        }
    }
    if (errors["length"].as<std::size_t>() > 0)
        return result;
    try {
        const LineOptions o = lineOptionsOf(optionTexts(options));
        const LineDesign design = designLine(segments, o);
        result.set("table", tableOf(design, segments, o.service));
    } catch (const LineOptionError &error) {
        result.set("option", error.option() + ": " + error.what());
    } catch (const LineInputError &error) {
        val e = val::object();
        e.set("row",
              error.segment() < numbers.size() ? static_cast<double>(numbers[error.segment()])
                                               : 0.0);
        e.set("column", error.field());
        e.set("message", std::string(error.what()));
        errors.call<void>("push", e);
    }
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(varnholt_line)
{
    emscripten::function("lineInputColumns", &inputColumns);
    emscripten::function("lineOptions", &optionEntries);
    emscripten::function("designLine", &designTable);
}
