// SPDX-License-Identifier: MIT
// The inputs that several pages share: the flow panel's three fields and the settings page.
// Every member defaults to the window's state at start, so a caller sets only what differs.
#pragma once

#include "common/numbers/numberlocale.h"
#include "hydraulics/pressure/frictiongradient.h"
#include "hydraulics/pressure/innerdiameters.h"

#include <string>

namespace varnholt {

// The texts of the flow fields as typed. A field counts as filled when its text has at least
// one character, blanks included; only the first filled one of m3/h, m3/s, l/s is read.
struct FlowTexts {
    std::string cubicMetresPerHour;
    std::string cubicMetresPerSecond;
    std::string litresPerSecond;
};

// The settings page, and the separators to read and write numbers with.
struct PageSettings {
    std::string localLossRatio = "0.3"; // local loss as a multiple of the friction loss
    std::string wallThickness = "10"; // mm, steel only; read only when a pipe needs it
    FrictionFormula formula = FrictionFormula::Shevelev; // steel and cast iron
    UpvcRating upvcRating = UpvcRating::Mpa063;
    std::string displayPattern = "0.####"; // the pattern every written number goes through
    NumberLocale locale;
};

// `to` made equal to `from`, a text copied only where it differs: a caller that gives every
// calculation the same settings then only compares them.
inline void assignSettings(PageSettings &to, const PageSettings &from)
{
    auto text = [](std::string &t, const std::string &f) {
        if (t != f)
            t = f;
    };
    text(to.localLossRatio, from.localLossRatio);
    text(to.wallThickness, from.wallThickness);
    to.formula = from.formula;
    to.upvcRating = from.upvcRating;
    text(to.displayPattern, from.displayPattern);
    text(to.locale.decimalSeparator, from.locale.decimalSeparator);
    text(to.locale.thousandSeparator, from.locale.thousandSeparator);
}

} // namespace varnholt
