// SPDX-License-Identifier: MIT
// A design check's text (checkText's) in the notation of a Chinese calculation sheet: the
// relations as ≤ and ≥, an unconfirmed limit as （未确认）, full-flow values as 满流, and the lead
// of a check that only warns as 提示：. The window's marks, status bar and sheet and the
// browser's sheet all write it so.
#pragma once

#include <string>

namespace varnholt {

std::string chineseCheckNotation(std::string text);

} // namespace varnholt
