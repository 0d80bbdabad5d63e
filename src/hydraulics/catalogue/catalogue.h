// SPDX-License-Identifier: MIT
// The page catalogue: every calculator described once, for every front end. An entry names
// the page's command-line name and tab caption, its size list and procedure, its fields
// (what each holds, the form's control and caption, whether the page reads or writes it, in
// the page's Tab order), the settings it reads and its OK button. Beside it stand the tables
// of the friction formulas, the flow units, the UPVC ratings and the settings page. The
// window finds its controls by the object names given here; the command line takes its
// names, columns and help lists from here.
//
// To add a calculator: an enumerator of PageId, one entry in catalogue.cpp, the page in the
// form. The static checks in catalogue.cpp fail the build until the tables agree with the
// enums.
#pragma once

#include "hydraulics/pages/concretepages.h"
#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"
#include "hydraulics/pages/pressurepage.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt {

// The calculator pages, in the order of the window's tabs; kLastPage names the last one.
enum class PageId { Steel, CastIron, AsbestosCement, ConcreteFull, ConcretePartial, Plastic, Upvc };
inline constexpr PageId kLastPage = PageId::Upvc;
inline constexpr std::size_t kPageCount = static_cast<std::size_t>(kLastPage) + 1;

// What a field of a page holds: one of the procedures' result fields (the same values as
// PageField, first), or an input that no procedure writes.
enum class FieldRole {
    FlowM3h,
    FlowM3s,
    FlowLs,
    Gradient,
    FrictionLoss,
    LocalLoss,
    TotalLoss,
    Velocity,
    Size, // the size list
    Length, // m
    FillRatio, // the fill-ratio list
    Mode, // the calculation mode: a group of options (PartialFlowMode 1, 2, ...)
};
inline constexpr std::size_t kPageFieldCount = static_cast<std::size_t>(PageField::Velocity) + 1;
inline constexpr std::size_t kFieldRoleCount = static_cast<std::size_t>(FieldRole::Mode) + 1;

constexpr FieldRole roleOf(PageField field)
{
    return static_cast<FieldRole>(field);
}

// Whether the page reads a field, writes it, or both. On the partial-flow page the mode
// decides: the fields it enables are its inputs, the ones it leaves disabled its results.
enum class FieldUse { Read, Write, ReadWrite, ByMode };

constexpr bool isRead(FieldUse use)
{
    return use != FieldUse::Write;
}
constexpr bool isWritten(FieldUse use)
{
    return use != FieldUse::Read;
}

// A constant list of table rows (a view of a constexpr array).
template <class T> struct Rows {
    const T *first = nullptr;
    std::size_t count = 0;

    template <std::size_t N> constexpr Rows(const T (&rows)[N]) : first(rows), count(N) { }
    constexpr Rows() = default;
    constexpr const T *begin() const { return first; }
    constexpr const T *end() const { return first + count; }
    constexpr std::size_t size() const { return count; }
    constexpr const T &operator[](std::size_t k) const { return first[k]; }
};

// One control of a page.
struct PageFieldEntry {
    FieldRole role;
    const char *control; // objectName: an edit field, a pick list or a group of options
    // objectName of the label that captions the field; null where the window shows none.
    const char *captionControl;
    // The caption as the window shows it (the label's text without its colon); the column
    // caption of the command line.
    const char *caption;
    FieldUse use;
    // The objectNames of the options of a Mode group, in order (mode 1 first).
    Rows<const char *> options = {};
};

// The settings of the settings page, in its Tab order.
enum class SettingId { LocalLossRatio, Formula, WallThickness, Precision, UpvcRating };
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(SettingId::UpvcRating) + 1;

struct SettingEntry {
    SettingId id;
    const char *captionControl; // a label or a group box
    const char *control; // the field, pick list, or the group box whose option is the value
};

// Which procedure the page runs.
enum class ProcedureKind { PressurePipe, FullFlowConcrete, PartialFlowConcrete };

// The texts a procedure reads, by role, with the flow panel and the settings.
struct PageTexts {
    FlowTexts flow; // the flow panel, for the pages that use it
    std::array<std::string, kFieldRoleCount> fields; // the page's own fields
    PartialFlowMode mode = PartialFlowMode::None; // the checked option of a Mode field
    PageSettings settings;

    std::string &operator[](FieldRole role) { return fields[static_cast<std::size_t>(role)]; }
    const std::string &operator[](FieldRole role) const
    {
        return fields[static_cast<std::size_t>(role)];
    }
};

struct PageEntry {
    PageId id;
    const char *name; // on the command line and in batch files
    const char *caption; // the caption of the page's tab
    const char *tab; // objectName of the tab sheet
    const char *okButton; // objectName of the OK button
    ProcedureKind procedure;
    PressureMaterial material; // PressurePipe only
    bool usesFlowPanel; // the partial-flow page has a flow field of its own
    // The entries of the size list, in list order.
    const std::vector<int> &(*sizes)();
    Rows<PageFieldEntry> fields; // top to bottom, which is the page's Tab order
    std::size_t okTabPlace; // the OK button's place among the fields in the Tab order
    Rows<SettingId> settings; // what the calculation reads from the settings page
    // The command line's word on this page in the help ("pressure pipe", ...).
    const char *helpNote;
};

// Every calculator page, in the order of the tabs.
Rows<PageEntry> pageCatalogue();
const PageEntry &pageEntry(PageId id);
// The page named `name` on the command line, or null; the page whose tab is `tab`, or null.
const PageEntry *findPage(std::string_view name);
const PageEntry *findPageByTab(std::string_view tab);
// The field of the page that holds `role`, or null.
const PageFieldEntry *findField(const PageEntry &page, FieldRole role);

// Runs the page's procedure on its texts.
PageOutcome runPage(const PageEntry &page, PageTexts texts);
// The same on texts that stay the caller's, into an outcome that the caller keeps from run
// to run (its list keeps its memory).
void runPage(const PageEntry &page, const PageTexts &texts, PageOutcome &outcome);

// The size list's entries as the list shows them.
const std::vector<std::string> &sizeTexts(PageId id);

// Whether the mode reads the field (the window enables it); false for a field that is not
// the mode's to choose.
bool modeReads(PartialFlowMode mode, FieldRole role);

// The flow units of the flow panel (FlowUnit order).
enum class FlowUnit { CubicMetresPerHour, CubicMetresPerSecond, LitresPerSecond };
inline constexpr std::size_t kFlowUnitCount
    = static_cast<std::size_t>(FlowUnit::LitresPerSecond) + 1;

struct FlowUnitEntry {
    FlowUnit id;
    const char *name; // on the command line: "m3/h"
    PageField field; // the procedures' field of the unit
    const char *control; // objectName of the flow panel's field
    const char *unitControl; // objectName of the unit label beside it
    const char *caption; // the command line's column caption
};
Rows<FlowUnitEntry> flowUnits();
const FlowUnitEntry &flowUnit(FlowUnit unit);
// The unit named `name`, or null.
const FlowUnitEntry *findFlowUnit(std::string_view name);
// The text typed into the field of `unit`.
std::string &flowText(FlowTexts &texts, FlowUnit unit);
const std::string &flowText(const FlowTexts &texts, FlowUnit unit);

// The flow panel's own controls besides its fields.
struct FlowPanelControls {
    const char *caption; // the label before the fields ("流量：")
    const char *clearButton;
    const char *convertButton;
};
const FlowPanelControls &flowPanelControls();

// The friction formulas of the settings page (FrictionFormula order, None excluded).
inline constexpr std::size_t kFormulaCount = static_cast<std::size_t>(FrictionFormula::None);
struct FormulaEntry {
    FrictionFormula id;
    const char *name; // on the command line
    const char *caption; // the option's caption
    const char *control; // objectName of the option
};
Rows<FormulaEntry> formulas();
const FormulaEntry *findFormula(std::string_view name);

// The UPVC pressure ratings of the settings page (UpvcRating order, None excluded).
inline constexpr std::size_t kRatingCount = static_cast<std::size_t>(UpvcRating::None);
struct RatingEntry {
    UpvcRating id;
    const char *name; // on the command line
    const char *control; // objectName of the option
};
Rows<RatingEntry> upvcRatings();
const RatingEntry *findRating(std::string_view name);

// The objectNames of a setting's options (the formulas, the ratings); empty for a setting
// held by one control.
std::vector<const char *> settingOptions(SettingId id);

// The settings page: its settings in Tab order, its page and its other controls.
struct SettingsPageControls {
    const char *tab;
    const char *defaultButton;
    // What follows the settings in the Tab order: the notices' tab widget and texts.
    Rows<const char *> notices;
};
Rows<SettingEntry> settingEntries();
const SettingEntry &settingEntry(SettingId id);
const SettingsPageControls &settingsPageControls();

// The command line's column key of a field ("flow_m3h", "gradient", "size", ...).
const char *fieldKey(FieldRole role);

// "a, b or c": names joined with `separator`, the last two with `last`.
std::string joinNames(const std::vector<std::string> &names, std::string_view separator,
                      std::string_view last);
// The command-line names of the pages, of those that read a field or a setting, of the
// formulas, units and ratings, in table order.
std::vector<std::string> pageNames();
std::vector<std::string> pageNamesReading(FieldRole role);
std::vector<std::string> pageNamesReading(SettingId setting);
std::vector<std::string> formulaNames();
std::vector<std::string> flowUnitNames();
std::vector<std::string> ratingNames();

} // namespace varnholt
