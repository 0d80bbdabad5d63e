// SPDX-License-Identifier: MIT
// The main window, a thin view over the page procedures of the core: a calculation gathers
// its page's texts, runs the procedure and replays what it did (field texts and message
// boxes, in order). Every control event reaches its handler through one wiring table.
#pragma once

#include "common/numbers/numberlocale.h"
#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"
#include "hydraulics/pages/pressurepage.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class TForm1;
}
class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QTimer;

namespace varnholt {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The number pattern in force: a copy of ComboBox7_1's text, taken when the window is
    // first activated, on the user's edits and picks, and by the Default Value button.
    const QString &displayPattern() const { return m_displayPattern; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How a control's event reaches its handler (see wireHandlers).
    enum class Trigger { Activate, Click, PatternChange, PageShow, PageExit, FieldClick, Tick };
    using Handler = void (*)(TForm1 &);
    struct Wire {
        const char *objectName;
        Trigger trigger;
        Handler handler;
    };
    static const Wire kWires[];

    // ---- Handlers, by intent.
    void takeDisplayPattern();
    void calculatePressurePipe(PressureMaterial material);
    void calculateFullConcretePipe();
    void calculatePartialConcretePipe();
    // Enables the partial-flow fields that are inputs of the mode (1 to 5).
    void choosePartialFlowMode(int mode);
    void setFlowPanelEnabled(bool enabled);
    void clearFlow();
    void convertFlow();
    // Selects the whole text of a flow field.
    void selectText(const char *objectName);
    void restoreDefaultSettings();
    void scrollNotices();

    // ---- The view's services.
    // The texts of the flow panel and of the settings page, as the procedures read them.
    FlowTexts flowTexts() const;
    PageSettings pageSettings() const;
    // Where a page shows each field of the procedures; null for a field it has not.
    using FieldMap = std::array<QLineEdit *, 8>;
    FieldMap flowFields() const;
    // Replays a procedure's events in order, then its closing notice or error.
    void apply(const PageOutcome &outcome, const FieldMap &fields);
    // The size lists and fill ratios, from the core.
    void fillPressureSizeLists();
    void fillConcreteSizeLists();
    void fillFillRatioList();

    // The handler boundary: runs one handler; an error that escapes it ends the handler and
    // is shown in the error box. Every wired event goes through here.
    void runGuarded(Handler handler);
    // Runs the wired handlers of a control's event.
    void dispatch(const QObject *source, Trigger trigger);
    void showError(const QString &message);
    // A calculator's notice: one line, caption "Varnholt", no icon, one OK button.
    void notice(const QString &text);
    void wireHandlers();
    void takeLocale();
    void firstShow();
    // The keyboard of the window: Enter presses the shown page's OK button (or the focused
    // button), Alt+C and C on a control without typed text press Close.
    bool handleKey(QWidget *target, QKeyEvent *key);
    // The OK button of the page in front; none for the settings page.
    QAbstractButton *pageOkButton() const;

    std::unique_ptr<Ui::TForm1> ui;
    QString m_displayPattern;
    NumberLocale m_locale;
    QTimer *m_timer = nullptr; // Timer1
    QWidget *m_pageShown = nullptr; // the page of PageControl1 in front
    bool m_activated = false; // the first activation has taken the display pattern
    bool m_shownOnce = false;
};

} // namespace varnholt
