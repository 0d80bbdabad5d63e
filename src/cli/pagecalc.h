// SPDX-License-Identifier: MIT
// One calculation of a window page from the texts that a user would type and pick, and the
// texts that the page's fields hold afterwards.
#pragma once

#include "cli/materials.h"
#include "common/numbers/checked.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace varnholt::cli {

enum class FlowUnit { CubicMetresPerHour, CubicMetresPerSecond, LitresPerSecond };

// The settings page, as texts and choices; the defaults are those the window starts with.
struct PageSettings {
    bool hazenWilliams = false; // the friction formula of steel and cast iron; else Shevelev
    std::string wallMm = "10"; // wall thickness of medium and large steel pipes
    std::string localLossRatio = "0.3";
    bool rating100 = false; // UPVC pressure rating 1.00 MPa; else 0.63 MPa
    std::string pattern = "0.####"; // the display pattern
};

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
    PageSettings settings;
};

// The fields that a page shows, in the order in which the command line prints them.
enum class PageField : std::size_t {
    FlowM3h,
    FlowM3s,
    FlowLs,
    Gradient,
    Velocity,
    FrictionLoss,
    LocalLoss,
    TotalLoss,
};
inline constexpr std::size_t kPageFieldCount = 8;

// How one calculation ended.
enum class PageEnd {
    Done,
    Notice, // a message of the page, nothing written
    Error, // an error box; what was written before it stays
};

struct PageResult {
    // The texts of the fields after the calculation: the typed inputs, overwritten by what
    // the calculation wrote. The partly-full page has no m3/h and l/s fields; they stay empty.
    std::array<std::string, kPageFieldCount> fields;
    PageEnd end = PageEnd::Done;
    // The text of the notice, or of the error box as shown (full stop appended by the rule
    // of the error box).
    std::string message;
    // The numbers behind the texts that the calculation wrote, as computed (before
    // formatting); empty for a field that it did not write.
    std::array<std::optional<Extended>, kPageFieldCount> values;

    const std::string &field(PageField f) const { return fields[static_cast<std::size_t>(f)]; }
    const std::optional<Extended> &value(PageField f) const
    {
        return values[static_cast<std::size_t>(f)];
    }
};

// Runs the page's calculation exactly as the window does when its OK button is clicked with
// these inputs: the same reads in the same order, notices, errors and writes, every number
// written through the pattern with a point as decimal separator and a comma for grouping.
PageResult calculatePage(const PageInput &input);

// The text of the window's error box for an error's message: a full stop is appended when
// the last character's code lies above that of the full stop.
std::string errorBoxText(std::string message);

} // namespace varnholt::cli
