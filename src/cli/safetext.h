// SPDX-License-Identifier: MIT
// Input text echoed back: on a terminal, control characters must not act (an escape
// sequence could clear the screen or retitle the window), and in a CSV file a cell must not
// be taken for a spreadsheet formula.
#pragma once

#include <string>
#include <string_view>

namespace varnholt::cli {

// `text` with every control character written out: NUL as "\0", the other C0 controls and
// DEL as "\x1b", C1 controls (U+0080 to U+009F) as "\u009b"; everything else, backslashes
// included, as it is.
// The text must be UTF-8.
std::string escapeControls(std::string_view text);

// Whether escapeControls would change `text`.
bool hasControls(std::string_view text);

// A cell copied from the input into CSV output: a "'" before it when it begins with one of
// = + - @, a tab or a carriage return, so that a spreadsheet shows it as text instead of
// running it as a formula. Computed numbers are written as they are, never through this.
std::string guardFormula(std::string_view cell);
// Whether guardFormula puts a "'" before `cell`.
inline bool needsFormulaGuard(std::string_view cell)
{
    if (cell.empty())
        return false;
    switch (cell.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace varnholt::cli
