// SPDX-License-Identifier: MIT
// The window's one keyboard path. Tab and Shift+Tab walk the controls container by
// container: the page control, the shown page's controls in the page's order, then the flow
// panel, and round again. Controls of hidden pages and disabled controls are skipped; of a
// group of radio buttons only the checked one is a stop (the arrow keys move within the
// group). The notice texts pass the focus on instead of taking a tab character, and the
// arrow keys of the wall-thickness field step it like its up-down arrows.
#pragma once

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QWidget;

namespace varnholt::keyboard {

class TabChain : public QObject {
    Q_OBJECT

public:
    // Watches the keys of form (installed on the application, as the keys reach the focused
    // control first); the chain is owned by the form.
    static TabChain *install(QWidget *form);

    // The chain as it stands: the object names of the controls that Tab visits from the page
    // control on, with the shown page, the enabled state and the checked radio buttons of now.
    QStringList stops() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TabChain(QWidget *form);

    QList<QWidget *> eligibleStops() const;
    bool moveFocus(QWidget *from, bool forward);
    bool stepWallThickness(QWidget *target, const QKeyEvent *key);

    QWidget *m_form;
};

} // namespace varnholt::keyboard
