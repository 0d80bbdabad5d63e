// SPDX-License-Identifier: MIT
#include "app/access/textpieces.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace varnholt::access {

namespace {

// The positions where pieces of `type` begin and end, from 0 to the length (0 alone for an
// empty text), ascending.
QList<int> breaks(const QString &text, QAccessible::TextBoundaryType type)
{
    QList<int> found{ 0 };
    QTextBoundaryFinder::BoundaryType finderType;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default: // one line, one paragraph
        if (!text.isEmpty())
            found << int(text.size());
        return found;
    }
    QTextBoundaryFinder finder(finderType, text);
    // Each step moves forward or ends (-1): the walk is bounded by the length.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (at > found.constLast())
            found << int(at);
    if (found.constLast() != text.size())
        found << int(text.size());
    return found;
}

bool wholeText(QAccessible::TextBoundaryType type)
{
    return type != QAccessible::CharBoundary && type != QAccessible::WordBoundary
        && type != QAccessible::SentenceBoundary;
}

bool blank(const QString &text, int start, int end)
{
    for (int k = start; k < end; ++k)
        if (!text.at(k).isSpace())
            return false;
    return true;
}

} // namespace

int nextWordStop(const QString &text, int position)
{
    const int length = int(text.size());
    if (position >= length)
        return length;
    const QList<int> at = breaks(text, QAccessible::WordBoundary);
    qsizetype k = 1;
    while (k + 1 < at.size() && at[k] <= position)
        ++k;
    // at[k] ends the piece that holds `position`; blanks after it are passed over too.
    while (k + 1 < at.size() && blank(text, at[k], at[k + 1]))
        ++k;
    return at[k];
}

int previousWordStop(const QString &text, int position)
{
    if (position <= 0)
        return 0;
    position = qMin(position, int(text.size()));
    const QList<int> at = breaks(text, QAccessible::WordBoundary);
    qsizetype k = at.size() - 1;
    while (k > 0 && at[k] >= position)
        --k;
    // at[k] starts the piece that holds the character before `position`.
    while (k > 0 && blank(text, at[k], at[k + 1]))
        --k;
    return at[k];
}

TextPiece pieceAt(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    const int length = int(text.size());
    if (offset < 0 || offset > length)
        return {};
    if (wholeText(type))
        return { 0, length };
    const QList<int> at = breaks(text, type);
    if (offset == length) {
        if (type == QAccessible::CharBoundary || at.size() < 2)
            return { length, length };
        return { at[at.size() - 2], length };
    }
    for (qsizetype k = 1; k < at.size(); ++k)
        if (offset < at[k])
            return { at[k - 1], at[k] };
    return { length, length };
}

TextPiece pieceBefore(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    const TextPiece here = pieceAt(text, offset, type);
    if (!here.valid())
        return {};
    if (here.start == 0)
        return { 0, 0 };
    const QList<int> at = breaks(text, type);
    for (qsizetype k = at.size() - 1; k > 0; --k)
        if (at[k] == here.start)
            return { at[k - 1], at[k] };
    return { 0, 0 };
}

TextPiece pieceAfter(const QString &text, int offset, QAccessible::TextBoundaryType type)
{
    const TextPiece here = pieceAt(text, offset, type);
    const int length = int(text.size());
    if (!here.valid())
        return {};
    if (here.end == length)
        return { length, length };
    const QList<int> at = breaks(text, type);
    for (qsizetype k = 0; k + 1 < at.size(); ++k)
        if (at[k] == here.end)
            return { at[k], at[k + 1] };
    return { length, length };
}

QString pieceText(const QString &text, TextPiece piece, int *start, int *end)
{
    *start = piece.start;
    *end = piece.end;
    if (!piece.valid())
        return {};
    return text.mid(piece.start, piece.end - piece.start);
}

} // namespace varnholt::access
