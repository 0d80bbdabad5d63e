// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// A pair of arrows bound to an edit field: the upper half steps the field's number up, the
// lower half down, between a minimum and a maximum, without wrapping.
class UpDownButton : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownButton(QWidget *parent = nullptr);
};
