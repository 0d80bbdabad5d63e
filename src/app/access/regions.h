// SPDX-License-Identifier: MIT
// What a screen reader takes the window's parts for. The window is a named top-level window;
// the pages, their panels and the flow panel are groupings named by their page (a plain
// QFrame reads as a frame, which screen readers take for a window of its own and then drop
// the focus events of the fields inside it); the pictures are named by their page. After OK
// a notification tells the results with their captions.
#pragma once

#include <QString>

class QWidget;

namespace varnholt::pages {
class FormFields;
} // namespace varnholt::pages

namespace varnholt::access {

void installRegions(QWidget *form);

// The results of a calculator page as one sentence, "结果：caption value，caption value";
// empty when every result is empty.
QString resultSentence(const QWidget *form, const QWidget *page);
// The same from the form's controls found once.
QString resultSentence(const pages::FormFields &fields, const QWidget *page);

} // namespace varnholt::access
