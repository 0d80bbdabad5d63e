// SPDX-License-Identifier: MIT
// The flow entry panel of the real window: the priority rule, the write-back, the errors of
// the convert button, clearing, select on click and the panel's state on the partial-flow page.
#include "windowchecks.h"

#include <QLineEdit>
#include <QTest>

namespace {

const char *const kFlowFields[] = { "Edit1_1", "Edit1_12", "Edit1_13" };

QStringList flowTexts(WindowFixture &window)
{
    QStringList texts;
    for (const char *name : kFlowFields)
        texts << window.text(name);
    return texts;
}

// Types the three texts into m3/h, m3/s and l/s; an empty text leaves the field empty.
void typeFlow(WindowFixture &window, const QStringList &texts)
{
    for (int i = 0; i < 3; ++i)
        window.type(kFlowFields[i], texts.at(i));
}

} // namespace

class TestFlowPanel : public QObject {
    Q_OBJECT

private slots:
    void convertWritesAllThreeUnits_data();
    void convertWritesAllThreeUnits();
    void convertStopsOnBadText_data();
    void convertStopsOnBadText();
    void convertWithoutFlowIsSilent();
    void writeBackRoundsTheFlowOfTheNextConversion();
    void clearEmptiesOnlyTheFlowFields();
    void clickSelectsTheWholeText_data();
    void clickSelectsTheWholeText();
    void keyboardEntrySelectsTheWholeText();
    void partialFlowPageDisablesThePanel();
    void separatorsFollowTheRegionalSettings();
};

void TestFlowPanel::convertWritesAllThreeUnits_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("shown");

    const QString standard = QStringLiteral("0.####");
    QTest::addRow("36 m3/h") << standard << QStringList{ "36", "", "" }
                             << QStringList{ "36", "0.01", "10" };
    QTest::addRow("1 l/s") << standard << QStringList{ "", "", "1" }
                           << QStringList{ "3.6", "0.001", "1" };
    QTest::addRow("0.5 m3/s") << standard << QStringList{ "", "0.5", "" }
                              << QStringList{ "1800", "0.5", "500" };
    QTest::addRow("10 m3/h") << standard << QStringList{ "10", "", "" }
                             << QStringList{ "10", "0.0028", "2.7778" };
    QTest::addRow("negative flow passes")
        << standard << QStringList{ "-2", "", "" } << QStringList{ "-2", "-0.0006", "-0.5556" };
    QTest::addRow("m3/h wins over the others")
        << standard << QStringList{ "7.2", "5", "9" } << QStringList{ "7.2", "0.002", "2" };
    QTest::addRow("m3/s wins over l/s")
        << standard << QStringList{ "", "0.002", "9" } << QStringList{ "7.2", "0.002", "2" };
    QTest::addRow("blanks around the number")
        << standard << QStringList{ "  36  ", "", "" } << QStringList{ "36", "0.01", "10" };
    QTest::addRow("1 l/s under pattern 0")
        << QStringLiteral("0") << QStringList{ "", "", "1" } << QStringList{ "4", "0", "1" };
    QTest::addRow("exponent") << standard << QStringList{ "", "2.5E-3", "" }
                              << QStringList{ "9", "0.0025", "2.5" };
}

void TestFlowPanel::convertWritesAllThreeUnits()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);

    WindowFixture window;
    window.type("ComboBox7_1", pattern);
    typeFlow(window, typed);
    window.click("Button2");

    QCOMPARE(window.takeBoxes().size(), 0);
    QCOMPARE(flowTexts(window), shown);
}

void TestFlowPanel::convertStopsOnBadText_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");

    QTest::addRow("letters in m3/h")
        << QStringList{ "abc", "", "" } << "'abc' is not a valid floating point value.";
    QTest::addRow("a blank in m3/h wins over the numbers")
        << QStringList{ " ", "0.01", "10" } << "' ' is not a valid floating point value.";
    QTest::addRow("abc in m3/s, l/s is not read")
        << QStringList{ "", "abc", "5" } << "'abc' is not a valid floating point value.";
    QTest::addRow("comma as decimal point")
        << QStringList{ "", "", "1,5" } << "'1,5' is not a valid floating point value.";
    QTest::addRow("beyond a double as typed")
        << QStringList{ "1e400", "", "" } << "Floating point overflow.";
    QTest::addRow("m3/s times 3600 beyond a double")
        << QStringList{ "", "1e306", "" } << "Floating point overflow.";
    QTest::addRow("l/s times 3.6 beyond a double")
        << QStringList{ "", "", "1e308" } << "Floating point overflow.";
}

void TestFlowPanel::convertStopsOnBadText()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);

    WindowFixture window;
    typeFlow(window, typed);
    window.click("Button2");

    COMPARE_ONE_BOX(window, message, QMessageBox::Critical);
    QCOMPARE(flowTexts(window), typed); // nothing was written
}

void TestFlowPanel::convertWithoutFlowIsSilent()
{
    WindowFixture window;
    window.click("Button2");
    QCOMPARE(window.takeBoxes().size(), 0);
    QCOMPARE(flowTexts(window), (QStringList{ "", "", "" }));
}

// The next conversion reads the first field as displayed: 1 l/s under "0" becomes 4 m3/h.
void TestFlowPanel::writeBackRoundsTheFlowOfTheNextConversion()
{
    WindowFixture window;
    window.type("ComboBox7_1", QStringLiteral("0"));
    window.type("Edit1_13", QStringLiteral("1"));
    window.click("Button2");
    window.type("ComboBox7_1", QStringLiteral("0.####"));
    window.click("Button2");
    QCOMPARE(flowTexts(window), (QStringList{ "4", "0.0011", "1.1111" }));
}

void TestFlowPanel::clearEmptiesOnlyTheFlowFields()
{
    WindowFixture window;
    typeFlow(window, { "1", "2", "3" });
    window.type("Edit1_4", QStringLiteral("0.5"));
    window.type("Edit7_1", QStringLiteral("0.7"));
    window.click("Button1");
    QCOMPARE(flowTexts(window), (QStringList{ "", "", "" }));
    QCOMPARE(window.text("Edit1_4"), QStringLiteral("0.5"));
    QCOMPARE(window.text("Edit7_1"), QStringLiteral("0.7"));
    QCOMPARE(window.takeBoxes().size(), 0);
}

void TestFlowPanel::clickSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("field");
    for (const char *name : kFlowFields)
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// Also a second click, into a field that has the focus, selects all instead of placing the
// caret.
void TestFlowPanel::clickSelectsTheWholeText()
{
    QFETCH(QString, field);
    const QByteArray name = field.toLatin1();

    WindowFixture window;
    auto *edit = window.w<QLineEdit>(name.constData());
    window.setText(name.constData(), QStringLiteral("12.5"));
    for (int click = 1; click <= 2; ++click) {
        window.clickAt(edit, QPoint(4, edit->height() / 2));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("12.5"));
    }
    QTest::keyClick(edit, Qt::Key_7);
    QCOMPARE(edit->text(), QStringLiteral("7"));
}

void TestFlowPanel::keyboardEntrySelectsTheWholeText()
{
    WindowFixture window;
    window.setText("Edit1_12", QStringLiteral("0.5"));
    window.setText("Edit1_13", QStringLiteral("500"));
    window.key("Edit1_1", Qt::Key_Tab);
    QCOMPARE(window.w<QLineEdit>("Edit1_12")->selectedText(), QStringLiteral("0.5"));
    window.key("Edit1_12", Qt::Key_Tab);
    QCOMPARE(window.w<QLineEdit>("Edit1_13")->selectedText(), QStringLiteral("500"));
}

void TestFlowPanel::partialFlowPageDisablesThePanel()
{
    const char *const inputs[] = { "Label1_1", "Label1_11", "Label1_12", "Label1_13", "Button1",
                                   "Button2",  "Edit1_1",   "Edit1_12",  "Edit1_13" };
    WindowFixture window;
    typeFlow(window, { "36", "0.01", "10" });

    window.showPage("TabSheet5");
    for (const char *name : inputs)
        QVERIFY2(!window.w(name)->isEnabled(), name);
    QVERIFY(window.w("Panel1")->isEnabled());
    QVERIFY(window.w("BitBtn0")->isEnabled());

    window.showPage("TabSheet4");
    for (const char *name : inputs)
        QVERIFY2(window.w(name)->isEnabled(), name);
    QCOMPARE(flowTexts(window), (QStringList{ "36", "0.01", "10" }));

    // Only leaving the partial-flow page enables; switching among other pages changes nothing.
    window.showPage("TabSheet5");
    window.showPage("TabSheet5");
    QVERIFY(!window.w("Edit1_1")->isEnabled());
    window.showPage("TabSheet8");
    window.showPage("TabSheet1");
    QVERIFY(window.w("Edit1_1")->isEnabled());
}

// The separators are taken again when the system announces a change of the regional settings.
void TestFlowPanel::separatorsFollowTheRegionalSettings()
{
    WindowFixture window;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&window.form(), &change);
    window.type("Edit1_13", QStringLiteral("1,5"));
    window.click("Button2");
    const QStringList german = flowTexts(window);
    window.type("Edit1_1", QStringLiteral("1.5"));
    window.click("Button2");
    const QList<CapturedBox> boxes = window.takeBoxes();

    QLocale::setDefault(QLocale::c());
    QCoreApplication::sendEvent(&window.form(), &change);
    QCOMPARE(german, (QStringList{ "5,4", "0,0015", "1,5" }));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("'1.5' is not a valid floating point value."));
}

QTEST_MAIN(TestFlowPanel)
#include "tst_flowpanel.moc"
