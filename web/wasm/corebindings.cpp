// SPDX-License-Identifier: MIT
// The page procedures for the browser: a page's texts in, its outcome out (the writes and
// notices in the order they happen, and how it ended), as the command line's adapter and the
// window get them. No rule is computed here; this file only moves texts across.
#include "hydraulics/gravity/concretesizes.h"
#include "hydraulics/pages/concretepages.h"
#include "hydraulics/pages/flowconversion.h"
#include "hydraulics/pages/pressurepage.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using emscripten::val;
using namespace varnholt;

// The member `name` of a JS object as a text; an absent member is an empty field.
std::string text(const val &object, const char *name)
{
    const val member = object[name];
    return member.isString() ? member.as<std::string>() : std::string();
}

int whole(const val &object, const char *name, int fallback)
{
    const val member = object[name];
    return member.isNumber() ? member.as<int>() : fallback;
}

std::optional<PressureMaterial> pressureMaterial(const std::string &page)
{
    if (page == "steel")
        return PressureMaterial::Steel;
    if (page == "cast-iron")
        return PressureMaterial::CastIron;
    if (page == "asbestos-cement")
        return PressureMaterial::AsbestosCement;
    if (page == "plastic")
        return PressureMaterial::Plastic;
    if (page == "upvc")
        return PressureMaterial::Upvc;
    return std::nullopt;
}

// The settings page: {localLossRatio, wallThickness, formula: "shevelev" | "hazen-williams",
// rating: "0.63" | "1.00", pattern, decimalSeparator, thousandSeparator}; absent members keep
// the window's defaults.
PageSettings settingsOf(const val &s)
{
    PageSettings settings;
    if (s.isUndefined() || s.isNull())
        return settings;
    if (s["localLossRatio"].isString())
        settings.localLossRatio = text(s, "localLossRatio");
    if (s["wallThickness"].isString())
        settings.wallThickness = text(s, "wallThickness");
    if (text(s, "formula") == "hazen-williams")
        settings.formula = FrictionFormula::HazenWilliams;
    if (text(s, "rating") == "1.00")
        settings.upvcRating = UpvcRating::Mpa100;
    if (s["pattern"].isString())
        settings.displayPattern = text(s, "pattern");
    if (s["decimalSeparator"].isString())
        settings.locale.decimalSeparator = text(s, "decimalSeparator");
    if (s["thousandSeparator"].isString())
        settings.locale.thousandSeparator = text(s, "thousandSeparator");
    return settings;
}

FlowTexts flowTextsOf(const val &t)
{
    return { text(t, "flowM3h"), text(t, "flowM3s"), text(t, "flowLs") };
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

val outcomeValue(PageOutcome outcome)
{
    val events = val::array();
    for (const PageEvent &event : outcome.events) {
        val e = val::object();
        if (event.kind == PageEvent::Kind::Notice) {
            e.set("kind", "notice");
        } else {
            e.set("kind", "write");
            e.set("field", pageFieldName(event.field));
        }
        e.set("text", event.text);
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

// Runs the procedure of `page` ("steel", ..., "concrete-full", "concrete-partial", or "flow"
// for the flow panel's convert button) on the texts of its fields:
// {flowM3h, flowM3s, flowLs, size, length, gradient, velocity, fillRatio, mode}.
val calculate(const std::string &page, const val &texts, const val &settingsTexts)
{
    PageSettings settings = settingsOf(settingsTexts);
    if (const auto material = pressureMaterial(page))
        return outcomeValue(calculatePressurePipe(*material,
                                                  { flowTextsOf(texts), text(texts, "size"),
                                                    text(texts, "length"), std::move(settings) }));
    if (page == "concrete-full")
        return outcomeValue(calculateFullFlowConcrete(
            { flowTextsOf(texts), text(texts, "size"), text(texts, "length"),
              text(texts, "gradient"), std::move(settings) }));
    if (page == "concrete-partial") {
        PartialFlowConcreteInput input;
        input.mode = static_cast<PartialFlowMode>(whole(texts, "mode", 0));
        input.flow = text(texts, "flowM3s");
        input.size = text(texts, "size");
        input.fillRatio = text(texts, "fillRatio");
        input.velocity = text(texts, "velocity");
        input.gradient = text(texts, "gradient");
        input.length = text(texts, "length");
        input.settings = std::move(settings);
        return outcomeValue(calculatePartialFlowConcrete(input));
    }
    if (page == "flow")
        return outcomeValue(convertFlow(flowTextsOf(texts), settings));
    val failed = val::object();
    failed.set("events", val::array());
    failed.set("end", "error");
    failed.set("message", "no page " + page);
    return failed;
}

val texts(const std::vector<std::string> &entries)
{
    val list = val::array();
    for (const std::string &entry : entries)
        list.call<void>("push", entry);
    return list;
}

val numbers(const std::vector<int> &entries)
{
    val list = val::array();
    for (const int entry : entries)
        list.call<void>("push", std::to_string(entry));
    return list;
}

// The entries of a page's size list, as the window writes them; the fill ratios of the
// partly-full page under "fill-ratio".
val listEntries(const std::string &page)
{
    if (const auto material = pressureMaterial(page))
        return numbers(pressureSizes(*material));
    if (page == "concrete-full")
        return numbers(fullFlowConcreteSizes());
    if (page == "concrete-partial")
        return numbers(partialFlowConcreteSizes());
    if (page == "fill-ratio")
        return texts(fillRatios());
    return val::array();
}

// Which fields a partly-full mode takes as inputs (the window enables them).
val partialModeInputs(int mode)
{
    const PartialFlowInputs in = partialFlowInputs(static_cast<PartialFlowMode>(mode));
    val result = val::object();
    result.set("flow", in.flow);
    result.set("size", in.size);
    result.set("fillRatio", in.fillRatio);
    result.set("velocity", in.velocity);
    result.set("gradient", in.gradient);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(varnholt_core)
{
    emscripten::function("calculate", &calculate);
    emscripten::function("listEntries", &listEntries);
    emscripten::function("partialModeInputs", &partialModeInputs);
}
