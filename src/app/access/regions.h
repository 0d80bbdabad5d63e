// SPDX-License-Identifier: MIT
// What a screen reader takes the window's parts for. The window is a named top-level window;
// the pages, their panels and the flow panel are groupings named by their page (a plain
// QFrame reads as a frame, which screen readers take for a window of its own and then drop
// the focus events of the fields inside it); the pictures are named by their page. After OK
// a notification tells the results with their captions.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace varnholt::access {

// The results of a calculator page as the notification tells them after OK; empty when
// there are none (the window gives the report's sentence).
using ResultSentence = std::function<QString(const QWidget *page)>;

void installRegions(QWidget *form, const ResultSentence &sentence);

} // namespace varnholt::access
