// SPDX-License-Identifier: MIT
// Keeps an editable text's layout fast whatever is pasted into it.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace varnholt {

// Laying out a line that may break only between words takes time that grows with the square
// of its longest word: a pasted megabyte of digits froze the window for minutes. While the
// text holds an unbroken run longer than any real word, its lines may break anywhere (which
// takes linear time); once no such run is left, they break between words again. Ordinary
// text keeps its usual wrapping.
void guardLongTextLayout(QPlainTextEdit *edit);

// The longest run of characters without a blank or a line break in the text.
qsizetype longestUnbrokenRun(const QString &text);

} // namespace varnholt
