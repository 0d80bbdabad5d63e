// SPDX-License-Identifier: MIT
// The error box's text rule, shared by every front end, and the flow panel's conversion.
#include "hydraulics/pages/flowconversion.h"
#include "hydraulics/pages/pageoutcome.h"
#include "outcometext.h"

#include <QTest>

using namespace varnholt;

// Checks two functions that need no window: one decides whether a message gets a closing full
// stop, the other turns the filled flow field into all three units. Each _data method fills a
// table, and Qt Test runs the method of the same name once per row, fetching the columns by name.
// Conversion results are compared as a list of lines, so a row fixes what is written, in which
// order, and how the run ends.
class TestPageOutcome : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void convertFlow_data();
    void convertFlow();
};

void TestPageOutcome::errorBoxText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");

    QTest::addRow("after a letter")
        << QByteArray("Floating point overflow") << QByteArray("Floating point overflow.");
    QTest::addRow("after a digit")
        << QByteArray("'1e5' reached 5") << QByteArray("'1e5' reached 5.");
    QTest::addRow("after a quote") << QByteArray("bad 'x'") << QByteArray("bad 'x'");
    // The rule compares the last byte with the full stop, 0x2E: a slash (0x2F) gets one added, a
    // hyphen (0x2D) does not.
    QTest::addRow("after a slash, just above the full stop")
        << QByteArray("m3/") << QByteArray("m3/.");
    QTest::addRow("after a full stop") << QByteArray("done.") << QByteArray("done.");
    QTest::addRow("after a hyphen, just below") << QByteArray("value -") << QByteArray("value -");
    QTest::addRow("after a blank") << QByteArray("value ") << QByteArray("value ");
    QTest::addRow("after an exclamation mark") << QByteArray("stop!") << QByteArray("stop!");
    // The last UTF-8 byte is 0x80 or above, so it ranks above the full stop only when bytes are
    // compared as unsigned.
    QTest::addRow("after a Chinese character")
        << QStringLiteral("请输入流量").toUtf8() << QStringLiteral("请输入流量.").toUtf8();
    // The explicit length keeps the NUL in the array; without it the text would stop there.
    QTest::addRow("after a NUL") << QByteArray("'a\0", 3) << QByteArray("'a\0", 3);
    QTest::addRow("NUL inside") << QByteArray("'a\0b'x", 6) << QByteArray("'a\0b'x.", 7);
    QTest::addRow("empty") << QByteArray() << QByteArray();
}

void TestPageOutcome::errorBoxText()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    // The varnholt:: prefix is needed because the slot of the same name hides the function.
    const std::string text = varnholt::errorBoxText(message.toStdString());
    QCOMPARE(QByteArray(text.data(), static_cast<qsizetype>(text.size())), shown);
}

void TestPageOutcome::convertFlow_data()
{
    QTest::addColumn<QStringList>("flow"); // m3/h, m3/s, l/s
    QTest::addColumn<QString>("expected");
    QTest::addRow("from m3/h") << QStringList{ "36", "", "" }
                               << "FlowM3h 36|FlowM3s 0.01|FlowLs 10|end done";
    // 1.23456 l/s is 4.444416 m3/h and 0.00123456 m3/s, and the field that was filled is rewritten
    // rounded too.
    QTest::addRow("from l/s, under the m3/s field's text")
        << QStringList{ "", "", "1.23456" }
        << "FlowM3h 4.4444|FlowM3s 0.0012|FlowLs 1.2346|end done";
    // The letters in the l/s field cause no error, because a field later in the order is not read.
    QTest::addRow("m3/s wins over l/s")
        << QStringList{ "", "0.01", "abc" } << "FlowM3h 36|FlowM3s 0.01|FlowLs 10|end done";
    QTest::addRow("all empty: nothing") << QStringList{ "", "", "" } << "end done";
    QTest::addRow("a blank counts as filled")
        << QStringList{ " ", "0.01", "" } << "end error ' ' is not a valid floating point value";
    // 1e305 * 3600 exceeds the largest double, about 1.8e308. No write comes before the error, so
    // all units are worked out first.
    QTest::addRow("overflow in a derived unit")
        << QStringList{ "", "1e305", "" } << "end error Floating point overflow";
}

void TestPageOutcome::convertFlow()
{
    QFETCH(QStringList, flow);
    QFETCH(QString, expected);
    const FlowTexts texts{ flow[0].toStdString(), flow[1].toStdString(), flow[2].toStdString() };
    QCOMPARE(linesOf(varnholt::convertFlow(texts)), expectedLines(expected));
}

QTEST_GUILESS_MAIN(TestPageOutcome)
#include "tst_pageoutcome.moc"
