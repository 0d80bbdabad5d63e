// SPDX-License-Identifier: MIT
// The main window, a thin view over the page procedures of the core: a calculation gathers
// its page's texts, runs the procedure and replays what it did (field texts and message
// boxes, in order). Every control event reaches its handler through one wiring table.
#pragma once

#include "app/pages/flowpanel.h"
#include "common/numbers/numberlocale.h"
#include "hydraulics/catalogue/catalogue.h"
#include "hydraulics/pages/pageinputs.h"
#include "hydraulics/pages/pageoutcome.h"
#include "hydraulics/record/pagerecord.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TForm1;
}
class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QTimer;

namespace varnholt {

namespace pages {
class CalculatorPages;
class SettingsPage;
} // namespace pages

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The number pattern in force: a copy of ComboBox7_1's text, taken when the window is
    // first activated, on the user's edits and picks, and by the Default Value button.
    const QString &displayPattern() const { return m_displayPattern; }

    // Runs, if it has not run yet, what the start leaves until after the first paint because
    // it draws nothing there: the window aids (keyboard path, screen-reader names, page menu,
    // appearance fixes) and the lists of the pages not shown. For a caller that needs them
    // before the window has painted; showing a page or a click runs it too.
    void finishStart();
    bool startFinished() const { return m_startFinished; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How a control's event reaches its handler (see wireHandlers).
    enum class Trigger { Activate, Click, PatternChange, PageShow, PageExit, FieldClick, Tick };
    using Handler = std::function<void(TForm1 &)>;
    struct Wire {
        const char *objectName;
        Trigger trigger;
        Handler handler;
    };
    // The window's own rows, then the rows of the catalogue's pages, flow panel and settings.
    static std::vector<Wire> wires();

    // ---- Handlers, by intent.
    void takeDisplayPattern();
    // Gathers the page's texts, runs its procedure and replays the outcome.
    void calculatePage(PageId id);
    // Checks the page's last calculation again under the service chosen in its menu.
    void recheckPage(QWidget *tab);
    // Marks the fields of the page by the checks of its last record.
    void showRecordChecks(PageId id);
    // Enables the fields of the page that are inputs of the mode (1, 2, ...).
    void choosePageMode(PageId id, int mode);
    void setFlowPanelEnabled(bool enabled);
    void clearFlow();
    void convertFlow();
    // Selects the whole text of a flow field.
    void selectText(const char *objectName);
    void restoreDefaultSettings();
    void scrollNotices();

    // ---- The view's services.
    // The texts of the settings page, as the procedures read them.
    PageSettings pageSettings() const;
    // Replays a procedure's events in order, then its closing notice or error.
    void apply(const PageOutcome &outcome, const pages::FieldMap &fields);

    // The handler boundary: runs one handler; an error that escapes it ends the handler and
    // is shown in the error box. Every wired event goes through here.
    void runGuarded(const Handler &handler);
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
    std::unique_ptr<pages::FlowPanel> m_flowPanel;
    std::unique_ptr<pages::SettingsPage> m_settingsPage;
    std::unique_ptr<pages::CalculatorPages> m_pages;
    std::vector<Wire> m_wires;
    std::array<std::optional<PageRecord>, kPageCount> m_records; // each page's last calculation
    QString m_displayPattern;
    NumberLocale m_locale;
    QTimer *m_timer = nullptr; // Timer1
    QWidget *m_pageShown = nullptr; // the page of PageControl1 in front
    bool m_activated = false; // the first activation has taken the display pattern
    bool m_shownOnce = false;
    bool m_startFinished = false;
    bool m_finishQueued = false; // the first paint has queued finishStart
};

} // namespace varnholt
