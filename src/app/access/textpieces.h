// SPDX-License-Identifier: MIT
// The pieces of a one-line text that assistive tools ask for: a character (a grapheme, so a
// letter with its accents stays whole), a word (the Unicode word breaks, so "36.5" is one
// word and the blanks between words are pieces of their own), a sentence, and a line,
// paragraph or the whole text, which for a field of one line are all the text.
//
// At the end of the text (offset == length) the character is empty, the word and sentence
// are the last ones and the line is the whole text, as a reader asks for the word or line
// where the caret stands after typing. Every query ends after one pass over the text.
#pragma once

#include <QAccessible>
#include <QString>

namespace varnholt::access {

struct TextPiece {
    int start = -1; // -1 for an offset outside the text
    int end = -1;

    bool valid() const { return start >= 0; }
};

// The piece of `type` at `offset`, the one before it and the one after it. An offset
// outside 0..length gives an invalid piece; before the first and after the last piece the
// answer is empty at 0 and at the length.
TextPiece pieceAt(const QString &text, int offset, QAccessible::TextBoundaryType type);
TextPiece pieceBefore(const QString &text, int offset, QAccessible::TextBoundaryType type);
TextPiece pieceAfter(const QString &text, int offset, QAccessible::TextBoundaryType type);

// Where the caret stops when it moves by word (Ctrl+Right, Ctrl+Left): after the word at
// `position` and the blanks that follow it, at the start of the next word or the end of the
// text; back to the start of the word before `position` (over blanks), or the start of the
// text. Both are word boundaries of pieceAt, so what the caret passes over is a word as a
// reader hears it: "36.5" and "0.0269" are passed over whole.
int nextWordStop(const QString &text, int position);
int previousWordStop(const QString &text, int position);

// The text of a piece, and its bounds into `start` and `end`, as the accessible text
// interface returns them.
QString pieceText(const QString &text, TextPiece piece, int *start, int *end);

} // namespace varnholt::access
