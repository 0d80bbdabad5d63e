// SPDX-License-Identifier: MIT
// The core for the browser: the page catalogue as data, and a page's texts in, its outcome
// out (the writes and notices in the order they happen, how it ended, and the design checks
// of the core's record, and what the calculation sheet prints of it), as the command line's
// adapter and the window get them. No rule is computed here; this file only moves texts and
// the catalogue's entries across, the section's geometry coming from the core's own.
#include "common/numbers/extended.h"
#include "common/numbers/formatter.h"
#include "common/numbers/reader.h"
#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/design/checknotation.h"
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pages/flowconversion.h"
#include "hydraulics/record/pagerecord.h"

#include "sheetbindings.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using emscripten::val;
using namespace varnholt;
using namespace varnholt::web;

// The member `name` of a JS object as a text; an absent member is an empty field.
std::string text(const val &object, const char *name)
{
    if (object.isUndefined() || object.isNull())
        return {};
    const val member = object[name];
    return member.isString() ? member.as<std::string>() : std::string();
}

val optional(const char *text)
{
    return text ? val(std::string(text)) : val::null();
}

template <class List> val textList(const List &entries)
{
    val list = val::array();
    for (const auto &entry : entries)
        list.call<void>("push", std::string(entry));
    return list;
}

const char *useName(FieldUse use)
{
    switch (use) {
    case FieldUse::Write:
        return "write";
    case FieldUse::ReadWrite:
        return "readwrite";
    case FieldUse::ByMode:
        return "bymode";
    case FieldUse::Read:
        break;
    }
    return "read";
}

// The settings by the names the page uses for them.
const char *settingName(SettingId id)
{
    switch (id) {
    case SettingId::Formula:
        return "formula";
    case SettingId::WallThickness:
        return "wallThickness";
    case SettingId::Precision:
        return "precision";
    case SettingId::UpvcRating:
        return "upvcRating";
    case SettingId::LocalLossRatio:
        break;
    }
    return "localLossRatio";
}

val pageValue(const PageEntry &page)
{
    val fields = val::array();
    for (const PageFieldEntry &f : page.fields) {
        val field = val::object();
        field.set("key", std::string(fieldKey(f.role)));
        field.set("control", std::string(f.control));
        field.set("captionControl", optional(f.captionControl));
        field.set("caption", std::string(f.caption));
        field.set("use", std::string(useName(f.use)));
        field.set("options", textList(f.options));
        fields.call<void>("push", field);
    }
    val settings = val::array();
    for (const SettingId id : page.settings)
        settings.call<void>("push", std::string(settingName(id)));
    val entry = val::object();
    entry.set("name", std::string(page.name));
    entry.set("caption", std::string(page.caption));
    entry.set("tab", std::string(page.tab));
    entry.set("okButton", std::string(page.okButton));
    // The service that the page's design checks assume by default; none on a pressure page,
    // which the window does not check.
    const DesignPage design = designPageOf(page);
    entry.set("service",
              std::string(design == DesignPage::PartialFlowConcrete    ? "sewage"
                              : design == DesignPage::FullFlowConcrete ? "storm"
                                                                       : ""));
    entry.set("usesFlowPanel", page.usesFlowPanel);
    entry.set("sizes", textList(sizeTexts(page.id)));
    entry.set("fields", fields);
    entry.set("okTabPlace", static_cast<int>(page.okTabPlace));
    entry.set("settings", settings);
    return entry;
}

// The flow panel: its controls and units.
val flowPanelValue()
{
    val units = val::array();
    for (const FlowUnitEntry &u : flowUnits()) {
        val unit = val::object();
        unit.set("name", std::string(u.name));
        unit.set("key", std::string(fieldKey(roleOf(u.field))));
        unit.set("control", std::string(u.control));
        unit.set("unitControl", std::string(u.unitControl));
        unit.set("caption", std::string(u.caption));
        units.call<void>("push", unit);
    }
    const FlowPanelControls &panel = flowPanelControls();
    val flowPanel = val::object();
    flowPanel.set("caption", std::string(panel.caption));
    flowPanel.set("clearButton", std::string(panel.clearButton));
    flowPanel.set("convertButton", std::string(panel.convertButton));
    flowPanel.set("units", units);
    return flowPanel;
}

// The settings page: its settings, formulas, ratings and other controls.
val settingsPageValue()
{
    val settings = val::array();
    for (const SettingEntry &s : settingEntries()) {
        val setting = val::object();
        setting.set("id", std::string(settingName(s.id)));
        setting.set("captionControl", std::string(s.captionControl));
        setting.set("control", std::string(s.control));
        setting.set("options", textList(settingOptions(s.id)));
        settings.call<void>("push", setting);
    }
    val formulaList = val::array();
    for (const FormulaEntry &f : formulas()) {
        val formula = val::object();
        formula.set("name", std::string(f.name));
        formula.set("control", std::string(f.control));
        formulaList.call<void>("push", formula);
    }
    val ratingList = val::array();
    for (const RatingEntry &r : upvcRatings()) {
        val rating = val::object();
        rating.set("name", std::string(r.name));
        rating.set("control", std::string(r.control));
        ratingList.call<void>("push", rating);
    }
    const SettingsPageControls &page = settingsPageControls();
    val settingsPage = val::object();
    settingsPage.set("tab", std::string(page.tab));
    settingsPage.set("defaultButton", std::string(page.defaultButton));
    settingsPage.set("notices", textList(page.notices));
    settingsPage.set("settings", settings);
    settingsPage.set("formulas", formulaList);
    settingsPage.set("ratings", ratingList);
    return settingsPage;
}

// Every page with its fields, the flow panel, the settings page and its options.
val catalogue()
{
    val pages = val::array();
    for (const PageEntry &page : pageCatalogue())
        pages.call<void>("push", pageValue(page));
    val result = val::object();
    result.set("pages", pages);
    result.set("flowPanel", flowPanelValue());
    result.set("settingsPage", settingsPageValue());
    result.set("fillRatios", textList(fillRatios()));
    return result;
}

// The settings page: {localLossRatio, wallThickness, formula, rating (the command line's
// names), pattern, decimalSeparator, thousandSeparator}; absent members keep the window's
// defaults.
PageSettings settingsOf(const val &s)
{
    PageSettings settings;
    if (s.isUndefined() || s.isNull())
        return settings;
    if (s["localLossRatio"].isString())
        settings.localLossRatio = text(s, "localLossRatio");
    if (s["wallThickness"].isString())
        settings.wallThickness = text(s, "wallThickness");
    if (const FormulaEntry *formula = findFormula(text(s, "formula")))
        settings.formula = formula->id;
    if (const RatingEntry *rating = findRating(text(s, "rating")))
        settings.upvcRating = rating->id;
    if (s["pattern"].isString())
        settings.displayPattern = text(s, "pattern");
    if (s["decimalSeparator"].isString())
        settings.locale.decimalSeparator = text(s, "decimalSeparator");
    if (s["thousandSeparator"].isString())
        settings.locale.thousandSeparator = text(s, "thousandSeparator");
    return settings;
}

// The flow panel's texts, by the field keys of its units.
FlowTexts flowTextsOf(const val &texts)
{
    FlowTexts flow;
    for (const FlowUnitEntry &unit : flowUnits())
        flowText(flow, unit.id) = text(texts, fieldKey(roleOf(unit.field)));
    return flow;
}

const char *endName(PageEnd end)
{
    switch (end) {
    case PageEnd::Notice:
        return "notice";
    case PageEnd::Error:
        return "error";
    case PageEnd::Done:
        break;
    }
    return "done";
}

// The outcome with each write named by its field's key.
val outcomeValue(PageOutcome outcome)
{
    val events = val::array();
    for (PageEvent &event : outcome.events) {
        val e = val::object();
        if (event.kind == PageEvent::Kind::Notice) {
            e.set("kind", "notice");
        } else {
            e.set("kind", "write");
            e.set("key", std::string(fieldKey(roleOf(event.field))));
        }
        e.set("text", std::move(event.text));
        events.call<void>("push", e);
    }
    val result = val::object();
    result.set("events", events);
    result.set("end", endName(outcome.end));
    result.set("message",
               outcome.end == PageEnd::Error ? errorBoxText(outcome.message)
                                             : std::move(outcome.message));
    return result;
}

val failure(const std::string &message)
{
    val failed = val::object();
    failed.set("events", val::array());
    failed.set("end", "error");
    failed.set("message", message);
    return failed;
}

// A check as the command line's JSON gives it: clause, quantity, relation, limit, value,
// passed, strength, outcome, confirmation and text.
val checkValue(const DesignCheck &c)
{
    val check = val::object();
    check.set("clause", c.reference);
    check.set("quantity", std::string(quantityName(c.quantity)));
    check.set("relation", std::string(c.bound == Bound::AtMost ? "<=" : ">="));
    check.set("limit", c.limit);
    check.set("value", c.value);
    check.set("passed", c.passed);
    check.set("strength", std::string(strengthName(c.strength)));
    check.set("outcome", std::string(outcomeName(c)));
    check.set("confirmation",
              std::string(c.confirmation == Confirmation::StandardText    ? "standard"
                              : c.confirmation == Confirmation::Secondary ? "secondary"
                                                                          : "unconfirmed"));
    check.set("text", checkText(c));
    check.set("sheetText", chineseCheckNotation(checkedText(c)));
    return check;
}

// The design options of {service: "sewage" | "storm" | "combined" | "none"}; absent: the
// page's own service.
DesignOptions designOf(const val &design)
{
    DesignOptions options;
    const std::string service = text(design, "service");
    if (service == "sewage")
        options.service = Service::Sewage;
    else if (service == "storm" || service == "combined")
        options.service = Service::StormOrCombined;
    else if (service == "none")
        options.checks = false;
    return options;
}

// Runs the calculation of the page named `name` (the command line's name) on the texts of
// its fields and of the flow panel, keyed as the catalogue keys them ("flow_m3h", "size",
// ...), and `mode`, the number of the checked mode option: the outcome, and the design checks
// of the core's record under `design`.
val calculate(const std::string &name, const val &texts, const val &settings, const val &design)
{
    const PageEntry *page = findPage(name);
    if (!page)
        return failure("no page " + name);
    PageTexts in;
    if (page->usesFlowPanel)
        in.flow = flowTextsOf(texts);
    for (const PageFieldEntry &field : page->fields)
        if (field.role != FieldRole::Mode)
            in[field.role] = text(texts, fieldKey(field.role));
    const val mode = texts["mode"];
    if (mode.isNumber())
        in.mode = static_cast<PartialFlowMode>(mode.as<int>());
    in.settings = settingsOf(settings);
    CalculationOptions options;
    options.design = designOf(design);
    PageRecord record = calculateRecord(*page, std::move(in), options);
    val checks = val::array();
    for (const DesignCheck &check : record.checks)
        checks.call<void>("push", checkValue(check));
    val sheet = sheetValue(record);
    val result = outcomeValue(std::move(record.outcome));
    result.set("checks", checks);
    result.set("sheet", sheet);
    return result;
}

// The flow panel's convert button.
val convert(const val &texts, const val &settings)
{
    return outcomeValue(convertFlow(flowTextsOf(texts), settingsOf(settings)));
}

// Whether a mode of the partial-flow page reads the field of `key` (the window enables it).
bool modeReadsField(int mode, const std::string &key)
{
    for (std::size_t k = 0; k < kFieldRoleCount; ++k) {
        const auto role = static_cast<FieldRole>(k);
        if (key == fieldKey(role))
            return modeReads(static_cast<PartialFlowMode>(mode), role);
    }
    return false;
}

} // namespace

EMSCRIPTEN_BINDINGS(varnholt_core)
{
    emscripten::function("catalogue", &catalogue);
    emscripten::function("calculate", &calculate);
    emscripten::function("convert", &convert);
    emscripten::function("modeReads", &modeReadsField);
}
