// SPDX-License-Identifier: MIT
// The editable notice texts take any paste: a long unbroken run switches their lines to
// breaking anywhere (linear layout) while it is there, and ordinary text keeps breaking
// between words. The text itself is kept whole and stays editable.
#include "app/widgets/longtextguard.h"

#include "windowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

class LongTextTest : public QObject {
    Q_OBJECT

private slots:
    void longestRun_data();
    void longestRun();
    void pasteIntoNotice_data();
    void pasteIntoNotice();
};

void LongTextTest::longestRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("longest");
    QTest::addRow("empty") << QString() << 0;
    QTest::addRow("words") << QStringLiteral("ab cde f") << 3;
    QTest::addRow("line breaks") << QStringLiteral("abcd\nef\u2029ghi") << 4;
    QTest::addRow("tab and NUL") << (QStringLiteral("ab\tc") + QChar(0) + QStringLiteral("d")) << 3;
    QTest::addRow("CJK without blanks") << QStringLiteral("给水管道水力计算") << 8;
}

void LongTextTest::longestRun()
{
    QFETCH(QString, text);
    QFETCH(int, longest);
    QCOMPARE(varnholt::longestUnbrokenRun(text), qsizetype(longest));
}

void LongTextTest::pasteIntoNotice_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addRow("Memo1") << "Memo1";
    QTest::addRow("Memo2") << "Memo2";
}

void LongTextTest::pasteIntoNotice()
{
    QFETCH(QString, memo);
    WindowFixture window;
    window.showPage("TabSheet8");
    auto *edit = window.w<QPlainTextEdit>(qPrintable(memo));
    const QTextOption::WrapMode usual = edit->wordWrapMode();
    const QString original = edit->toPlainText();

    // A megabyte of digits goes in whole, and a key typed after it still arrives.
    const QString digits(1 << 20, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(digits);
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_8);
    QCOMPARE(edit->toPlainText(), original + digits + QLatin1Char('8'));
    QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAnywhere);

    // Undoing the paste brings back the usual wrapping with the usual text.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->toPlainText(), original);
    QCOMPARE(edit->wordWrapMode(), usual);
}

QTEST_MAIN(LongTextTest)
#include "tst_longtext.moc"
