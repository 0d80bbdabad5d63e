// SPDX-License-Identifier: MIT
#include "app/pages/pagepictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMutex>
#include <QPixmap>
#include <QTabWidget>
#include <QVariant>

// The pictures and icons live in the window library, which is linked statically: register
// them before the first window is built from the layout or a picture is read (outside any
// namespace, as the resource's initialiser is declared at global scope).
static void registerPictureResources()
{
    Q_INIT_RESOURCE(varnholt);
}

namespace varnholt {

namespace {

constexpr char kPictureProperty[] = "picture";

// The program icon's sizes.
const char *const kProgramIcon[]
    = { ":/icons/varnholt16.png", ":/icons/varnholt32.png", ":/icons/varnholt64.png" };

// What the first paint shows: the form's glyphs (its buttons' "glyph" properties), the
// program icon and the shown page's picture (its box's "picture" property). A path missing
// here is read on the main thread, one too many is read for nothing: tst_pictures checks
// that the window takes each of them.
const char *const kFirstPaintPictures[]
    = { ":/icons/ok.png",         ":/icons/close.png",      ":/icons/varnholt16.png",
        ":/icons/varnholt32.png", ":/icons/varnholt64.png", ":/pictures/steel.jpg" };

// The pictures read ahead, until the window takes them.
QMutex g_aheadMutex;
QHash<QString, QImage> g_ahead;

QImage decodePicture(const QString &path)
{
    const QByteArray format
        = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "png" : "jpeg";
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false); // this format's decoder, no other plugin asked
    return reader.read();
}
constexpr char kGlyphProperty[] = "glyph";

// Gives the picture boxes of page their pictures; a decoded box drops its property, so a
// page that comes to front again costs only the look-up.
void decodePicturesOf(QWidget *page)
{
    if (!page)
        return;
    const QList<QLabel *> boxes = page->findChildren<QLabel *>();
    for (QLabel *box : boxes) {
        const QVariant picture = box->property(kPictureProperty);
        if (!picture.isValid())
            continue;
        box->setPixmap(QPixmap::fromImage(readPicture(picture.toString())));
        box->setProperty(kPictureProperty, QVariant());
    }
}

// ":/icons/ok.png" -> ":/icons/ok@2x.png"
QString doubleSizeOf(const QString &path)
{
    QString doubled = path;
    return doubled.insert(path.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
}

} // namespace

void registerWindowResources()
{
    static const bool registered = [] {
        registerPictureResources();
        return true;
    }();
    (void)registered;
}

QImage readPicture(const QString &path)
{
    {
        const QMutexLocker locker(&g_aheadMutex);
        if (const auto ahead = g_ahead.constFind(path); ahead != g_ahead.constEnd())
            return g_ahead.take(path);
    }
    return decodePicture(path);
}

void readPicturesAhead()
{
    registerWindowResources();
    for (const char *path : kFirstPaintPictures) {
        const QString name = QString::fromLatin1(path);
        QImage image = decodePicture(name);
        const QMutexLocker locker(&g_aheadMutex);
        g_ahead.insert(name, std::move(image));
    }
}

QStringList picturesReadAheadLeft()
{
    const QMutexLocker locker(&g_aheadMutex);
    QStringList left = g_ahead.keys();
    left.sort();
    return left;
}

QIcon pngIcon(const QStringList &paths)
{
    QIcon icon;
    for (const QString &path : paths) {
        const QImage image = readPicture(path);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

namespace {

void setGlyphIcons(QWidget *form, bool doubleSize, const std::function<QIcon(const QIcon &)> &fill)
{
    QHash<QString, QIcon> decoded; // the OK glyph is shared by seven buttons
    for (auto *button : form->findChildren<QAbstractButton *>()) {
        const QString glyph = button->property(kGlyphProperty).toString();
        if (glyph.isEmpty())
            continue;
        auto icon = decoded.find(glyph);
        if (icon == decoded.end()) {
            const QIcon read = pngIcon(doubleSize ? QStringList{ glyph, doubleSizeOf(glyph) }
                                                  : QStringList{ glyph });
            icon = decoded.insert(glyph, fill ? fill(read) : read);
        }
        button->setIcon(*icon);
    }
}

} // namespace

void setGlyphs(QWidget *form)
{
    setGlyphIcons(form, false, nullptr);
    QStringList icon;
    for (const char *path : kProgramIcon)
        icon << QString::fromLatin1(path);
    form->setWindowIcon(pngIcon(icon));
}

void setDoubleSizeGlyphs(QWidget *form, const std::function<QIcon(const QIcon &)> &fill)
{
    setGlyphIcons(form, true, fill);
}

void decodePicturesWhenShown(QTabWidget *pages)
{
    QObject::connect(pages, &QTabWidget::currentChanged, pages,
                     [pages](int index) { decodePicturesOf(pages->widget(index)); });
    decodePicturesOf(pages->currentWidget());
}

} // namespace varnholt
