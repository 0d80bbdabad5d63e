// SPDX-License-Identifier: MIT
// The failed design checks in the status bar's middle panel, where they can be read without
// hovering over a field: after an OK whose checks failed, until the next calculation or
// another page; and those of a marked field while it has the keyboard focus. The panel's own
// text comes back when no failed check is to be shown.
#pragma once

class QWidget;

namespace varnholt::access {

void installCheckStatus(QWidget *form);

} // namespace varnholt::access
