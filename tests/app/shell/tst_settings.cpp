// SPDX-License-Identifier: MIT
// The settings page of the real window: the display pattern following the pick list, the
// Default Value button, the up-down arrows of the wall thickness and the scrolling notices.
#include "windowchecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QString displayFormat(WindowFixture &window)
{
    return window.form().displayPattern();
}

const QPoint kUpArrow(7, 5);
const QPoint kDownArrow(7, 16);

void clickArrow(WindowFixture &window, QPoint arrow, int times)
{
    for (int i = 0; i < times; ++i)
        window.clickAt(window.w("UpDown1"), arrow);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void patternFollowsEachKeystroke();
    void patternFollowsPicks();
    void programTextDoesNotChangeThePattern();
    void patternIsUsedForTheFlowPanel();
    void defaultValueRestoresEverySetting();
    void defaultValueLeavesNumbersAlone();
    void arrowsStopAtTheLimits();
    void arrowsStartFromTheText_data();
    void arrowsStartFromTheText();
    void wallThicknessTakesAnyText();
    void localLossRatioComesFromItsField();
    void noticesScrollAndStartAgain();
};

// Emptying the field and typing "0.0" gives "", "0", "0." and "0.0" in turn: no completion
// from the list's items.
void TestSettings::patternFollowsEachKeystroke()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    QCOMPARE(displayFormat(window), QStringLiteral("0.####"));

    QStringList seen;
    auto *combo = window.w<QComboBox>("ComboBox7_1");
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [&] { seen << displayFormat(window); });
    window.type("ComboBox7_1", QStringLiteral("0.0"));
    QCOMPARE(seen, (QStringList{ "", "0", "0.", "0.0" }));
    QCOMPARE(combo->currentText(), QStringLiteral("0.0"));

    // A prefix of the list's patterns stays as typed.
    window.type("ComboBox7_1", QStringLiteral("0.#"));
    QCOMPARE(combo->currentText(), QStringLiteral("0.#"));
    window.type("ComboBox7_1", QStringLiteral("0."));
    QCOMPARE(combo->currentText(), QStringLiteral("0."));
    QCOMPARE(displayFormat(window), QStringLiteral("0."));
}

void TestSettings::patternFollowsPicks()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.pick("ComboBox7_1", QStringLiteral("0.00"));
    QCOMPARE(displayFormat(window), QStringLiteral("0.00"));

    // The arrow keys pick the neighbouring pattern.
    window.key("ComboBox7_1", Qt::Key_Down);
    QCOMPARE(window.text("ComboBox7_1"), QStringLiteral("0.000"));
    QCOMPARE(displayFormat(window), QStringLiteral("0.000"));
}

void TestSettings::programTextDoesNotChangeThePattern()
{
    WindowFixture window;
    window.setText("ComboBox7_1", QStringLiteral("0.0"));
    QCOMPARE(displayFormat(window), QStringLiteral("0.####"));
    window.w<QComboBox>("ComboBox7_1")->setCurrentIndex(2);
    QCOMPARE(displayFormat(window), QStringLiteral("0.####"));
}

// Enter in the pattern field neither adds the typed pattern to the list nor changes it.
void TestSettings::patternIsUsedForTheFlowPanel()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("ComboBox7_1", QStringLiteral("0.0"));
    window.key("ComboBox7_1", Qt::Key_Return);
    QCOMPARE(window.w<QComboBox>("ComboBox7_1")->count(), 21);
    window.type("Edit1_12", QStringLiteral("0.05"));
    window.click("Button2");
    QCOMPARE(window.text("Edit1_1"), QStringLiteral("180.0"));
    QCOMPARE(window.text("Edit1_12"), QStringLiteral("0.1"));
    QCOMPARE(window.text("Edit1_13"), QStringLiteral("50.0"));
}

void TestSettings::defaultValueRestoresEverySetting()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("Edit7_1", QStringLiteral("0.5"));
    window.click("RadioButton7_2");
    window.type("ComboBox7_1", QStringLiteral("0.0"));
    clickArrow(window, kDownArrow, 3);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("7"));

    // The steps in order, the pattern last.
    QStringList changes;
    auto record = [&changes](const char *name) {
        return [&changes, name] { changes << QString::fromLatin1(name); };
    };
    QObject::connect(window.w<QLineEdit>("Edit7_1"), &QLineEdit::textChanged, &window.form(),
                     record("Edit7_1"));
    QObject::connect(window.w<QLineEdit>("Edit7_2"), &QLineEdit::textChanged, &window.form(),
                     record("Edit7_2"));
    QObject::connect(window.w<QRadioButton>("RadioButton7_1"), &QAbstractButton::toggled,
                     &window.form(), [&changes](bool checked) {
                         if (checked)
                             changes << QStringLiteral("RadioButton7_1");
                     });
    QObject::connect(window.w<QComboBox>("ComboBox7_1"), &QComboBox::editTextChanged,
                     &window.form(), record("ComboBox7_1"));

    window.click("Button7_1");
    QCOMPARE(changes, (QStringList{ "Edit7_1", "Edit7_2", "RadioButton7_1", "ComboBox7_1" }));
    QCOMPARE(window.text("Edit7_1"), QStringLiteral("0.3"));
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("10"));
    QVERIFY(window.w<QRadioButton>("RadioButton7_1")->isChecked());
    QVERIFY(!window.w<QRadioButton>("RadioButton7_2")->isChecked());
    QVERIFY(window.w<QRadioButton>("RadioButton7_3")->isChecked());
    QVERIFY(!window.w<QRadioButton>("RadioButton7_4")->isChecked());
    QCOMPARE(window.text("ComboBox7_1"), QStringLiteral("0.####"));
    QCOMPARE(displayFormat(window), QStringLiteral("0.####"));

    // The arrows go on from the restored 10.
    clickArrow(window, kUpArrow, 1);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("11"));
}

void TestSettings::defaultValueLeavesNumbersAlone()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.pick("ComboBox7_1", QStringLiteral("0.00"));
    window.type("Edit1_1", QStringLiteral("10"));
    window.click("Button2");
    window.type("Edit1_4", QStringLiteral("result"));
    window.click("Button7_1");
    QCOMPARE(window.text("Edit1_1"), QStringLiteral("10.00"));
    QCOMPARE(window.text("Edit1_12"), QStringLiteral("0.00"));
    QCOMPARE(window.text("Edit1_13"), QStringLiteral("2.78"));
    QCOMPARE(window.text("Edit1_4"), QStringLiteral("result"));

    window.click("Button2");
    QCOMPARE(window.text("Edit1_12"), QStringLiteral("0.0028"));
}

void TestSettings::arrowsStopAtTheLimits()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    clickArrow(window, kUpArrow, 4);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("14"));
    clickArrow(window, kUpArrow, 1);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("14"));
    clickArrow(window, kDownArrow, 10);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("4"));
    clickArrow(window, kDownArrow, 1);
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("4"));
}

void TestSettings::arrowsStartFromTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QPoint>("arrow");
    QTest::addColumn<QString>("shown");

    QTest::addRow("whole number up") << "7" << kUpArrow << "8";
    QTest::addRow("whole number down") << "7" << kDownArrow << "6";
    QTest::addRow("fraction rounds first") << "10.6" << kUpArrow << "12";
    QTest::addRow("below the range up") << "3" << kUpArrow << "4";
    QTest::addRow("far below the range down") << "-50" << kDownArrow << "4";
    QTest::addRow("above the range down") << "20" << kDownArrow << "14";
    QTest::addRow("blanks around") << " 5 " << kUpArrow << "6";
    QTest::addRow("letters: from the last value") << "abc" << kUpArrow << "11";
    QTest::addRow("empty: from the last value") << "" << kDownArrow << "9";
}

void TestSettings::arrowsStartFromTheText()
{
    QFETCH(QString, typed);
    QFETCH(QPoint, arrow);
    QFETCH(QString, shown);

    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("Edit7_2", typed);
    clickArrow(window, arrow, 1);
    QCOMPARE(window.text("Edit7_2"), shown);
}

void TestSettings::wallThicknessTakesAnyText()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("Edit7_2", QStringLiteral("12.75 mm"));
    QCOMPARE(window.text("Edit7_2"), QStringLiteral("12.75 mm"));
    QCOMPARE(window.takeBoxes().size(), 0);
}

// A calculation that reads the ratio stops with a conversion error when it is not a number.
void TestSettings::localLossRatioComesFromItsField()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    window.type("Edit7_1", QString());
    window.type("Edit1_13", QStringLiteral("10"));
    window.showPage("TabSheet1");
    window.pick("ComboBox1_1", QStringLiteral("100"));
    window.click("BitBtn1");
    COMPARE_ONE_BOX(window, QStringLiteral("'' is not a valid floating point value."),
                    QMessageBox::Critical);
}

// Memo1 reaches -451 on the 571st tick, Memo2 on the 553rd; both start again at 140, then
// every 591 ticks.
void TestSettings::noticesScrollAndStartAgain()
{
    WindowFixture window;
    auto *timer = window.form().findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    QWidget *memo1 = window.w<QPlainTextEdit>("Memo1");
    QWidget *memo2 = window.w<QPlainTextEdit>("Memo2");
    const int before = memo1->y();
    QTRY_VERIFY_WITH_TIMEOUT(memo1->y() <= before - 2, 2000);
    timer->stop();

    memo1->move(memo1->x(), 120);
    memo2->move(memo2->x(), 102);
    QList<int> resets1, resets2;
    for (int tick = 1; tick <= 571 + 2 * 591; ++tick) {
        QMetaObject::invokeMethod(timer, "timeout");
        if (memo1->y() == 140)
            resets1 << tick;
        if (memo2->y() == 140)
            resets2 << tick;
        QVERIFY(memo1->y() >= -450 && memo2->y() >= -450);
    }
    QCOMPARE(resets1, (QList<int>{ 571, 571 + 591, 571 + 2 * 591 }));
    QCOMPARE(resets2, (QList<int>{ 553, 553 + 591, 553 + 2 * 591 }));
    QCOMPARE(memo1->y(), 140);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
