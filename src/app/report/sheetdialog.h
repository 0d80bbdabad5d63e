// SPDX-License-Identifier: MIT
// The short dialog before a calculation sheet is saved: its title block (the project and its
// part, the sheet's number, the design institute, who designed, checked, reviewed and
// approved it) and the date (today unless the user changes it). It opens with what the user
// gave last while the program runs.
#pragma once

#include "app/report/sheetfacts.h"

class QWidget;

namespace varnholt::report {

// Asks for the heading, starting from `heading`; true and the answers in `heading` on OK.
bool askSheetHeading(QWidget *parent, SheetHeading &heading);

} // namespace varnholt::report
