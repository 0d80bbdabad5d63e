// SPDX-License-Identifier: MIT
// The real window on a scaled screen (QT_SCALE_FACTOR, 2 unless set; ctest runs it at 1.5
// and 2): the same layout in logical pixels, drawn at the screen's density, with the button
// glyphs and the program icon from their sharp double-size images.
#include "windowchecks.h"

#include "app/access/compacttips.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

qreal requestedScale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 0.0;
}

QImage rgba(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsDrawnAtTheScreensDensity();
    void glyphsComeFromTheirDoubleSizeImages_data();
    void glyphsComeFromTheirDoubleSizeImages();
    void programIconHasAScaledSize();
    void tipsStillFit();
};

void HighDpiTest::windowIsDrawnAtTheScreensDensity()
{
    WindowFixture window;
    const qreal scale = requestedScale();
    QVERIFY(scale > 1.0);
    QCOMPARE(window.form().devicePixelRatioF(), scale);
    QCOMPARE(window.form().size(), QSize(536, 348));
    QCOMPARE(window.w("BitBtn1")->geometry(), QRect(224, 16, 75, 25));
    const QPixmap drawn = window.form().grab();
    QCOMPARE(drawn.devicePixelRatio(), scale);
    QCOMPARE(drawn.size(), (QSizeF(536, 348) * scale).toSize());
}

void HighDpiTest::glyphsComeFromTheirDoubleSizeImages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sharp");
    QTest::addRow("steel OK") << "BitBtn1"
                              << ":/icons/ok@2x.png";
    QTest::addRow("partial-flow OK") << "BitBtn5_2"
                                     << ":/icons/ok@2x.png";
    QTest::addRow("Close") << "BitBtn0"
                           << ":/icons/close@2x.png";
}

// At twice the density the glyph is the double-size image itself, not the small one blown
// up; at 1.5 it is drawn down from the double-size image.
void HighDpiTest::glyphsComeFromTheirDoubleSizeImages()
{
    QFETCH(QString, button);
    QFETCH(QString, sharp);

    WindowFixture window;
    const QIcon icon = window.w<QAbstractButton>(qPrintable(button))->icon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    const QImage doubled(sharp);
    QCOMPARE(doubled.size(), QSize(32, 32));
    QCOMPARE(rgba(icon.pixmap(QSize(16, 16), 2.0).toImage()), rgba(doubled));
    const QPixmap shown = icon.pixmap(QSize(16, 16), requestedScale());
    QCOMPARE(shown.size(), (QSizeF(16, 16) * requestedScale()).toSize());
}

void HighDpiTest::programIconHasAScaledSize()
{
    WindowFixture window;
    const QList<QSize> sizes = window.form().windowIcon().availableSizes();
    for (const QSize &size : { QSize(16, 16), QSize(32, 32), QSize(64, 64) })
        QVERIFY2(sizes.contains(size),
                 qPrintable(QStringLiteral("no %1-pixel program icon").arg(size.width())));
}

// The fitted tips are measured in logical pixels, so they fit at any scale.
void HighDpiTest::tipsStillFit()
{
    WindowFixture window;
    for (const char *name : { "Label4_10", "Label5_10" }) {
        const auto *tip = window.w<QLabel>(name);
        QVERIFY2(QRectF(tip->contentsRect()).contains(varnholt::access::tipTextRect(tip)), name);
    }
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
