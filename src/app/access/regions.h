// SPDX-License-Identifier: MIT
// What a screen reader takes the window's parts for. The window is a named top-level window;
// the pages, their panels and the flow panel are groupings named by their page (a plain
// QFrame reads as a frame, which screen readers take for a window of its own and then drop
// the focus events of the fields inside it); the pictures are named by their page. After OK
// a notification tells the results with their captions.
#pragma once

#include <QWidget>

namespace varnholt::access {

// Tells the results after OK: a notice of no size, named by the results, is shown anew,
// which screen readers speak as a notification wherever the focus is. (A change of the
// focused control's description would do, but Qt 6.4 sends it to the bus without the new
// text, and Orca 43 cannot speak it.)
class ResultNotice : public QWidget {
public:
    explicit ResultNotice(QWidget *form);

    // Tells `sentence` (the results of a calculation as one sentence); nothing when it is
    // empty.
    void announce(const QString &sentence);
};

// Gives the window, its pages and panels their roles and names, and makes the results'
// notice, which the window tells after each calculation.
ResultNotice *installRegions(QWidget *form);

} // namespace varnholt::access
