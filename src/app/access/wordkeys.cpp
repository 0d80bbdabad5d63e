// SPDX-License-Identifier: MIT
#include "app/access/wordkeys.h"

#include "app/access/textpieces.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace varnholt::access {

namespace {

enum class WordKey { None, Next, Previous, SelectNext, SelectPrevious, DeleteNext, DeletePrevious };

WordKey wordKeyOf(const QKeyEvent *key)
{
    if (key->matches(QKeySequence::MoveToNextWord))
        return WordKey::Next;
    if (key->matches(QKeySequence::MoveToPreviousWord))
        return WordKey::Previous;
    if (key->matches(QKeySequence::SelectNextWord))
        return WordKey::SelectNext;
    if (key->matches(QKeySequence::SelectPreviousWord))
        return WordKey::SelectPrevious;
    if (key->matches(QKeySequence::DeleteEndOfWord))
        return WordKey::DeleteNext;
    if (key->matches(QKeySequence::DeleteStartOfWord))
        return WordKey::DeletePrevious;
    return WordKey::None;
}

// The line edit that a key sent to `watched` edits: the field itself, or the field of an
// editable drop-down list, which hands its keys to the field directly (past any filter).
QLineEdit *fieldOf(QObject *watched)
{
    if (auto *field = qobject_cast<QLineEdit *>(watched))
        return field;
    if (auto *list = qobject_cast<QComboBox *>(watched))
        return list->isEditable() ? list->lineEdit() : nullptr;
    return nullptr;
}

// Fields whose shown text is their text, laid out left to right: there the reader's words
// are the words of the text.
bool movesByReadersWords(const QLineEdit *field)
{
    return field->echoMode() == QLineEdit::Normal && field->inputMask().isEmpty()
        && field->layoutDirection() == Qt::LeftToRight && !field->text().isRightToLeft();
}

// Moves the caret to `to`, extending the selection from its anchor when `select` is set, as
// QLineEdit's own moves do.
void moveCaret(QLineEdit *field, int to, bool select)
{
    if (!select) {
        field->setCursorPosition(to);
        return;
    }
    const int caret = field->cursorPosition();
    int anchor = caret;
    if (field->hasSelectedText())
        anchor = caret == field->selectionStart() ? field->selectionEnd() : field->selectionStart();
    field->setSelection(anchor, to - anchor);
}

void applyWordKey(QLineEdit *field, WordKey key)
{
    const QString text = field->text();
    const int caret = field->cursorPosition();
    const bool forward
        = key == WordKey::Next || key == WordKey::SelectNext || key == WordKey::DeleteNext;
    const int to = forward ? nextWordStop(text, caret) : previousWordStop(text, caret);
    if (key != WordKey::DeleteNext && key != WordKey::DeletePrevious) {
        moveCaret(field, to, key == WordKey::SelectNext || key == WordKey::SelectPrevious);
        return;
    }
    // As QLineEdit does: a selection is deleted as it is, else the word up to the stop.
    if (field->isReadOnly())
        return;
    if (!field->hasSelectedText())
        moveCaret(field, to, true);
    if (field->hasSelectedText())
        field->del();
}

class WordKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const WordKey key = wordKeyOf(static_cast<QKeyEvent *>(event));
        if (key == WordKey::None)
            return false;
        QLineEdit *field = fieldOf(watched);
        if (!field || !movesByReadersWords(field))
            return false;
        applyWordKey(field, key);
        event->accept();
        return true;
    }
};

} // namespace

void installWordKeys()
{
    static WordKeys *const keys = [] {
        auto *filter = new WordKeys(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    (void)keys;
}

} // namespace varnholt::access
