// SPDX-License-Identifier: MIT
#include "app/window/windowkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace varnholt {

bool isEnterKey(const QKeyEvent *key)
{
    constexpr Qt::KeyboardModifiers chording
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & chording);
}

bool isAltC(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_C && mods == Qt::AltModifier;
}

bool isPlainC(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return key->key() == Qt::Key_C && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
}

QAbstractButton *pushButtonOf(QWidget *widget)
{
    if (qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget))
        return static_cast<QAbstractButton *>(widget);
    return nullptr;
}

bool takesNoText(QWidget *widget)
{
    return qobject_cast<QTabBar *>(widget) || qobject_cast<QAbstractButton *>(widget);
}

} // namespace varnholt
