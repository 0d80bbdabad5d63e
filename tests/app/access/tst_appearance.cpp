// SPDX-License-Identifier: MIT
// The real window's looks that no calculation shows: the two word-wrapped tips fit their
// fixed boxes at the window's font, and the notice texts follow a dark palette.
#include "windowchecks.h"

#include "app/access/compacttips.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void tipsFitTheirBoxes_data();
    void tipsFitTheirBoxes();
    void noticesFollowADarkPalette();
};

void AppearanceTest::tipsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("lastWords"); // what was cut off

    QTest::addRow("full-flow tip") << "Label4_10" << QRect(8, 16, 129, 41) << "\"流量\"。";
    QTest::addRow("partial-flow steps") << "Label5_10" << QRect(8, 16, 71, 89) << "即可即可。";
}

// The text as the label draws it (its font, its line spacing, wrapped in the label's width)
// covers no more than the box; the box, the text and the family stay as they are, and the
// font is at most slightly smaller than the window's.
void AppearanceTest::tipsFitTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QRect, box);
    QFETCH(QString, lastWords);

    WindowFixture window;
    auto *tip = window.w<QLabel>(qPrintable(label));
    QCOMPARE(tip->geometry(), box);
    QVERIFY(tip->wordWrap());
    QVERIFY(tip->text().endsWith(lastWords));

    const QRectF room = tip->contentsRect();
    const QRectF covered = varnholt::access::tipTextRect(tip);
    QVERIFY2(room.contains(covered),
             qPrintable(QStringLiteral("the text covers %1x%2 from (%3, %4), the box has %5x%6")
                            .arg(covered.width())
                            .arg(covered.height())
                            .arg(covered.x())
                            .arg(covered.y())
                            .arg(room.width())
                            .arg(room.height())));
    // Three or more lines: the text is wrapped, not squeezed onto fewer lines by a tiny font.
    QVERIFY(covered.height() >= 3 * QFontInfo(tip->font()).pixelSize());
    const QFont windowFont = window.form().font();
    QCOMPARE(tip->font().family(), windowFont.family());
    QVERIFY(tip->font().pointSizeF() <= windowFont.pointSizeF());
    QVERIFY(tip->font().pointSizeF() >= windowFont.pointSizeF() * 0.85);

    // Drawn: ink on the last line's band, inside the box.
    const QImage drawn = tip->grab().toImage();
    const QColor ground = drawn.pixelColor(drawn.width() - 1, 0);
    bool inkAtTheBottom = false;
    const int lastBand = int(covered.bottom()) - QFontInfo(tip->font()).pixelSize();
    for (int y = std::max(0, lastBand); y < drawn.height() && !inkAtTheBottom; ++y)
        for (int x = 0; x < drawn.width() && !inkAtTheBottom; ++x)
            inkAtTheBottom = drawn.pixelColor(x, y) != ground;
    QVERIFY(inkAtTheBottom);
}

// Under a dark palette the notices sit on the dark button face, in their own text colour.
void AppearanceTest::noticesFollowADarkPalette()
{
    WindowFixture window;
    window.showPage("TabSheet8");
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    const QColor face(0x35, 0x35, 0x35);
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        dark.setColor(group, QPalette::Window, face);
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::Base, QColor(0x19, 0x19, 0x19));
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
    }
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();

    for (const char *name : { "Memo1", "Memo2" }) {
        auto *notice = window.w<QPlainTextEdit>(name);
        QCOMPARE(notice->palette().color(QPalette::Active, QPalette::Base), face);
        QCOMPARE(notice->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 255));
    }
    // Drawn: the right edge of the shown notice lies beyond its text's lines.
    auto *shown = window.w<QPlainTextEdit>("Memo1");
    const QImage drawn = shown->viewport()->grab().toImage();
    const QColor ground = drawn.pixelColor(drawn.width() - 1, drawn.height() - 1);
    QApplication::setPalette(light);
    QCOMPARE(ground, face);

    // And back under the light palette.
    QCoreApplication::processEvents();
    QCOMPARE(shown->palette().color(QPalette::Active, QPalette::Base),
             light.color(QPalette::Active, QPalette::Button));
}

QTEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"
