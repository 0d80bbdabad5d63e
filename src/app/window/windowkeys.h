// SPDX-License-Identifier: MIT
// The keys and controls that the window's keyboard handling tells apart.
#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace varnholt {

// Return or Enter without Shift, Ctrl, Alt or Meta.
bool isEnterKey(const QKeyEvent *key);
bool isAltC(const QKeyEvent *key);
// C, or Shift+C, alone.
bool isPlainC(const QKeyEvent *key);
// A button that Enter presses itself; radio buttons count as plain controls.
QAbstractButton *pushButtonOf(QWidget *widget);
// A control that takes no typed characters, where C alone presses Close.
bool takesNoText(QWidget *widget);

} // namespace varnholt
