// SPDX-License-Identifier: MIT
// The partial-flow concrete page on the real window: the three computing modes, the two
// that only answer, the enabled fields of each mode and the notices in their order.
#include "windowchecks.h"

#include <QtTest>

#include <memory>

namespace {

// The page's fields, then the flow panel (which the page neither reads nor writes).
const QList<const char *> kFields{ "Edit5_1", "ComboBox5_2", "ComboBox5_3", "Edit5_4",
                                   "Edit5_5", "Edit5_9",     "Edit5_6",     "Edit5_7",
                                   "Edit5_8", "Edit1_1",     "Edit1_12",    "Edit1_13" };

// The fields that a mode switches, in the order the mode sets them.
const QList<const char *> kSwitched{ "Edit5_1", "ComboBox5_2", "ComboBox5_3", "Edit5_4",
                                     "Edit5_5" };

// The radio button of a mode and the field of its own input.
struct Mode {
    const char *button;
    const char *input;
};

const Mode kModes[] = { { "RadioButton5_1", "Edit5_1" },
                        { "RadioButton5_2", "Edit5_5" },
                        { "RadioButton5_3", "Edit5_4" } };

// Ends the test when a helper has failed.
#define RETURN_IF_FAILED()                                                                         \
    do {                                                                                           \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

QList<bool> enabledStates(WindowFixture &window)
{
    QList<bool> states;
    for (const char *name : kSwitched)
        states << window.w(name)->isEnabled();
    return states;
}

} // namespace

class TestPartialFlowPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void computingModes_data();
    void computingModes();
    void okAtOnceAsksForTheFlow();
    void missingInputsInOrder_data();
    void missingInputsInOrder();
    void modesThatOnlyAnswer_data();
    void modesThatOnlyAnswer();
    void emptyLocalLossRatioStopsEveryMode_data();
    void emptyLocalLossRatioStopsEveryMode();
    void negativeGradientWritesNothing();
    void enabledFieldsPerMode_data();
    void enabledFieldsPerMode();
    void displayedGradientIsTheNextModesInput();
    void roughnessAgainstTheFullFlowPage();
    void flowPanelIsNeitherReadNorWritten();

private:
    // Selects the mode as a user does and fills its input, the size, the fill ratio and the
    // length; an empty text leaves that input missing.
    void fill(const Mode &mode, const QString &input, const QString &diameter, const QString &ratio,
              const QString &length = QStringLiteral("100"));
    void calculateMode1();

    std::unique_ptr<WindowFixture> m_window;
};

void TestPartialFlowPage::init()
{
    m_window = std::make_unique<WindowFixture>();
    m_window->showPage("TabSheet5");
}

void TestPartialFlowPage::cleanup()
{
    m_window.reset();
}

void TestPartialFlowPage::fill(const Mode &mode, const QString &input, const QString &diameter,
                               const QString &ratio, const QString &length)
{
    m_window->click(mode.button);
    m_window->type(mode.input, input);
    if (!diameter.isEmpty())
        m_window->pick("ComboBox5_2", diameter);
    if (!ratio.isEmpty())
        m_window->pick("ComboBox5_3", ratio);
    m_window->type("Edit5_9", length);
}

// Mode 1 at 1000 mm and h/D 0.50 from 1 m3/s.
void TestPartialFlowPage::calculateMode1()
{
    fill(kModes[0], "1", "1000", "0.50");
    m_window->click("BitBtn5_2");
    COMPARE_NO_BOX(*m_window);
    COMPARE_FIELDS(*m_window, { { "Edit5_4", "2.5465" }, { "Edit5_5", "0.0081" } });
}

void TestPartialFlowPage::computingModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("shown"); // Q, v, i, friction, local, total

    // 100 m, local loss 0.3. Mode 1: v 2.546479, i 0.00807018; mode 2: v 0.896393,
    // Q 0.704025; mode 3: Q 0.673574, i 0.00095805 (losses 0.095805, 0.028742, 0.124547).
    QTest::addRow("mode 1, h/D 0.50")
        << 0 << "1"
        << "1000"
        << "0.50" << QStringList{ "1", "2.5465", "0.0081", "0.807", "0.2421", "1.0491" };
    QTest::addRow("mode 1, h/D 0.55 upper branch")
        << 0 << "1"
        << "1000"
        << "0.55" << QStringList{ "1", "2.2593", "0.0059", "0.5881", "0.1764", "0.7645" };
    QTest::addRow("mode 2, h/D 1.00")
        << 1 << "0.001"
        << "1000"
        << "1.00" << QStringList{ "0.704", "0.8964", "0.001", "0.1", "0.03", "0.13" };
    QTest::addRow("mode 2, 2000 mm at h/D 0.10")
        << 1 << "0.001"
        << "2000"
        << "0.10" << QStringList{ "0.0933", "0.5708", "0.001", "0.1", "0.03", "0.13" };
    QTest::addRow("mode 2, gradient 0") << 1 << "0"
                                        << "1000"
                                        << "0.50" << QStringList{ "0", "0", "0", "0", "0", "0" };
    QTest::addRow("mode 3, h/D 0.80")
        << 2 << "1"
        << "1000"
        << "0.80" << QStringList{ "0.6736", "1", "0.001", "0.0958", "0.0287", "0.1245" };
    QTest::addRow("mode 3, negative velocity")
        << 2 << "-1"
        << "1000"
        << "0.80" << QStringList{ "-0.6736", "-1", "0.001", "0.0958", "0.0287", "0.1245" };
    // The input keeps its text, even with more decimals than the pattern shows.
    QTest::addRow("mode 1 keeps the typed flow")
        << 0 << "1.23456"
        << "1000"
        << "0.50" << QStringList{ "1.23456", "3.1438", "0.0123", "1.23", "0.369", "1.599" };
    QTest::addRow("mode 2 keeps the typed gradient")
        << 1 << "0.00123456"
        << "1000"
        << "0.50" << QStringList{ "0.3911", "0.996", "0.00123456", "0.1235", "0.037", "0.1605" };
    QTest::addRow("mode 3 keeps the typed velocity")
        << 2 << "1.23456"
        << "1000"
        << "0.50" << QStringList{ "0.4848", "1.23456", "0.0019", "0.1897", "0.0569", "0.2466" };
}

void TestPartialFlowPage::computingModes()
{
    QFETCH(int, mode);
    QFETCH(QString, input);
    QFETCH(QString, diameter);
    QFETCH(QString, ratio);
    QFETCH(QStringList, shown);

    fill(kModes[mode], input, diameter, ratio);
    m_window->click("BitBtn5_2");

    COMPARE_NO_BOX(*m_window);
    COMPARE_FIELDS(*m_window,
                   { { "Edit5_1", shown[0] },
                     { "Edit5_4", shown[1] },
                     { "Edit5_5", shown[2] },
                     { "Edit5_6", shown[3] },
                     { "Edit5_7", shown[4] },
                     { "Edit5_8", shown[5] },
                     { "ComboBox5_2", diameter },
                     { "ComboBox5_3", ratio },
                     { "Edit5_9", "100" },
                     { "Edit1_1", "" },
                     { "Edit1_12", "" },
                     { "Edit1_13", "" } });
}

void TestPartialFlowPage::okAtOnceAsksForTheFlow()
{
    // Mode 1 at start, with the length "1" of the layout.
    const QStringList before = textsOf(*m_window, kFields);
    m_window->click("BitBtn5_2");
    COMPARE_ONE_BOX(*m_window, "请输入流量!", QMessageBox::NoIcon);
    QCOMPARE(textsOf(*m_window, kFields), before);
}

void TestPartialFlowPage::missingInputsInOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("missingInput");

    QTest::addRow("mode 1") << 0 << "1"
                            << "请输入流量!";
    QTest::addRow("mode 2") << 1 << "0.001"
                            << "请输入水力坡降!";
    QTest::addRow("mode 3") << 2 << "1"
                            << "请输入要求流速!";
}

void TestPartialFlowPage::missingInputsInOrder()
{
    QFETCH(int, mode);
    QFETCH(QString, input);
    QFETCH(QString, missingInput);
    WindowFixture &window = *m_window;
    const Mode &m = kModes[mode];

    // The length comes first, whatever else is missing; then the input, the size, the ratio.
    fill(m, "", "", "", "");
    const auto clickExpecting = [&](const QString &message) {
        const QStringList before = textsOf(window, kFields);
        window.click("BitBtn5_2");
        COMPARE_ONE_BOX(window, message, QMessageBox::NoIcon);
        QCOMPARE(textsOf(window, kFields), before);
    };
    clickExpecting("请输入管路长度!");
    RETURN_IF_FAILED();
    window.type("Edit5_9", "100");
    clickExpecting(missingInput);
    RETURN_IF_FAILED();
    window.type(m.input, input);
    clickExpecting("请选择管径!");
    RETURN_IF_FAILED();
    window.pick("ComboBox5_2", "1000");
    clickExpecting("请选择充满度!");
    RETURN_IF_FAILED();
    window.pick("ComboBox5_3", "0.50");
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
    QVERIFY(!window.text("Edit5_6").isEmpty());
}

void TestPartialFlowPage::modesThatOnlyAnswer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addRow("mode 4") << "RadioButton5_4";
    QTest::addRow("mode 5") << "RadioButton5_5";
}

void TestPartialFlowPage::modesThatOnlyAnswer()
{
    QFETCH(QString, button);

    calculateMode1();
    RETURN_IF_FAILED();
    m_window->click(button.toLatin1().constData());
    const QStringList before = textsOf(*m_window, kFields);
    m_window->click("BitBtn5_2");
    COMPARE_ONE_BOX(*m_window, "You Can't do it now!", QMessageBox::NoIcon);
    QCOMPARE(textsOf(*m_window, kFields), before);
}

void TestPartialFlowPage::emptyLocalLossRatioStopsEveryMode_data()
{
    QTest::addColumn<QString>("button");
    for (int mode = 1; mode <= 5; ++mode)
        QTest::addRow("mode %d", mode) << QStringLiteral("RadioButton5_%1").arg(mode);
}

void TestPartialFlowPage::emptyLocalLossRatioStopsEveryMode()
{
    QFETCH(QString, button);
    WindowFixture &window = *m_window;

    // Read before the mode is looked at: neither a missing input nor the answer of modes 4
    // and 5 comes first.
    window.showPage("TabSheet8");
    window.type("Edit7_1", "");
    window.showPage("TabSheet5");
    window.click(button.toLatin1().constData());
    const QStringList before = textsOf(window, kFields);
    window.click("BitBtn5_2");
    COMPARE_ONE_BOX(window, "'' is not a valid floating point value.", QMessageBox::Critical);
    QCOMPARE(textsOf(window, kFields), before);
}

void TestPartialFlowPage::negativeGradientWritesNothing()
{
    fill(kModes[1], "-0.001", "1000", "0.50");
    const QStringList before = textsOf(*m_window, kFields);
    m_window->click("BitBtn5_2");
    COMPARE_ONE_BOX(*m_window, "Invalid floating point operation.", QMessageBox::Critical);
    QCOMPARE(textsOf(*m_window, kFields), before);
}

void TestPartialFlowPage::enabledFieldsPerMode_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("enabled"); // Q, DN, h/D, v, i

    QTest::addRow("mode 1") << "RadioButton5_1" << QList<bool>{ true, true, true, false, false };
    QTest::addRow("mode 2") << "RadioButton5_2" << QList<bool>{ false, true, true, false, true };
    QTest::addRow("mode 3") << "RadioButton5_3" << QList<bool>{ false, true, true, true, false };
    QTest::addRow("mode 4") << "RadioButton5_4" << QList<bool>{ true, true, false, true, false };
    QTest::addRow("mode 5") << "RadioButton5_5" << QList<bool>{ false, true, false, true, true };
}

void TestPartialFlowPage::enabledFieldsPerMode()
{
    QFETCH(QString, button);
    QFETCH(QList<bool>, enabled);
    WindowFixture &window = *m_window;

    QCOMPARE(enabledStates(window), (QList<bool>{ true, true, true, false, false }));
    // From every other mode, so that each field is seen to change where the mode differs.
    for (int from = 1; from <= 5; ++from) {
        window.click(qPrintable(QStringLiteral("RadioButton5_%1").arg(from)));
        const QStringList before = textsOf(window, kFields);
        window.click(button.toLatin1().constData());
        QVERIFY(window.w<QRadioButton>(button.toLatin1().constData())->isChecked());
        QCOMPARE(enabledStates(window), enabled);
        QVERIFY(window.w("Edit5_9")->isEnabled());
        QCOMPARE(textsOf(window, kFields), before);
    }
}

void TestPartialFlowPage::displayedGradientIsTheNextModesInput()
{
    calculateMode1();
    RETURN_IF_FAILED();
    // Mode 2 works from the gradient as shown, 0.0081: the flow differs from the 1 m3/s typed
    // by that rounding only (v = 0.09 x 28.34645, Q = v x 0.3926991).
    m_window->click("RadioButton5_2");
    m_window->click("BitBtn5_2");
    COMPARE_NO_BOX(*m_window);
    COMPARE_FIELDS(*m_window,
                   { { "Edit5_1", "1.0018" },
                     { "Edit5_4", "2.5512" },
                     { "Edit5_5", "0.0081" },
                     { "Edit5_6", "0.81" },
                     { "Edit5_7", "0.243" },
                     { "Edit5_8", "1.053" } });
}

void TestPartialFlowPage::roughnessAgainstTheFullFlowPage()
{
    WindowFixture &window = *m_window;
    // Ten decimals, so that the ratio shows beyond the display rounding.
    window.showPage("TabSheet8");
    window.pick("ComboBox7_1", "0.##########");
    window.showPage("TabSheet5");
    fill(kModes[1], "0.001", "1000", "1.00");
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
    const double partial = window.text("Edit5_4").toDouble();

    window.showPage("TabSheet4");
    window.pick("ComboBox4_1", "1000");
    window.type("Edit4_2", "100");
    window.type("Edit4_3", "0.001");
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    const double full = window.text("Edit4_4").toDouble();

    // The same section and gradient, n = 0.014 against n = 0.013.
    QVERIFY2(qAbs(partial / full - 0.013 / 0.014) < 1e-9,
             qPrintable(QStringLiteral("%1 / %2").arg(partial, 0, 'g', 12).arg(full, 0, 'g', 12)));
}

void TestPartialFlowPage::flowPanelIsNeitherReadNorWritten()
{
    WindowFixture &window = *m_window;
    window.showPage("TabSheet1");
    window.type("Edit1_1", "36");
    window.showPage("TabSheet5");
    calculateMode1();
    RETURN_IF_FAILED();
    COMPARE_FIELDS(window, { { "Edit5_1", "1" }, { "Edit5_6", "0.807" } });

    fill(kModes[2], "1", "1000", "0.80");
    window.click("BitBtn5_2");
    COMPARE_NO_BOX(window);
    COMPARE_FIELDS(window, { { "Edit5_1", "0.6736" }, { "Edit5_5", "0.001" } });

    window.showPage("TabSheet1");
    COMPARE_FIELDS(window, { { "Edit1_1", "36" }, { "Edit1_12", "" }, { "Edit1_13", "" } });
}

QTEST_MAIN(TestPartialFlowPage)
#include "tst_partialflowpage.moc"
