// SPDX-License-Identifier: MIT
#include "app/access/fieldaccessible.h"

#include "app/access/textpieces.h"
#include "app/access/wordkeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace varnholt::access {

namespace {

QString clippedText(const QString &text, int start, int end)
{
    const int length = int(text.size());
    start = qBound(0, start, length);
    end = end < 0 ? length : qBound(start, end, length);
    return text.mid(start, end - start);
}

// The screen rectangle of the character at `offset` of `text` drawn left-aligned in
// `widget`'s contents: the advance of the text before it from the contents' left edge. A
// field scrolled sideways (a text wider than the field) is not followed.
QRect characterRectIn(const QWidget *widget, const QString &text, int offset)
{
    if (offset < 0 || offset > text.size())
        return {};
    const QFontMetrics metrics(widget->font());
    const QRect contents = widget->contentsRect();
    const int left = contents.left() + 2 + metrics.horizontalAdvance(text.left(offset));
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 1;
    const int top = contents.top() + (contents.height() - metrics.height()) / 2;
    return QRect(widget->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()));
}

} // namespace

// --- line edits

LineEditAccessible::LineEditAccessible(QLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QLineEdit *LineEditAccessible::edit() const
{
    return static_cast<QLineEdit *>(widget());
}

QString LineEditAccessible::shown() const
{
    return edit()->displayText();
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Named by its own name, its label or group box; the field of a drop-down list by the list.
QString LineEditAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return shown();
    if (type == QAccessible::Name && edit()->accessibleName().isEmpty())
        if (auto *combo = qobject_cast<QComboBox *>(edit()->parentWidget()))
            if (QAccessibleInterface *list = QAccessible::queryAccessibleInterface(combo))
                return list->text(QAccessible::Name);
    return QAccessibleWidget::text(type);
}

void LineEditAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type == QAccessible::Value && !edit()->isReadOnly())
        edit()->setText(text);
    else
        QAccessibleWidget::setText(type, text);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    if (edit()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int length = int(edit()->text().size());
    startOffset = qBound(0, startOffset, length);
    endOffset = qBound(0, endOffset, length);
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    return clippedText(shown(), startOffset, endOffset);
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                             int *startOffset, int *endOffset) const
{
    const QString text = shown();
    return pieceText(text, pieceBefore(text, offset, type), startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                            int *startOffset, int *endOffset) const
{
    const QString text = shown();
    return pieceText(text, pieceAfter(text, offset, type), startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                         int *startOffset, int *endOffset) const
{
    const QString text = shown();
    return pieceText(text, pieceAt(text, offset, type), startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(shown().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    return characterRectIn(edit(), shown(), offset);
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (edit()->isReadOnly())
        return;
    QString now = edit()->text();
    const int length = int(now.size());
    startOffset = qBound(0, startOffset, length);
    endOffset = qBound(startOffset, endOffset, length);
    now.replace(startOffset, endOffset - startOffset, text);
    edit()->setText(now);
    edit()->setCursorPosition(startOffset + int(text.size()));
}

// --- drop-down lists

ComboAccessible::ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
{
}

QComboBox *ComboAccessible::combo() const
{
    return static_cast<QComboBox *>(widget());
}

QString ComboAccessible::value() const
{
    return combo()->isEditable() && combo()->lineEdit() ? combo()->lineEdit()->text()
                                                        : combo()->currentText();
}

void *ComboAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The name is the caption, never the value: the value is read as the value.
QString ComboAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return value();
    return QAccessibleWidget::text(type);
}

// The list of choices first (its current row selected), then the field of an editable list.
int ComboAccessible::childCount() const
{
    return combo()->isEditable() && combo()->lineEdit() ? 2 : 1;
}

QAccessibleInterface *ComboAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == 1 && combo()->isEditable() && combo()->lineEdit())
        return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
}

int ComboAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() == combo()->view())
        return 0;
    if (combo()->lineEdit() && child->object() == combo()->lineEdit())
        return 1;
    return -1;
}

QStringList ComboAccessible::actionNames() const
{
    return { QAccessibleActionInterface::showMenuAction(),
             QAccessibleActionInterface::pressAction() };
}

void ComboAccessible::doAction(const QString &actionName)
{
    if (actionName == QAccessibleActionInterface::showMenuAction()
        || actionName == QAccessibleActionInterface::pressAction()) {
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
}

QAccessible::State ComboAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = combo()->view()->isVisible();
    if (combo()->isEditable())
        state.editable = true;
    return state;
}

void ComboAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int ComboAccessible::selectionCount() const
{
    return 0;
}

int ComboAccessible::cursorPosition() const
{
    return 0;
}

QString ComboAccessible::text(int startOffset, int endOffset) const
{
    return clippedText(value(), startOffset, endOffset);
}

QString ComboAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                          int *startOffset, int *endOffset) const
{
    const QString text = value();
    return pieceText(text, pieceBefore(text, offset, type), startOffset, endOffset);
}

QString ComboAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                         int *startOffset, int *endOffset) const
{
    const QString text = value();
    return pieceText(text, pieceAfter(text, offset, type), startOffset, endOffset);
}

QString ComboAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                      int *startOffset, int *endOffset) const
{
    const QString text = value();
    return pieceText(text, pieceAt(text, offset, type), startOffset, endOffset);
}

int ComboAccessible::characterCount() const
{
    return int(value().size());
}

QRect ComboAccessible::characterRect(int offset) const
{
    return characterRectIn(combo(), value(), offset);
}

int ComboAccessible::offsetAtPoint(const QPoint &) const
{
    return 0;
}

QString ComboAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// --- the factory

QAccessibleInterface *fieldAccessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("QComboBox"))
        return new ComboAccessible(static_cast<QComboBox *>(object));
    return nullptr;
}

void installFieldAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(&fieldAccessibleFactory);
        installWordKeys();
        return true;
    }();
    (void)installed;
}

} // namespace varnholt::access
