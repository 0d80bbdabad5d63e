// SPDX-License-Identifier: MIT
// The full-flow concrete page on the real window: forward from the flow panel, backward
// from a typed gradient, and the notices for missing inputs in their order.
#include "windowchecks.h"

#include <QtTest>

#include <memory>

namespace {

// The flow panel, then the page's inputs and results.
const QList<const char *> kFields{ "Edit1_1", "Edit1_12", "Edit1_13", "ComboBox4_1", "Edit4_2",
                                   "Edit4_3", "Edit4_4",  "Edit4_5",  "Edit4_6",     "Edit4_7" };

} // namespace

class TestFullFlowPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calculates_data();
    void calculates();
    void missingInputs_data();
    void missingInputs();
    void badGradientWritesNothing_data();
    void badGradientWritesNothing();
    void nextClickGoesForwardFromTheDisplayedFlow();

private:
    std::unique_ptr<WindowFixture> m_window;
};

void TestFullFlowPage::init()
{
    m_window = std::make_unique<WindowFixture>();
}

void TestFullFlowPage::cleanup()
{
    m_window.reset();
}

void TestFullFlowPage::calculates_data()
{
    QTest::addColumn<QString>("flowField");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QStringList>("panel"); // m3/h, m3/s, l/s
    QTest::addColumn<QStringList>("results"); // i, v, friction, local, total

    // 500 mm, 100 m, local loss 0.3: v 1.0185925, i 0.0028054829, losses 0.2805483,
    // 0.0841645, 0.3647128 forward; v 1.0175967, Q 0.1998045 m3/s backward from 0.0028.
    const QStringList forwardPanel{ "720", "0.2", "200" };
    const QStringList forward{ "0.0028", "1.0186", "0.2805", "0.0842", "0.3647" };
    const QStringList backwardPanel{ "719.2961", "0.1998", "199.8045" };
    const QStringList backward{ "0.0028", "1.0176", "0.28", "0.084", "0.364" };

    QTest::addRow("forward from m3/s") << "Edit1_12"
                                       << "0.2"
                                       << ""
                                       << "" << forwardPanel << forward;
    QTest::addRow("forward replaces a typed gradient") << "Edit1_1"
                                                       << "720"
                                                       << "0.5"
                                                       << "" << forwardPanel << forward;
    QTest::addRow("velocity field is never read") << "Edit1_1"
                                                  << "720"
                                                  << ""
                                                  << "abc" << forwardPanel << forward;
    QTest::addRow("negative flow: negative velocity, same gradient")
        << "Edit1_1"
        << "-720"
        << ""
        << "" << QStringList{ "-720", "-0.2", "-200" }
        << QStringList{ "0.0028", "-1.0186", "0.2805", "0.0842", "0.3647" };
    QTest::addRow("backward from the gradient") << ""
                                                << ""
                                                << "0.0028"
                                                << "" << backwardPanel << backward;
    QTest::addRow("zero flow goes backward and is overwritten") << "Edit1_13"
                                                                << "0"
                                                                << "0.0028"
                                                                << "" << backwardPanel << backward;
    // Flow and losses from the full value typed; the gradient then shows rounded.
    QTest::addRow("backward from more decimals than shown")
        << ""
        << ""
        << "0.00281234567"
        << "" << QStringList{ "720.8801", "0.2002", "200.2445" }
        << QStringList{ "0.0028", "1.0198", "0.2812", "0.0844", "0.3656" };
    QTest::addRow("backward from zero")
        << ""
        << ""
        << "0"
        << "" << QStringList{ "0", "0", "0" } << QStringList{ "0", "0", "0", "0", "0" };
}

void TestFullFlowPage::calculates()
{
    QFETCH(QString, flowField);
    QFETCH(QString, flow);
    QFETCH(QString, gradient);
    QFETCH(QString, velocity);
    QFETCH(QStringList, panel);
    QFETCH(QStringList, results);

    WindowFixture &window = *m_window;
    if (!flowField.isEmpty())
        window.type(flowField.toLatin1().constData(), flow);
    window.showPage("TabSheet4");
    window.pick("ComboBox4_1", "500");
    window.type("Edit4_2", "100");
    window.type("Edit4_3", gradient);
    window.type("Edit4_4", velocity);
    window.click("BitBtn4");

    COMPARE_NO_BOX(window);
    COMPARE_FIELDS(window,
                   { { "Edit1_1", panel[0] },
                     { "Edit1_12", panel[1] },
                     { "Edit1_13", panel[2] },
                     { "Edit4_3", results[0] },
                     { "Edit4_4", results[1] },
                     { "Edit4_5", results[2] },
                     { "Edit4_6", results[3] },
                     { "Edit4_7", results[4] },
                     { "ComboBox4_1", "500" },
                     { "Edit4_2", "100" } });
}

void TestFullFlowPage::missingInputs_data()
{
    QTest::addColumn<QString>("flowField");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("message");

    QTest::addRow("no flow, no gradient") << ""
                                          << ""
                                          << "500"
                                          << "100"
                                          << ""
                                          << "参数不够流量或坡度须输入一项";
    QTest::addRow("no flow, no gradient, nothing else either") << ""
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "参数不够流量或坡度须输入一项";
    QTest::addRow("gradient without a diameter") << ""
                                                 << ""
                                                 << ""
                                                 << "100"
                                                 << "0.001"
                                                 << "请选择公称直径";
    QTest::addRow("flow without a diameter") << "Edit1_13"
                                             << "10"
                                             << ""
                                             << ""
                                             << ""
                                             << "请选择公称直径";
    QTest::addRow("flow with the length emptied") << "Edit1_1"
                                                  << "720"
                                                  << "500"
                                                  << ""
                                                  << ""
                                                  << "请输入管路长度";
    QTest::addRow("zero flow without a gradient") << "Edit1_1"
                                                  << "0"
                                                  << "500"
                                                  << "100"
                                                  << ""
                                                  << "参数不够！";
    QTest::addRow("zero l/s flow without a gradient") << "Edit1_13"
                                                      << "0"
                                                      << "500"
                                                      << "100"
                                                      << ""
                                                      << "参数不够！";
}

void TestFullFlowPage::missingInputs()
{
    QFETCH(QString, flowField);
    QFETCH(QString, flow);
    QFETCH(QString, diameter);
    QFETCH(QString, length);
    QFETCH(QString, gradient);
    QFETCH(QString, message);

    WindowFixture &window = *m_window;
    if (!flowField.isEmpty())
        window.type(flowField.toLatin1().constData(), flow);
    window.showPage("TabSheet4");
    if (!diameter.isEmpty())
        window.pick("ComboBox4_1", diameter);
    window.type("Edit4_2", length);
    window.type("Edit4_3", gradient);
    const QStringList before = textsOf(window, kFields);
    window.click("BitBtn4");

    COMPARE_ONE_BOX(window, message, QMessageBox::NoIcon);
    QCOMPARE(textsOf(window, kFields), before);
}

// Backward from a gradient that has no square root, or is no number: the error box, and
// neither the flow panel nor the page changes.
void TestFullFlowPage::badGradientWritesNothing_data()
{
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<QString>("error");
    QTest::addRow("negative") << "-0.001"
                              << "Invalid floating point operation.";
    QTest::addRow("letters") << "abc"
                             << "'abc' is not a valid floating point value.";
}

void TestFullFlowPage::badGradientWritesNothing()
{
    QFETCH(QString, gradient);
    QFETCH(QString, error);
    WindowFixture &window = *m_window;
    window.showPage("TabSheet4");
    window.pick("ComboBox4_1", "500");
    window.type("Edit4_2", "100");
    window.type("Edit4_3", gradient);
    const QStringList before = textsOf(window, kFields);
    window.click("BitBtn4");

    COMPARE_ONE_BOX(window, error, QMessageBox::Critical);
    QCOMPARE(textsOf(window, kFields), before);
}

void TestFullFlowPage::nextClickGoesForwardFromTheDisplayedFlow()
{
    WindowFixture &window = *m_window;
    window.showPage("TabSheet4");
    window.pick("ComboBox4_1", "500");
    window.type("Edit4_2", "100");
    window.type("Edit4_3", "0.0028");
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    const QStringList first = textsOf(window, kFields);

    // The written-back flow now leads: a new gradient is replaced by that of 719.2961 m3/h.
    window.type("Edit4_3", "0.01");
    window.click("BitBtn4");
    COMPARE_NO_BOX(window);
    QCOMPARE(textsOf(window, kFields), first);
}

QTEST_MAIN(TestFullFlowPage)
#include "tst_fullflowpage.moc"
