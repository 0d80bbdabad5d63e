// SPDX-License-Identifier: MIT
// Under a locale that writes decimals with a comma, the program's own number texts (the
// default local-loss ratio, the fill-ratio entries) are written with the comma, so every page
// calculates out of the box; display patterns keep their point. Under a point locale nothing
// changes.
#include "windowchecks.h"
#include "windowfixture.h"

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

} // namespace

class CommaLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void ownNumberTexts_data();
    void ownNumberTexts();
    void pagesCalculate_data();
    void pagesCalculate();
};

void CommaLocaleTest::ownNumberTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QString>("halfFull");
    QTest::addRow("comma") << kGerman << QStringLiteral("0,3") << QStringLiteral("0,50");
    QTest::addRow("point") << QLocale::c() << QStringLiteral("0.3") << QStringLiteral("0.50");
}

void CommaLocaleTest::ownNumberTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, ratio);
    QFETCH(QString, halfFull);
    WindowFixture window(locale);
    QCOMPARE(window.text("Edit7_1"), ratio);
    auto *fill = window.w<QComboBox>("ComboBox5_3");
    QVERIFY2(fill->findText(halfFull) >= 0, qPrintable(fill->itemText(0)));
    QCOMPARE(fill->findText(QStringLiteral("0.50")) >= 0, locale == QLocale::c());

    // Default Value restores the ratio in the same form; the pattern keeps its point.
    window.showPage("TabSheet8");
    window.type("Edit7_1", QStringLiteral("7"));
    window.click("Button7_1");
    COMPARE_NO_BOX(window);
    QCOMPARE(window.text("Edit7_1"), ratio);
    QCOMPARE(window.text("ComboBox7_1"), QStringLiteral("0.####"));
}

void CommaLocaleTest::pagesCalculate_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("result"); // a field that the calculation writes
    QTest::addRow("steel") << "TabSheet1"
                           << "BitBtn1"
                           << "Edit1_8";
    QTest::addRow("full flow") << "TabSheet4"
                               << "BitBtn4"
                               << "Edit4_4";
    QTest::addRow("partial flow") << "TabSheet5"
                                  << "BitBtn5_2"
                                  << "Edit5_4";
}

void CommaLocaleTest::pagesCalculate()
{
    QFETCH(QString, tab);
    QFETCH(QString, ok);
    QFETCH(QString, result);
    WindowFixture window(kGerman);
    window.type("Edit1_1", QStringLiteral("100,5"));
    window.type("Edit1_3", QStringLiteral("100"));
    window.type("Edit4_2", QStringLiteral("100"));
    window.showPage(qPrintable(tab));
    window.setText("ComboBox1_1", window.w<QComboBox>("ComboBox1_1")->itemText(10));
    window.setText("ComboBox4_1", window.w<QComboBox>("ComboBox4_1")->itemText(3));
    window.setText("ComboBox5_2", window.w<QComboBox>("ComboBox5_2")->itemText(3));
    window.pick("ComboBox5_3", QStringLiteral("0,50"));
    if (tab == QLatin1String("TabSheet5")) {
        window.type("Edit5_9", QStringLiteral("100"));
        window.type("Edit5_1", QStringLiteral("0,1"));
    }
    window.click(qPrintable(ok));
    COMPARE_NO_BOX(window);
    const QString written = window.text(qPrintable(result));
    QVERIFY2(written.contains(QLatin1Char(',')) && !written.contains(QLatin1Char('.')),
             qPrintable(written));
}

QTEST_MAIN(CommaLocaleTest)
#include "tst_commalocale.moc"
