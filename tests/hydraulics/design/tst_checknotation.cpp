// SPDX-License-Identifier: MIT
// A check's text in the notation of a Chinese calculation sheet, as the window and the
// browser print it.
#include "hydraulics/design/checknotation.h"

#include <QtTest>

using namespace varnholt;

class TestCheckNotation : public QObject {
    Q_OBJECT

private slots:
    void notation_data();
    void notation();
};

void TestCheckNotation::notation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chinese");

    QTest::addRow("relations and an unconfirmed limit")
        << "GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55 (unconfirmed)"
        << "GB 50014-2021 5.2.4 应: h/D 0.85 > 0.55（未确认）";
    QTest::addRow("at most and at least") << "v 1.2 <= 5.0, i 0.004 >= 0.003"
                                          << "v 1.2 ≤ 5.0, i 0.004 ≥ 0.003";
    QTest::addRow("a warning, at the minimum size")
        << "warning: GB 50014-2021 5.2.7 应: v 0.4188 < 0.6 at the minimum size"
        << "提示：GB 50014-2021 5.2.7 应: v 0.4188 < 0.6（已为最小管径）";
    QTest::addRow("full-flow values, each of them")
        << "v full 0.6985 < 0.75 (Q full 0.1975 m3/s, v full 0.7 m/s)"
        << "满流 v 0.6985 < 0.75 (满流 Q 0.1975 m3/s, 满流 v 0.7 m/s)";
    QTest::addRow("a warning lead only at the start") << "i 0.002 < 0.003, warning: none"
                                                      << "i 0.002 < 0.003, warning: none";
    QTest::addRow("nothing to change") << "h/D 0.5 < 0.55"
                                       << "h/D 0.5 < 0.55";
}

void TestCheckNotation::notation()
{
    QFETCH(QString, text);
    QFETCH(QString, chinese);
    QCOMPARE(QString::fromStdString(chineseCheckNotation(text.toStdString())), chinese);
}

QTEST_GUILESS_MAIN(TestCheckNotation)
#include "tst_checknotation.moc"
