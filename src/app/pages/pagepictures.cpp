// SPDX-License-Identifier: MIT
#include "app/pages/pagepictures.h"

#include <QAbstractButton>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVariant>

namespace varnholt {

namespace {

constexpr char kPictureProperty[] = "picture";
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

QImage readPicture(const QString &path)
{
    const QByteArray format
        = path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "png" : "jpeg";
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false); // this format's decoder, no other plugin asked
    return reader.read();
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
    form->setWindowIcon(pngIcon({ QStringLiteral(":/icons/varnholt16.png"),
                                  QStringLiteral(":/icons/varnholt32.png"),
                                  QStringLiteral(":/icons/varnholt64.png") }));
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
