// SPDX-License-Identifier: MIT
// Moving by word in a line edit (Ctrl+Left and Ctrl+Right, with Shift to select, and
// Ctrl+Backspace and Ctrl+Delete to delete a word) stops where a screen reader's words begin
// and end (textpieces.h), not where QLineEdit's own movement stops: that one treats '.' and
// ',' as word separators, so Ctrl+Left in "36.5" stopped before the "5", and a reader, which
// speaks what the caret passed over, said "5". Every other key stays the field's own, and so
// do fields that show something else than their text (a password's echo, an input mask) and
// right-to-left text.
#pragma once

namespace varnholt::access {

// Once for the program: every line edit, the fields of editable drop-down lists included.
void installWordKeys();

} // namespace varnholt::access
