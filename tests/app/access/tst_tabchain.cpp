// SPDX-License-Identifier: MIT
// The keyboard path of the real window: one Tab chain through the page control, the shown
// page and the flow panel, walked both ways on every page; the notice texts pass the focus
// on; the arrow keys of the wall-thickness field step it.
#include "windowchecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// The control that has the focus, named as the window's controls are: the focus widget, or
// the nearest named control around it (the tab bar of a page control, the edit field of a
// pick list).
QString focusedControl()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("(none)");
}

// Presses the key count times from the focus and names the control reached after each press.
QStringList walk(Qt::Key key, Qt::KeyboardModifiers mods, int count)
{
    QStringList reached;
    for (int i = 0; i < count; ++i) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            break;
        QTest::keyClick(target, key, mods);
        reached << focusedControl();
    }
    return reached;
}

const QStringList kFlowPanel{ "Edit1_1", "Edit1_12", "Edit1_13", "Button1", "Button2", "BitBtn0" };

// A pressure-pipe or full-flow page: size, length, OK, the five results, the flow panel.
QStringList pressurePage(const QString &size, const QString &length, const QString &ok,
                         const QStringList &results)
{
    return QStringList{ "PageControl1", size, length, ok } + results + kFlowPanel;
}

} // namespace

class TabChainTest : public QObject {
    Q_OBJECT

private slots:
    void chainOnEveryPage_data();
    void chainOnEveryPage();
    void noticeTextsPassTheFocusOn();
    void arrowKeysChooseWithinAGroup_data();
    void arrowKeysChooseWithinAGroup();
    void arrowKeysStepTheWallThickness_data();
    void arrowKeysStepTheWallThickness();
};

void TabChainTest::chainOnEveryPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("clicks"); // set-up before the walk
    QTest::addColumn<QStringList>("chain"); // from the page control on, forwards

    QTest::addRow("steel") << "TabSheet1" << QStringList()
                           << pressurePage(
                                  "ComboBox1_1", "Edit1_3", "BitBtn1",
                                  { "Edit1_4", "Edit1_8", "Edit1_5", "Edit1_6", "Edit1_7" });
    QTest::addRow("cast iron") << "TabSheet2" << QStringList()
                               << pressurePage(
                                      "ComboBox2_1", "Edit2_3", "BitBtn2",
                                      { "Edit2_4", "Edit2_8", "Edit2_5", "Edit2_6", "Edit2_7" });
    QTest::addRow("asbestos-cement")
        << "TabSheet3" << QStringList()
        << pressurePage("ComboBox3_1", "Edit3_3", "BitBtn3",
                        { "Edit3_4", "Edit3_8", "Edit3_5", "Edit3_6", "Edit3_7" });
    QTest::addRow("full-flow concrete")
        << "TabSheet4" << QStringList()
        << pressurePage("ComboBox4_1", "Edit4_2", "BitBtn4",
                        { "Edit4_3", "Edit4_4", "Edit4_5", "Edit4_6", "Edit4_7" });
    // The flow panel's inputs are disabled here: only the Close button is left of it. Of the
    // mode buttons only the checked one is a stop; the fields that the mode disables are
    // skipped.
    QTest::addRow("partial flow, mode 1")
        << "TabSheet5" << QStringList()
        << QStringList{ "PageControl1", "RadioButton5_1", "Edit5_1", "ComboBox5_2",
                        "ComboBox5_3",  "Edit5_9",        "Edit5_6", "Edit5_7",
                        "Edit5_8",      "BitBtn5_2",      "BitBtn0" };
    QTest::addRow("partial flow, mode 5")
        << "TabSheet5" << QStringList{ "RadioButton5_5" }
        << QStringList{ "PageControl1", "RadioButton5_5", "ComboBox5_2", "Edit5_4",
                        "Edit5_5",      "Edit5_9",        "Edit5_6",     "Edit5_7",
                        "Edit5_8",      "BitBtn5_2",      "BitBtn0" };
    QTest::addRow("plastic") << "TabSheet6" << QStringList()
                             << pressurePage(
                                    "ComboBox6_1", "Edit6_3", "BitBtn5",
                                    { "Edit6_4", "Edit6_8", "Edit6_5", "Edit6_6", "Edit6_7" });
    QTest::addRow("UPVC") << "TabSheet7" << QStringList()
                          << pressurePage(
                                 "ComboBox8_1", "Edit8_1", "BitBtn6",
                                 { "Edit8_2", "Edit8_6", "Edit8_3", "Edit8_4", "Edit8_5" });
    // The pressure ratings are disabled; the notice text of the hidden notice page is
    // skipped.
    QTest::addRow("settings") << "TabSheet8" << QStringList()
                              << QStringList{ "PageControl1", "Edit7_1",     "RadioButton7_1",
                                              "Edit7_2",      "ComboBox7_1", "Button7_1",
                                              "PageControl2", "Memo1" }
            + kFlowPanel;
    QTest::addRow("settings, Hazen-Williams, second notice")
        << "TabSheet8" << QStringList{ "RadioButton7_2", "TabSheet_c2" }
        << QStringList{ "PageControl1", "Edit7_1",   "RadioButton7_2", "Edit7_2",
                        "ComboBox7_1",  "Button7_1", "PageControl2",   "Memo2" }
            + kFlowPanel;
}

void TabChainTest::chainOnEveryPage()
{
    QFETCH(QString, page);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, chain);

    WindowFixture window;
    window.showPage(qPrintable(page));
    for (const QString &control : clicks) {
        if (control.startsWith(QLatin1String("TabSheet")))
            window.showPage(qPrintable(control));
        else
            window.click(qPrintable(control));
    }
    window.w("PageControl1")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focusedControl(), QStringLiteral("PageControl1"));

    // Forwards once round and back to the page control.
    const QStringList forwards = walk(Qt::Key_Tab, Qt::NoModifier, int(chain.size()));
    QCOMPARE(forwards, chain.mid(1) + QStringList{ "PageControl1" });

    // Backwards the same way round.
    QStringList backwardsChain;
    for (qsizetype i = chain.size() - 1; i >= 0; --i)
        backwardsChain << chain.at(i);
    QCOMPARE(walk(Qt::Key_Tab, Qt::ShiftModifier, int(chain.size())), backwardsChain);
    QCOMPARE(walk(Qt::Key_Backtab, Qt::ShiftModifier, 1), QStringList{ chain.last() });
}

// Tab in a notice text moves on instead of typing a tab character; the text stays as it was.
void TabChainTest::noticeTextsPassTheFocusOn()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    auto *notice = window.w<QPlainTextEdit>("Memo1");
    const QString before = notice->toPlainText();
    notice->setFocus(Qt::OtherFocusReason);
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier, 1), QStringList{ "Edit1_1" });
    notice->setFocus(Qt::OtherFocusReason);
    QCOMPARE(walk(Qt::Key_Tab, Qt::ShiftModifier, 1), QStringList{ "PageControl2" });
    QCOMPARE(notice->toPlainText(), before);
    QVERIFY(notice->tabChangesFocus());
}

void TabChainTest::arrowKeysChooseWithinAGroup_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first"); // the checked option that Tab reaches
    QTest::addColumn<QString>("chosen"); // the option below it, chosen by Down
    QTest::addColumn<QString>("after"); // the stop that Tab reaches from there
    QTest::addColumn<QString>("disabled"); // a field that the choice disables; none if empty

    QTest::addRow("partial-flow mode") << "TabSheet5"
                                       << "RadioButton5_1"
                                       << "RadioButton5_2"
                                       << "ComboBox5_2"
                                       << "Edit5_1";
    QTest::addRow("friction formula") << "TabSheet8"
                                      << "RadioButton7_1"
                                      << "RadioButton7_2"
                                      << "Edit7_2"
                                      << "";
}

// Only the checked option of a group is a Tab stop; Down moves to the next option and
// chooses it, which runs its handler as a click does.
void TabChainTest::arrowKeysChooseWithinAGroup()
{
    QFETCH(QString, page);
    QFETCH(QString, first);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    QFETCH(QString, disabled);

    WindowFixture window;
    window.showPage(qPrintable(page));
    window.w("PageControl1")->setFocus(Qt::OtherFocusReason);
    QVERIFY(walk(Qt::Key_Tab, Qt::NoModifier, 2).contains(first)); // among the first stops
    window.w(qPrintable(first))->setFocus(Qt::TabFocusReason);
    QCOMPARE(walk(Qt::Key_Down, Qt::NoModifier, 1), QStringList{ chosen });
    QVERIFY(window.w<QRadioButton>(qPrintable(chosen))->isChecked());
    QVERIFY(!window.w<QRadioButton>(qPrintable(first))->isChecked());
    if (!disabled.isEmpty())
        QVERIFY(!window.w(qPrintable(disabled))->isEnabled());
    QCOMPARE(walk(Qt::Key_Tab, Qt::NoModifier, 1), QStringList{ after });
    COMPARE_NO_BOX(window);
}

void TabChainTest::arrowKeysStepTheWallThickness_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");

    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::addRow("up from the default") << "10" << QList<int>{ up } << "11";
    QTest::addRow("down from the default") << "10" << QList<int>{ down, down } << "8";
    QTest::addRow("stops at 14") << "13" << QList<int>{ up, up, up } << "14";
    QTest::addRow("stops at 4") << "5" << QList<int>{ down, down, down } << "4";
    QTest::addRow("typed fraction rounds first") << "10.6" << QList<int>{ up } << "12";
    QTest::addRow("typed beyond the top") << "20" << QList<int>{ down } << "14";
    QTest::addRow("text that is no number") << "abc" << QList<int>{ up } << "11";
}

// The keys and the arrows of UpDown1 step alike: the same stepping rule, the same limits.
void TabChainTest::arrowKeysStepTheWallThickness()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);

    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("Edit7_2", start);
    for (int key : keys)
        window.key("Edit7_2", Qt::Key(key));
    QCOMPARE(window.text("Edit7_2"), shown);
    QCOMPARE(focusedControl(), QStringLiteral("Edit7_2"));
}

QTEST_MAIN(TabChainTest)
#include "tst_tabchain.moc"
