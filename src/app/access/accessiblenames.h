// SPDX-License-Identifier: MIT
// Names for screen readers: every field is named by its caption (its label as the label's
// buddy, or the group box around it), the flow fields by the panel's caption and their unit,
// the OK buttons are described by their page, the page controls and notice texts are named,
// and the up-down arrows are a spin control with increase and decrease actions.
#pragma once

class QWidget;

namespace varnholt::access {

void installAccessibleNames(QWidget *form);

} // namespace varnholt::access
