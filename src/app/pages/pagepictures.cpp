// SPDX-License-Identifier: MIT
#include "app/pages/pagepictures.h"

#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVariant>

namespace varnholt {

namespace {

constexpr char kPictureProperty[] = "picture";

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
        box->setPixmap(QPixmap(picture.toString()));
        box->setProperty(kPictureProperty, QVariant());
    }
}

} // namespace

void decodePicturesWhenShown(QTabWidget *pages)
{
    QObject::connect(pages, &QTabWidget::currentChanged, pages,
                     [pages](int index) { decodePicturesOf(pages->widget(index)); });
    decodePicturesOf(pages->currentWidget());
}

} // namespace varnholt
