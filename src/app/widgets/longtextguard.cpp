// SPDX-License-Identifier: MIT
#include "app/widgets/longtextguard.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace varnholt {

namespace {

// Longer than any word; short enough that its quadratic layout stays within milliseconds.
constexpr qsizetype kLongestWord = 1000;

} // namespace

qsizetype longestUnbrokenRun(const QString &text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else {
            ++run;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

void guardLongTextLayout(QPlainTextEdit *edit)
{
    const QTextOption::WrapMode usual = edit->wordWrapMode();
    QTextDocument *document = edit->document();
    // contentsChange comes before the layout of the changed text: the mode is in force when
    // the new text is laid out.
    QObject::connect(document, &QTextDocument::contentsChange, edit, [edit, document, usual] {
        const bool longRun = longestUnbrokenRun(document->toPlainText()) > kLongestWord;
        const QTextOption::WrapMode wanted = longRun ? QTextOption::WrapAnywhere : usual;
        if (edit->wordWrapMode() != wanted)
            edit->setWordWrapMode(wanted);
    });
}

} // namespace varnholt
