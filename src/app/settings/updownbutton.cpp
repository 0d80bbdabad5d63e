// SPDX-License-Identifier: MIT
#include "app/settings/updownbutton.h"

UpDownButton::UpDownButton(QWidget *parent) : QWidget(parent) { }
