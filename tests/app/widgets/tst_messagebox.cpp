// SPDX-License-Identifier: MIT
// The fitting of a message into a box on the screen: ordinary messages stay exactly as they
// are; one too tall for the room is shortened in its quoted input (or as a whole), keeps its
// head and tail around "…", and hands the whole message to the details.
#include "app/widgets/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace {

const QString kTail = QStringLiteral("' is not a valid floating point value.");

QString quoted(const QString &input)
{
    return QLatin1Char('\'') + input + kTail;
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void fitting_data();
    void fitting();
    void heightCountsLineBreaks();
    void boxShowsItsTitle_data();
    void boxShowsItsTitle();
};

void MessageBoxTest::fitting_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shortened");
    QTest::addColumn<QString>("kept"); // the text up to the "…" when shortened

    QTest::addRow("ordinary error") << quoted(QStringLiteral("abc")) << false << QString();
    QTest::addRow("notice") << QStringLiteral("请输入管路长度") << false << QString();
    QTest::addRow("30 digits") << quoted(QString(30, QLatin1Char('9'))) << false << QString();
    QTest::addRow("300 digits in groups")
        << QStringLiteral("9999999999 ").repeated(30) << false << QString();
    // One run wider than the box: the box would grow to the screen's width and cut it.
    QTest::addRow("300 digits") << quoted(QString(300, QLatin1Char('9'))) << true
                                << QStringLiteral("'9999");
    QTest::addRow("400 digits") << quoted(QString(400, QLatin1Char('1'))) << true
                                << QStringLiteral("'1111");
    QTest::addRow("control characters kept")
        << quoted(QStringLiteral("1") + QChar(0) + QStringLiteral("\t2\u200F")) << false
        << QString();
    QTest::addRow("32767 digits") << quoted(QString(32767, QLatin1Char('7'))) << true
                                  << QStringLiteral("'") + QString(4, QLatin1Char('7'));
    QTest::addRow("thousand line breaks")
        << quoted(QString(1000, QLatin1Char('\n'))) << true << QStringLiteral("'");
    QTest::addRow("CR LF pairs") << quoted(QStringLiteral("1\r\n").repeated(400)) << true
                                 << QStringLiteral("'1");
    QTest::addRow("no quotes") << QString(40000, QLatin1Char('w')) << true << QStringLiteral("w");
}

void MessageBoxTest::fitting()
{
    QFETCH(QString, message);
    QFETCH(bool, shortened);
    QFETCH(QString, kept);
    const QFontMetrics metrics(QApplication::font());
    const varnholt::TextRoom room{ 300, 20 * metrics.lineSpacing() };
    const varnholt::BoxText box = varnholt::fitText(message, metrics, room);
    if (!shortened) {
        QCOMPARE(box.text, message);
        QCOMPARE(box.details, QString());
        return;
    }
    QCOMPARE(box.details, message);
    QVERIFY2(varnholt::wrappedHeight(box.text, metrics, room.width) <= room.height,
             qPrintable(box.text));
    // Laid out as a box lays it out, no line is wider than the room.
    QTextLayout layout(box.text, QApplication::font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width);
        QVERIFY2(line.naturalTextWidth() <= room.width, qPrintable(box.text));
    }
    layout.endLayout();
    const qsizetype cut = box.text.indexOf(QChar(0x2026));
    QVERIFY(cut > 0);
    QVERIFY(box.text.startsWith(kept));
    QVERIFY(message.startsWith(box.text.left(cut)));
    QVERIFY(message.endsWith(box.text.mid(cut + 1)));
    // What surrounds the input stays whole.
    if (message.startsWith(QLatin1Char('\'')))
        QVERIFY(box.text.endsWith(kTail));
}

void MessageBoxTest::heightCountsLineBreaks()
{
    const QFontMetrics metrics(QApplication::font());
    const int line = metrics.lineSpacing();
    QCOMPARE(varnholt::wrappedHeight(QStringLiteral("a"), metrics, 300), line);
    QCOMPARE(varnholt::wrappedHeight(QStringLiteral("a\nb\r\nc\rd"), metrics, 300), 4 * line);
    QCOMPARE(varnholt::wrappedHeight(QStringLiteral("a\n"), metrics, 300), 2 * line);
    const QString wide(200, QLatin1Char('m'));
    const int advance = metrics.horizontalAdvance(wide);
    QCOMPARE(varnholt::wrappedHeight(wide, metrics, advance), line);
    QCOMPARE(varnholt::wrappedHeight(wide, metrics, advance - 1), 2 * line);
}

void MessageBoxTest::boxShowsItsTitle_data()
{
    QTest::addColumn<QString>("message");
    QTest::addRow("short notice") << QStringLiteral("请输入流量!");
    QTest::addRow("error") << quoted(QStringLiteral("abc"));
    QTest::addRow("long error") << quoted(QString(400, QLatin1Char('1')));
}

// The box is wide enough for its title, and no wider than the screen's half where its text
// had to be shortened.
void MessageBoxTest::boxShowsItsTitle()
{
    QFETCH(QString, message);
    const QString title = QStringLiteral("Varnholt");
    int width = 0;
    QFont font;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            width = box->width();
            font = box->font();
            box->accept();
        }
    });
    varnholt::showMessageBox(nullptr, QMessageBox::NoIcon, title, message);
    QVERIFY(width > 0);
    QVERIFY2(width >= varnholt::minimumBoxWidth(title, QFontMetrics(font)),
             qPrintable(QString::number(width)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(
        width <= std::max(screen.width() / 2, varnholt::minimumBoxWidth(title, QFontMetrics(font))),
        qPrintable(QString::number(width)));
}

QTEST_MAIN(MessageBoxTest)
#include "tst_messagebox.moc"
