// SPDX-License-Identifier: MIT
// The main window. One class holds the behaviour: the event handlers (named after the control
// and event that they serve) and the few services the calculators share.
#pragma once

#include "app/flow/flowtriple.h"
#include "common/numbers/checked.h"
#include "common/numbers/formatter.h"
#include "common/numbers/numberlocale.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTimer;

// The text of the error box for an error's message: a full stop is appended when the last
// character's code lies above that of the full stop (after every letter and digit).
QString errorBoxText(const QString &message);

// The values that outlive one handler; everything else lives in the controls.
struct ProcessValues {
    QString displayFormat; // the number pattern in force, a copy of ComboBox7_1's text
    double localLossRatio = 0.0; // local loss as a multiple of the friction loss
    double gradientFactor = 0.0; // wall-thickness correction of the steel gradient
    double velocityFactor = 0.0; // wall-thickness correction of the steel velocity
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const ProcessValues &processValues() const { return m_values; }
    const varnholt::NumberLocale &numberLocale() const { return m_locale; }

    // Handlers, wired in the constructor.
    void FormActivate();
    void Button1_1Click(); // steel OK (BitBtn1)
    void Button2_1Click(); // cast-iron OK (BitBtn2)
    void Button3_1Click(); // asbestos-cement OK (BitBtn3)
    void Button4_1Click(); // full-flow concrete OK (BitBtn4)
    void Button5_1Click(); // partial-flow concrete OK (BitBtn5_2)
    void RadioButton5_1Click();
    void RadioButton5_2Click();
    void RadioButton5_3Click();
    void RadioButton5_4Click();
    void RadioButton5_5Click();
    void TabSheet5Show();
    void TabSheet5Exit();
    void Button6_1Click(); // plastic OK (BitBtn5)
    void Button8_3Click(); // UPVC OK (BitBtn6)
    void ComboBox7_1Change();
    void Button7_2Click(); // Default Value (Button7_1)
    void Edit1_1Click();
    void Edit1_12Click();
    void Edit1_13Click();
    void Button1Click(); // clear flow
    void Button2Click(); // convert flow
    void BitBtn0Click(); // never runs: the Close button closes the window by itself
    void Timer1Timer();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Services shared by the calculators. Conversions throw varnholt::CalcError subclasses,
    // which the handler boundary shows in the error box.

    // The flow priority rule: the first filled field of m3/h, m3/s, l/s; nothing if all
    // three are empty.
    std::optional<varnholt::FlowTriple> readFlow() const;
    // The flow write-back: m3/h, m3/s, l/s in that order, through DisplayFormat.
    void writeFlow(const varnholt::FlowTriple &flow);
    // A text read as a decimal number with the user's decimal separator.
    double readNumber(const QString &text) const;
    // A list entry read as a whole number.
    int readInteger(const QString &text) const;
    // A number written through DisplayFormat.
    QString formatNumber(varnholt::Extended value) const;
    // Writes a number through DisplayFormat into a field.
    void writeNumber(QLineEdit *field, varnholt::Extended value) const;
    // Sets LocalLossRatio from Edit7_1 and returns it.
    double readLocalLossRatio();
    // A calculator's notice: one line, caption "Varnholt", no icon, one OK button.
    void notice(const QString &text);

    using Handler = void (TForm1::*)();

    // The handler boundary: runs one handler; an error that escapes it ends the handler and
    // is shown in the error box. Every wired event goes through here.
    void runGuarded(Handler handler);
    void showError(const QString &message);
    void wireHandlers();
    void takeLocale();
    void firstShow();
    // The keyboard of the window: Enter presses the shown page's OK button (or the focused
    // button), Alt+C and C on a control without typed text press Close.
    bool handleKey(QWidget *target, QKeyEvent *key);
    // The OK button of the page in front; none for the settings page.
    QAbstractButton *pageOkButton() const;
    void setFlowInputsEnabled(bool enabled);

    // ---- Pressure pages (pressurepages.cpp): declarations owned by that file's author.
    // What sets one pressure-pipe page apart from the others: its rules and its controls.
    struct PressureMaterial;
    // The calculation of a pressure-pipe page, run with the material of that page.
    void runPressureCalculation(const PressureMaterial &material);
    // The calculation inner diameter in mm of the picked size; tells the user when the size
    // is outside the material's table and goes on with the size itself.
    double pressureInnerDiameter(const PressureMaterial &material, int size);
    // Sets the wall-thickness factors by the material's rule, for inner diameter d (m).
    void setCorrectionFactors(const PressureMaterial &material, double d);
    // The hydraulic gradient of the material for flow q (m3/s), inner diameter d (m) and the
    // velocity v (m/s) as shown.
    double pressureGradient(const PressureMaterial &material, double q, double d, double v) const;
    // ---- end of pressure pages

    // ---- Concrete pages (concretepages.cpp): declarations owned by that file's author.
    // Enables the partial-flow fields that are inputs of mode index + 1 (0 to 4).
    void setPartialFlowMode(int index);
    // ---- end of concrete pages

    std::unique_ptr<Ui::TForm1> ui;
    ProcessValues m_values;
    varnholt::NumberLocale m_locale;
    // m_values.displayFormat taken apart, for the pattern text in m_parsedFormat.
    mutable std::optional<varnholt::ParsedPattern> m_displayPattern;
    mutable QString m_parsedFormat;
    QTimer *m_timer = nullptr; // Timer1
    int m_pageShown = 0; // index of the page of PageControl1 in front
    bool m_activated = false; // FormActivate has run
    bool m_shownOnce = false;
};
