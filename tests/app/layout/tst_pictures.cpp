// SPDX-License-Identifier: MIT
// The pictures of the window: seven colour photographs of 120 x 90 pixels in JPEG form, some
// baseline and some progressive, each shown in its picture box, centred or stretched; and the
// icons of the window and its buttons.
#include "windowfixture.h"

#include "app/pages/pagepictures.h"

#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

struct Picture {
    const char *box;
    const char *resource;
    bool stretched;
};

const Picture kPictures[] = {
    { "Image1", ":/pictures/steel.jpg", false },
    { "Image2", ":/pictures/castiron.jpg", false },
    { "Image3", ":/pictures/cement.jpg", false },
    { "Image4", ":/pictures/culvert.jpg", false },
    { "Image5", ":/pictures/trench.jpg", true },
    { "Image6", ":/pictures/plastic.jpg", false },
    { "Image7", ":/pictures/pumpstation.jpg", false },
};

enum class Coding { Baseline, Progressive, Other, Invalid };

// How a JPEG stream codes its frame, from its first start-of-frame marker: SOF0 (baseline) and
// SOF1 (extended sequential) decode in one pass, SOF2 is progressive; the other frame markers
// (lossless, arithmetic) count as other. A stream without a frame header is invalid.
Coding frameCoding(const QByteArray &data)
{
    const auto byte = [&data](qsizetype i) { return static_cast<unsigned char>(data.at(i)); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return Coding::Invalid;
    qsizetype i = 2;
    while (i + 1 < data.size()) {
        if (byte(i) != 0xFF)
            return Coding::Invalid;
        const unsigned char marker = byte(i + 1);
        if (marker == 0xFF) { // fill byte before a marker
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA)
            return Coding::Invalid; // end of image or scan data before any frame header
        if (i + 1 >= data.size())
            return Coding::Invalid;
        const int length = (byte(i) << 8) | byte(i + 1);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            if (i + length > data.size())
                return Coding::Invalid;
            if (marker == 0xC0 || marker == 0xC1)
                return Coding::Baseline;
            return marker == 0xC2 ? Coding::Progressive : Coding::Other;
        }
        if (length < 2)
            return Coding::Invalid;
        i += length;
    }
    return Coding::Invalid;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int v : values)
        data.append(static_cast<char>(v));
    return data;
}

// A frame header segment of the given marker: length 11, 8 bits, 90 x 120, one component.
QByteArray frameHeader(int marker)
{
    return bytes(
        { 0xFF, marker, 0x00, 0x0B, 0x08, 0x00, 0x5A, 0x00, 0x78, 0x01, 0x01, 0x11, 0x00 });
}

const QByteArray kStart = bytes({ 0xFF, 0xD8 });
const QByteArray kApp0 = bytes({ 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F' });
const QByteArray kHuffman = bytes({ 0xFF, 0xC4, 0x00, 0x03, 0x00 });

// The image-format and icon-engine plugins and Qt's SVG library mapped into this process,
// by file name, from the kernel's list of its mappings.
QStringList loadedImageLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return { QStringLiteral("no /proc/self/maps") };
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.indexOf('/') < 0)
            continue;
        const QString name = path.section(QLatin1Char('/'), -1);
        const bool plugin = path.contains(QLatin1String("/imageformats/"))
            || path.contains(QLatin1String("/iconengines/"));
        if ((plugin || name.startsWith(QLatin1String("libQt6Svg"))) && !found.contains(name))
            found << name;
    }
    found.sort();
    return found;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

Q_DECLARE_METATYPE(Coding)

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startLoadsOnlyTheFirstPicturesDecoder();
    void cleanupTestCase();
    void frameCoding_data();
    void frameCoding();
    void jpegIsSupported();
    void decodes_data();
    void decodes();
    void bothCodingsPresent();
    void shown_data();
    void shown();
    void decodedWhenFirstShown_data();
    void decodedWhenFirstShown();
    void icons_data();
    void icons();
    void buttonGlyphs_data();
    void buttonGlyphs();
    void windowIcon();
    void picturesReadAheadAreTaken();

private:
    void addPictureRows();
    QStringList m_librariesAtStart;
    std::unique_ptr<WindowFixture> m_window;
    varnholt::TForm1 *m_form = nullptr;
};

void TestPictures::initTestCase()
{
    m_window = std::make_unique<WindowFixture>();
    m_form = &m_window->form();
    m_librariesAtStart = loadedImageLibraries(); // before any test asks Qt for its formats
}

// A shown window has read its PNG glyphs and icon without asking any image plugin, and its
// first picture through the JPEG plugin alone: SVG, GIF and ICO stay unloaded.
void TestPictures::startLoadsOnlyTheFirstPicturesDecoder()
{
    QCOMPARE(m_librariesAtStart, QStringList{ QStringLiteral("libqjpeg.so") });
    QVERIFY(!m_form->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    // Once asked for every format, Qt loads the other plugins: the list above would see them.
    QImageReader::supportedImageFormats();
    QVERIFY2(loadedImageLibraries().size() > 1, qPrintable(loadedImageLibraries().join(' ')));
}

void TestPictures::cleanupTestCase()
{
    m_form = nullptr;
    m_window.reset();
}

void TestPictures::frameCoding_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Coding>("coding");

    QTest::addRow("baseline") << kStart + frameHeader(0xC0) << Coding::Baseline;
    QTest::addRow("extended sequential") << kStart + frameHeader(0xC1) << Coding::Baseline;
    QTest::addRow("progressive") << kStart + frameHeader(0xC2) << Coding::Progressive;
    QTest::addRow("lossless") << kStart + frameHeader(0xC3) << Coding::Other;
    QTest::addRow("arithmetic progressive") << kStart + frameHeader(0xCA) << Coding::Other;
    QTest::addRow("after an application segment")
        << kStart + kApp0 + frameHeader(0xC2) << Coding::Progressive;
    QTest::addRow("Huffman table is not a frame")
        << kStart + kHuffman + frameHeader(0xC0) << Coding::Baseline;
    QTest::addRow("fill bytes before a marker")
        << kStart + bytes({ 0xFF, 0xFF }) + frameHeader(0xC2) << Coding::Progressive;
    QTest::addRow("no start of image") << frameHeader(0xC0) << Coding::Invalid;
    QTest::addRow("no frame before the scan")
        << kStart + kApp0 + bytes({ 0xFF, 0xDA, 0x00, 0x02 }) << Coding::Invalid;
    QTest::addRow("truncated frame header")
        << kStart + frameHeader(0xC0).left(6) << Coding::Invalid;
    QTest::addRow("truncated segment length")
        << kStart + bytes({ 0xFF, 0xE0, 0x00 }) << Coding::Invalid;
    QTest::addRow("garbage between segments")
        << kStart + kApp0 + bytes({ 0x12 }) + frameHeader(0xC0) << Coding::Invalid;
    QTest::addRow("empty") << QByteArray() << Coding::Invalid;
}

void TestPictures::frameCoding()
{
    QFETCH(QByteArray, data);
    QFETCH(Coding, coding);
    QCOMPARE(::frameCoding(data), coding);
}

void TestPictures::jpegIsSupported()
{
    QVERIFY(QImageReader::supportedImageFormats().contains("jpeg"));
}

void TestPictures::addPictureRows()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("stretched");
    for (const Picture &p : kPictures)
        QTest::addRow("%s", p.box)
            << QString::fromLatin1(p.box) << QString::fromLatin1(p.resource) << p.stretched;
}

void TestPictures::decodes_data()
{
    addPictureRows();
}

void TestPictures::decodes()
{
    QFETCH(QString, resource);
    QImageReader reader(resource);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(120, 90));
    QVERIFY(!image.isGrayscale());
    QVERIFY(!image.allGray());
    const Coding coding = ::frameCoding(fileBytes(resource));
    QVERIFY(coding == Coding::Baseline || coding == Coding::Progressive);
}

void TestPictures::bothCodingsPresent()
{
    int baseline = 0;
    int progressive = 0;
    for (const Picture &p : kPictures) {
        const Coding coding = ::frameCoding(fileBytes(QString::fromLatin1(p.resource)));
        baseline += coding == Coding::Baseline;
        progressive += coding == Coding::Progressive;
    }
    QVERIFY(baseline > 0);
    QVERIFY(progressive > 0);
    QCOMPARE(baseline + progressive, int(std::size(kPictures)));
}

void TestPictures::shown_data()
{
    addPictureRows();
}

void TestPictures::shown()
{
    QFETCH(QString, box);
    QFETCH(QString, resource);
    QFETCH(bool, stretched);
    auto *label = m_form->findChild<QLabel *>(box);
    QVERIFY(label);
    auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QWidget *page = label->parentWidget();
    pages->setCurrentWidget(page);
    QCoreApplication::processEvents();

    // The box on the page in front holds the photograph itself, whole.
    const QImage photo = QImage(resource).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!label->pixmap().isNull());
    QCOMPARE(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), photo);
    QCOMPARE(label->hasScaledContents(), stretched);
    if (!stretched)
        QCOMPARE(label->alignment(), Qt::AlignCenter);

    // As drawn: a centred photograph leaves a margin of page around it; a stretched one fills
    // the box to its corners.
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), label->size());
    const QColor background = label->palette().color(QPalette::Window);
    const QPoint corner(1, 1);
    if (stretched) {
        QVERIFY(QColor(drawn.pixel(corner)) != background);
    } else {
        QCOMPARE(QColor(drawn.pixel(corner)), background);
        const QPoint offset((label->width() - photo.width()) / 2,
                            (label->height() - photo.height()) / 2);
        const QPoint middle(photo.width() / 2, photo.height() / 2);
        QCOMPARE(drawn.pixel(offset + middle), photo.pixel(middle));
    }
    pages->setCurrentIndex(0);
}

void TestPictures::decodedWhenFirstShown_data()
{
    addPictureRows();
}

// A new window has decoded only the picture of the page in front (steel); showing a page
// decodes its own pictures and no other page's, and they stay when the page goes back.
void TestPictures::decodedWhenFirstShown()
{
    QFETCH(QString, box);
    QFETCH(QString, resource);
    varnholt::TForm1 form;
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *label = form.findChild<QLabel *>(box);
    QVERIFY(pages && label);
    QWidget *page = label->parentWidget();
    auto decoded = [&form] {
        QStringList names;
        for (const Picture &p : kPictures)
            if (!form.findChild<QLabel *>(QString::fromLatin1(p.box))->pixmap().isNull())
                names << QString::fromLatin1(p.box);
        return names;
    };
    QCOMPARE(decoded(), QStringList{ QStringLiteral("Image1") });

    pages->setCurrentWidget(page);
    QStringList expected{ QStringLiteral("Image1") };
    for (const Picture &p : kPictures)
        if (box != QLatin1String(kPictures[0].box)
            && form.findChild<QLabel *>(QString::fromLatin1(p.box))->parentWidget() == page)
            expected << QString::fromLatin1(p.box);
    QCOMPARE(decoded(), expected);
    pages->setCurrentIndex(0);
    pages->setCurrentWidget(page);
    QCOMPARE(decoded(), expected);
    const QImage photo = QImage(resource).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(label->pixmap().toImage().convertToFormat(QImage::Format_RGB32), photo);
}

void TestPictures::icons_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::addRow("program icon 32") << ":/icons/varnholt32.png" << QSize(32, 32);
    QTest::addRow("program icon 16") << ":/icons/varnholt16.png" << QSize(16, 16);
    QTest::addRow("OK glyph") << ":/icons/ok.png" << QSize(16, 16);
    QTest::addRow("Close glyph") << ":/icons/close.png" << QSize(16, 16);
}

void TestPictures::icons()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    const QImage image(resource);
    QVERIFY2(!image.isNull(), qPrintable(resource));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void TestPictures::buttonGlyphs_data()
{
    QTest::addColumn<QString>("button");
    for (const char *name : { "BitBtn0", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5",
                              "BitBtn6", "BitBtn5_2" })
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestPictures::buttonGlyphs()
{
    QFETCH(QString, button);
    auto *b = m_form->findChild<QPushButton *>(button);
    QVERIFY(b);
    QVERIFY(!b->icon().pixmap(QSize(16, 16)).isNull());
}

void TestPictures::windowIcon()
{
    // The program icon comes in both sizes, not one scaled to the other.
    const QIcon icon = m_form->windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(!icon.pixmap(QSize(16, 16)).isNull());
}

// The pictures that the start reads ahead on a thread of its own are the ones the window's first
// paint takes (a glyph or picture of the form changed without the list is caught here), each
// the image a reading on the main thread gives.
void TestPictures::picturesReadAheadAreTaken()
{
    varnholt::readPicturesAhead();
    QVERIFY(varnholt::picturesReadAheadLeft().size() >= 3);
    {
        WindowFixture window;
    }
    QCOMPARE(varnholt::picturesReadAheadLeft(), QStringList{});

    varnholt::readPicturesAhead();
    const QStringList ahead = varnholt::picturesReadAheadLeft();
    for (const QString &path : ahead) {
        const QImage taken = varnholt::readPicture(path);
        QVERIFY2(!taken.isNull(), qPrintable(path));
        QCOMPARE(taken, varnholt::readPicture(path)); // the second one read afresh
    }
    QCOMPARE(varnholt::picturesReadAheadLeft(), QStringList{});
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
