// SPDX-License-Identifier: MIT
// One calculation of a window page, through the core's page procedures, from the texts that
// a user would type and pick; and the texts that the page's fields hold afterwards.
#pragma once

#include "cli/materials.h"
#include "common/numbers/checked.h"
#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"
#include "hydraulics/record/pagerecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varnholt::cli {

// What the user types and picks on one page. An empty text is an empty field.
struct PageInput {
    Material material = Material::Steel;
    // The flow as typed into one field: on the pressure and full-flow pages the flow panel's
    // field of `unit`, on the partly-full page its own m3/s field (`unit` is then ignored).
    std::string flow;
    FlowUnit unit = FlowUnit::CubicMetresPerHour;
    std::string size; // the picked entry of the size list
    std::string length = "1"; // every length field starts with "1"
    std::string gradient; // the full-flow and partly-full gradient field
    std::string velocity; // the partly-full velocity field
    std::string fillRatio; // the partly-full fill-ratio entry
    int partialMode = 1; // the partly-full calculation mode, 1 to 5
    PageSettings settings; // the settings page; numbers with a point and a comma
};

struct PageResult {
    // The texts of the fields after the calculation: the typed inputs, overwritten by what
    // the calculation wrote. The partly-full page has no m3/h and l/s fields; they stay empty.
    std::array<std::string, kPageFieldCount> fields;
    // The numbers behind the texts that the calculation wrote, before formatting; empty for
    // a field that it did not write.
    std::array<std::optional<Extended>, kPageFieldCount> values;
    PageEnd end = PageEnd::Done;
    // The closing notice, or the text of the error box (full stop rule applied).
    std::string message;
    // Notices after which the calculation went on.
    std::vector<std::string> notices;
    // The design checks of a finished calculation (none when checks are off).
    std::vector<DesignCheck> checks;

    const std::string &field(PageField f) const { return fields[static_cast<std::size_t>(f)]; }
    const std::optional<Extended> &value(PageField f) const
    {
        return values[static_cast<std::size_t>(f)];
    }
};

// Runs the page's calculation with these inputs and options (the core's record: the page's
// procedure as the window runs it when its OK button is clicked, the friction method and
// the checks), and replays what it wrote onto the typed inputs.
PageResult calculatePage(PageInput input, const CalculationOptions &options = {});
// The same into a record and a result that the caller keeps from calculation to
// calculation, whose texts and lists keep their memory. The input's texts are moved into the
// record: fill the input anew before the next calculation.
void calculatePage(PageInput &input, const CalculationOptions &options, PageRecord &record,
                   PageResult &result);

} // namespace varnholt::cli
